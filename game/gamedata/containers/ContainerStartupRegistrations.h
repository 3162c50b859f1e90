// The event containers' reflected classes, forced at start-up in one fixed order after the
// game data's own list (their results, histories and choices), so that every container and
// configuration class is linked to its family's root before a save is read. The list lives
// here, above the game data: the game data's list cannot name classes of a library that
// links it.
#pragma once
#include "game/gamedata/reflection/StartupRegistrations.h"

namespace GameData {

// The containers' metadata classes in start-up order (forced on first call, which a
// start-up initialiser makes, after the game data's list).
const StartupClasses& GetContainerStartupClasses();

} // namespace GameData
