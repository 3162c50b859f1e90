/*
 * Makes a resource and its children act as one: calls that change counts or worlds go to the base
 * class first and then to the children in the order they were added. AddChild fills the list until
 * the composite is sealed, and ReleaseContents empties it.
 */
#include "game3d/resources/ResourceComposite.h"

namespace ResourceManagement {

void ResourceComposite::AddRef()
{
    Resource::AddRef();
    for (Resource* c : m_children) c->AddRef();
}

void ResourceComposite::Release()
{
    Resource::Release();
    for (Resource* c : m_children) c->Release();
}

bool ResourceComposite::IsReferenced() const
{
    // With no children the answer is the composite's own.
    for (const Resource* c : m_children)
        if (!c->IsReferenced()) return false;
    return Resource::IsReferenced();
}

void ResourceComposite::TransferTo(RenderLib::Base3dWorld* world)
{
    Resource::TransferTo(world);
    for (Resource* c : m_children) c->TransferTo(world);
}

void ResourceComposite::PostTransferTo(RenderLib::Base3dWorld* world)
{
    Resource::PostTransferTo(world);
    for (Resource* c : m_children) c->PostTransferTo(world);
}

void ResourceComposite::RemoveFrom(RenderLib::Base3dWorld* world)
{
    Resource::RemoveFrom(world);
    for (Resource* c : m_children) c->RemoveFrom(world);
}

void ResourceComposite::PostRemoveFrom(RenderLib::Base3dWorld* world)
{
    Resource::PostRemoveFrom(world);
    for (Resource* c : m_children) c->PostRemoveFrom(world);
}

void ResourceComposite::ReleaseContents()
{
    // Gives back the one reference AddChild took; those passed on by AddRef go back through
    // Release.
    for (Resource* c : m_children) c->Release();
    m_children.clear();
}

void ResourceComposite::AddChild(Resource* child)
{
    if (IsSealed() || !child) return;
    m_children.push_back(child);
    child->Seal();
    child->AddRef();
}

Resource* ResourceComposite::FindChild(const ZUN::CObjectId& id) const
{
    // Looks at direct children only, not at children of children.
    for (Resource* c : m_children)
        if (c->GetResourceId().id == id) return c;
    return nullptr;
}

} // namespace ResourceManagement
