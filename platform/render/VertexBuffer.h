// A vertex buffer of the device without a GPU: real memory of the declared size, locked
// whole for writing or reading, and read back by the draws that name it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/RenderObject.h"
#include "platform/render/VertexDeclaration.h"

namespace ZUN {

class IVertexBuffer : public CRenderObject {
public:
    // Lock flags of a whole-buffer rewrite (the old contents are discarded).
    static constexpr uint32_t kLockDiscard = 0x80000002u;
    // Lock flags of a read that leaves the contents as they are.
    static constexpr uint32_t kLockReadOnly = 0x10u;

    // `contents`, when given with exactly the buffer's bytes, become the buffer's memory
    // (taken, not copied: loaders hand over what they read); otherwise it starts zeroed.
    IVertexBuffer(uint32_t usage, uint32_t vertexCount, const SVertexElement* elements, uint32_t pool,
                  std::vector<uint8_t>* contents = nullptr);

    // Its GPU copy is deleted on the render thread at the next frame (GpuDeathQueue).
    ~IVertexBuffer() override;

    uint32_t GetSerial() const { return m_serial; }
    // Vertices (per-instance streams: instances) the buffer holds.
    virtual uint32_t GetVertexCount() const { return m_vertexCount; }
    uint32_t GetStride() const { return m_stride; }
    uint32_t GetUsage() const { return m_usage; }
    uint32_t GetPool() const { return m_pool; }
    const std::vector<SVertexElement>& GetElements() const { return m_elements; }
    // The element of that usage and usage index, or null when the layout has none.
    const SVertexElement* FindElement(uint8_t usage, uint8_t usageIndex) const;
    bool Has(uint8_t usage, uint8_t usageIndex) const { return FindElement(usage, usageIndex) != nullptr; }

    // The whole buffer (GetVertexCount() x GetStride() bytes) to write or read; null while
    // it is locked already.
    void* Lock(uint32_t flags);
    void Unlock();
    bool IsLocked() const { return m_bLocked; }
    uint32_t GetLastLockFlags() const { return m_lockFlags; }
    uint32_t GetLockCount() const { return m_lockCount; }
    // What the draws read.
    virtual const uint8_t* GetData() const { return m_data.data(); }
    // How many times the vertices were written (each unlock of a lock that was not
    // read-only): a drawing backend uploads them again when it changed.
    uint32_t GetContentVersion() const { return m_contentVersion; }
    // An instance stream: its layout is read once per instance drawn, not per vertex.
    void SetPerInstance(bool perInstance) { m_bPerInstance = perInstance; }
    bool IsPerInstance() const { return m_bPerInstance; }

protected:
    // A buffer whose memory the derived class keeps (GetData, GetVertexCount): the layout of
    // `elements` (closed by the end element), each vertex `stride` bytes (padding after the
    // last element allowed).
    IVertexBuffer(const SVertexElement* elements, uint32_t stride, uint32_t usage, uint32_t pool);
    // Takes the lock without handing out the memory; false while locked already.
    bool LockOnly(uint32_t flags);
    // Replaces the layout (the stride stays).
    void SetElements(const SVertexElement* elements);

private:
    uint32_t m_serial;
    uint32_t m_usage;
    uint32_t m_vertexCount;
    uint32_t m_stride;
    uint32_t m_pool;
    std::vector<SVertexElement> m_elements;
    std::vector<uint8_t> m_data;
    bool m_bLocked = false;
    bool m_bPerInstance = false;
    uint32_t m_lockFlags = 0;
    uint32_t m_lockCount = 0;
    uint32_t m_contentVersion = 0;
};

} // namespace ZUN
