/*
 * Writes the ambient colour whole, then the diffuse colour with the alpha taken from the material
 * being changed.
 */
#include "libs/renderlib/settings/AmbientDiffuseSettings.h"

#include "libs/renderlib/settings/MaterialParams.h"

namespace RenderLib {

void AmbientDiffuseSettings::Apply()
{
    ForEachEffectMaterial([this](ZUN::Material* material) {
        SetInternalColorParam(material, kInternalParamAmbient, m_ambient, nullptr);
        // The material keeps its own diffuse alpha, read back as a byte.
        ZUN::GColor diffuse = m_diffuse;
        ZUN::GColor current;
        // Leaves the lambda only: this material keeps its new ambient colour and the loop goes on.
        if (!material->HasParam(MakeInternalParamSemantic(kInternalParamDiffuse))) return;
        GetInternalColorParam(material, kInternalParamDiffuse, &current, nullptr);
        // With 255 stored in the setting and 128 in the material, 128 is written.
        diffuse.a = current.a;
        SetInternalColorParam(material, kInternalParamDiffuse, diffuse, nullptr);
    });
}

ZUN_METADATA_DEFINE(AmbientDiffuseSettings, "AmbientDiffuseSettings")
{
    c.Parent<MaterialWorldSetting>().StructId(AmbientDiffuseSettings::kClassId);
    c.Member("Ambient", &AmbientDiffuseSettings::m_ambient);
    c.Member("Diffuse", &AmbientDiffuseSettings::m_diffuse);
}

} // namespace RenderLib
