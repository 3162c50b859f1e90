// How the game allocates, resizes, frees and deletes: always through the engine allocator,
// with the allocation kind each sort of block carries. A block in the engine's locked
// memory is never freed and never resized in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/engine/Allocator.h"
#include "platform/engine/LockedMemory.h"

void* MemAlloc(size_t size);
void MemFree(void* block);
// Resizes a block. Alignment 0 uses the plain reallocation, any other the aligned one; a
// null block allocates. A locked block is copied into a fresh block and left as it is
// (a new size of 0 then gives null).
void* MemRealloc(void* block, size_t newSize, size_t alignment);
// The same through a given allocator (allocators that pass blocks on to another one).
void* MemReallocWith(ZUN::IAllocator* allocator, void* block, size_t newSize, size_t alignment);
void* MemAllocAligned(size_t size, size_t alignment);
void* MemReallocAligned(void* block, size_t newSize, size_t alignment);
void MemFreeAligned(void* block);
// Frees with the given kind without the locked test: only for blocks just taken from
// the allocator.
int MemFreeUnchecked(void* block, int kind);
// Locked: true and nothing freed; otherwise frees and returns the allocator's answer.
bool MemFreeKind(void* block, int kind);
bool MemFreeAlignedKind(void* block, int kind);
// Arrays of 32-bit words.
void* MemAllocWords(size_t count);
void* MemReallocWords(void* block, size_t count);

// A block aligned to `alignment` (a power of two) with a header in front of it: the
// requested size (an element count for arrays), 1, and the start of the raw block.
struct AlignedBlockHeader {
    size_t size;
    size_t one;
    void* raw;
};
void* MemAllocAlignedBlock(size_t size, size_t alignment);
// Frees a header block; returns the allocator's answer (the locked size for a locked block,
// 0 for null).
size_t MemFreeAlignedBlock(void* block);
void FreeCountedArray(void* block);
inline const AlignedBlockHeader* GetAlignedBlockHeader(const void* block)
{
    return reinterpret_cast<const AlignedBlockHeader*>(static_cast<const char*>(block) - sizeof(AlignedBlockHeader));
}

// Start of the block holding a (possibly polymorphic) object.
template <typename T>
inline void* ObjectBlock(T* object)
{
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(object);
    else return static_cast<void*>(object);
}

// Constructs a T in a block from the engine allocator. Null when the allocation fails;
// when the constructor throws, the block is freed and the exception goes on.
template <typename T, typename... Args>
T* MemNew(Args&&... args)
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned objects need MemAllocAligned");
    void* block = MemAlloc(sizeof(T));
    if (!block) return nullptr;
    try {
        return new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        MemFree(block);
        throw;
    }
}

// Destroys an object and frees its block, unless the block lies in locked memory (the
// destructor still runs). Null does nothing.
template <typename T>
void MemDeleteObject(T* object)
{
    if (!object) return;
    void* block = ObjectBlock(object);
    object->~T();
    if (ZUN::IsMemoryLocked(block)) return;
    MemFreeKind(block, ZUN::kAllocObject);
}

// The same through the kind-checked free (destroys, then frees unless locked).
template <typename T>
void DeleteViaAllocator(T* object)
{
    if (!object) return;
    void* block = ObjectBlock(object);
    object->~T();
    MemFreeKind(block, ZUN::kAllocObject);
}

// The online memory pool: 2 MB carved out of one engine block, shared by the online code
// under one lock.
constexpr size_t kLockedHeapSize = 2 * 1024 * 1024;
// Opens the pool over a block of `size` bytes; true when a pool is open afterwards, also
// one that was open before (whatever its size, and however full), which `wasOpen` tells.
bool CreateLockedHeap(size_t size = kLockedHeapSize, bool* wasOpen = nullptr);
void DestroyLockedHeap();
// Null for size 0 or when the pool is missing or full.
void* LockedHeapAlloc(size_t size);
int LockedHeapFree(void* block);
// Bytes of the pool in use (blocks and their bookkeeping); 0 without a pool.
size_t LockedHeapUsed();

// Standard-container allocator drawing from the online memory pool.
template <typename T>
struct LockedHeapAllocator {
    using value_type = T;
    LockedHeapAllocator() = default;
    template <typename U>
    LockedHeapAllocator(const LockedHeapAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        void* p = LockedHeapAlloc(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { LockedHeapFree(p); }
    template <typename U>
    bool operator==(const LockedHeapAllocator<U>&) const
    {
        return true;
    }
};
