// A processor whose objects wait in a table, in the order they were added, with an index
// array that keeps them sorted by their key along the track.
#pragma once
#include <cstdint>
#include <memory>

#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "game/race/trackobjects/MovementTrack.h"

struct WindowEntry {
    WindowEntry() = default;
    WindowEntry(const WindowEntry& other) { *this = other; }
    WindowEntry& operator=(const WindowEntry& other)
    {
        key = other.key;
        object = other.object;
        id = other.id;
        slot = other.slot;
        track = other.track ? std::make_unique<MovementTrack>(*other.track) : nullptr;
        return *this;
    }
    WindowEntry(WindowEntry&&) noexcept = default;
    WindowEntry& operator=(WindowEntry&&) noexcept = default;

    float key = 0.0f; // minus the distance along the track spline
    CDeformableCollidableObj3d* object = nullptr;
    uint32_t id = 0;   // the number of entries when it was added
    int32_t slot = -1; // pool slot, -1 without a body
    std::unique_ptr<MovementTrack> track; // movable objects only
};

class CollidableObjectsPoolProcessor : public CollidableObjectsProcessor {
public:
    size_t GetEntryCount() const { return m_entries.Count(); }
    WindowEntry& GetEntry(size_t id) { return m_entries[id]; }
    const WindowEntry& GetEntry(size_t id) const { return m_entries[id]; }
    // The entry at a position of the sorted order.
    WindowEntry& EntryAt(size_t position) { return m_entries[m_order[position]]; }
    const WindowEntry& EntryAt(size_t position) const { return m_entries[m_order[position]]; }
    uint32_t IdAt(size_t position) const { return m_order[position]; }

protected:
    // Stable sort of the whole order by key.
    void SortAll();

    ZUN::CGrowableArray<WindowEntry> m_entries;
    ZUN::CGrowableArray<uint32_t> m_order;
};
