// Counts every heap allocation of a benchmark program. The C heap's entry points are
// taken over here and passed on to the C library's own allocator; the global operator
// new of the C++ library allocates through malloc, so it is counted as well. Frees are
// left to the C library.
#include "bench/BenchSupport.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

std::atomic<uint64_t> g_allocations{0};

void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

} // namespace

uint64_t AllocationsSoFar() { return g_allocations.load(std::memory_order_relaxed); }

// The C library's allocator under its own names (GNU C library).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);

void* malloc(size_t size) noexcept
{
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
    if (size) Count();
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) noexcept
{
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* block = __libc_memalign(alignment, size);
    if (!block && size) return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size) noexcept
{
    Count();
    return __libc_valloc(size);
}

void* pvalloc(size_t size) noexcept
{
    Count();
    return __libc_pvalloc(size);
}
}
