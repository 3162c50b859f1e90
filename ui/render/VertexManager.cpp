/*
 * Hands out runs of UI vertices from a fixed row of vertex buffers, refilled from the first one
 * each frame. Initialize creates the buffers and the declaration; BeginFrame then locks buffer 0,
 * and Allocate reserves runs and moves the lock along as buffers fill. The write methods go
 * through the one locked pointer, with indices relative to the current buffer, so a run must be
 * written before the next Allocate. EndFrame unlocks what is still locked.
 */
#include "ui/render/VertexManager.h"

#include <cstring>

#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/VertexBufferManager.h"

namespace UI {

namespace {

// Kept out of the exported symbol so that the vertex writers inline it.
inline uint16_t UiVertexHalf(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    uint32_t sign = (bits >> 31) & 1u;
    int32_t e = static_cast<int32_t>((bits >> 23) & 0xFFu);
    uint32_t m = (bits >> 13) & 0x3FFu;
    // Rounds on the highest dropped bit. A mantissa of 0x3FF carries into the exponent, so 65520
    // becomes infinity.
    if (bits & 0x1000u) {
        ++m;
        if (m == 0x400u) {
            m = 0;
            ++e;
        }
    }
    uint32_t h;
    // Below exponent 113 the half is subnormal: the hidden bit is added and shifted down, so 2^-15
    // (e 112) gives 0x200.
    if (e < 113) {
        h = e < 101 ? 0u : ((m | 0x400u) >> (113 - e));
    } else if (e <= 142) {
        // Moves the bias from 127 to 15: 1.0 has e 127 and gives 15 << 10, or 0x3C00.
        h = (static_cast<uint32_t>(e - 112) << 10) | m;
    } else {
        h = (e > 255 || (e == 255 && m != 0)) ? 0x7FFFu : 0x7C00u;
    }
    return static_cast<uint16_t>(h | (sign << 15));
}

// One vertex of the 20-byte format.
inline void PutUiVertex(uint8_t* p, float x, float y, float z, float u, float v, uint32_t colour)
{
    const float position[3] = {x, y, z};
    const uint16_t uv[2] = {UiVertexHalf(u), UiVertexHalf(v)};
    std::memcpy(p, position, 12);
    std::memcpy(p + 12, uv, 4);
    // Split by shifts, lowest byte first, so the order in memory does not depend on the processor.
    const uint8_t bgra[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                             static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 24)};
    std::memcpy(p + 16, bgra, 4);
}

} // namespace

ZUN_METADATA_DEFINE(VertexManager::VertexBufferConfig, "VertexBufferConfig")
{
    c.Member("uiVertexCount", &VertexManager::VertexBufferConfig::uiVertexCount);
}

ZUN_METADATA_DEFINE(VertexManager::Config, "VertexManagerConfig")
{
    c.Member("Vertices2d", &VertexManager::Config::Vertices2d);
    c.Member("Growable", &VertexManager::Config::Growable);
    c.Member("VertexBuffers", &VertexManager::Config::VertexBuffers);
}

namespace {

// The offsets must match what PutUiVertex writes: position at 0, texture coordinates at 12, colour
// at 16.
const ZUN::SVertexElement kElements[] = {
    {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
    {12, ZUN::CVertexDeclaration::kTypeHalf2, ZUN::CVertexDeclaration::kUsageTexCoord, 0},
    {16, ZUN::CVertexDeclaration::kTypeColour, ZUN::CVertexDeclaration::kUsageColour, 0},
    {0, ZUN::CVertexDeclaration::kTypeEnd, 255, 0},
};

} // namespace

// False also when there is no engine or no buffer, as the declaration is then not made. Buffers
// created before a failure stay held until Release.
bool VertexManager::Initialize(ZUN::CEngine* engine, const char*, const uint32_t* vertexCounts, uint32_t bufferCount,
                               uint32_t mode)
{
    Release();
    m_uiMode = mode;
    for (uint32_t i = 0; i < bufferCount; ++i) {
        ZUN::IVertexBuffer* buffer = ZUN::CVertexBufferManager::Create(kBufferUsage, vertexCounts[i], kElements, 0);
        if (!buffer) return false;
        m_buffers.push_back(buffer);
    }
    ZUN::CRenderDevice* device = engine ? engine->GetRenderDevice() : nullptr;
    if (device && !m_buffers.empty()) m_pDeclaration = device->CreateVertexDeclaration(kElements);
    return m_pDeclaration != nullptr;
}

void VertexManager::Release()
{
    // A non-null write pointer means a frame is still open, so its buffer is unlocked before being
    // released.
    if (m_pWrite && m_uiCurrent < m_buffers.size()) m_buffers[m_uiCurrent]->Unlock();
    m_pWrite = nullptr;
    ZUN::ObjectRef::Release(m_pDeclaration);
    m_pDeclaration = nullptr;
    for (ZUN::IVertexBuffer* b : m_buffers) ZUN::ObjectRef::Release(b);
    m_buffers.clear();
    m_uiCurrent = m_uiCapacity = m_uiUsed = 0;
}

void VertexManager::Lock(uint32_t index)
{
    ZUN::IVertexBuffer* buffer = m_buffers[index];
    m_pWrite = static_cast<uint8_t*>(buffer->Lock(ZUN::IVertexBuffer::kLockDiscard));
    m_uiCapacity = buffer->GetVertexCount();
}

void VertexManager::BeginFrame()
{
    m_uiCurrent = 0;
    m_uiUsed = 0;
    m_uiCapacity = 0;
    m_pWrite = nullptr;
    if (!m_buffers.empty()) Lock(0);
}

void VertexManager::EndFrame()
{
    // When Allocate has run past the last buffer, that one is already unlocked and nothing is left
    // to do.
    if (m_uiCurrent < m_buffers.size()) m_buffers[m_uiCurrent]->Unlock();
    m_pWrite = nullptr;
}

// With capacity 100 and 90 used, a run of 9 starts at 90, while a run of 10 goes to the next
// buffer at 0.
bool VertexManager::Allocate(uint32_t count, ZUN::IVertexBuffer** buffer, int32_t* first)
{
    *buffer = nullptr;
    *first = -1;
    if (m_uiCurrent >= m_buffers.size()) return false;
    // Strictly below: a buffer is never filled to its last vertex.
    if (static_cast<uint64_t>(m_uiUsed) + count < m_uiCapacity) {
        *buffer = m_buffers[m_uiCurrent];
        *first = static_cast<int32_t>(m_uiUsed);
        m_uiUsed += count;
        return true;
    }
    // Runs never span two buffers: move on to the next one.
    m_buffers[m_uiCurrent]->Unlock();
    m_pWrite = nullptr;
    ++m_uiCurrent;
    // Out of buffers: further calls fail until BeginFrame starts over.
    if (m_uiCurrent >= m_buffers.size()) return false;
    m_uiUsed = count;
    Lock(m_uiCurrent);
    if (count > m_uiCapacity) return false;
    *buffer = m_buffers[m_uiCurrent];
    *first = 0;
    return true;
}

void VertexManager::WriteVertex2D(uint32_t index, float x, float y, float u, float v, uint32_t colour)
{
    if (!m_pWrite || index >= m_uiCapacity) return;
    PutUiVertex(m_pWrite + static_cast<size_t>(index) * kVertexSize, x, y, 0.0f, u, v, colour);
}

void VertexManager::WriteVertex3D(uint32_t index, float x, float y, float z, float u, float v, uint32_t colour)
{
    if (!m_pWrite || index >= m_uiCapacity) return;
    PutUiVertex(m_pWrite + static_cast<size_t>(index) * kVertexSize, x, y, z, u, v, colour);
}

// Copies vertices already in the 20-byte format, such as EncodeVertex makes. A run that does not
// fit is dropped whole.
void VertexManager::CopyVertices(uint32_t index, const uint8_t* vertices, uint32_t count)
{
    if (!m_pWrite || !vertices || static_cast<uint64_t>(index) + count > m_uiCapacity) return;
    std::memcpy(m_pWrite + static_cast<size_t>(index) * kVertexSize, vertices, static_cast<size_t>(count) * kVertexSize);
}

void VertexManager::EncodeVertex(uint8_t* out, float x, float y, float z, float u, float v, uint32_t colour)
{
    PutUiVertex(out, x, y, z, u, v, colour);
}

uint16_t VertexManager::FloatToHalf(float f) { return UiVertexHalf(f); }

} // namespace UI
