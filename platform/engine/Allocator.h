// The engine allocator: every block of the game goes through IAllocator::Instance().
// The headless stand-in counts what it hands out so that tests and benchmarks can show
// that a path allocates nothing.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ZUN {

// The kind the caller passes with every allocation; its meaning belongs to the allocator.
enum AllocKind : int {
    kAllocWords = 0,    // word arrays, raw pool blocks
    kAllocObject = 1,   // ordinary objects
    kAllocHeader = 2,   // blocks carrying a header in front of them
    kAllocAligned = 3,  // aligned storage
};

// The engine's global memory tag; call sites pass it along and nothing reads it.
struct MemTag {};
extern MemTag gmem;

class IAllocator {
public:
    virtual ~IAllocator() = default;
    virtual void* Allocate(size_t size, const char* file, int line, const char* tag, int kind) = 0;
    virtual void* AllocateZeroed(size_t count, size_t size) = 0;
    virtual void* Reallocate(void* block, size_t size, const char* file, int line, const char* tag) = 0;
    virtual int Free(void* block, const char* file, int line, const char* tag, int kind) = 0;
    virtual void* AlignedAllocate(size_t size, size_t alignment, const char* file, int line, const char* tag,
                                  int kind) = 0;
    virtual void* AlignedReallocate(void* block, size_t size, size_t alignment, const char* file, int line,
                                    const char* tag) = 0;
    virtual int AlignedFree(void* block, const char* file, int line, const char* tag, int kind) = 0;

    // The process-wide allocator (the default heap allocator unless a test installed another).
    static IAllocator* Instance();
    // Installs another allocator; null restores the default. Returns the previous one.
    static IAllocator* SetInstance(IAllocator* allocator);
};

// Counters of the default allocator: calls that obtained memory, and frees.
struct AllocatorStats {
    std::atomic<uint64_t> allocations{0};
    std::atomic<uint64_t> frees{0};
    std::atomic<int64_t> liveBytes{0};
    // When set, the next allocations fail (for tests of out-of-memory paths); counts down.
    std::atomic<int64_t> failNext{0};
};
AllocatorStats& GetAllocatorStats();

// Blocks of the default allocator carry their size; reports the usable size of a block.
size_t GetAllocatedSize(const void* block);

} // namespace ZUN
