// Where one scene entry draws and what it reads: target ids of the world XML numbering,
// resolved into targets by the render-target manager.
#pragma once
#include <cstdint>

namespace RenderLib {

struct SceneEntryTargets {
    uint32_t OutputRenderTarget = 1;
    uint32_t OutputDepthTarget = 1;
    uint32_t InputRenderTarget = 1;
    uint32_t InputDepthTarget = 1;
    uint32_t InputShadowMap = 2;
    // 0, or 31 when the entry closes an auto-resolve run.
    uint32_t ResolveMask = 0;
};

} // namespace RenderLib
