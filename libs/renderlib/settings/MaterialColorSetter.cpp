/*
 * Keeps a colour as a ready-made vector, so Apply only has to write it.
 */
#include "libs/renderlib/settings/MaterialColorSetter.h"

#include "libs/genericlib/Memory.h"
#include "platform/render/Material.h"

namespace RenderLib {

bool MaterialColorSetter::Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    return material->SetVector4Param(semantic, &m_color);
}

MaterialSetter* MaterialColorSetter::Clone() const { return MemNew<MaterialColorSetter>(*this); }

bool MaterialColorSetter::SetColor(ZUN::GColor colour)
{
    const ZUN::GVector4 v{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
    // Exact comparison works because equal bytes give equal quotients, such as 51 / 255 each time.
    // Alpha counts here, and true reports a change that materials receive at the next Apply.
    if (v.x == m_color.x && v.y == m_color.y && v.z == m_color.z && v.w == m_color.w) return false;
    m_color = v;
    return true;
}

} // namespace RenderLib
