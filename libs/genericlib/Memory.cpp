/*
 * Routes the free functions to the engine allocator, giving each block a kind that its matching
 * free passes again. Most frees test for locked memory first and leave such blocks alone. Header
 * blocks keep their raw start in front of the data, which is what must go back to the allocator.
 * The online pool is separate: one pointer, used under one lock, is null until CreateLockedHeap
 * succeeds and again after DestroyLockedHeap.
 */
#include "libs/genericlib/Memory.h"

#include <cstring>

#include "libs/genericlib/CriticalSection.h"
#include "platform/engine/MemoryPool.h"

using ZUN::IAllocator;

void* MemAlloc(size_t size)
{
    return IAllocator::Instance()->Allocate(size, "", 0, "", ZUN::kAllocObject);
}

void MemFree(void* block)
{
    if (!block || ZUN::IsMemoryLocked(block)) return;
    IAllocator::Instance()->Free(block, "", 0, "", ZUN::kAllocObject);
}

void* MemRealloc(void* block, size_t newSize, size_t alignment)
{
    return MemReallocWith(IAllocator::Instance(), block, newSize, alignment);
}

void* MemReallocWith(IAllocator* a, void* block, size_t newSize, size_t alignment)
{
    // Null goes to the allocator's own reallocation, so only a locked block reaches the copying
    // path below.
    if (!block || !ZUN::IsMemoryLocked(block)) {
        if (alignment == 0) return a->Reallocate(block, newSize, "", 0, "");
        return a->AlignedReallocate(block, newSize, alignment, "", 0, "");
    }
    size_t lockedSize = ZUN::GetMemoryLockedSize(block);
    if (newSize == 0) return nullptr;
    void* fresh = alignment == 0 ? a->Allocate(newSize, "", 0, "", ZUN::kAllocWords)
                                 : a->AlignedAllocate(newSize, alignment, "", 0, "", ZUN::kAllocAligned);
    // Copies the smaller of the two sizes, so neither shrinking nor growing runs past a block.
    // When the allocation failed, the caller gets null and the old contents are still in place.
    if (fresh) std::memcpy(fresh, block, newSize < lockedSize ? newSize : lockedSize);
    return fresh;
}

void* MemAllocAligned(size_t size, size_t alignment)
{
    return IAllocator::Instance()->AlignedAllocate(size, alignment, "", 0, "", ZUN::kAllocAligned);
}

void* MemReallocAligned(void* block, size_t newSize, size_t alignment)
{
    return MemRealloc(block, newSize, alignment);
}

void MemFreeAligned(void* block)
{
    if (!block || ZUN::IsMemoryLocked(block)) return;
    IAllocator::Instance()->AlignedFree(block, "", 0, "", ZUN::kAllocAligned);
}

int MemFreeUnchecked(void* block, int kind)
{
    return IAllocator::Instance()->Free(block, "", 0, "", kind);
}

bool MemFreeKind(void* block, int kind)
{
    if (ZUN::IsMemoryLocked(block)) return true;
    return IAllocator::Instance()->Free(block, "", 0, "", kind) != 0;
}

bool MemFreeAlignedKind(void* block, int kind)
{
    if (ZUN::IsMemoryLocked(block)) return true;
    return IAllocator::Instance()->AlignedFree(block, "", 0, "", kind) != 0;
}

void* MemAllocWords(size_t count)
{
    // Rejects counts whose byte size would wrap around and yield a block far too small.
    if (count > SIZE_MAX / 4) return nullptr;
    return IAllocator::Instance()->Allocate(count * 4, "", 0, "", ZUN::kAllocWords);
}

void* MemReallocWords(void* block, size_t count)
{
    if (count > SIZE_MAX / 4) return nullptr;
    return MemRealloc(block, count * 4, 4);
}

void* MemAllocAlignedBlock(size_t size, size_t alignment)
{
    constexpr size_t h = sizeof(AlignedBlockHeader);
    // The mask further down rounds correctly only for a power of two.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    // Keeps the padded size from wrapping; the padding is the header plus the most that rounding
    // can skip.
    if (size > SIZE_MAX - alignment - h) return nullptr;
    char* raw = static_cast<char*>(IAllocator::Instance()->Allocate(size + alignment + h - 1, "", 0, "", ZUN::kAllocHeader));
    if (!raw) return nullptr;
    // The largest multiple of the alignment not above raw + alignment + h - 1 leaves at
    // least h bytes in front of the block for its header.
    uintptr_t top = reinterpret_cast<uintptr_t>(raw) + alignment + h - 1;
    // With 8-byte pointers h is 24: for raw 0x1000 and alignment 16, top is 0x1027 and the block
    // starts at 0x1020, its header at 0x1008.
    char* block = reinterpret_cast<char*>(top & ~(uintptr_t(alignment) - 1));
    auto* header = reinterpret_cast<AlignedBlockHeader*>(block - h);
    header->size = size;
    header->one = 1;
    header->raw = raw;
    return block;
}

size_t MemFreeAlignedBlock(void* block)
{
    if (!block) return 0;
    if (ZUN::IsMemoryLocked(block)) return ZUN::GetMemoryLockedSize(block);
    // The allocator knows only the raw address; the aligned one lies at least a header further on.
    void* raw = GetAlignedBlockHeader(block)->raw;
    return size_t(IAllocator::Instance()->Free(raw, "", 0, "", ZUN::kAllocHeader));
}

void FreeCountedArray(void* block)
{
    // The locked test has to be made here, because MemFreeUnchecked makes none. No element
    // destructors run; only the storage is released.
    if (!block || ZUN::IsMemoryLocked(block)) return;
    MemFreeUnchecked(GetAlignedBlockHeader(block)->raw, ZUN::kAllocHeader);
}

namespace {
CriticalSection& LockedHeapLock()
{
    // The initialiser of a function-local static runs once even when threads race, so Init is
    // finished before anyone can enter the section.
    static CriticalSection& cs = [] () -> CriticalSection& {
        static CriticalSection c;
        c.Init(0);
        return c;
    }();
    return cs;
}
void* g_lockedHeap = nullptr;
} // namespace

bool CreateLockedHeap(size_t size, bool* wasOpen)
{
    ScopedCriticalSection guard(LockedHeapLock());
    // Written before any return, so the caller learns the earlier state even when opening fails.
    if (wasOpen) *wasOpen = g_lockedHeap != nullptr;
    if (g_lockedHeap) return true;
    if (size == 0) return false;
    void* block = IAllocator::Instance()->AlignedAllocate(size, 16, "", 0, "", ZUN::kAllocWords);
    if (!block) return false;
    // Bounded by the size so that a block under 512 bytes is not overrun.
    std::memset(block, 0, size < 512 ? size : 512);
    if (init_memory_pool(size, block) == 0) {
        IAllocator::Instance()->AlignedFree(block, "", 0, "", ZUN::kAllocWords);
        return false;
    }
    // Published only after the pool is initialised; a failed attempt leaves the pointer null, and
    // a later call can try again.
    g_lockedHeap = block;
    return true;
}

void DestroyLockedHeap()
{
    ScopedCriticalSection guard(LockedHeapLock());
    if (!g_lockedHeap) return;
    // The pool lives inside the block, so it is taken down before the block is freed. Every
    // pointer handed out by LockedHeapAlloc dies with it.
    destroy_memory_pool(g_lockedHeap);
    IAllocator::Instance()->AlignedFree(g_lockedHeap, "", 0, "", ZUN::kAllocWords);
    g_lockedHeap = nullptr;
}

void* LockedHeapAlloc(size_t size)
{
    if (size == 0) return nullptr;
    ScopedCriticalSection guard(LockedHeapLock());
    return g_lockedHeap ? malloc_ex(size, g_lockedHeap) : nullptr;
}

int LockedHeapFree(void* block)
{
    ScopedCriticalSection guard(LockedHeapLock());
    // Once the pool is closed its memory is already gone, so late frees do nothing. The return
    // value is 0 in either case and says nothing about success.
    if (g_lockedHeap && block) free_ex(block, g_lockedHeap);
    return 0;
}

size_t LockedHeapUsed()
{
    ScopedCriticalSection guard(LockedHeapLock());
    return g_lockedHeap ? get_used_size(g_lockedHeap) : 0;
}
