/*
 * Keeps a process-wide table of memory regions and the blocks placed in them, and answers from it
 * whether an address is locked. Each LockedArena enters its region when built and takes it out
 * when destroyed; Place adds blocks to it. One mutex guards the table. Locked means listed here:
 * no call pins pages in memory.
 */
#include "platform/engine/LockedMemory.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace ZUN {

namespace {

struct Region {
    size_t size;
    std::map<const char*, size_t> blocks;
};

std::mutex& Lock()
{
    static std::mutex m;
    return m;
}
std::map<const char*, Region>& Regions()
{
    static std::map<const char*, Region> r;
    return r;
}

// The region holding p, or end.
std::map<const char*, Region>::iterator Find(const char* p)
{
    // The caller holds Lock(). Regions do not overlap, so only the last one starting at or before
    // p can hold it. With a region of 50 bytes at 100, 120 is found and 150 is not.
    auto& regions = Regions();
    auto it = regions.upper_bound(p);
    if (it == regions.begin()) return regions.end();
    --it;
    return p < it->first + it->second.size ? it : regions.end();
}

} // namespace

bool IsMemoryLocked(const void* block)
{
    if (!block) return false;
    std::lock_guard<std::mutex> g(Lock());
    return Find(static_cast<const char*>(block)) != Regions().end();
}

size_t GetMemoryLockedSize(const void* block)
{
    if (!block) return 0;
    const char* p = static_cast<const char*>(block);
    std::lock_guard<std::mutex> g(Lock());
    auto it = Find(p);
    if (it == Regions().end()) return 0;
    auto b = it->second.blocks.find(p);
    if (b != it->second.blocks.end()) return b->second;
    return size_t(it->first + it->second.size - p);
}

// aligned_alloc is given a multiple of the alignment: a capacity of 100 allocates 112 bytes but
// still counts as 100.
LockedArena::LockedArena(size_t capacity)
    : m_base(static_cast<char*>(std::aligned_alloc(16, (capacity + 15) & ~size_t(15))))
    , m_capacity(m_base ? capacity : 0)
{
    if (!m_base) return;
    std::lock_guard<std::mutex> g(Lock());
    Regions()[m_base] = Region{m_capacity, {}};
}

LockedArena::~LockedArena()
{
    if (!m_base) return;
    {
        // The region leaves the table before its memory is freed, or a new allocation at that
        // address could pass for locked.
        std::lock_guard<std::mutex> g(Lock());
        Regions().erase(m_base);
    }
    std::free(m_base);
}

void* LockedArena::Place(size_t size)
{
    size_t start = (m_used + 15) & ~size_t(15);
    // Comparing size with the room left avoids an overflow in start + size. With capacity 100 and
    // 20 used, start is 32 and up to 68 bytes fit.
    if (!m_base || start > m_capacity || size > m_capacity - start) return nullptr;
    m_used = start + size;
    char* p = m_base + start;
    std::lock_guard<std::mutex> g(Lock());
    Regions()[m_base].blocks[p] = size;
    return p;
}

} // namespace ZUN
