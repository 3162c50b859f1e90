// The physics memory pool and Bullet's allocation hooks over it.
#include "libs/collisionlib/PhysicsMemoryPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstring>
#include <new>

#include "libs/collisionlib/PhysicsLog.h"
#include "platform/engine/Allocator.h"
#include "platform/engine/MemoryPool.h"

namespace Physics {

namespace {

// Serves requests from one formatted block and turns to the engine allocator when that block is
// full or not set up. A request enters through a hook, reaches the process-wide pool and tries the
// block first; Overflow handles the rest and keeps the counters. Nothing records where a block
// came from, so its address alone decides where it returns. Plain and aligned blocks must each be
// released by the matching call, because the engine allocator has a separate release function for
// each.
constexpr const char* kTag = "BULLET";
constexpr const char* kSource = "NOT_AVAILABLE";

} // namespace

PhysicsMemoryPool::~PhysicsMemoryPool()
{
    if (!m_pool) return;
    destroy_memory_pool(m_pool);
    ZUN::IAllocator::Instance()->Free(m_pool, kSource, 0, kTag, ZUN::kAllocWords);
    m_pool = nullptr;
}

PhysicsMemoryPool::SetupResult PhysicsMemoryPool::Setup(size_t size)
{
    if (m_pool) return SetupResult::AlreadySet;
    // The size is stored before the block is obtained, so it survives a failure: after a failed
    // Setup(4194304), Setup(0) asks for 4194304 bytes again.
    if (size != 0) m_poolSize = size;
    ZUN::IAllocator* allocator = ZUN::IAllocator::Instance();
    // The pool manager wants a 16-byte aligned block.
    void* block = allocator->AlignedAllocate(m_poolSize, 16, kSource, 0, kTag, ZUN::kAllocWords);
    if (!block) {
        g_physicsLog.Log(1, "Physics memory pool: no block of %zu bytes", m_poolSize);
        return SetupResult::BlockUnavailable;
    }
    std::memset(block, 0, m_poolSize);
    if (init_memory_pool(m_poolSize, block) == 0) {
        g_physicsLog.Log(1, "Physics memory pool: a block of %zu bytes cannot hold a pool", m_poolSize);
        allocator->AlignedFree(block, kSource, 0, kTag, ZUN::kAllocWords);
        return SetupResult::PoolRejected;
    }
    // Set only once formatting has succeeded; until then m_pool stays null, requests go to the
    // engine allocator and Setup may be tried again.
    m_pool = block;
    return SetupResult::Ready;
}

bool PhysicsMemoryPool::Contains(const void* block) const
{
    const char* p = static_cast<const char*>(block);
    const char* base = static_cast<const char*>(m_pool);
    // The range is half open: with base 0x1000 and size 0x100, 0x10FF is inside and 0x1100 is not.
    // This relies on m_poolSize staying fixed while a pool exists, which Setup ensures by
    // returning early.
    return m_pool && p >= base && p < base + m_poolSize;
}

size_t PhysicsMemoryPool::UsedBytes() const { return m_pool ? get_used_size(m_pool) : 0; }
size_t PhysicsMemoryPool::PeakBytes() const { return m_pool ? get_max_size(m_pool) : 0; }

void* PhysicsMemoryPool::Overflow(size_t size, size_t alignment)
{
    ZUN::IAllocator* allocator = ZUN::IAllocator::Instance();
    // Alignment 0 selects the plain allocator, any other value the aligned one, so that Free and
    // FreeAligned each meet the kind of block they release.
    void* block = alignment ? allocator->AlignedAllocate(size, alignment, kSource, 0, kTag, ZUN::kAllocAligned)
                            : allocator->Allocate(size, kSource, 0, kTag, ZUN::kAllocWords);
    if (!block) {
        ++m_failedCount;
        g_physicsLog.Log(1, "Physics memory: %zu bytes could not be had", size);
        return nullptr;
    }
    if (m_pool) {
        // Only a full pool overflows; without a pool the engine allocator is the only source.
        ++m_overflowCount;
        // A running total of requested bytes; releasing an overflow block does not lower it.
        m_overflowBytes += size;
    }
    return block;
}

void* PhysicsMemoryPool::Allocate(size_t size)
{
    if (m_pool)
        if (void* block = malloc_ex(size, m_pool)) return block;
    return Overflow(size, 0);
}

void* PhysicsMemoryPool::AllocateAligned(size_t size, int alignment)
{
    // Zero or negative alignment becomes 16. A 0 passed on to Overflow would select a plain block,
    // which FreeAligned would later hand to the aligned release.
    size_t align = alignment > 0 ? size_t(alignment) : 16;
    if (m_pool)
        if (void* block = aligned_malloc_ex(size, align, m_pool)) return block;
    return Overflow(size, align);
}

void PhysicsMemoryPool::Free(void* block)
{
    if (!block) return;
    if (Contains(block)) free_ex(block, m_pool);
    else ZUN::IAllocator::Instance()->Free(block, kSource, 0, kTag, ZUN::kAllocWords);
}

void PhysicsMemoryPool::FreeAligned(void* block)
{
    if (!block) return;
    if (Contains(block)) aligned_free_ex(block, m_pool);
    else ZUN::IAllocator::Instance()->AlignedFree(block, kSource, 0, kTag, ZUN::kAllocAligned);
}

PhysicsMemoryPool& GetBulletMemoryPool()
{
    // Never destroyed: Bullet may release blocks during the process's own exit.
    alignas(PhysicsMemoryPool) static unsigned char storage[sizeof(PhysicsMemoryPool)];
    // The static is only a pointer to an object built in static storage, so no destructor is
    // registered for process exit and no heap is needed to create it.
    static PhysicsMemoryPool* pool = new (storage) PhysicsMemoryPool();
    return *pool;
}

namespace {

void* HookAllocate(size_t size) { return GetBulletMemoryPool().Allocate(size); }
void HookFree(void* block) { GetBulletMemoryPool().Free(block); }
void* HookAllocateAligned(size_t size, int alignment) { return GetBulletMemoryPool().AllocateAligned(size, alignment); }
void HookFreeAligned(void* block) { GetBulletMemoryPool().FreeAligned(block); }

} // namespace

} // namespace Physics

Physics::PhysicsMemoryPool::SetupResult SetupBulletMemory(size_t size)
{
    using Physics::PhysicsMemoryPool;
    PhysicsMemoryPool::SetupResult result = Physics::GetBulletMemoryPool().Setup(size);
    // The hooks change only together with a new pool. A block Bullet obtained before the switch
    // would later reach these release hooks, which would pass it to an engine allocator that never
    // made it.
    if (result == PhysicsMemoryPool::SetupResult::Ready) {
        btAlignedAllocSetCustom(Physics::HookAllocate, Physics::HookFree);
        btAlignedAllocSetCustomAligned(Physics::HookAllocateAligned, Physics::HookFreeAligned);
    }
    return result;
}
