/*
 * Draws one rectangle straight onto the bound target. Texture coordinates are first remapped to
 * the viewport on request, then states, texture and identity transforms are set, and the corners
 * go to the device as a user quad. The previous texture and transforms are put back before
 * returning.
 */
#include "libs/zunutils/DrawTexturedQuad2d.h"

#include "libs/zunutils/RenderStateCodes.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"

using namespace RenderStateCodes;

int DrawTexturedQuad2d(ZUN::CRenderDevice* device, ZUN::ITexture* texture, float x0, float y0, float x1, float y1,
                       float s0, float t0, float s1, float t1, ZUN::GColor colour, uint32_t minFilter,
                       uint32_t magFilter, uint32_t mipFilter, uint32_t addressU, uint32_t addressV,
                       bool viewportRelative, ZUN::CRenderDeviceStateContext* context)
{
    if (!device) return 0;
    ZUN::ITexture* target = device->GetBoundColor(0);
    // The size checks keep a zero out of the divisions. A viewport at X 320, 640 wide, on a target
    // 1280 wide gives l = 0.25 and r = 0.75, so s0 = 0 becomes 0.25 and s1 = 1 becomes 0.75.
    if (viewportRelative && target && target->GetWidth() && target->GetHeight()) {
        const ZUN::SViewport& vp = device->GetViewport();
        const float w = float(target->GetWidth()), h = float(target->GetHeight());
        const float l = float(vp.X) / w, t = float(vp.Y) / h;
        const float r = float(vp.X + vp.Width) / w, b = float(vp.Y + vp.Height) / h;
        s0 = l + s0 * (r - l);
        s1 = l + s1 * (r - l);
        t0 = t + t0 * (b - t);
        t1 = t + t1 * (b - t);
    }

    ZUN::CRenderDeviceStateContext local;
    ZUN::CRenderDeviceStateContext* states = context;
    // The alpha test is switched off only in the local context; with a caller's context it stays
    // as the caller set it.
    if (!states) {
        local.Open(device);
        local.SetRenderState(kPixelTest, kAlphaTest, 0);
        states = &local;
    }
    states->SetRenderState(kMisc, kQuadTexture, texture ? texture->GetSerial() : 0);
    states->SetRenderState(kMisc, kCullMode, 0);
    states->SetRenderState(kPixelTest, kDepthTest, 0);
    ZUN::ITexture* previous = device->GetTexture(0);
    // The extra reference keeps the previous texture alive until it is bound again below.
    ZUN::ObjectRef::AddRef(previous);
    device->SetTexture(0, texture);

    ZUN::GMatrix saved[ZUN::kTransformCount];
    for (uint32_t i = 0; i < ZUN::kTransformCount; ++i) {
        saved[i] = device->GetTransform(i);
        device->SetTransform(i, ZUN::GMatrix::IDENTITY);
    }

    ZUN::SUserQuad quad;
    // Turns 0..1 with y down into -1..1 with y up: x0 = 0.25 gives -0.5 and y0 = 0.25 gives 0.5.
    const float X0 = 2.0f * x0 - 1.0f, X1 = 2.0f * x1 - 1.0f;
    const float Y0 = 1.0f - 2.0f * y0, Y1 = 1.0f - 2.0f * y1;
    const float xs[4] = {X0, X1, X0, X1}, ys[4] = {Y0, Y0, Y1, Y1};
    const float ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = xs[i];
        quad.y[i] = ys[i];
        quad.s[i] = ss[i];
        quad.t[i] = ts[i];
    }
    quad.colour = colour;
    quad.filters[0] = minFilter;
    quad.filters[1] = magFilter;
    quad.filters[2] = mipFilter;
    quad.address[0] = addressU;
    quad.address[1] = addressV;
    const int result = device->DrawUserQuad(quad);

    for (uint32_t i = 0; i < ZUN::kTransformCount; ++i) device->SetTransform(i, saved[i]);
    device->SetTexture(0, previous);
    ZUN::ObjectRef::Release(previous);
    local.Close();
    return result;
}
