// The shadow map drawn into the low-resolution shadow targets; the race gives it a second
// caster volume around an object it designates.
#pragma once
#include "libs/renderlib/sections/ShadowRenderSection.h"

namespace RenderLib {

class ShadowLowResRenderSection : public ShadowRenderSection {
public:
    static constexpr uint32_t kClassId = 0xE047585Fu;

    uint32_t GetClassId() const override { return kClassId; }

protected:
    // The low-resolution shadow targets and the second settings group.
    TargetGroup GetTargetGroup(const RenderTargetSettings& settings) const override;
};

} // namespace RenderLib
