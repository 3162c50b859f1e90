// The skid hand-over between the update and render sides.
#include "libs/gamelib/graphics/SyncSkidManager.h"

#include <cstring>

#include "libs/genericlib/Memory.h"

namespace ZUN {

ZUN_SyncSkidManager* ZUN_SyncSkidManager::Create(const CThreadManager* threads)
{
    // Sync objects come from the engine allocator: the thread manager gives them back to it.
    auto* manager = MemNew<ZUN_SyncSkidManager>();
    if (!manager) return nullptr;
    if (threads) manager->CopyIdentityFrom(*threads);
    manager->SetOrder(kPriority);
    return manager;
}

void ZUN_SyncSkidManager::WriteLive()
{
    for (SkidEntry* e : m_entries) {
        if (!e->trail || !e->IsMarking()) continue;
        e->trail->AddSegment(e->points, e->uv, e->colours);
        e->trail->Present();
    }
}

void ZUN_SyncSkidManager::WritePending()
{
    for (SkidEntry* e : m_entries) {
        if (!e->pendingUpdate) continue;
        if (e->trail) e->trail->AddSegment(e->copy);
        e->pendingUpdate = 0;
        e->boundsDirty = 1;
    }
}

bool ZUN_SyncSkidManager::SyncPoint()
{
    ++m_uiSyncs;
    for (SkidEntry* e : m_entries) {
        if (!e->trail) continue;
        // What the render side wrote since the last point is shown from now on.
        e->trail->Present();
        if (e->resetRequest) {
            e->trail->Reset();
            e->resetRequest = 0;
        }
        e->pendingUpdate = e->IsMarking() ? 1 : 0;
        if (e->pendingUpdate) {
            for (int i = 0; i < 4; ++i) {
                e->copy.points[i] = e->points[i];
                std::memcpy(e->copy.uv[i], e->uv[i], sizeof e->copy.uv[i]);
                std::memcpy(e->copy.colours[i], e->colours[i], sizeof e->copy.colours[i]);
            }
        }
        if (e->boundsDirty) {
            e->trail->RefitBounds();
            e->boundsDirty = 0;
        }
    }
    return false;
}

} // namespace ZUN
