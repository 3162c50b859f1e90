/*
 * Keeps vertices in ordinary memory behind a lock with one holder at a time. Both constructors
 * copy the element list and take a serial from a shared counter; the destructor hands that serial
 * to GpuDeathQueue. Lock goes through LockOnly, and Unlock decides from the remembered flags
 * whether the content version rises.
 */
#include "platform/render/VertexBuffer.h"

#include "platform/render/GpuDeathQueue.h"

#include <atomic>

namespace ZUN {

namespace {
std::atomic<uint32_t> s_nextVertexBufferSerial{1};
}

IVertexBuffer::IVertexBuffer(uint32_t usage, uint32_t vertexCount, const SVertexElement* elements, uint32_t pool,
                             std::vector<uint8_t>* contents)
    : m_serial(s_nextVertexBufferSerial.fetch_add(1)), m_usage(usage), m_vertexCount(vertexCount),
      m_stride(CVertexDeclaration::ComputeStride(elements)), m_pool(pool)
{
    SetElements(elements);
    const size_t bytes = static_cast<size_t>(m_vertexCount) * m_stride;
    // A size that differs by even one byte leaves the caller's vector untouched and the buffer
    // zeroed.
    if (contents && contents->size() == bytes) m_data = std::move(*contents);
    else m_data.assign(bytes, 0);
}

IVertexBuffer::IVertexBuffer(const SVertexElement* elements, uint32_t stride, uint32_t usage, uint32_t pool)
    : m_serial(s_nextVertexBufferSerial.fetch_add(1)), m_usage(usage), m_vertexCount(0), m_stride(stride), m_pool(pool)
{
    SetElements(elements);
}

IVertexBuffer::~IVertexBuffer() { GpuDeathQueue::Instance().Note(GpuDeathQueue::eKind::kVertexBuffer, m_serial); }

void IVertexBuffer::SetElements(const SVertexElement* elements)
{
    m_elements.clear();
    for (const SVertexElement* e = elements; e && !CVertexDeclaration::IsEnd(*e); ++e) m_elements.push_back(*e);
}

const SVertexElement* IVertexBuffer::FindElement(uint8_t usage, uint8_t usageIndex) const
{
    for (const SVertexElement& e : m_elements)
        if (e.usage == usage && e.usageIndex == usageIndex) return &e;
    return nullptr;
}

// A refused lock changes neither the flags nor the count, so Unlock still judges by the holder's
// flags.
bool IVertexBuffer::LockOnly(uint32_t flags)
{
    if (m_bLocked) return false;
    m_bLocked = true;
    m_lockFlags = flags;
    ++m_lockCount;
    return true;
}

void* IVertexBuffer::Lock(uint32_t flags)
{
    return LockOnly(flags) ? const_cast<uint8_t*>(GetData()) : nullptr;
}

void IVertexBuffer::Unlock()
{
    if (!m_bLocked) return;
    m_bLocked = false;
    // kLockDiscard shares no bit with kLockReadOnly, so a discard counts as a write.
    if (!(m_lockFlags & kLockReadOnly)) ++m_contentVersion;
}

} // namespace ZUN
