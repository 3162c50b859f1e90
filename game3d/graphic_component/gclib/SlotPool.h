// A small slot allocator that limits how many objects receive a scarce resource at once
// (finer levels of detail, shown ghost cars, driver names, vehicles running particles).
// Slots sit in fixed storage per level and free ones are linked in place, so taking and
// giving back a slot never allocates.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class SlotPool {
public:
    struct Slot {
        float age = 0.0f;  // seconds since the owner last refreshed it
        uintptr_t key = 0; // the owner's tag (its address); 0 when free
        bool inUse = false;
        int32_t level = 0;
        int32_t index = 0;
        int32_t poolId = -1; // -1 after a level reset; a released slot keeps it
        Slot* nextFree = nullptr;
    };

    SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    // Sets the release age and the number of levels (new levels empty); always true.
    bool Init(int levelCount, float releaseAge);
    // Resizes the level's storage when the count differs, then resets the level.
    void SetLevelCapacity(int level, int count);
    // Every slot of the level free and linked in index order; the used list emptied.
    void ResetLevel(int level);
    void ResetAll();
    // From the first level with room at or above `firstLevel`; `level` receives its index,
    // or the level count when none had room (then null).
    Slot* AllocateFrom(int firstLevel, int* level);
    Slot* Allocate(int* level) { return AllocateFrom(0, level); }
    static void Refresh(Slot* slot, uintptr_t key);
    // False unless the slot is in use and carries this pool's id; else frees it and nulls
    // the caller's reference.
    bool Release(Slot*& slot);
    // Ages every used slot once and releases those older than the release age.
    void Age(float frameTime);
    // The used slot of level 0 with the key, or null.
    Slot* FindByKey(uintptr_t key) const;

    int32_t GetPoolId() const { return m_poolId; }
    float GetReleaseAge() const { return m_fReleaseAge; }
    int GetLevelCount() const { return int(m_levels.size()); }
    int GetCapacity(int level) const;
    int GetUsedCount(int level) const;
    // The level's used slots in the order they were handed out.
    const std::vector<Slot*>& GetUsed(int level) const { return m_levels[size_t(level)].used; }

private:
    struct Level {
        std::vector<Slot> slots;
        Slot* freeHead = nullptr;
        std::vector<Slot*> used;
    };
    Slot* TakeFree(int level);

    int32_t m_poolId;
    float m_fReleaseAge = 0.0f;
    std::vector<Level> m_levels;
};
