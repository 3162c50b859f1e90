// The physics memory pool: one fixed block that serves every allocation Bullet makes for
// itself, so that its many small blocks neither fragment nor slow the engine heap.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Physics {

class PhysicsMemoryPool {
public:
    static constexpr size_t kDefaultSize = 2 * 1024 * 1024;

    enum class SetupResult {
        Ready,            // the pool serves allocations from now on
        AlreadySet,       // a pool exists; nothing changed
        BlockUnavailable, // the engine allocator could not give the block
        PoolRejected,     // the pool manager refused the block (it is returned)
    };

    PhysicsMemoryPool() = default;
    PhysicsMemoryPool(const PhysicsMemoryPool&) = delete;
    PhysicsMemoryPool& operator=(const PhysicsMemoryPool&) = delete;
    // Returns the block; only pools made for a limited purpose (tests, tools) are destroyed.
    ~PhysicsMemoryPool();

    // Takes the block from the engine allocator (tag "BULLET") and formats it. A size of 0
    // keeps the current size (2 MiB unless an earlier call set another).
    SetupResult Setup(size_t size);

    // Pool first; when the pool is full the engine allocator serves the request and the
    // overflow is counted. Null only when neither could.
    void* Allocate(size_t size);
    void* AllocateAligned(size_t size, int alignment);
    // Blocks inside the pool go back to it, others to the engine allocator; null is ignored.
    void Free(void* block);
    void FreeAligned(void* block);

    bool IsReady() const { return m_pool != nullptr; }
    bool Contains(const void* block) const;
    size_t Size() const { return m_poolSize; }
    size_t UsedBytes() const;
    size_t PeakBytes() const;
    // Requests the full pool passed on to the engine allocator, and those nobody could serve.
    uint64_t OverflowCount() const { return m_overflowCount; }
    uint64_t OverflowBytes() const { return m_overflowBytes; }
    uint64_t FailedCount() const { return m_failedCount; }

private:
    void* Overflow(size_t size, size_t alignment);

    size_t m_poolSize = kDefaultSize;
    void* m_pool = nullptr;
    uint64_t m_overflowCount = 0;
    uint64_t m_overflowBytes = 0;
    uint64_t m_failedCount = 0;
};

// The process-wide pool behind Bullet's allocation hooks. It lives until the process ends.
PhysicsMemoryPool& GetBulletMemoryPool();

} // namespace Physics

// Sets the process-wide pool aside and points Bullet's plain and aligned allocation hooks at
// it; called once at start-up before any Bullet object exists, with 0 for the default size.
// Later calls change nothing once the pool exists. When the pool cannot be had, Bullet keeps
// its own allocation and a later call tries again.
Physics::PhysicsMemoryPool::SetupResult SetupBulletMemory(size_t size);
