// The device's drawing from vertex buffers with its default 2D effect, kept apart from the
// rest of the device: the UI is its only user.
#include "platform/render/EffectWrapper.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/VertexDeclaration.h"

namespace ZUN {

namespace {
uint32_t PackColour(const GVector4& c)
{
    auto channel = [](float v) -> uint32_t {
        float s = v * 255.0f + 0.5f;
        return s <= 0.0f ? 0u : s >= 255.0f ? 255u : static_cast<uint32_t>(s);
    };
    return channel(c.w) << 24 | channel(c.x) << 16 | channel(c.y) << 8 | channel(c.z);
}
} // namespace

void CRenderDevice::ReleaseBufferDrawing()
{
    delete m_pDefault2dFx;
    m_pDefault2dFx = nullptr;
    m_pActiveEffect = nullptr;
    AssignRef<CVertexDeclaration>(m_pDeclaration, nullptr);
    for (StreamSource& s : m_streams) AssignRef<IVertexBuffer>(s.buffer, nullptr);
    AssignRef<IIndexBuffer>(m_pIndices, nullptr);
}

EffectWrapper* CRenderDevice::GetDefault2dFx()
{
    if (!m_pDefault2dFx) m_pDefault2dFx = new EffectWrapper(this);
    return m_pDefault2dFx;
}

void CRenderDevice::GetDefault2dFxDefaultHandle(uint32_t* matrix, uint32_t* colourMultiplier, uint32_t* texture) const
{
    if (matrix) *matrix = EffectWrapper::kParamMatrix;
    if (colourMultiplier) *colourMultiplier = EffectWrapper::kParamColourMultiplier;
    if (texture) *texture = EffectWrapper::kParamTexture;
}

void CRenderDevice::GetDefault2dFxMaskHandle(uint32_t* mask0, uint32_t* mask1, uint32_t* mask2) const
{
    if (mask0) *mask0 = EffectWrapper::kParamMask0;
    if (mask1) *mask1 = EffectWrapper::kParamMask1;
    if (mask2) *mask2 = EffectWrapper::kParamMask2;
}

void CRenderDevice::GetDefault2dFxDefaultTechniqueHandle(uint32_t techniques[5]) const
{
    for (uint32_t i = 0; i < 5; ++i) techniques[i] = EffectWrapper::kTechniqueTextured + i;
}

CVertexDeclaration* CRenderDevice::CreateVertexDeclaration(const SVertexElement* elements)
{
    if (CVertexDeclaration::ComputeStride(elements) == 0) return nullptr;
    std::vector<SVertexElement> list;
    for (const SVertexElement* e = elements; !CVertexDeclaration::IsEnd(*e); ++e) list.push_back(*e);
    auto* declaration = new CVertexDeclaration(list);
    ObjectRef::AddRef(declaration);
    return declaration;
}

int CRenderDevice::SetVertexDeclaration(CVertexDeclaration* declaration)
{
    AssignRef(m_pDeclaration, declaration);
    return 1;
}

int CRenderDevice::SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    if (stream >= kMaxStreams) return 0;
    StreamSource& s = m_streams[stream];
    AssignRef(s.buffer, buffer);
    s.offset = buffer ? offset : 0;
    s.stride = buffer ? stride : 0;
    return 1;
}

void CRenderDevice::UnbindBuffers()
{
    for (uint32_t stream = 0; stream < kMaxStreams; ++stream) SetStreamSource(stream, nullptr, 0, 0);
    SetIndices(nullptr);
    SetVertexDeclaration(nullptr);
}

int CRenderDevice::SetIndices(IIndexBuffer* indices)
{
    AssignRef(m_pIndices, indices);
    return 1;
}

int CRenderDevice::SetSampler(uint32_t stage, ITexture* texture, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return SetTexture(stage, texture);
}

bool CRenderDevice::IsBufferDraw() const
{
    return m_pActiveEffect && m_pActiveEffect->IsInPass();
}

// The bytes a stream holds past its offset must cover `vertices` vertices of its stride.
static bool StreamCovers(const SStreamBinding& b, uint64_t vertices)
{
    const IVertexBuffer* buffer = b.buffer;
    const uint64_t bytes = uint64_t(buffer->GetVertexCount()) * buffer->GetStride();
    return vertices == 0 || (b.offset <= bytes && (vertices - 1) * b.stride + buffer->GetStride() <= bytes - b.offset);
}

bool CRenderDevice::BufferDrawFits(const SBufferDraw& d) const
{
    if (!d.declaration) return false;
    auto streamsCover = [&d](uint64_t reach) {
        // A per-instance stream is read once per instance drawn.
        for (const SStreamBinding& b : d.streams)
            if (b.buffer && !StreamCovers(b, b.perInstance ? d.instances : reach)) return false;
        return true;
    };
    // The vertices the draw reaches, counted from the start of each per-vertex stream.
    if (!d.pIndices) return streamsCover(uint64_t(d.firstVertex) + d.startIndex + d.indexCount);
    if (uint64_t(d.startIndex) + d.indexCount > d.pIndices->GetIndexCount()) return false;
    const uint64_t declared = uint64_t(d.firstVertex) + d.minIndex + d.vertexCount;
    if (d.indexCount == 0) return streamsCover(declared);
    // The indices themselves, not only the range the caller declared, must stay inside the
    // streams: a backend reads whatever vertex an index names. The buffer's largest index
    // settles it at once unless it lies past them; only then are the drawn indices read.
    const uint64_t whole = uint64_t(d.firstVertex) + d.pIndices->GetLargestIndex() + 1;
    if (streamsCover(whole > declared ? whole : declared)) return true;
    const uint64_t drawn = uint64_t(d.firstVertex) + d.pIndices->GetLargestIndex(d.startIndex, d.indexCount) + 1;
    return streamsCover(drawn > declared ? drawn : declared);
}

SBufferDraw& CRenderDevice::AddBufferDraw(RenderEvent& e)
{
    SBufferDraw& d = m_bufferDraws.emplace_back();
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_bufferDraws.size());
    return d;
}

ITexture* CRenderDevice::FillDefault2dDraw(RenderEvent& e, SBufferDraw& d)
{
    EffectWrapper* fx = m_pActiveEffect;
    // The shader samples the effect's texture, not whatever stage 0 last held.
    ITexture* texture = fx->IsTexturedTechnique() ? fx->GetTexture() : nullptr;
    e.source = texture ? texture->GetSerial() : 0;
    d.technique = fx->GetTechnique();
    d.texture = e.source;
    for (uint32_t i = 0; i < 3; ++i) d.mask[i] = fx->IsMaskTechnique() ? PackColour(fx->GetMask(i)) : 0;
    d.colourWrite = m_states[1][0];
    d.stencilEnable = m_states[1][4];
    d.stencilFunc = m_states[1][8];
    d.stencilRef = m_states[1][9];
    d.transform = fx->GetMatrix();
    if (texture) texture->NoteRead(m_frame, LastEventIndex());
    return texture;
}

} // namespace ZUN
