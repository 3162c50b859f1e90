#include "libs/renderlib/sections/ShadowLowResRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<ShadowLowResRenderSection> s_lowResShadowKind(ShadowLowResRenderSection::kClassId);

} // namespace RenderLib
