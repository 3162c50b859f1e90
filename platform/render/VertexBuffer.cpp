#include "platform/render/VertexBuffer.h"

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
    for (const SVertexElement* e = elements; e && !CVertexDeclaration::IsEnd(*e); ++e) m_elements.push_back(*e);
    const size_t bytes = static_cast<size_t>(m_vertexCount) * m_stride;
    if (contents && contents->size() == bytes) m_data = std::move(*contents);
    else m_data.assign(bytes, 0);
}

const SVertexElement* IVertexBuffer::FindElement(uint8_t usage, uint8_t usageIndex) const
{
    for (const SVertexElement& e : m_elements)
        if (e.usage == usage && e.usageIndex == usageIndex) return &e;
    return nullptr;
}

void* IVertexBuffer::Lock(uint32_t flags)
{
    if (m_bLocked) return nullptr;
    m_bLocked = true;
    m_lockFlags = flags;
    ++m_lockCount;
    return m_data.data();
}

void IVertexBuffer::Unlock() { m_bLocked = false; }

} // namespace ZUN
