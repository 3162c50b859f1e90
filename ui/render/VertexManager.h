// The vertices of one recorded UI frame: a short list of dynamic vertex buffers of one
// 20-byte format (position, half-float texture coordinates, colour), filled front to back
// while the main thread records and read by the render side when the frame plays back.
// One manager per frame in flight, so the main thread never writes what is being drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace ZUN {
class CEngine;
class CVertexDeclaration;
class IVertexBuffer;
} // namespace ZUN

namespace UI {

class VertexManager {
public:
    // How a set of vertex pools is described in data (the game's pools are set up in code:
    // two buffers of 5,000 and 13,000 vertices).
    struct VertexBufferConfig {
        uint32_t uiVertexCount = 0;
        ZUN_METADATA_DECLARE(VertexBufferConfig);
    };
    struct Config {
        bool Vertices2d = false; // vertices carry 2D positions
        bool Growable = false;   // buffers may grow
        ZUN::CGrowableArray<VertexBufferConfig> VertexBuffers;
        ZUN_METADATA_DECLARE(Config);
    };

    // Bytes of one vertex: x, y, z floats; u, v halves; colour bytes B, G, R, A.
    static constexpr uint32_t kVertexSize = 20;
    // The usage word of the buffers (dynamic, written only).
    static constexpr uint32_t kBufferUsage = 0x45966538u;

    VertexManager() = default;
    VertexManager(const VertexManager&) = delete;
    VertexManager& operator=(const VertexManager&) = delete;
    ~VertexManager() { Release(); }

    // Makes one buffer per count and the declaration; false when a buffer or the
    // declaration could not be made (the manager must then not record). Releases first.
    bool Initialize(ZUN::CEngine* engine, const char* name, const uint32_t* vertexCounts, uint32_t bufferCount,
                    uint32_t mode);
    void Release();

    void BeginFrame();
    void EndFrame();
    // Reserves `count` consecutive vertices of one buffer; false (null buffer, first -1)
    // when the frame's buffers are full or the run fits no buffer.
    bool Allocate(uint32_t count, ZUN::IVertexBuffer** buffer, int32_t* first);
    // Writes a vertex of the buffer being filled.
    void WriteVertex2D(uint32_t index, float x, float y, float u, float v, uint32_t colour);
    void WriteVertex3D(uint32_t index, float x, float y, float z, float u, float v, uint32_t colour);
    // Copies `count` vertices already in the buffers' format (see EncodeVertex) from `index`
    // on: what a text drawn again unchanged writes instead of converting every vertex anew.
    void CopyVertices(uint32_t index, const uint8_t* vertices, uint32_t count);
    // Whether a run of `count` vertices still fits the buffer being filled (Allocate would
    // not move on to the next one).
    bool FitsCurrent(uint32_t count) const
    {
        return m_pWrite && static_cast<uint64_t>(m_uiUsed) + count < m_uiCapacity;
    }
    // One vertex in the buffers' format, into kVertexSize bytes.
    static void EncodeVertex(uint8_t* out, float x, float y, float z, float u, float v, uint32_t colour);

    ZUN::CVertexDeclaration* GetDeclaration() const { return m_pDeclaration; }
    uint32_t GetBufferCount() const { return static_cast<uint32_t>(m_buffers.size()); }
    ZUN::IVertexBuffer* GetBuffer(uint32_t i) const { return i < m_buffers.size() ? m_buffers[i] : nullptr; }
    uint32_t GetCurrentBuffer() const { return m_uiCurrent; }
    uint32_t GetUsed() const { return m_uiUsed; }
    uint32_t GetMode() const { return m_uiMode; }

    // IEEE half float, rounded at the first dropped mantissa bit.
    static uint16_t FloatToHalf(float f);

private:
    void Lock(uint32_t index);

    std::vector<ZUN::IVertexBuffer*> m_buffers;
    ZUN::CVertexDeclaration* m_pDeclaration = nullptr;
    uint32_t m_uiCurrent = 0;
    uint32_t m_uiCapacity = 0;
    uint32_t m_uiUsed = 0;
    uint8_t* m_pWrite = nullptr;
    uint32_t m_uiMode = 0;
};

} // namespace UI
