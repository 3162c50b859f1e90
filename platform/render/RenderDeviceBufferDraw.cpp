// The device's drawing from vertex buffers with its default 2D effect, kept apart from the
// rest of the device: the UI is its only user.
#include "platform/render/EffectWrapper.h"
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
    AssignRef<IVertexBuffer>(m_pStream, nullptr);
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

int CRenderDevice::SetStreamSource(uint32_t stream, IVertexBuffer* buffer, uint32_t, uint32_t)
{
    if (stream != 0) return 0;
    AssignRef(m_pStream, buffer);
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

bool CRenderDevice::BufferDrawFits(int32_t baseVertex, uint32_t vertexCount) const
{
    return m_pStream && m_pDeclaration && baseVertex >= 0 &&
           static_cast<uint64_t>(baseVertex) + vertexCount <= m_pStream->GetVertexCount();
}

void CRenderDevice::FillBufferDraw(RenderEvent& e, int32_t baseVertex, uint32_t vertexCount, uint32_t primitiveType)
{
    EffectWrapper* fx = m_pActiveEffect;
    // The shader samples the effect's texture, not whatever stage 0 last held.
    ITexture* texture = fx->IsTexturedTechnique() ? fx->GetTexture() : nullptr;
    e.source = texture ? texture->GetSerial() : 0;
    SBufferDraw& d = m_bufferDraws.emplace_back();
    e.m_pOwner = this;
    e.m_iBufferDraw = uint32_t(m_bufferDraws.size());
    d.primitiveType = primitiveType;
    d.firstVertex = static_cast<uint32_t>(baseVertex);
    d.vertexCount = vertexCount;
    d.buffer = m_pStream->GetSerial();
    d.pBuffer = m_pStream;
    d.stride = m_pDeclaration->GetStride();
    d.technique = fx->GetTechnique();
    d.texture = e.source;
    for (uint32_t i = 0; i < 3; ++i) d.mask[i] = fx->IsMaskTechnique() ? PackColour(fx->GetMask(i)) : 0;
    d.colourWrite = m_states[1][0];
    d.stencilEnable = m_states[1][4];
    d.stencilFunc = m_states[1][8];
    d.stencilRef = m_states[1][9];
    d.transform = fx->GetMatrix();
    d.instances = m_pInstanceBuffer;
    if (texture) texture->NoteRead(m_frame, LastEventIndex());
}

} // namespace ZUN
