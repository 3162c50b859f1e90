/*
 * Registers the glow section that passes false to its base, under its class id.
 */
#include "libs/renderlib/sections/GlowsRenderSectionNoClear.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<GlowsRenderSectionNoClear> s_glowsNoClearKind(GlowsRenderSectionNoClear::kClassId);

} // namespace RenderLib
