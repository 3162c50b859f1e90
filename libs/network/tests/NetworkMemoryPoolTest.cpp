// The online memory pool as the online manager opens it: over the size it is given, once.
#include "libs/network/base/NetworkMemoryPool.h"

#include <gtest/gtest.h>

#include "NetworkTestSupport.h"
#include "libs/genericlib/Memory.h"

TEST(NetworkMemoryPool, AFullPoolIsStillReportedAsOpen)
{
    NetTest::EnsurePool();
    NetTest::PoolFiller filler;
    ASSERT_EQ(LockedHeapAlloc(16), nullptr) << "the pool is full";
    EXPECT_FALSE(NET::InitNetworkMemoryPool(2 * 1024 * 1024));
    filler.Release();
    void* block = LockedHeapAlloc(1024 * 1024);
    EXPECT_NE(block, nullptr) << "the pool that was full is the one still in use";
    LockedHeapFree(block);
}

TEST(NetworkMemoryPool, TheNewPoolHasTheSizeAsked)
{
    // The other tests find the 2 MB pool back afterwards.
    struct Restore {
        ~Restore()
        {
            DestroyLockedHeap();
            CreateLockedHeap();
        }
    } restore;
    DestroyLockedHeap();
    EXPECT_FALSE(NET::InitNetworkMemoryPool(0));
    EXPECT_FALSE(NET::InitNetworkMemoryPool(16)) << "too small to hold a pool";
    EXPECT_EQ(LockedHeapAlloc(1), nullptr) << "a refused size opens no pool";

    ASSERT_TRUE(NET::InitNetworkMemoryPool(64 * 1024));
    void* first = LockedHeapAlloc(40 * 1024);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LockedHeapAlloc(40 * 1024), nullptr) << "a 64 KiB pool has no room for two 40 KiB blocks";
    LockedHeapFree(first);
    EXPECT_FALSE(NET::InitNetworkMemoryPool(4 * 1024 * 1024)) << "the pool is opened once";
    EXPECT_EQ(LockedHeapAlloc(100 * 1024), nullptr) << "and keeps its size";
}
