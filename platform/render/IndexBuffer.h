// An index buffer of the device without a GPU: real memory of 16- or 32-bit indices that
// meshes draw with, locked whole for writing or reading.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/RenderObject.h"

namespace ZUN {

class IIndexBuffer : public CRenderObject {
public:
    // Index formats, as the device names them.
    static constexpr uint32_t kFormatIndex16 = 101;
    static constexpr uint32_t kFormatIndex32 = 102;
    static constexpr uint32_t kLockDiscard = 0x80000002u;
    static constexpr uint32_t kLockReadOnly = 0x10u;

    // `format` is one of the two index formats (anything else is taken as 16-bit).
    // `contents`, when given with exactly the buffer's bytes, become its memory (taken).
    IIndexBuffer(uint32_t usage, uint32_t indexCount, uint32_t pool, uint32_t format,
                 std::vector<uint8_t>* contents = nullptr);

    // Its GPU copy is deleted on the render thread at the next frame (GpuDeathQueue).
    ~IIndexBuffer() override;

    uint32_t GetSerial() const { return m_serial; }
    uint32_t GetUsage() const { return m_usage; }
    uint32_t GetPool() const { return m_pool; }
    uint32_t GetFormat() const { return m_format; }
    uint32_t GetIndexCount() const { return m_indexCount; }
    // Bytes of one index: 2 or 4.
    uint32_t GetIndexSize() const { return m_format == kFormatIndex32 ? 4u : 2u; }

    // The whole buffer (GetIndexCount() x GetIndexSize() bytes); null while it is locked.
    void* Lock(uint32_t flags);
    void Unlock();
    bool IsLocked() const { return m_bLocked; }
    uint32_t GetLastLockFlags() const { return m_lockFlags; }
    uint32_t GetLockCount() const { return m_lockCount; }

    // Index `i` of locked memory of this buffer's format; 0 past the end.
    uint32_t ReadIndex(const void* locked, uint32_t i) const;
    // What the draws read.
    const uint8_t* GetData() const { return m_data.data(); }
    // How many times the indices were written (each unlock of a lock that was not
    // read-only): a drawing backend uploads them again when it changed.
    uint32_t GetContentVersion() const { return m_contentVersion; }
    // The largest index the buffer holds (0 when empty), worked out again only after its
    // contents changed: a draw is checked against its streams without reading its indices.
    uint32_t GetLargestIndex() const;
    // The largest of `count` indices from `start` (those past the end left out).
    uint32_t GetLargestIndex(uint32_t start, uint32_t count) const;

private:
    uint32_t m_serial;
    uint32_t m_usage;
    uint32_t m_indexCount;
    uint32_t m_pool;
    uint32_t m_format;
    std::vector<uint8_t> m_data;
    bool m_bLocked = false;
    uint32_t m_lockFlags = 0;
    uint32_t m_lockCount = 0;
    uint32_t m_contentVersion = 0;
    mutable uint32_t m_largest = 0;
    mutable uint32_t m_largestVersion = ~0u; // the content version m_largest was found for
};

} // namespace ZUN
