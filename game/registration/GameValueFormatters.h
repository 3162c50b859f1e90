// The game's own column kinds of dynamic lists (results times and gaps, points, power-stage
// medals, player icons, online lobby columns, photo cells), registered into the
// query-source tables after the toolkit's built-in kinds.
#pragma once

namespace Registration {

void RegisterGameValueFormatters();

} // namespace Registration
