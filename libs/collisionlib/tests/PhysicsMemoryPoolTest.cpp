// The physics memory pool: where Bullet's blocks come from, what happens when the pool is
// full, and that a pool that cannot be had is reported without leaking its block.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <vector>

#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "platform/engine/Allocator.h"

using Physics::PhysicsMemoryPool;
using Result = PhysicsMemoryPool::SetupResult;

TEST(PhysicsMemoryPool, SecondSetupChangesNothing)
{
    PhysicsMemoryPool pool;
    ASSERT_EQ(pool.Setup(64 * 1024), Result::Ready);
    void* block = pool.Allocate(100);
    EXPECT_TRUE(pool.Contains(block));
    // Asking for 1 MB after 64 KB neither grows nor moves the pool. The block handed out earlier
    // must stay valid, because its owner still holds the pointer.
    EXPECT_EQ(pool.Setup(1024 * 1024), Result::AlreadySet);
    EXPECT_EQ(pool.Size(), 64u * 1024);
    EXPECT_TRUE(pool.Contains(block));
    pool.Free(block);
    EXPECT_EQ(pool.UsedBytes(), 0u);
}

TEST(PhysicsMemoryPool, DefaultSizeIsTwoMegabytes)
{
    PhysicsMemoryPool pool;
    // Zero asks for the default size, not for an empty pool.
    ASSERT_EQ(pool.Setup(0), Result::Ready);
    EXPECT_EQ(pool.Size(), 2u * 1024 * 1024);
}

TEST(PhysicsMemoryPool, BlockThatCannotBeHadIsReportedAndLaterCallRetries)
{
    PhysicsMemoryPool pool;
    auto& stats = ZUN::GetAllocatorStats();
    int64_t live = stats.liveBytes.load();
    // Makes the next engine allocation fail, which is the pool's own block. The counter is
    // process-wide, so it is set back to 0 straight after Setup to keep later allocations out of
    // it.
    stats.failNext = 1;
    EXPECT_EQ(pool.Setup(64 * 1024), Result::BlockUnavailable);
    stats.failNext = 0;
    EXPECT_FALSE(pool.IsReady());
    EXPECT_EQ(stats.liveBytes.load(), live);
    // Without a pool every request goes to the engine allocator and is not an overflow.
    void* block = pool.Allocate(32);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(pool.Contains(block));
    EXPECT_EQ(pool.OverflowCount(), 0u);
    pool.Free(block);
    // The failed attempt left the pool unset, so this call gives Ready, not AlreadySet.
    EXPECT_EQ(pool.Setup(64 * 1024), Result::Ready);
}

TEST(PhysicsMemoryPool, RejectedBlockIsReturned)
{
    PhysicsMemoryPool pool;
    auto& stats = ZUN::GetAllocatorStats();
    int64_t live = stats.liveBytes.load();
    // The engine can supply 16 bytes, but no pool can be made in them. That is a different result
    // from BlockUnavailable, and the block must go back, which the live byte count confirms.
    EXPECT_EQ(pool.Setup(16), Result::PoolRejected);
    EXPECT_FALSE(pool.IsReady());
    EXPECT_EQ(stats.liveBytes.load(), live);
}

TEST(PhysicsMemoryPool, FullPoolOverflowsToEngineAllocatorAndCountsIt)
{
    PhysicsMemoryPool pool;
    ASSERT_EQ(pool.Setup(4096), Result::Ready);
    auto& stats = ZUN::GetAllocatorStats();
    std::vector<void*> inPool;
    void* outside = nullptr;
    // 4096 / 64 is 64, so at most 64 blocks fit and the overflow comes long before 1000. The limit
    // only stops the loop if the pool never reports one.
    for (int i = 0; i < 1000 && !outside; ++i) {
        void* b = pool.Allocate(64);
        ASSERT_NE(b, nullptr);
        if (pool.Contains(b)) inPool.push_back(b);
        else outside = b;
    }
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(inPool.empty());
    EXPECT_EQ(pool.OverflowCount(), 1u);
    EXPECT_EQ(pool.OverflowBytes(), 64u);
    EXPECT_GE(pool.PeakBytes(), pool.UsedBytes());

    // Taken while the outside block is still live, so freeing it must lower the count by exactly
    // its 64 bytes.
    int64_t live = stats.liveBytes.load();
    pool.Free(outside);
    EXPECT_EQ(stats.liveBytes.load(), live - 64);

    // The blocks in inPool are still held, so 256 bytes find no room and this becomes the second
    // overflow. The alignment has to hold on the engine's side too.
    void* aligned = pool.AllocateAligned(256, 64);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_FALSE(pool.Contains(aligned));
    EXPECT_EQ(pool.OverflowCount(), 2u);
    pool.FreeAligned(aligned);

    for (void* b : inPool) pool.Free(b);
    EXPECT_EQ(pool.UsedBytes(), 0u);
    // An overflow that the engine allocator serves is not a failed request.
    EXPECT_EQ(pool.FailedCount(), 0u);
}

TEST(PhysicsMemoryPool, NullBlocksAreIgnored)
{
    PhysicsMemoryPool pool;
    ASSERT_EQ(pool.Setup(4096), Result::Ready);
    uint64_t frees = ZUN::GetAllocatorStats().frees.load();
    pool.Free(nullptr);
    pool.FreeAligned(nullptr);
    EXPECT_EQ(ZUN::GetAllocatorStats().frees.load(), frees);
    EXPECT_EQ(pool.UsedBytes(), 0u);
}

TEST(PhysicsMemoryPool, BulletAllocationsComeFromTheProcessPool)
{
    // Another test in the process may have set up the shared pool already, so both results are
    // fine here. The next call can only give AlreadySet.
    Result first = SetupBulletMemory(0);
    EXPECT_TRUE(first == Result::Ready || first == Result::AlreadySet);
    EXPECT_EQ(SetupBulletMemory(4096), Result::AlreadySet);
    PhysicsMemoryPool& pool = Physics::GetBulletMemoryPool();
    EXPECT_EQ(pool.Size(), PhysicsMemoryPool::kDefaultSize);
    // Other Bullet objects may hold blocks in the shared pool, so the test compares with this
    // figure and not with zero.
    size_t used = pool.UsedBytes();
    void* block = btAlignedAlloc(200, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(pool.Contains(block));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_GT(pool.UsedBytes(), used);
    btAlignedFree(block);
    EXPECT_EQ(pool.UsedBytes(), used);
}
