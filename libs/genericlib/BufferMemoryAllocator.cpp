/*
 * Serves large blocks by moving a carve pointer through one fixed buffer, and sends small or
 * zeroed requests to the backing allocator. Initialise has to obtain the buffer before anything
 * can be carved. Freeing a carved block does nothing; its space comes back when Reset rewinds the
 * pointer. The photo functions use the allocator set as current, or the engine's when none is set.
 */
#include "libs/genericlib/BufferMemoryAllocator.h"

#include <cstdint>
#include <cstring>

#include "libs/genericlib/Memory.h"
#include "platform/engine/LockedMemory.h"

namespace ZUN {

CBufferMemoryAllocator::CBufferMemoryAllocator(IAllocator* backing)
    : m_pBacking(backing && backing != this ? backing : IAllocator::Instance())
{
    m_lock.Init(0);
}

CBufferMemoryAllocator::~CBufferMemoryAllocator()
{
    {
        ScopedCriticalSection guard(m_lock);
        // A buffer that counts as locked memory is not handed back to the backing allocator.
        if (m_pBuffer && !IsMemoryLocked(m_pBuffer))
            m_pBacking->AlignedFree(m_pBuffer, "", 0, "", kAllocAligned);
        m_pBuffer = m_pCarve = nullptr;
    }
    m_lock.Delete();
    m_bInitialised = false;
}

bool CBufferMemoryAllocator::Initialise(size_t bufferSize, size_t smallBlockThreshold)
{
    ScopedCriticalSection guard(m_lock);
    // Once the buffer is held, later calls keep the first sizes and ignore their arguments; a
    // failed attempt can be repeated.
    if (m_bInitialised) return m_pBuffer != nullptr;
    m_pBuffer = static_cast<char*>(m_pBacking->AlignedAllocate(bufferSize, 16, "", 0, "", kAllocAligned));
    if (!m_pBuffer) return false;
    m_pCarve = m_pBuffer;
    m_bufferSize = bufferSize;
    m_smallBlockThreshold = smallBlockThreshold;
    m_bInitialised = true;
    return true;
}

void* CBufferMemoryAllocator::Allocate(size_t size, const char* f, int l, const char* t, int)
{
    return AlignedAllocate(size, 16, f, l, t, kAllocAligned);
}

void* CBufferMemoryAllocator::AllocateZeroed(size_t count, size_t size)
{
    // Dividing first catches a product that would wrap round to a small size.
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* p = m_pBacking->Allocate(count * size, "", 0, "", kAllocWords);
    if (p) std::memset(p, 0, count * size);
    return p;
}

void* CBufferMemoryAllocator::Reallocate(void* block, size_t size, const char* f, int l, const char* t)
{
    return AlignedReallocate(block, size, 16, f, l, t);
}

int CBufferMemoryAllocator::Free(void* block, const char* f, int l, const char* t, int kind)
{
    return AlignedFree(block, f, l, t, kind);
}

void* CBufferMemoryAllocator::AlignedAllocate(size_t size, size_t alignment, const char* f, int l, const char* t, int)
{
    // The threshold is 0 until Initialise succeeds, so before that every request goes to Carve and
    // gets null.
    if (size < m_smallBlockThreshold)
        return m_pBacking->AlignedAllocate(size, alignment, f, l, t, kAllocAligned);
    return Carve(size, alignment);
}

void* CBufferMemoryAllocator::AlignedReallocate(void* block, size_t size, size_t alignment, const char* f, int l,
                                                const char* t)
{
    if (!block) return AlignedAllocate(size, alignment, f, l, t, kAllocAligned);
    if (Contains(block)) return nullptr; // a carved block cannot grow in place
    return MemReallocWith(m_pBacking, block, size, alignment);
}

int CBufferMemoryAllocator::AlignedFree(void* block, const char* f, int l, const char* t, int)
{
    if (!block || Contains(block) || IsMemoryLocked(block)) return 0;
    return m_pBacking->AlignedFree(block, f, l, t, kAllocAligned);
}

void* CBufferMemoryAllocator::Carve(size_t size, size_t alignment)
{
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) return nullptr;
    ScopedCriticalSection guard(m_lock);
    if (!m_pBuffer) return nullptr;
    // Rounds up to the alignment, a power of two: after 100 bytes carved at 0x1000 the pointer is
    // 0x1064, and a 16-byte alignment gives 0x1070.
    uintptr_t pos = (reinterpret_cast<uintptr_t>(m_pCarve) + alignment - 1) & ~(uintptr_t(alignment) - 1);
    uintptr_t end = reinterpret_cast<uintptr_t>(m_pBuffer) + m_bufferSize;
    // Comparing with the space left avoids overflow in pos + size; a refusal leaves the carve
    // pointer unmoved.
    if (pos > end || size > end - pos) return nullptr;
    m_pCarve = reinterpret_cast<char*>(pos + size);
    return reinterpret_cast<void*>(pos);
}

void CBufferMemoryAllocator::Reset()
{
    ScopedCriticalSection guard(m_lock);
    // Blocks carved earlier will be overwritten by later carves, so their users must be finished
    // with them.
    m_pCarve = m_pBuffer;
}

bool CBufferMemoryAllocator::Contains(const void* block) const
{
    const char* p = static_cast<const char*>(block);
    return m_pBuffer && p >= m_pBuffer && p < m_pBuffer + m_bufferSize;
}

static IAllocator* g_photoAllocator = nullptr;

IAllocator* GetCurrentPhotoAllocator() { return g_photoAllocator; }
void SetCurrentPhotoAllocator(IAllocator* allocator) { g_photoAllocator = allocator; }

void* AllocPhotoBuffer(size_t size)
{
    IAllocator* a = g_photoAllocator;
    // Calling Carve directly skips the threshold, so even a small photo buffer comes from the
    // fixed buffer.
    if (a && a == CBufferMemoryAllocator::GetInstance()) return static_cast<CBufferMemoryAllocator*>(a)->Carve(size, 16);
    return (a ? a : IAllocator::Instance())->AlignedAllocate(size, 16, "", 0, "", kAllocAligned);
}

void FreePhotoBuffer(void* block)
{
    // The allocator is looked up again here, so it must still be the one that supplied the block.
    IAllocator* a = g_photoAllocator ? g_photoAllocator : IAllocator::Instance();
    a->AlignedFree(block, "", 0, "", kAllocAligned);
}

} // namespace ZUN
