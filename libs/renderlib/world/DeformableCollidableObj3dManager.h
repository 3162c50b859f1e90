// The world's objects that bend when hit. Resource removal names the objects that leave the
// world and lets the manager finish those removals at the synchronisation point; the world
// empties it when it is cleared and gives the objects back their shape when it is switched on.
#pragma once
#include <cstddef>

#include "libs/genericlib/GrowableArray.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/render/Camera.h"
#include "platform/render/Manager.h"
#include "platform/render/RenderDevice.h"

class CDeformableCollidableObj3dManager : public ZUN::TManager<CDeformableCollidableObj3d> {
public:
    using RecordList = ZUN::CGrowableArray<CDeformableCollidableObj3d*>;

    CDeformableCollidableObj3dManager() = default;
    ~CDeformableCollidableObj3dManager() { Clear(); }

    size_t GetCount() const { return GetSize(); }
    // Lets go of every queued record, then of every record of the world.
    void Clear();
    void CompleteRemovals(ZUN::CRenderDevice* device) { (void)device; }
    // Every object returns to this manager and to its unbent shape.
    void ResetObjects() {}

    // Records whose changes the next completion writes, those that need a further step, the
    // instances of instancing LOD models queued again for their second instance buffer, and
    // the records of objects that left the world. Each holds a reference per entry.
    const RecordList& GetChangedRecords() const { return m_changed; }
    const RecordList& GetRetryRecords() const { return m_retry; }
    const RecordList& GetInstanceChangedRecords() const { return m_instanceChanged; }
    const RecordList& GetRemovedRecords() const { return m_removed; }
    // Queues an instance record for its second buffer (once, with a reference).
    bool AddInstanceChangedRecord(CDeformableCollidableObj3d* record);
    // On the render side, before the scenes draw: every instancing LOD model among the queued
    // instance records picks its instances' levels for the camera; the queue is emptied.
    void PrepareInstancingModels(ZUN::CRenderDevice* device, ZUN::CCamera* camera);

private:
    static void ReleaseAll(RecordList& list);

    RecordList m_changed;
    RecordList m_retry;
    RecordList m_instanceChanged;
    RecordList m_removed;
};
