/*
 * Merges a stored colour into a material's vector by reading it, replacing x, y and z, and writing
 * it back.
 */
#include "libs/renderlib/settings/MaterialColorKeepAlphaSetter.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/Material.h"

namespace RenderLib {

bool MaterialColorKeepAlphaSetter::Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    ZUN::GVector4 value;
    material->FindVector4Param(semantic, &value);
    // A stored (1, 0, 0.2) over (0.3, 0.4, 0.6, 0.35) gives (1, 0, 0.2, 0.35).
    value.x = m_color.x;
    value.y = m_color.y;
    value.z = m_color.z;
    return material->SetVector4Param(semantic, &value);
}

MaterialSetter* MaterialColorKeepAlphaSetter::Clone() const { return MemNew<MaterialColorKeepAlphaSetter>(*this); }

bool MaterialColorKeepAlphaSetter::SetColor(ZUN::GColor colour)
{
    // The incoming alpha is dropped, so colours differing only in alpha compare equal and return
    // false.
    const ZUN::GVector4 v{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
    if (v.x == m_color.x && v.y == m_color.y && v.z == m_color.z && v.w == m_color.w) return false;
    m_color = v;
    return true;
}

} // namespace RenderLib
