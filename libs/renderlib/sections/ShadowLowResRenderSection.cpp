/*
 * Points the shared shadow section at the low-resolution targets and their own group of settings,
 * and registers it under its class id; everything else runs in the base class.
 */
#include "libs/renderlib/sections/ShadowLowResRenderSection.h"

#include "libs/renderlib/scene/RenderTargetInterface.h"
#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<ShadowLowResRenderSection> s_lowResShadowKind(ShadowLowResRenderSection::kClassId);

ShadowRenderSection::TargetGroup ShadowLowResRenderSection::GetTargetGroup(const RenderTargetSettings& s) const
{
    // Filled by position, so the order must match TargetGroup's fields.
    return TargetGroup{kTargetShadowMapLowRes,      kTargetShadowMapStencilLowRes,
                       kTargetShadowMapWorkLowRes,  s.lowResShadowMappingMode,
                       s.lowResShadowArgA,          s.lowResShadowArgB,
                       s.lowResShadowArgC,          s.lowResShadowWorkBuffer != 0,
                       s.lowResShadowBlurMode};
}

} // namespace RenderLib
