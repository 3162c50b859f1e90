/*
 * Offers the PVS section under a class id of its own, with two inherited behaviours switched off
 * at construction.
 */
#include "libs/renderlib/sections/EnvmapPVSRenderSection.h"

#include "libs/renderlib/sections/RenderRegistries.h"

namespace RenderLib {

static TWorldSectionRegistrar<EnvmapPVSRenderSection> s_envmapPvsKind(EnvmapPVSRenderSection::kClassId);

EnvmapPVSRenderSection::EnvmapPVSRenderSection()
{
    m_bCullingEnabled = false;
    m_bInstancingPreparation = false;
}

} // namespace RenderLib
