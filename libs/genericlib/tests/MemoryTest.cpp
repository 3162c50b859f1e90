/*
 * Checks the memory functions by putting a recording allocator in front of the one in use. A test
 * that needs it creates a Scoped, which installs the recorder; the memory functions then call it,
 * and it notes the kind and counts the frees before passing the call on. Other tests run without
 * it and look at the blocks themselves, at a forced failure or at the locked heap.
 */
#include "libs/genericlib/Memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Records the kinds the memory functions hand to the allocator.
class KindRecorder : public ZUN::IAllocator {
public:
    int lastAllocKind = -1, lastFreeKind = -1, frees = 0;
    void* Allocate(size_t s, const char* f, int l, const char* t, int k) override
    {
        lastAllocKind = k;
        return m_inner->Allocate(s, f, l, t, k);
    }
    void* AllocateZeroed(size_t c, size_t s) override { return m_inner->AllocateZeroed(c, s); }
    void* Reallocate(void* b, size_t s, const char* f, int l, const char* t) override
    {
        return m_inner->Reallocate(b, s, f, l, t);
    }
    int Free(void* b, const char* f, int l, const char* t, int k) override
    {
        lastFreeKind = k;
        ++frees;
        return m_inner->Free(b, f, l, t, k);
    }
    void* AlignedAllocate(size_t s, size_t a, const char* f, int l, const char* t, int k) override
    {
        lastAllocKind = k;
        return m_inner->AlignedAllocate(s, a, f, l, t, k);
    }
    void* AlignedReallocate(void* b, size_t s, size_t a, const char* f, int l, const char* t) override
    {
        return m_inner->AlignedReallocate(b, s, a, f, l, t);
    }
    int AlignedFree(void* b, const char* f, int l, const char* t, int k) override
    {
        lastFreeKind = k;
        ++frees;
        return m_inner->AlignedFree(b, f, l, t, k);
    }
    // Fetched while the recorder is being constructed, before it is installed. Fetched later, it
    // would be the recorder itself and each call would recurse without end.
    ZUN::IAllocator* m_inner = ZUN::IAllocator::Instance();
};

// The member is built before the constructor body installs it, and the destructor body uninstalls
// it before the member is destroyed, so the installed recorder is alive the whole time.
struct Scoped {
    KindRecorder rec;
    Scoped() { ZUN::IAllocator::SetInstance(&rec); }
    ~Scoped() { ZUN::IAllocator::SetInstance(nullptr); }
};

// Shared by the tests, so a test that checks it sets it to zero first.
int g_destroyed = 0;
struct CountsDestruction {
    virtual ~CountsDestruction() { ++g_destroyed; }
    int value = 7;
};

} // namespace

TEST(Memory, KindsPassedToTheAllocator)
{
    Scoped s;
    void* p = MemAlloc(10);
    EXPECT_EQ(s.rec.lastAllocKind, ZUN::kAllocObject);
    MemFree(p);
    EXPECT_EQ(s.rec.lastFreeKind, ZUN::kAllocObject);
    p = MemAllocAligned(10, 32);
    EXPECT_EQ(s.rec.lastAllocKind, ZUN::kAllocAligned);
    MemFreeAligned(p);
    EXPECT_EQ(s.rec.lastFreeKind, ZUN::kAllocAligned);
    p = MemAllocWords(4);
    EXPECT_EQ(s.rec.lastAllocKind, ZUN::kAllocWords);
    // The caller names the kind here, and it must match the one MemAllocWords used.
    MemFreeUnchecked(p, ZUN::kAllocWords);
    p = MemAllocAlignedBlock(10, 16);
    EXPECT_EQ(s.rec.lastAllocKind, ZUN::kAllocHeader);
    MemFreeAlignedBlock(p);
    EXPECT_EQ(s.rec.lastFreeKind, ZUN::kAllocHeader);
}

// Null must be caught before the allocator is reached, which is why the count of frees stays at
// zero.
TEST(Memory, NullIsAlwaysFreeable)
{
    Scoped s;
    MemFree(nullptr);
    MemFreeAligned(nullptr);
    MemDeleteObject<CountsDestruction>(nullptr);
    EXPECT_EQ(MemFreeAlignedBlock(nullptr), 0u);
    FreeCountedArray(nullptr);
    EXPECT_EQ(s.rec.frees, 0);
}

TEST(Memory, LockedBlocksAreNeverFreedOrResizedInPlace)
{
    ZUN::LockedArena arena(4096);
    auto* locked = static_cast<unsigned char*>(arena.Place(64));
    // Numbered bytes make it possible to see later how much was copied and that the original is
    // unchanged.
    for (int i = 0; i < 64; ++i) locked[i] = static_cast<unsigned char>(i);
    Scoped s;
    MemFree(locked);
    MemFreeAligned(locked);
    EXPECT_TRUE(MemFreeKind(locked, ZUN::kAllocObject));
    EXPECT_EQ(MemFreeAlignedBlock(locked), 64u) << "the locked size is answered";
    EXPECT_EQ(s.rec.frees, 0);

    EXPECT_EQ(MemRealloc(locked, 0, 8), nullptr);
    EXPECT_EQ(locked[63], 63) << "untouched";
    // The last argument is the alignment and decides the kind: 8 gives an aligned block and 0 a
    // block of words. Each result therefore has to be freed by the function that matches it.
    auto* grown = static_cast<unsigned char*>(MemRealloc(locked, 200, 8));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, locked);
    EXPECT_EQ(std::memcmp(grown, locked, 64), 0) << "the whole locked block is copied";
    EXPECT_EQ(s.rec.lastAllocKind, ZUN::kAllocAligned);
    MemFreeAligned(grown);
    auto* shrunk = static_cast<unsigned char*>(MemRealloc(locked, 10, 0));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(s.rec.lastAllocKind, ZUN::kAllocWords);
    // When shrinking, only the 10 bytes that fit are copied, so index 9 is the last one to check.
    EXPECT_EQ(shrunk[9], 9);
    MemFreeUnchecked(shrunk, ZUN::kAllocWords);

    // The destructor of an object in locked memory runs, its block stays.
    g_destroyed = 0;
    // Earlier frees in this test have already raised the counter, so it is compared with this
    // value and not with zero.
    int freesBefore = s.rec.frees;
    auto* obj = new (arena.Place(sizeof(CountsDestruction))) CountsDestruction;
    MemDeleteObject(obj);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(s.rec.frees, freesBefore);
}

TEST(Memory, ReallocOfNullAllocates)
{
    void* p = MemRealloc(nullptr, 24, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    MemFreeAligned(p);
}

TEST(Memory, AlignedBlockHeader)
{
    for (size_t align : {4u, 16u, 32u, 256u}) {
        void* p = MemAllocAlignedBlock(100, align);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
        const AlignedBlockHeader* h = GetAlignedBlockHeader(p);
        // The header keeps the size asked for, without the room added for the header and the
        // alignment.
        EXPECT_EQ(h->size, 100u);
        EXPECT_EQ(h->one, 1u);
        EXPECT_LE(static_cast<const char*>(h->raw), reinterpret_cast<const char*>(h)) << "the header lies inside the raw block";
        std::memset(p, 0xEE, 100); // the whole block is usable
        FreeCountedArray(p);
    }
    EXPECT_EQ(MemAllocAlignedBlock(10, 3), nullptr) << "alignment must be a power of two";
}

TEST(Memory, NewAndDeleteObjects)
{
    g_destroyed = 0;
    CountsDestruction* t = MemNew<CountsDestruction>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, 7);
    MemDeleteObject(t);
    EXPECT_EQ(g_destroyed, 1);
    // Makes the next allocation fail, so nothing else may allocate between this line and the
    // MemNew it is meant for.
    ZUN::GetAllocatorStats().failNext = 1;
    EXPECT_EQ(MemNew<CountsDestruction>(), nullptr) << "creators give null when allocation fails";
}

// The order matters: allocation gives null before the heap is created and again after it is
// destroyed.
TEST(Memory, LockedHeap)
{
    EXPECT_EQ(LockedHeapAlloc(16), nullptr) << "no pool yet";
    ASSERT_TRUE(CreateLockedHeap());
    EXPECT_EQ(LockedHeapAlloc(0), nullptr);
    void* p = LockedHeapAlloc(1000);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LockedHeapAlloc(kLockedHeapSize), nullptr) << "a request bigger than the pool fails";
    EXPECT_EQ(LockedHeapFree(p), 0);
    {
        // The inner scope ends the vector, and so returns its memory, before the heap it came from
        // is destroyed.
        std::vector<int, LockedHeapAllocator<int>> v(1000, 3);
        EXPECT_EQ(v[999], 3);
    }
    DestroyLockedHeap();
    EXPECT_EQ(LockedHeapAlloc(16), nullptr);
}
