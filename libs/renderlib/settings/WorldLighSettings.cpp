/*
 * Converts an ambient and a horizon colour to vectors and writes them into each effect material
 * the base class visits.
 */
#include "libs/renderlib/settings/WorldLighSettings.h"

#include "libs/renderlib/util/RenderMath.h"

namespace RenderLib {

void WorldLighSettings::Apply()
{
    using ZUN::Graphics::ParamSemantic;
    ZUN::GVector4 ambient, horizon;
    ColorToVector4(m_ambient, ambient);
    ColorToVector4(m_horizonColor, horizon);
    ForEachEffectMaterial([&](ZUN::Material* material) {
        // WorldHeightmapSettings writes this same parameter, so on a material held by both, the
        // setting applied later decides the ambient.
        material->SetVector4Param(ParamSemantic::FromId(0x6352236Bu), &ambient);
        material->SetVector4Param(ParamSemantic::FromId(0x7B73FD5Eu), &horizon);
    });
}

ZUN_METADATA_DEFINE(WorldLighSettings, "WorldLighSettings")
{
    c.Parent<MaterialWorldSetting>().StructId(WorldLighSettings::kClassId);
    c.Member("Ambient", &WorldLighSettings::m_ambient);
    c.Member("HorizonColor", &WorldLighSettings::m_horizonColor);
}

} // namespace RenderLib
