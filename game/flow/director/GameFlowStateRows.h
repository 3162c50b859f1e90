// The game-flow states by class name: their creators in the flow factory, then their
// descriptor properties (each class first takes its base's, then adds its own). The game
// director runs this after the menu flows' own rows.
#pragma once

class CFSMFactory;

namespace GameFlow {

void RegisterStateCreators(CFSMFactory& factory);

} // namespace GameFlow
