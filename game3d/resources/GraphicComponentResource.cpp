#include "game3d/resources/GraphicComponentResource.h"

namespace ResourceManagement {

void GraphicComponentResource::DestroyObject(GCLib::GraphicComponentInterface* component)
{
    if (!component) return;
    size_t i = 0;
    while (i < component->GetChildCount()) {
        const ZUN::CObjectId id = component->GetChildAt(i)->GetId();
        const Resource* child = FindChild(id);
        // A detached child's followers move down one place: the same index is looked at
        // again, so every child is visited once.
        if (child && child->GetRefCount() > 1 && component->RemoveChild(id)) continue;
        ++i;
    }
    component->Release();
}

} // namespace ResourceManagement
