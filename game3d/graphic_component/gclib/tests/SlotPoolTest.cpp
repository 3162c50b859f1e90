// The slot allocator: levels filled in order, release only to its own pool, ageing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game3d/graphic_component/gclib/SlotPool.h"

namespace {

// Exercises the slot pool on pools of one to three levels: the order of filling, lookup by key,
// release, ageing and resets. The helper returns a raw pointer, so each test takes ownership in a
// unique_ptr. The tests keep Slot pointers across later calls and read them after the slot was
// freed, which relies on slots staying at their addresses as long as a level's capacity is
// unchanged.
SlotPool* MakePool(std::initializer_list<int> capacities, float releaseAge)
{
    auto* pool = new SlotPool();
    pool->Init(int(capacities.size()), releaseAge);
    int level = 0;
    for (int c : capacities) pool->SetLevelCapacity(level++, c);
    return pool;
}

} // namespace

TEST(SlotPool, LevelsFillInOrderFromTheFirstGiven)
{
    // Level 0 has no slots, so a search from 0 moves on to level 1, gives two slots there and one
    // on level 2, then returns null with level at 3, the number of levels.
    std::unique_ptr<SlotPool> pool(MakePool({0, 2, 1}, 10.0f));
    int level = -1;
    std::vector<int> levels;
    while (SlotPool::Slot* slot = pool->AllocateFrom(0, &level)) {
        levels.push_back(level);
        EXPECT_TRUE(slot->inUse);
        EXPECT_EQ(slot->poolId, pool->GetPoolId());
        EXPECT_EQ(slot->level, level);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(level, 3); // none had room
    pool->ResetAll();
    EXPECT_EQ(pool->GetUsedCount(1), 0);
    // Starting at level 2 passes over the two free slots of level 1; the plain Allocate below
    // finds them, by rising index.
    ASSERT_NE(pool->AllocateFrom(2, &level), nullptr);
    EXPECT_EQ(level, 2);
    SlotPool::Slot* first = pool->Allocate(&level);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(pool->Allocate(&level)->index, 1);
}

TEST(SlotPool, ReleaseRefusesFreeSlotsAndOtherPools)
{
    std::unique_ptr<SlotPool> a(MakePool({2}, 1.0f));
    std::unique_ptr<SlotPool> b(MakePool({2}, 1.0f));
    EXPECT_NE(a->GetPoolId(), b->GetPoolId());
    int level = 0;
    SlotPool::Slot* slot = a->Allocate(&level);
    SlotPool::Refresh(slot, 77);
    // Release takes the pointer by reference and nulls it on success, so a copy is passed and slot
    // stays usable for the checks.
    SlotPool::Slot* ref = slot;
    EXPECT_FALSE(b->Release(ref));
    EXPECT_EQ(ref, slot);
    EXPECT_TRUE(slot->inUse);
    EXPECT_EQ(a->FindByKey(77), slot);
    EXPECT_TRUE(a->Release(ref));
    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(slot->inUse);
    EXPECT_EQ(slot->key, 0u);
    EXPECT_EQ(a->FindByKey(77), nullptr);
    ref = slot;
    EXPECT_FALSE(a->Release(ref)); // already free
    // The freed slot is the next handed out.
    EXPECT_EQ(a->Allocate(&level), slot);
}

TEST(SlotPool, AgeFreesOnlyPastTheReleaseAgeAndAgesEverySlotOnce)
{
    std::unique_ptr<SlotPool> pool(MakePool({3}, 1.0f));
    int level = 0;
    SlotPool::Slot* s[3];
    for (auto& slot : s) slot = pool->Allocate(&level);
    SlotPool::Refresh(s[0], 1);
    SlotPool::Refresh(s[1], 2);
    SlotPool::Refresh(s[2], 3);
    // With this head start the middle slot stands at 1.0 after the first step and is kept, then at
    // 1.25 after the second and is freed; its neighbours reach 0.75.
    s[1]->age = 0.5f;
    pool->Age(0.5f);
    EXPECT_EQ(pool->GetUsedCount(0), 3); // 1.0 is not past 1.0
    EXPECT_FLOAT_EQ(s[1]->age, 1.0f);
    pool->Age(0.25f);
    EXPECT_EQ(pool->GetUsedCount(0), 2);
    EXPECT_FALSE(s[1]->inUse);
    // The slot after the released one was aged as well.
    EXPECT_FLOAT_EQ(s[2]->age, 0.75f);
    EXPECT_FLOAT_EQ(s[0]->age, 0.75f);
    EXPECT_EQ(pool->GetUsed(0), (std::vector<SlotPool::Slot*>{s[0], s[2]}));
}

TEST(SlotPool, ResettingALevelFreesItsSlotsWithoutTheirPoolId)
{
    std::unique_ptr<SlotPool> pool(MakePool({2}, 1.0f));
    int level = 0;
    SlotPool::Slot* slot = pool->Allocate(&level);
    pool->SetLevelCapacity(0, 2); // same capacity: a reset only
    EXPECT_FALSE(slot->inUse);
    EXPECT_EQ(slot->poolId, -1);
    SlotPool::Slot* ref = slot;
    EXPECT_FALSE(pool->Release(ref));
    // An empty single level yields null and level 1, again one past the last. The old slot pointer
    // is not read from here on.
    pool->SetLevelCapacity(0, 0);
    EXPECT_EQ(pool->Allocate(&level), nullptr);
    EXPECT_EQ(level, 1);
}
