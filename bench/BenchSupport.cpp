// Counts every heap allocation of a benchmark program. The C heap's entry points are
// taken over here and passed on to the C library's own allocator; the global operator
// new of the C++ library allocates through malloc, so it is counted as well. Frees are
// left to the C library.
//
// Address and thread sanitizer builds keep the C heap to the sanitizer, which must see
// every block: there only operator new and delete are taken over (their figures are not
// the ones the benchmarks are read for).
#include "bench/BenchSupport.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};

void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }

} // namespace

uint64_t AllocationsSoFar() { return g_allocations.load(std::memory_order_relaxed); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

namespace {

void* CountedNew(size_t size, size_t alignment, bool nothrow)
{
    Count();
    if (size == 0) size = 1;
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                      : std::malloc(size);
    if (!block && !nothrow) throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(size_t size) { return CountedNew(size, 0, false); }
void* operator new[](size_t size) { return CountedNew(size, 0, false); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return CountedNew(size, 0, true); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return CountedNew(size, 0, true); }
void* operator new(size_t size, std::align_val_t a) { return CountedNew(size, size_t(a), false); }
void* operator new[](size_t size, std::align_val_t a) { return CountedNew(size, size_t(a), false); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return CountedNew(size, size_t(a), true);
}
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return CountedNew(size, size_t(a), true);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

#else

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

#endif
