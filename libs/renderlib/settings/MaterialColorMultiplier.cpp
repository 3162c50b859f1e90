/*
 * Captures a material's colour when it is added and later writes that base times the multiplier.
 */
#include "libs/renderlib/settings/MaterialColorMultiplier.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/Material.h"

namespace RenderLib {

MaterialColorMultiplier::MaterialColorMultiplier(ZUN::GColor multiplier)
    : m_multiplier{multiplier.r / 255.0f, multiplier.g / 255.0f, multiplier.b / 255.0f, multiplier.a / 255.0f}
{
}

bool MaterialColorMultiplier::Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    // Multiplies the captured base, not the current value, so repeated calls do not compound: 0.8
    // times 0.5 gives 0.4 every time.
    const ZUN::GVector4 product{float(double(m_base.x) * m_multiplier.x), float(double(m_base.y) * m_multiplier.y),
                                float(double(m_base.z) * m_multiplier.z), float(double(m_base.w) * m_multiplier.w)};
    return material->SetVector4Param(semantic, &product);
}

void MaterialColorMultiplier::OnMaterialAdded(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    // Must come before Apply, which would otherwise scale the base left by construction.
    material->FindVector4Param(semantic, &m_base);
}

MaterialSetter* MaterialColorMultiplier::Clone() const { return MemNew<MaterialColorMultiplier>(*this); }

} // namespace RenderLib
