// One entry of a scene's pass list: which section draws, into which targets, with which
// hooks around it. Only the flags word is read by the sections.
#pragma once
#include <cstdint>

#include "libs/renderlib/scene/SceneEntryTargets.h"

namespace RenderLib {

struct SceneEntry {
    // Bit value 1: update, 2: render (drawn when set).
    uint32_t flags = 3;
    SceneEntryTargets targets;
};

} // namespace RenderLib
