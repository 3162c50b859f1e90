/*
 * Tints a material's vector parameter: OnMaterialAdded reads the base colour, SetMultiplier stores
 * the factor, and Apply writes their product. The base has to be read before the first Apply,
 * since that call overwrites the parameter it came from.
 */
#include "libs/renderlib/settings/MaterialMultiplierAlphaSetter.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/Material.h"

namespace RenderLib {

bool MaterialMultiplierAlphaSetter::Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    // With base x 0.5 and multiplier (2, 1, 1, 0.25), x becomes 1.0 and the fourth component 0.25;
    // the base's own fourth component is not used.
    const ZUN::GVector4 value{float(double(m_base.x) * m_multiplier.x), float(double(m_base.y) * m_multiplier.y),
                              float(double(m_base.z) * m_multiplier.z), m_multiplier.w};
    return material->SetVector4Param(semantic, &value);
}

void MaterialMultiplierAlphaSetter::OnMaterialAdded(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    material->FindVector4Param(semantic, &m_base);
}

MaterialSetter* MaterialMultiplierAlphaSetter::Clone() const { return MemNew<MaterialMultiplierAlphaSetter>(*this); }

bool MaterialMultiplierAlphaSetter::SetMultiplier(const ZUN::GVector4& m)
{
    // An exact comparison: false tells the caller that no material needs the value written again.
    if (m.x == m_multiplier.x && m.y == m_multiplier.y && m.z == m_multiplier.z && m.w == m_multiplier.w) return false;
    m_multiplier = m;
    return true;
}

} // namespace RenderLib
