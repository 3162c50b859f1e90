/*
 * Keeps the queues of deformable records and their references. An instance record is queued once,
 * used by the next PrepareInstancingModels and released there.
 */
#include "libs/renderlib/world/DeformableCollidableObj3dManager.h"

#include "platform/render/InstancingLODModel3d.h"

void CDeformableCollidableObj3dManager::ReleaseAll(RecordList& list)
{
    for (CDeformableCollidableObj3d* record : list) ZUN::ObjectRef::Release(record);
    list.Clear();
}

void CDeformableCollidableObj3dManager::Clear()
{
    // The queues give up their own references first; RemoveAll then empties the manager itself.
    ReleaseAll(m_removed);
    ReleaseAll(m_changed);
    ReleaseAll(m_retry);
    ReleaseAll(m_instanceChanged);
    RemoveAll();
}

bool CDeformableCollidableObj3dManager::AddInstanceChangedRecord(CDeformableCollidableObj3d* record)
{
    // IndexOf answers the count when nothing is found: with three records queued, 3 means absent
    // and 0 to 2 means already there.
    if (!record || m_instanceChanged.IndexOf(record) != m_instanceChanged.Count()) return false;
    ZUN::ObjectRef::AddRef(record);
    m_instanceChanged.PushBack(record);
    return true;
}

void CDeformableCollidableObj3dManager::PrepareInstancingModels(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    for (CDeformableCollidableObj3d* record : m_instanceChanged) {
        ZUN::CObject3d* object = record->GetObject();
        // The class id check is what makes the cast below valid.
        if (object && object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
            static_cast<ZUN::CInstancingLODModel3d*>(object)->PrepareForRendering(device, camera);
    }
    // Records that were skipped go too, so a record must be queued again for another pass.
    ReleaseAll(m_instanceChanged);
}
