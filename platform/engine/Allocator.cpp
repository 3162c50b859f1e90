// Default engine allocator: the C heap with a small header in front of every block that
// records where the raw block starts and how many bytes the caller asked for.
#include "platform/engine/Allocator.h"

#include <cstdlib>
#include <cstring>

namespace ZUN {

// Serves the engine's memory requests from malloc through a replaceable process-wide allocator.
// HeapAllocator forwards its plain and aligned calls to the same three Raw functions, ignoring the
// file, line, tag and kind arguments. RawAllocate stores a header just below the block it returns,
// and freeing, resizing and size queries read that header back. The counters in g_stats are shared
// by every thread and updated atomically.
MemTag gmem;

namespace {

struct BlockHeader {
    void* raw;
    size_t size;
};
constexpr size_t kMinAlign = alignof(std::max_align_t);

AllocatorStats g_stats;

// The block must have come from RawAllocate; for any other pointer the bytes below it are not a
// header.
BlockHeader* HeaderOf(const void* block)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(BlockHeader));
}

bool ShouldFail()
{
    int64_t n = g_stats.failNext.load(std::memory_order_relaxed);
    while (n > 0) {
        // A failed exchange reloads n, so the loop retries with the current count. With failNext
        // at 2, exactly two calls fail, even when threads race.
        if (g_stats.failNext.compare_exchange_weak(n, n - 1)) return true;
    }
    return false;
}

void* RawAllocate(size_t size, size_t alignment)
{
    if (ShouldFail()) return nullptr;
    // Raising small values first also lets an alignment of 0 through the power-of-two test.
    if (alignment < kMinAlign) alignment = kMinAlign;
    if ((alignment & (alignment - 1)) != 0) return nullptr;
    if (size > SIZE_MAX / 2) return nullptr;
    size_t total = size + alignment + sizeof(BlockHeader);
    char* raw = static_cast<char*>(std::malloc(total));
    if (!raw) return nullptr;
    uintptr_t p = reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader);
    // Rounds up past the space reserved for the header. With a 16-byte header, raw 0x1010 and
    // alignment 64, p goes from 0x1020 to 0x1040 and the header sits at 0x1030.
    p = (p + alignment - 1) & ~(uintptr_t(alignment) - 1);
    void* block = reinterpret_cast<void*>(p);
    HeaderOf(block)->raw = raw;
    HeaderOf(block)->size = size;
    g_stats.allocations.fetch_add(1, std::memory_order_relaxed);
    g_stats.liveBytes.fetch_add(int64_t(size), std::memory_order_relaxed);
    return block;
}

int RawFree(void* block)
{
    if (!block) return 0;
    BlockHeader* h = HeaderOf(block);
    g_stats.frees.fetch_add(1, std::memory_order_relaxed);
    // The header lies inside the raw block, so its size must be read before the free.
    g_stats.liveBytes.fetch_sub(int64_t(h->size), std::memory_order_relaxed);
    std::free(h->raw);
    return 1;
}

void* RawReallocate(void* block, size_t size, size_t alignment)
{
    if (!block) return RawAllocate(size, alignment);
    // Null here means the block was freed, not that memory ran out.
    if (size == 0) {
        RawFree(block);
        return nullptr;
    }
    void* fresh = RawAllocate(size, alignment);
    if (!fresh) return nullptr; // the old block stays valid, as with realloc
    size_t old = HeaderOf(block)->size;
    std::memcpy(fresh, block, old < size ? old : size);
    RawFree(block);
    return fresh;
}

class HeapAllocator final : public IAllocator {
public:
    void* Allocate(size_t size, const char*, int, const char*, int) override { return RawAllocate(size, kMinAlign); }
    void* AllocateZeroed(size_t count, size_t size) override
    {
        // Dividing avoids a product that wraps to a small size; the zero test guards the division.
        if (size != 0 && count > SIZE_MAX / size) return nullptr;
        void* p = RawAllocate(count * size, kMinAlign);
        if (p) std::memset(p, 0, count * size);
        return p;
    }
    void* Reallocate(void* block, size_t size, const char*, int, const char*) override
    {
        return RawReallocate(block, size, kMinAlign);
    }
    int Free(void* block, const char*, int, const char*, int) override { return RawFree(block); }
    void* AlignedAllocate(size_t size, size_t alignment, const char*, int, const char*, int) override
    {
        return RawAllocate(size, alignment);
    }
    void* AlignedReallocate(void* block, size_t size, size_t alignment, const char*, int, const char*) override
    {
        return RawReallocate(block, size, alignment);
    }
    int AlignedFree(void* block, const char*, int, const char*, int) override { return RawFree(block); }
};

HeapAllocator g_heap;
std::atomic<IAllocator*> g_instance{&g_heap};

} // namespace

IAllocator* IAllocator::Instance()
{
    return g_instance.load(std::memory_order_acquire);
}

IAllocator* IAllocator::SetInstance(IAllocator* allocator)
{
    // Blocks already handed out stay with the allocator that made them, so free them through that
    // one.
    return g_instance.exchange(allocator ? allocator : &g_heap);
}

AllocatorStats& GetAllocatorStats()
{
    return g_stats;
}

size_t GetAllocatedSize(const void* block)
{
    return block ? HeaderOf(block)->size : 0;
}

} // namespace ZUN
