// The physics library's log channel: the world, its pool, ragdolls and material physics
// all report on it.
#pragma once
#include "platform/engine/Log.h"

namespace Physics {

inline const ZUN::LogContext g_physicsLog("/Libs/Physics");

} // namespace Physics
