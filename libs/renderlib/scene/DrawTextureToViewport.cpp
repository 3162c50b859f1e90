/*
 * Draws one textured quad straight in clip space. The source rectangle is first narrowed to the
 * viewport's share of the target if asked, then transforms and texture 0 are saved, replaced for
 * the draw and put back. The filter and address mode arguments are not read.
 */
#include "libs/renderlib/scene/DrawTextureToViewport.h"

namespace RenderLib {

namespace {
// The state a quad draw of its own context switches (its culling off).
constexpr uint32_t kQuadState = 20;
constexpr uint32_t kTriangleList = 4;
constexpr uint32_t kIndex16 = 101;

// Seven four-byte fields make 28 bytes without padding; sizeof is the stride, so order and size
// must hold.
struct QuadVertex {
    float x, y, z, w;
    uint32_t colour;
    float u, v;
};
} // namespace

int DrawTextureToViewport(ZUN::CRenderDevice* device, ZUN::ITexture* texture, const ViewportRect& destination,
                          const ViewportRect& source, ZUN::GColor colour, const uint32_t[3], const uint32_t[2],
                          bool viewportRelative, ZUN::CRenderDeviceStateContext* context)
{
    if (!device) return 0;
    ViewportRect uv = source;
    ZUN::ITexture* bound = device->GetBoundColor(0);
    if (viewportRelative && bound && bound->GetWidth() && bound->GetHeight()) {
        const ZUN::SViewport& vp = device->GetViewport();
        // A viewport at X 960, 960 wide, on a 1920 target gives x0 = 0.5 and sx = 0.5, so source
        // 0..1 becomes 0.5..1.
        const float x0 = float(vp.X) / bound->GetWidth(), y0 = float(vp.Y) / bound->GetHeight();
        const float sx = float(vp.Width) / bound->GetWidth(), sy = float(vp.Height) / bound->GetHeight();
        uv = {x0 + source.left * sx, y0 + source.top * sy, x0 + source.right * sx, y0 + source.bottom * sy};
    }
    ZUN::CRenderDeviceStateContext own;
    if (!context) {
        own.Open(device);
        own.SetRenderState(kQuadState, 1);
    }
    // Restored by index below, so the order here must match the numbering of the transform
    // constants.
    const ZUN::GMatrix saved[3] = {device->GetTransform(ZUN::kTransformWorld), device->GetTransform(ZUN::kTransformView),
                                   device->GetTransform(ZUN::kTransformProjection)};
    for (uint32_t t = 0; t < ZUN::kTransformCount; ++t) device->SetTransform(t, ZUN::GMatrix::IDENTITY);
    ZUN::ITexture* previous = device->GetTexture(0);
    // Holds the old texture while its slot is taken by another, so it is still alive to be bound
    // again.
    ZUN::ObjectRef::AddRef(previous);
    device->SetTexture(0, texture);

    // Clip space: x -1..1 left to right, y 1..-1 top to bottom.
    auto cx = [](float f) { return f * 2.0f - 1.0f; };
    auto cy = [](float f) { return 1.0f - f * 2.0f; };
    const uint32_t argb = colour.ToARGB();
    const QuadVertex quad[4] = {
        {cx(destination.left), cy(destination.top), 0, 1, argb, uv.left, uv.top},
        {cx(destination.right), cy(destination.top), 0, 1, argb, uv.right, uv.top},
        {cx(destination.left), cy(destination.bottom), 0, 1, argb, uv.left, uv.bottom},
        {cx(destination.right), cy(destination.bottom), 0, 1, argb, uv.right, uv.bottom},
    };
    // Both triangles share the edge from top right to bottom left and wind the same way.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const int result = device->DrawIndexedPrimitiveUP(kTriangleList, 0, 4, 2, indices, kIndex16, quad, sizeof(QuadVertex));

    device->SetTexture(0, previous);
    ZUN::ObjectRef::Release(previous);
    for (uint32_t t = 0; t < ZUN::kTransformCount; ++t) device->SetTransform(t, saved[t]);
    own.Close();
    return result;
}

} // namespace RenderLib
