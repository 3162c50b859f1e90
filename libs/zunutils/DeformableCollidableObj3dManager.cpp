#include "libs/zunutils/DeformableCollidableObj3dManager.h"

#include "platform/render/InstancingLODModel3d.h"

CDeformableCollidableObj3dManager::~CDeformableCollidableObj3dManager() { Clear(); }

void CDeformableCollidableObj3dManager::ReleaseAll(RecordList& list)
{
    for (CDeformableCollidableObj3d* record : list) ZUN::ObjectRef::Release(record);
    list.Clear();
}

void CDeformableCollidableObj3dManager::Clear()
{
    ReleaseAll(m_pendingRemovals);
    ReleaseAll(m_firstWork);
    ReleaseAll(m_secondWork);
    ReleaseAll(m_thirdWork);
    RemoveAll();
}

bool CDeformableCollidableObj3dManager::AddCollidable(ZUN::CObject3d* object, int32_t lod)
{
    CDeformableCollidableObj3d* record = CDeformableCollidableObj3d::CreateFromObject(object, lod);
    if (!record) return false;
    record->SetOwner(this);
    // The list takes the only reference.
    ZUN::ObjectRef::AddRef(record);
    const bool added = Add(record);
    ZUN::ObjectRef::Release(record);
    return added;
}

void CDeformableCollidableObj3dManager::Detach(const ZUN::CObject3d* object)
{
    if (!object) return;
    for (size_t i = GetSize(); i-- > 0;) {
        CDeformableCollidableObj3d* record = GetAt(i);
        if (!record->GetObject() || record->GetObject()->GetUniqueId() != object->GetUniqueId()) continue;
        ZUN::ObjectRef::AddRef(record);
        m_pendingRemovals.PushBack(record);
        Remove(record);
    }
}

void CDeformableCollidableObj3dManager::CompleteRemovals(ZUN::CRenderDevice* device)
{
    (void)device;
    for (CDeformableCollidableObj3d* removed : m_pendingRemovals) {
        for (RecordList* list : {&m_firstWork, &m_secondWork, &m_thirdWork})
            for (size_t i = list->Count(); i-- > 0;) {
                if ((*list)[i] != removed) continue;
                ZUN::ObjectRef::Release((*list)[i]);
                list->RemoveAt(i);
            }
        ZUN::ObjectRef::Release(removed);
    }
    m_pendingRemovals.Clear();
}

void CDeformableCollidableObj3dManager::ResetObjects()
{
    for (size_t i = 0; i < GetSize(); ++i) {
        GetAt(i)->SetOwner(this);
        GetAt(i)->ResetDeformation();
    }
}

bool CDeformableCollidableObj3dManager::QueueChanged(CDeformableCollidableObj3d* record)
{
    if (!record || m_firstWork.IndexOf(record) != m_firstWork.Count()) return false;
    ZUN::ObjectRef::AddRef(record);
    m_firstWork.PushBack(record);
    return true;
}

bool CDeformableCollidableObj3dManager::AddToThirdWorkList(CDeformableCollidableObj3d* record)
{
    if (!record || m_thirdWork.IndexOf(record) != m_thirdWork.Count()) return false;
    ZUN::ObjectRef::AddRef(record);
    m_thirdWork.PushBack(record);
    return true;
}

void CDeformableCollidableObj3dManager::PrepareInstancingModels(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    for (CDeformableCollidableObj3d* record : m_thirdWork) {
        ZUN::CObject3d* object = record->GetObject();
        if (object && object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
            static_cast<ZUN::CInstancingLODModel3d*>(object)->PrepareForRendering(device, camera);
    }
    ReleaseAll(m_thirdWork);
}
