// Worlds by class id (the engine's world registry) and the live worlds the engine updates
// and renders each frame, in the order they were added.
#pragma once
#include <cstdint>

#include "libs/genericlib/Registry.h"
#include "platform/render/Manager.h"
#include "platform/render/World.h"

namespace ZUN {

using WorldRegistry = TRegistry<CWorld, unsigned int>;

class CWorldManager {
public:
    // A new world of the class registered under the id (no reference yet); null when none
    // is registered or the allocation failed.
    static CWorld* Create(uint32_t classId);

    // Live worlds are held by reference.
    bool AddWorld(CWorld* world) { return m_worlds.Add(world); }
    bool RemoveWorld(CWorld* world) { return m_worlds.Remove(world); }
    size_t GetWorldCount() const { return m_worlds.GetSize(); }
    CWorld* GetWorldAt(size_t index) const { return m_worlds.GetAt(index); }
    void RemoveAll() { m_worlds.RemoveAll(); }
    // The live worlds reordered (a strict order; worlds it does not tell apart keep their
    // places): they are updated and rendered in the new order from the next frame on.
    template <typename Less>
    void SortWorlds(Less less)
    {
        m_worlds.StableSort(less);
    }
    // Each live world whose enable flags allow it; the number of worlds called.
    size_t UpdateWorlds(float time, float elapsed);
    size_t RenderWorlds(CRenderDevice* device, float time, float elapsed);

private:
    TManager<CWorld> m_worlds;
};

} // namespace ZUN
