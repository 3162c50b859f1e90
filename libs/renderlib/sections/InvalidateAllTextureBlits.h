// Render hook that lets the depth copies be made again: each copy is made once between two
// runs of this hook.
#pragma once
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderFunction.h"

namespace RenderLib {

class Class_InvalidateAllTextureBlits : public IRenderFunction {
public:
    static constexpr uint32_t kClassId = kRenderFunctionInvalidateAllTextureBlits;
    uint32_t GetClassId() const override { return kClassId; }
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, float time, float elapsed) override;
};

} // namespace RenderLib
