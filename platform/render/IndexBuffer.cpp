/*
 * Keeps the indices in a byte vector that lock callers write directly, and counts each writing
 * unlock as a new content version. The cached largest index is keyed to that version, so a change
 * made without a lock and unlock pair would leave it stale. Serials come from one atomic counter,
 * and the destructor hands the serial to the death queue.
 */
#include "platform/render/IndexBuffer.h"

#include <atomic>
#include <cstring>

#include "platform/render/GpuDeathQueue.h"

namespace ZUN {

namespace {
std::atomic<uint32_t> s_nextIndexBufferSerial{1};
}

IIndexBuffer::IIndexBuffer(uint32_t usage, uint32_t indexCount, uint32_t pool, uint32_t format,
                           std::vector<uint8_t>* contents)
    : m_serial(s_nextIndexBufferSerial.fetch_add(1)), m_usage(usage), m_indexCount(indexCount), m_pool(pool),
      m_format(format == kFormatIndex32 ? kFormatIndex32 : kFormatIndex16)
{
    const size_t bytes = static_cast<size_t>(m_indexCount) * GetIndexSize();
    // Contents of any other size are ignored and left with the caller, and the buffer starts
    // zeroed: 3 indices of 16 bits take exactly 6 bytes.
    if (contents && contents->size() == bytes) m_data = std::move(*contents);
    else m_data.assign(bytes, 0);
}

IIndexBuffer::~IIndexBuffer() { GpuDeathQueue::Instance().Note(GpuDeathQueue::eKind::kIndexBuffer, m_serial); }

void* IIndexBuffer::Lock(uint32_t flags)
{
    if (m_bLocked) return nullptr;
    m_bLocked = true;
    m_lockFlags = flags;
    ++m_lockCount;
    return m_data.data();
}

void IIndexBuffer::Unlock()
{
    if (!m_bLocked) return;
    m_bLocked = false;
    // The flags kept by Lock decide here: a read-only lock leaves the version, and so the cached
    // largest index, as it was.
    if (!(m_lockFlags & kLockReadOnly)) ++m_contentVersion;
}

uint32_t IIndexBuffer::GetLargestIndex() const
{
    // The cached version starts at ~0u and the content version at 0, so the first call scans.
    if (m_largestVersion != m_contentVersion) {
        m_largest = GetLargestIndex(0, m_indexCount);
        m_largestVersion = m_contentVersion;
    }
    return m_largest;
}

uint32_t IIndexBuffer::GetLargestIndex(uint32_t start, uint32_t count) const
{
    if (start >= m_indexCount) return 0;
    // Comparing with what is left keeps start + count from overflowing: of 6 indices, start 4 and
    // count 10 end at 6.
    const uint32_t end = count > m_indexCount - start ? m_indexCount : start + count;
    uint32_t largest = 0;
    if (m_format == kFormatIndex32) {
        for (uint32_t i = start; i < end; ++i) {
            uint32_t v;
            std::memcpy(&v, m_data.data() + size_t(i) * 4, 4);
            largest = v > largest ? v : largest;
        }
    } else {
        for (uint32_t i = start; i < end; ++i) {
            uint16_t v;
            std::memcpy(&v, m_data.data() + size_t(i) * 2, 2);
            largest = v > largest ? v : largest;
        }
    }
    return largest;
}

uint32_t IIndexBuffer::ReadIndex(const void* locked, uint32_t i) const
{
    if (!locked || i >= m_indexCount) return 0;
    const auto* bytes = static_cast<const uint8_t*>(locked) + static_cast<size_t>(i) * GetIndexSize();
    if (m_format == kFormatIndex32) {
        uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, bytes, 2);
    return v;
}

} // namespace ZUN
