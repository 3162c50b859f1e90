/*
 * Makes two separate passes over the managed controllers, one to skin and one to hand over,
 * passing by those with software skinning off; each call is counted even with no controllers.
 */
#include "platform/render/SkinControllerManager.h"

namespace ZUN {

void SkinControllerManager::DoSoftwareSkinning()
{
    ++m_skinningRuns;
    for (size_t i = 0; i < GetSize(); ++i)
        if (SkinController* c = GetAt(i); c->IsSoftwareSkinningEnabled()) c->DoSoftwareSkinning();
}

void SkinControllerManager::SynchronizeSoftwareSkinnedMeshes()
{
    ++m_syncRuns;
    for (size_t i = 0; i < GetSize(); ++i)
        if (SkinController* c = GetAt(i); c->IsSoftwareSkinningEnabled()) c->SynchronizeSoftwareSkinnedMesh();
}

} // namespace ZUN
