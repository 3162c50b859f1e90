// The device's screen-space sprites and scissor rectangle: what the UI's compositing pass
// draws outside any effect (the source image, the letterboxed copy, the bars).
#include <cmath>

#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace ZUN {

namespace {
// Target pixels are whole; a sprite edge between two pixels is logged at the nearer one.
uint32_t SpritePixel(float v) { return v <= 0.0f || !std::isfinite(v) ? 0u : static_cast<uint32_t>(v + 0.5f); }
} // namespace

int CRenderDevice::Begin2d(uint32_t minFilter, uint32_t magFilter, uint32_t mipFilter, uint32_t addressU,
                           uint32_t addressV)
{
    if (m_bIn2d) return 0;
    m_bIn2d = true;
    RenderEvent& e = Record(RenderEventKind::kBegin2d);
    e.flags = minFilter;
    e.value = mipFilter;
    (void)magFilter;
    (void)addressU;
    (void)addressV;
    Emit(e);
    return 1;
}

int CRenderDevice::DrawSprite2d(ITexture* texture, float left, float top, float right, float bottom, GColor colour)
{
    if (!m_bIn2d || m_bLost) return 0;
    RenderEvent& e = Record(RenderEventKind::kSprite2d);
    e.source = texture ? texture->GetSerial() : 0;
    const uint32_t l = SpritePixel(left), t = SpritePixel(top), r = SpritePixel(right), b = SpritePixel(bottom);
    e.viewport.X = l;
    e.viewport.Y = t;
    e.viewport.Width = r > l ? r - l : 0;
    e.viewport.Height = b > t ? b - t : 0;
    e.colour = colour;
    FillBound(e);
    NoteBoundWritten();
    Emit(e, texture);
    return 1;
}

int CRenderDevice::End2d()
{
    if (!m_bIn2d) return 0;
    m_bIn2d = false;
    Emit(Record(RenderEventKind::kEnd2d));
    return 1;
}

int CRenderDevice::SetScissorRect(uint32_t left, uint32_t top, uint32_t width, uint32_t height)
{
    m_scissor.X = left;
    m_scissor.Y = top;
    m_scissor.Width = width;
    m_scissor.Height = height;
    RenderEvent& e = Record(RenderEventKind::kScissor);
    e.viewport = m_scissor;
    Emit(e);
    return 1;
}

} // namespace ZUN
