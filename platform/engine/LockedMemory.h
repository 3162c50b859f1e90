// Locked memory: blocks placed in a region the engine owns for the whole run (data loaded
// in place). The game never frees or resizes them; it asks here whether a block is one.
#pragma once
#include <cstddef>

namespace ZUN {

bool IsMemoryLocked(const void* block);
// Size of a locked block that starts at `block` (or the rest of its region when the block
// was not placed through LockedArena::Place); 0 for memory that is not locked.
size_t GetMemoryLockedSize(const void* block);

// A region of locked memory. Tests set one up and place blocks in it.
class LockedArena {
public:
    explicit LockedArena(size_t capacity);
    ~LockedArena();
    LockedArena(const LockedArena&) = delete;
    LockedArena& operator=(const LockedArena&) = delete;

    // Carves a block of `size` bytes (16-byte aligned); null when the region is full.
    void* Place(size_t size);
    const void* Begin() const { return m_base; }
    size_t Capacity() const { return m_capacity; }

private:
    char* m_base;
    size_t m_capacity;
    size_t m_used = 0;
};

} // namespace ZUN
