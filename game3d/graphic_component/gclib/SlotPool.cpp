// The slot allocator shared by the level-of-detail and ghost-car modules and the vehicles'
// particle effects.
#include "game3d/graphic_component/gclib/SlotPool.h"

#include <algorithm>

#include "platform/engine/Threads.h"

namespace {
int32_t g_nextPoolId = 0;
}

// The increment returns the new value, so subtracting one numbers the pools from 0 and keeps -1
// free to mean no pool.
SlotPool::SlotPool() : m_poolId(ZUN::InterlockedIncrement(&g_nextPoolId) - 1) {}

bool SlotPool::Init(int levelCount, float releaseAge)
{
    m_fReleaseAge = releaseAge;
    m_levels.resize(size_t(std::max(levelCount, 0)));
    for (Level& level : m_levels) level.freeHead = nullptr;
    return true;
}

int SlotPool::GetCapacity(int level) const
{
    return level >= 0 && size_t(level) < m_levels.size() ? int(m_levels[size_t(level)].slots.size()) : 0;
}

int SlotPool::GetUsedCount(int level) const
{
    return level >= 0 && size_t(level) < m_levels.size() ? int(m_levels[size_t(level)].used.size()) : 0;
}

void SlotPool::SetLevelCapacity(int level, int count)
{
    if (level < 0 || size_t(level) >= m_levels.size()) return;
    Level& l = m_levels[size_t(level)];
    count = std::max(count, 0);
    // The used list, the free links and the callers all point into this storage, so it is rebuilt
    // only when the count differs; an equal count keeps the slot addresses.
    if (size_t(count) != l.slots.size()) {
        l.slots.clear();
        l.used.clear();
        l.slots.resize(size_t(count));
        // A level can't have more used slots than slots, so this reserve keeps the push_back in
        // TakeFree from allocating.
        l.used.reserve(size_t(count));
    }
    ResetLevel(level);
}

void SlotPool::ResetLevel(int level)
{
    if (level < 0 || size_t(level) >= m_levels.size()) return;
    Level& l = m_levels[size_t(level)];
    for (size_t i = 0; i < l.slots.size(); ++i) {
        Slot& s = l.slots[i];
        s.inUse = false;
        s.poolId = -1;
        s.nextFree = i + 1 < l.slots.size() ? &l.slots[i + 1] : nullptr;
    }
    l.freeHead = l.slots.empty() ? nullptr : &l.slots[0];
    l.used.clear();
}

void SlotPool::ResetAll()
{
    for (int i = 0; i < GetLevelCount(); ++i) ResetLevel(i);
}

// The level must be in range. The slot's key and age are left as they are; Refresh sets both.
SlotPool::Slot* SlotPool::TakeFree(int level)
{
    Level& l = m_levels[size_t(level)];
    Slot* slot = l.freeHead;
    if (!slot) return nullptr;
    l.freeHead = slot->nextFree;
    slot->nextFree = nullptr;
    slot->inUse = true;
    slot->level = level;
    // The distance from the start of the storage is the index: the third slot gets 2.
    slot->index = int32_t(slot - l.slots.data());
    slot->poolId = m_poolId;
    l.used.push_back(slot);
    return slot;
}

SlotPool::Slot* SlotPool::AllocateFrom(int firstLevel, int* level)
{
    // With level 0 full and room in level 1, a search from 0 hands out a slot of level 1 and
    // reports 1.
    for (int i = std::max(firstLevel, 0); i < GetLevelCount(); ++i) {
        const Level& l = m_levels[size_t(i)];
        if (l.used.size() < l.slots.size()) {
            if (level) *level = i;
            return TakeFree(i);
        }
    }
    if (level) *level = GetLevelCount();
    return nullptr;
}

void SlotPool::Refresh(Slot* slot, uintptr_t key)
{
    if (!slot) return;
    slot->key = key;
    slot->age = 0.0f;
}

bool SlotPool::Release(Slot*& slot)
{
    // A released slot keeps its pool id, so the in-use flag is what refuses a second release.
    if (!slot || !slot->inUse || slot->poolId != m_poolId) return false;
    if (slot->level < 0 || size_t(slot->level) >= m_levels.size()) return false;
    Level& l = m_levels[size_t(slot->level)];
    auto it = std::find(l.used.begin(), l.used.end(), slot);
    if (it == l.used.end()) return false;
    l.used.erase(it);
    slot->inUse = false;
    slot->key = 0;
    slot->age = 0.0f;
    // Goes to the front of the free list, so the slot given back last is handed out next.
    slot->nextFree = l.freeHead;
    l.freeHead = slot;
    // Clears only the reference passed in; other copies of the pointer still point at the slot.
    slot = nullptr;
    return true;
}

void SlotPool::Age(float frameTime)
{
    for (Level& l : m_levels) {
        // Releasing removes from the used list: walk it so that every slot is aged once.
        size_t i = 0;
        while (i < l.used.size()) {
            Slot* slot = l.used[i];
            slot->age += frameTime;
            // Erasing moves the next slot to position i, so i advances only when nothing was
            // released. The limit itself is still kept: with a release age of 1 and frames of 0.5,
            // a slot stays at 1.0 and goes at 1.5.
            if (slot->age > m_fReleaseAge) Release(slot);
            else ++i;
        }
    }
}

SlotPool::Slot* SlotPool::FindByKey(uintptr_t key) const
{
    if (m_levels.empty()) return nullptr;
    for (Slot* slot : m_levels[0].used)
        if (slot->key == key) return slot;
    return nullptr;
}
