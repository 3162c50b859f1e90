/*
 * Exercises an allocator with its statistics, an arena of locked memory, and a pool that hands out
 * blocks from a buffer the caller supplies. The allocator and its counters are reached through
 * global accessors, so the counting test compares against a starting value and uses up the failure
 * it requests. A pool is known by the address of its buffer: that pointer goes into
 * init_memory_pool first and then into each call that allocates, frees, measures or destroys.
 */
#include "platform/engine/Allocator.h"
#include "platform/engine/LockedMemory.h"
#include "platform/engine/MemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Allocator, AlignedBlocksAndReallocKeepBytes)
{
    ZUN::IAllocator* a = ZUN::IAllocator::Instance();
    for (size_t align : {16u, 32u, 64u, 4096u}) {
        void* p = a->AlignedAllocate(100, align, "", 0, "", ZUN::kAllocAligned);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
        std::memset(p, 0x5A, 100);
        // Growing from 100 to 300 bytes may move the block, so the alignment is checked again;
        // index 99 is the last byte of the old contents.
        void* q = a->AlignedReallocate(p, 300, align, "", 0, "");
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % align, 0u);
        EXPECT_EQ(static_cast<unsigned char*>(q)[99], 0x5A);
        EXPECT_EQ(ZUN::GetAllocatedSize(q), 300u);
        a->AlignedFree(q, "", 0, "", ZUN::kAllocAligned);
    }
}

TEST(Allocator, CountsAndInjectedFailure)
{
    auto& s = ZUN::GetAllocatorStats();
    // Counting from the current value keeps the check independent of allocations made before this
    // test.
    uint64_t before = s.allocations;
    void* p = ZUN::IAllocator::Instance()->Allocate(8, "", 0, "", ZUN::kAllocObject);
    EXPECT_EQ(s.allocations, before + 1);
    // One requested failure makes the next Allocate return null and drops the counter from 1 to 0,
    // so later allocations are not affected.
    s.failNext = 1;
    EXPECT_EQ(ZUN::IAllocator::Instance()->Allocate(8, "", 0, "", ZUN::kAllocObject), nullptr);
    EXPECT_EQ(s.failNext, 0);
    ZUN::IAllocator::Instance()->Free(p, "", 0, "", ZUN::kAllocObject);
}

TEST(LockedMemory, BlocksInAnArenaReportLockedWithTheirSize)
{
    ZUN::LockedArena arena(1024);
    char* a = static_cast<char*>(arena.Place(100));
    char* b = static_cast<char*>(arena.Place(200));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ZUN::IsMemoryLocked(a));
    // An address inside a block counts as locked too; b + 199 is the last byte of the 200.
    EXPECT_TRUE(ZUN::IsMemoryLocked(b + 199));
    EXPECT_EQ(ZUN::GetMemoryLockedSize(a), 100u);
    EXPECT_EQ(ZUN::GetMemoryLockedSize(b), 200u);
    // 300 of the 1024 bytes are already placed, and 2000 would not fit even in an empty arena; the
    // refusal is a null pointer.
    EXPECT_EQ(arena.Place(2000), nullptr);
    int local = 0;
    EXPECT_FALSE(ZUN::IsMemoryLocked(&local));
    EXPECT_FALSE(ZUN::IsMemoryLocked(nullptr));
    EXPECT_EQ(ZUN::GetMemoryLockedSize(&local), 0u);
}

TEST(MemoryPool, FillsUpThenReusesFreedSpace)
{
    alignas(16) static unsigned char memory[64 * 1024];
    size_t usable = init_memory_pool(sizeof(memory), memory);
    ASSERT_GT(usable, 60000u);
    std::vector<void*> blocks;
    // Null ends the loop, so it stops when no further 1000-byte block fits. The 65536 bytes could
    // hold at most 65 such blocks, and the bound of 60 below leaves room for the pool's own
    // bookkeeping.
    while (void* p = malloc_ex(1000, memory)) {
        std::memset(p, 0xAB, 1000);
        blocks.push_back(p);
    }
    EXPECT_GE(blocks.size(), 60u);
    EXPECT_EQ(malloc_ex(1000, memory), nullptr) << "a full pool gives null";
    // Freeing two neighbours lets a block of twice the size fit again.
    free_ex(blocks[10], memory);
    free_ex(blocks[11], memory);
    void* big = malloc_ex(2000, memory);
    // The pool was full, so only the joined space of blocks 10 and 11 can hold 2000 bytes, and the
    // result starts where block 10 did.
    EXPECT_EQ(big, blocks[10]);
    free_ex(big, memory);
    for (void* p : blocks)
        if (p != blocks[10] && p != blocks[11]) free_ex(p, memory);
    EXPECT_EQ(get_used_size(memory), 0u);
    EXPECT_NE(malloc_ex(usable - 64, memory), nullptr) << "everything merged back into one block";
    destroy_memory_pool(memory);
    EXPECT_EQ(malloc_ex(16, memory), nullptr);
}

TEST(MemoryPool, AlignedBlocks)
{
    alignas(16) static unsigned char memory[16 * 1024];
    ASSERT_GT(init_memory_pool(sizeof(memory), memory), 0u);
    void* p = aligned_malloc_ex(100, 64, memory);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    aligned_free_ex(p, memory);
    EXPECT_EQ(get_used_size(memory), 0u);
    EXPECT_GT(get_max_size(memory), 0u);
    EXPECT_EQ(init_memory_pool(16, memory), 0u) << "too small to hold a pool";
}

TEST(MemoryPool, AlignedSizesThatWouldWrapAreRefused)
{
    alignas(16) static unsigned char memory[16 * 1024];
    ASSERT_GT(init_memory_pool(sizeof(memory), memory), 0u);
    for (size_t align : {16u, 64u, 4096u}) {
        // Each size wraps past zero once the alignment is added: with 16, SIZE_MAX - 8 + 16 comes
        // out as 7, which would look like a tiny request that fits easily.
        for (size_t size : {SIZE_MAX, SIZE_MAX - align + 1, SIZE_MAX - align / 2}) {
            EXPECT_EQ(aligned_malloc_ex(size, align, memory), nullptr) << size << " aligned to " << align;
        }
    }
    EXPECT_EQ(get_used_size(memory), 0u) << "nothing was handed out";
    destroy_memory_pool(memory);
}
