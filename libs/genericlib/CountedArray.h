// Arrays with a counted header from the engine allocator (the layout of MemAllocAlignedBlock:
// element count, element size and the raw block in front of the aligned data), used for
// wide texts parsed into new values, observer nodes and property records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "libs/genericlib/Memory.h"

// A new array of count value-initialised elements, or null when the allocation fails.
template <typename T>
T* NewCountedArray(size_t count)
{
    static_assert(alignof(T) <= alignof(std::max_align_t));
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    void* block = MemAllocAlignedBlock(count * sizeof(T), alignof(T) < 8 ? 8 : alignof(T));
    if (!block) return nullptr;
    auto* header = reinterpret_cast<AlignedBlockHeader*>(static_cast<char*>(block) - sizeof(AlignedBlockHeader));
    header->size = count;
    header->one = sizeof(T);
    T* items = static_cast<T*>(block);
    size_t built = 0;
    try {
        for (; built < count; ++built) new (items + built) T();
    } catch (...) {
        while (built > 0) items[--built].~T();
        FreeCountedArray(block);
        throw;
    }
    return items;
}

// The element count of an array from NewCountedArray.
template <typename T>
size_t CountedArraySize(const T* items)
{
    return items ? GetAlignedBlockHeader(items)->size : 0;
}

// Destroys the elements and frees the array. Null, or memory the engine reports as locked,
// is left alone.
template <typename T>
void DeleteCountedArray(T* items)
{
    if (!items || ZUN::IsMemoryLocked(items)) return;
    for (size_t i = CountedArraySize(items); i > 0; --i) items[i - 1].~T();
    FreeCountedArray(items);
}
