// The programs that lay drops on the camera's lens over the picture: each drop a round
// sprite drawn once per instance of a four-corner strip, water catching the sky's light at its
// top and darkening at its foot and rim, mud brown and opaque.
#pragma once

namespace ZUN {

// Takes one drop per instance (attribute 0: u and v across and down the target, 0 .. 1, its
// width in target heights, its alpha); uniform Aspect (width over height). Hands the fragment
// program `local` (-1 .. 1 across the drop, y up) and the drop's alpha.
extern const char kLensDropsVertex[];
// Uniforms: Fade (0 .. 1, dims every drop), Mud (1 for mud drops, 0 for water). Writes the
// drop's colour with its cover as alpha, for blending over the target; nothing outside it.
extern const char kLensDropsFragment[];

} // namespace ZUN
