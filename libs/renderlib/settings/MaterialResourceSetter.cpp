/*
 * Places one shared object in a texture slot and keeps it alive by reference counting.
 * Construction from a value, copying, assignment and destruction all go through SetResource, which
 * keeps the count balanced.
 */
#include "libs/renderlib/settings/MaterialResourceSetter.h"

#include "libs/genericlib/Memory.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"

namespace RenderLib {

MaterialResourceSetter::MaterialResourceSetter(const MaterialResourceSetter& other) : MaterialSetter(other)
{
    // The member starts out null, so this takes a reference of the copy's own.
    SetResource(other.m_pResource);
}

MaterialResourceSetter& MaterialResourceSetter::operator=(const MaterialResourceSetter& other)
{
    SetResource(other.m_pResource);
    return *this;
}

MaterialResourceSetter::~MaterialResourceSetter() { SetResource(nullptr); }

bool MaterialResourceSetter::Apply(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    return material->SetResource(semantic, m_pResource);
}

bool MaterialResourceSetter::IsApplicable(ZUN::Graphics::ParamSemantic semantic, ZUN::Material* material)
{
    // Textures live in resource slots, so the base class's parameter test would ask the wrong
    // table.
    return material && material->HasResource(semantic);
}

MaterialSetter* MaterialResourceSetter::Clone() const { return MemNew<MaterialResourceSetter>(*this); }

bool MaterialResourceSetter::SetResource(ZUN::Object* resource)
{
    if (resource == m_pResource) return false;
    // The new reference is taken before the old one is dropped, in case the old object held the
    // last reference to the new one.
    ZUN::ObjectRef::AddRef(resource);
    ZUN::ObjectRef::Release(m_pResource);
    m_pResource = resource;
    return true;
}

} // namespace RenderLib
