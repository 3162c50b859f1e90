// Render hook that resolves the scene's targets at the point the world XML names, the last
// picture before the after-effects read it.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderFunction.h"

namespace RenderLib {

class Class_LastBeforeAfterFX : public IRenderFunction {
public:
    static constexpr uint32_t kClassId = kRenderFunctionLastBeforeAfterFX;
    // The colour, depth and stencil resolve with the bit that marks the picture as final
    // before the after-effects.
    static constexpr uint32_t kResolveFlags = 0x10007u;
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed) override;
};

} // namespace RenderLib
