// The world's objects that bend when hit. Resource removal names the objects that leave the
// world and lets the manager finish those removals at the synchronisation point; the world
// empties it when it is cleared and gives the objects back their shape when it is switched on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/render/Camera.h"
#include "platform/render/Manager.h"
#include "platform/render/RenderDevice.h"

class CDeformableCollidableObj3dManager : public ZUN::TManager<CDeformableCollidableObj3d> {
public:
    using RecordList = ZUN::CGrowableArray<CDeformableCollidableObj3d*>;

    CDeformableCollidableObj3dManager() = default;
    ~CDeformableCollidableObj3dManager();

    size_t GetCount() const { return GetSize(); }
    // Releases the pending removals, the three work lists and the records, in that order.
    void Clear();
    // A record for the world object with the level of detail of its collision shape; false
    // for a null object.
    bool AddCollidable(ZUN::CObject3d* object, int32_t lod);
    // The records of the object (same unique id) leave the manager; they stay referenced
    // until the next completion, which also drops them from the work lists.
    void Detach(const ZUN::CObject3d* object);
    void CompleteRemovals(ZUN::CRenderDevice* device);
    // Every object returns to this manager and to its unbent shape.
    void ResetObjects();

    // The records of a world object: one per instance of an instancing LOD model, one for a
    // LOD model or a skinned object, none for anything else. The number added.
    size_t AddModel(ZUN::CObject3d* model);
    // The model's records leave the manager (as Detach).
    void RemoveModel(const ZUN::CObject3d* model) { Detach(model); }
    // Every record comes back to this manager with all it can transfer marked changed.
    void InvalidateAll();
    // The construction steps place objects by their engine id; false when no record has it.
    bool SetMatrixById(uint32_t uniqueId, const ZUN::GMatrix& matrix);
    // The world's synchronisation step: removals first, then every changed record written
    // into the engine, each instance buffer locked once (its shadow copy refreshed), and the
    // instanced records that still owe their second buffer queued for the next step.
    void Synchronize(ZUN::CRenderDevice* device);

    // Records the next completion processes, those needing a further step, and those taken
    // out together with a detached object.
    RecordList& GetFirstWorkList() { return m_firstWork; }
    RecordList& GetSecondWorkList() { return m_secondWork; }
    RecordList& GetThirdWorkList() { return m_thirdWork; }
    const RecordList& GetPendingRemovals() const { return m_pendingRemovals; }
    // Queues a record on the list of changed records (the first work list; once, with a
    // reference); false when it is there already or null.
    bool QueueChanged(CDeformableCollidableObj3d* record);
    // Queues a record on the third work list (once, with a reference).
    bool AddToThirdWorkList(CDeformableCollidableObj3d* record);
    // On the render side, before the scenes draw: every instancing LOD model among the third
    // work list's objects picks its instances' levels for the camera; the list is emptied.
    void PrepareInstancingModels(ZUN::CRenderDevice* device, ZUN::CCamera* camera);

private:
    static void ReleaseAll(RecordList& list);

    RecordList m_firstWork;
    RecordList m_secondWork;
    RecordList m_thirdWork;
    RecordList m_pendingRemovals;
    ZUN::CGrowableArray<uint64_t> m_fifth;
    // The instance buffers locked during one synchronisation (kept to reuse its room).
    std::vector<LockedBuffer> m_locked;
};
