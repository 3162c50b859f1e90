/*
 * Writes the height-map terrain values into each effect material the base class visits, and
 * registers the same values under their metadata keys. Apply reads the members afresh on each
 * call, so an edited value reaches the materials at the next Apply.
 */
#include "libs/renderlib/settings/WorldHeightmapSettings.h"

#include "libs/renderlib/util/RenderMath.h"

namespace RenderLib {

void WorldHeightmapSettings::Apply()
{
    using ZUN::Graphics::ParamSemantic;
    // Static, so these two semantics are built from their names once, at the first call.
    static const ParamSemantic kHorizon("AMBIENT_HORIZON_COLOR");
    static const ParamSemantic kNormalStrength("HEIGHTMAP_NORMAL_STRENGTH");
    ZUN::GVector4 ambient, horizon;
    // The colours are converted once, ahead of the loop, because the materials take four-float
    // vectors.
    ColorToVector4(m_ambient, ambient);
    ColorToVector4(m_horizonColor, horizon);
    // Two settings travel as one parameter: the minimum in the first component, the falloff in the
    // second.
    const ZUN::GVector2 occlusion{m_fOcclusionMin, m_fOcclusionFallOff};
    // The lambda captures locals by reference, so it must not be kept beyond this call.
    ForEachEffectMaterial([&](ZUN::Material* material) {
        material->SetVector4Param(ParamSemantic::FromId(0x6352236Bu), &ambient);
        material->SetVector4Param(kHorizon, &horizon);
        material->SetVector2Param(ParamSemantic::FromId(0x3DC3B360u), &occlusion);
        material->SetFloatParam(kNormalStrength, &m_fNormalStrength);
        material->SetFloatParam(ParamSemantic::FromId(0x2AE42A1Au), &m_fDisplaceDiffuseFalloff);
        material->SetVector4Param(ParamSemantic::FromId(0x027F5316u), &m_diffuseColorUnderground);
    });
}

ZUN_METADATA_DEFINE(WorldHeightmapSettings, "WorldHeightmapSettings")
{
    c.Parent<MaterialWorldSetting>().StructId(WorldHeightmapSettings::kClassId);
    c.Member("Ambient", &WorldHeightmapSettings::m_ambient);
    c.Member("HorizonColor", &WorldHeightmapSettings::m_horizonColor);
    c.Member("OcclusionMin", &WorldHeightmapSettings::m_fOcclusionMin);
    c.Member("OcclusionFallOff", &WorldHeightmapSettings::m_fOcclusionFallOff);
    c.Member("NormalStrength", &WorldHeightmapSettings::m_fNormalStrength);
    c.Member("DisplaceDiffuseFalloff", &WorldHeightmapSettings::m_fDisplaceDiffuseFalloff);
    c.Member("DiffuseColorUnderground", &WorldHeightmapSettings::m_diffuseColorUnderground);
}

} // namespace RenderLib
