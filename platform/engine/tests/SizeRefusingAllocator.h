// For tests of what a class does when the engine allocator has no memory for it: refuses
// every allocation of one size while `refusing` is set, counting the refusals, and passes
// everything else to the allocator it stands in front of.
#pragma once
#include <atomic>
#include <cstddef>

#include "platform/engine/Allocator.h"

namespace QelTest {

class SizeRefusingAllocator : public ZUN::IAllocator {
public:
    SizeRefusingAllocator(ZUN::IAllocator* next, size_t size) : m_next(next), m_size(size) {}
    void* Allocate(size_t size, const char* f, int l, const char* t, int k) override
    {
        if (Refuse(size)) return nullptr;
        return m_next->Allocate(size, f, l, t, k);
    }
    void* AllocateZeroed(size_t c, size_t s) override { return m_next->AllocateZeroed(c, s); }
    void* Reallocate(void* b, size_t s, const char* f, int l, const char* t) override
    {
        return m_next->Reallocate(b, s, f, l, t);
    }
    int Free(void* b, const char* f, int l, const char* t, int k) override { return m_next->Free(b, f, l, t, k); }
    void* AlignedAllocate(size_t s, size_t a, const char* f, int l, const char* t, int k) override
    {
        if (Refuse(s)) return nullptr;
        return m_next->AlignedAllocate(s, a, f, l, t, k);
    }
    void* AlignedReallocate(void* b, size_t s, size_t a, const char* f, int l, const char* t) override
    {
        return m_next->AlignedReallocate(b, s, a, f, l, t);
    }
    int AlignedFree(void* b, const char* f, int l, const char* t, int k) override
    {
        return m_next->AlignedFree(b, f, l, t, k);
    }

    std::atomic<bool> refusing{true};
    std::atomic<int> refused{0};

private:
    bool Refuse(size_t size)
    {
        if (!refusing || size != m_size) return false;
        ++refused;
        return true;
    }
    ZUN::IAllocator* m_next;
    size_t m_size;
};

} // namespace QelTest
