/*
 * Keeps the collidable records in the list it inherits and feeds their changes to the engine
 * through counted work lists. QueueChanged fills the first list, and Synchronize drains it into
 * locked instance buffers, passing through the second list the records that need another round.
 * The third list collects instanced records until PrepareInstancingModels has prepared their
 * models. Detach takes a record out of the main list at once but only parks it; CompleteRemovals,
 * the first step of Synchronize, purges it from the work lists. Each entry in a work list holds
 * its own reference, so a record outlives its removal from the main list.
 */
#include "libs/zunutils/DeformableCollidableObj3dManager.h"

#include <vector>

#include "libs/zunutils/DeformableCollidableController.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/ShadowInstanceBufferController.h"

CDeformableCollidableObj3dManager::~CDeformableCollidableObj3dManager() { Clear(); }

void CDeformableCollidableObj3dManager::ReleaseAll(RecordList& list)
{
    for (CDeformableCollidableObj3d* record : list) ZUN::ObjectRef::Release(record);
    list.Clear();
}

void CDeformableCollidableObj3dManager::Clear()
{
    ReleaseAll(m_pendingRemovals);
    // A record may outlive this list through another reference. With its flag still set,
    // QueueChanged would refuse it from then on.
    for (CDeformableCollidableObj3d* record : m_firstWork) record->SetQueuedAsChanged(false);
    ReleaseAll(m_firstWork);
    ReleaseAll(m_secondWork);
    for (CDeformableCollidableObj3d* record : m_thirdWork) record->SetQueuedForInstances(false);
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
    // Backwards, so that Remove does not disturb the indices still to visit. The search goes on
    // after a match because several records can stand for the same object, as the instances of one
    // model do.
    for (size_t i = GetSize(); i-- > 0;) {
        CDeformableCollidableObj3d* record = GetAt(i);
        if (!record->GetObject() || record->GetObject()->GetUniqueId() != object->GetUniqueId()) continue;
        // The parked reference is taken before Remove, which may drop the last other one.
        ZUN::ObjectRef::AddRef(record);
        m_pendingRemovals.PushBack(record);
        Remove(record);
    }
}

void CDeformableCollidableObj3dManager::CompleteRemovals(ZUN::CRenderDevice* device)
{
    (void)device;
    // Each work list gives back its own reference. The parked one goes last, so the pointer stays
    // valid while the three lists are searched.
    for (CDeformableCollidableObj3d* removed : m_pendingRemovals) {
        for (RecordList* list : {&m_firstWork, &m_secondWork, &m_thirdWork})
            for (size_t i = list->Count(); i-- > 0;) {
                if ((*list)[i] != removed) continue;
                if (list == &m_firstWork) removed->SetQueuedAsChanged(false);
                if (list == &m_thirdWork) removed->SetQueuedForInstances(false);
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
    // The flag on the record replaces a search of the list: a second call before the next
    // synchronisation returns false and takes no reference.
    if (!record || record->IsQueuedAsChanged()) return false;
    ZUN::ObjectRef::AddRef(record);
    m_firstWork.PushBack(record);
    record->SetQueuedAsChanged(true);
    return true;
}

bool CDeformableCollidableObj3dManager::AddToThirdWorkList(CDeformableCollidableObj3d* record)
{
    if (!record || record->IsQueuedForInstances()) return false;
    ZUN::ObjectRef::AddRef(record);
    m_thirdWork.PushBack(record);
    record->SetQueuedForInstances(true);
    return true;
}

void CDeformableCollidableObj3dManager::PrepareInstancingModels(ZUN::CRenderDevice* device, ZUN::CCamera* camera)
{
    for (CDeformableCollidableObj3d* record : m_thirdWork) {
        record->SetQueuedForInstances(false);
        ZUN::CObject3d* object = record->GetObject();
        if (object && object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel)
            static_cast<ZUN::CInstancingLODModel3d*>(object)->PrepareForRendering(device, camera);
    }
    ReleaseAll(m_thirdWork);
}

namespace {

// Objects whose records are made from the object itself.
bool IsPlainDeformable(uint32_t classId)
{
    return classId == ZUN::CLODModel3d::kClassLODModel || classId == ZUN::CLODModel3d::kClassLODModelSecond ||
           classId == 0x5C16D012u || classId == 0x6D05AA34u;
}

} // namespace

// Returns how many records were added. An instancing model with 5 entries gives one record for
// instance 0 and clones for 1 to 4, so 5 if Add accepts them all; an object of an unlisted class
// gives 0.
size_t CDeformableCollidableObj3dManager::AddModel(ZUN::CObject3d* model)
{
    if (!model) return 0;
    const uint32_t classId = model->GetClassId();
    if (classId == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) {
        auto* instancing = static_cast<ZUN::CInstancingLODModel3d*>(model);
        ZUN::CInstanceBuffer* current = instancing->GetInstanceBuffer(false);
        ZUN::CInstanceBuffer* previous = instancing->GetInstanceBuffer(true);
        if (!current) return 0;
        // Read whole under one lock.
        if (!current->Lock(ZUN::CInstanceBuffer::kLockRead)) return 0;
        size_t added = 0;
        auto* first = new CDeformableCollidableObj3d();
        ZUN::ObjectRef::AddRef(first);
        // Instance 0 is the pattern for the others. If it can't be made, no record is added for
        // the model.
        if (first->CreateFromInstance(model, current, previous, 0)) {
            first->SetOwner(this);
            added += Add(first) ? 1 : 0;
            for (uint32_t i = 1; i < current->GetVertexCount(); ++i) {
                uint32_t flags = 0;
                ZUN::InstanceData data;
                // An unreadable entry ends the loop; the records already added stay and are
                // counted.
                if (!current->GetInstanceData(i, &flags, &data)) break;
                auto* record = new CDeformableCollidableObj3d();
                ZUN::ObjectRef::AddRef(record);
                first->CloneTo(*record);
                // Must follow CloneTo, so that the instance's own transform replaces what came
                // from instance 0.
                record->ApplyInstanceData(flags, data, int32_t(i));
                added += Add(record) ? 1 : 0;
                ZUN::ObjectRef::Release(record);
            }
        }
        ZUN::ObjectRef::Release(first);
        current->Unlock();
        return added;
    }
    if (!IsPlainDeformable(classId)) return 0;
    // An object seen before keeps its record (and its bends).
    if (DeformableCollidableController* link = DeformableCollidableController::Find(model); link && link->GetRecord()) {
        // A record has a single owner pointer, so one found through the controller is pointed here
        // before its changes can be queued on this manager.
        link->GetRecord()->SetOwner(this);
        return Add(link->GetRecord()) ? 1 : 0;
    }
    return AddCollidable(model, GetCollidableObjectLod(model)) ? 1 : 0;
}

void CDeformableCollidableObj3dManager::InvalidateAll()
{
    for (size_t i = 0; i < GetSize(); ++i) {
        CDeformableCollidableObj3d* record = GetAt(i);
        record->SetOwner(this);
        // Invalidate masks the bits with the record's capability: with a capability of 0x480, only
        // 0x480 becomes pending.
        record->Invalidate(~0u);
    }
}

bool CDeformableCollidableObj3dManager::SetMatrixById(uint32_t uniqueId, const ZUN::GMatrix& matrix)
{
    for (size_t i = 0; i < GetSize(); ++i) {
        CDeformableCollidableObj3d* record = GetAt(i);
        if (record->GetObject() && record->GetObject()->GetUniqueId() == uniqueId) {
            record->SetMatrix(matrix);
            return true;
        }
    }
    return false;
}

void CDeformableCollidableObj3dManager::Synchronize(ZUN::CRenderDevice* device)
{
    // Comes first, so that detached records are no longer written below.
    CompleteRemovals(device);
    std::vector<LockedBuffer>& locked = m_locked;
    locked.clear();
    for (CDeformableCollidableObj3d* record : m_firstWork) {
        ZUN::CInstanceBuffer* buffer = record->GetInstanceBufferToUpdate();
        if (!buffer) continue;
        bool known = false;
        // Records of one model share a buffer, which is locked once: three such records give one
        // entry.
        for (const LockedBuffer& l : locked) known |= l.buffer == buffer;
        if (known) continue;
        // A buffer someone else holds locked is left for the next step.
        if (!buffer->Lock(ZUN::CInstanceBuffer::kLockWrite)) continue;
        LockedBuffer entry{buffer, nullptr, buffer->GetLockedEntries()};
        if (auto* shadow = static_cast<ZUN::CShadowInstanceBufferController*>(
                record->GetObject()->GetControllerById(ZUN::CShadowInstanceBufferController::kControllerId))) {
            entry.shadow = &shadow->GetBuffer();
            shadow->SwapActiveBuffer(device);
        }
        locked.push_back(entry);
    }
    for (CDeformableCollidableObj3d* record : m_firstWork) {
        // Cleared before the record is written, so that it can be queued again for the next step.
        record->SetQueuedAsChanged(false);
        if (record->Synchronize(this, locked)) {
            ZUN::ObjectRef::AddRef(record);
            // Kept aside rather than put back into the first list, which is being walked here and
            // emptied afterwards.
            m_secondWork.PushBack(record);
        }
        ZUN::ObjectRef::Release(record);
    }
    // Only empties the list; the loop above has already released its references.
    m_firstWork.Clear();
    for (const LockedBuffer& l : locked) {
        // Copied once all records are written, while the source is still locked, so the shadow
        // gets the finished entries. If its lock fails, the copy is skipped and the main buffer is
        // still unlocked.
        if (l.shadow && l.shadow->Lock(ZUN::CInstanceBuffer::kLockDiscard)) {
            l.shadow->GetEntries().assign(l.buffer->GetEntries().begin(), l.buffer->GetEntries().end());
            l.shadow->Unlock();
        }
        l.buffer->Unlock();
    }
    for (CDeformableCollidableObj3d* record : m_secondWork) {
        // Runs after the first list was emptied, so the record waits there for the next call. The
        // second list's reference is dropped only afterwards.
        record->Requeue(this);
        ZUN::ObjectRef::Release(record);
    }
    m_secondWork.Clear();
}
