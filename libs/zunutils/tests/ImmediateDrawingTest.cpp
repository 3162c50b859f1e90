// Drawing without a scene: a texture into a rectangle of the bound target, and a list of
// objects with the particles' fixed render states.
#include <gtest/gtest.h>

#include "libs/zunutils/DrawTexturedQuad2d.h"
#include "libs/zunutils/RenderObjectList.h"
#include "platform/render/Camera.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

// Runs two immediate-drawing helpers against a render device that records events, then checks the
// recorded events and the state left behind. The textures made here serve both as bound targets
// and as the picture drawn. LastDraw picks the newest draw out of the event list, and the tests
// compare its quad with corner and texture values worked out by hand. Each target is bound through
// a target context, which is closed before the texture is released.
ZUN::ITexture* NewQuadTexture(uint32_t width, uint32_t height)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    static_cast<ZUN::CTexture2D*>(t)->Create(width, height, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

// Walks the whole list, so a later draw replaces an earlier one. The result is null when nothing
// was drawn, which is why the tests assert it before their first read.
const ZUN::RenderEvent* LastDraw(const ZUN::CRenderDevice& device)
{
    const ZUN::RenderEvent* last = nullptr;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kDraw) last = &e;
    return last;
}

} // namespace

TEST(DrawTexturedQuad2d, CornersGoToClipSpaceAndTransformsAreGivenBack)
{
    ZUN::CRenderDevice device;
    ZUN::ITexture* target = NewQuadTexture(200, 100);
    ZUN::ITexture* picture = NewQuadTexture(16, 16);
    ZUN::CRenderDeviceTargetContext targets(&device);
    targets.SetRenderTarget(target, nullptr);
    ZUN::GMatrix view = ZUN::GMatrix::IDENTITY;
    // A view shifted by 5 along x is easy to recognise: the corners expected below show no trace
    // of it, and the same 5 must be readable from the device after the draw.
    view.m[3][0] = 5.0f;
    device.SetTransform(ZUN::kTransformView, view);

    // The numbers 1 to 5 all differ, so a swapped filter or address argument shows up in the
    // checks below. The null last argument means the caller has no state context to lend.
    ASSERT_EQ(DrawTexturedQuad2d(&device, picture, 0.25f, 0.5f, 0.75f, 1.0f, 0.1f, 0.2f, 0.3f, 0.4f,
                                 ZUN::GColor::FromARGB(0x80FF0000u), 1, 2, 3, 4, 5, false, nullptr),
              1);
    const ZUN::RenderEvent* draw = LastDraw(device);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->source, picture->GetSerial());
    EXPECT_EQ(draw->targets[0], target->GetSerial());
    EXPECT_EQ(draw->value, 2u);
    // The rectangle is given from 0 to 1 with y downwards. In x, 0.25 x 2 - 1 = -0.5 and 0.75 x 2
    // - 1 = 0.5; in y, 1 - 0.5 x 2 = 0 and 1 - 1 x 2 = -1. The corners run top left, top right,
    // bottom left, bottom right.
    const float x[4] = {-0.5f, 0.5f, -0.5f, 0.5f}, y[4] = {0.0f, 0.0f, -1.0f, -1.0f};
    // The four texture arguments are two opposite corners, (0.1, 0.2) and (0.3, 0.4), not a corner
    // and a size.
    const float s[4] = {0.1f, 0.3f, 0.1f, 0.3f}, t[4] = {0.2f, 0.2f, 0.4f, 0.4f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(draw->GetQuad().x[i], x[i]) << i;
        EXPECT_FLOAT_EQ(draw->GetQuad().y[i], y[i]) << i;
        EXPECT_FLOAT_EQ(draw->GetQuad().s[i], s[i]) << i;
        EXPECT_FLOAT_EQ(draw->GetQuad().t[i], t[i]) << i;
    }
    EXPECT_EQ(draw->GetQuad().colour.ToARGB(), 0x80FF0000u);
    EXPECT_EQ(draw->GetQuad().filters[2], 3u);
    EXPECT_EQ(draw->GetQuad().address[1], 5u);
    EXPECT_FLOAT_EQ(device.GetTransform(ZUN::kTransformView).m[3][0], 5.0f);
    EXPECT_EQ(device.GetTexture(0), nullptr) << "the stage gets back what it held";
    EXPECT_EQ(device.GetOpenStateContexts(), 0) << "the local context is closed";
    EXPECT_EQ(device.GetRenderState(1, 0x14), 0u);

    // A null texture draws an untextured quad.
    ASSERT_EQ(DrawTexturedQuad2d(&device, nullptr, 0, 0, 1, 1, 0, 0, 1, 1, ZUN::GColor::FromARGB(0xFFFFFFFFu), 2, 2, 2,
                                 2, 2, false, nullptr),
              1);
    EXPECT_EQ(LastDraw(device)->source, 0u);
    targets.Close();
    ZUN::ObjectRef::Release(picture);
    ZUN::ObjectRef::Release(target);
}

TEST(DrawTexturedQuad2d, ViewportRelativeCoordinatesReadTheViewportsShareOfTarget0)
{
    ZUN::CRenderDevice device;
    ZUN::ITexture* target = NewQuadTexture(200, 100);
    ZUN::CRenderDeviceTargetContext targets(&device);
    targets.SetRenderTarget(target, nullptr);
    ZUN::SViewport viewport;
    viewport.X = 50;
    viewport.Y = 25;
    viewport.Width = 100;
    viewport.Height = 50;
    device.SetViewport(viewport);
    ZUN::CRenderDeviceStateContext states(&device);
    // The screen's copy: the left half of the picture in the viewport's share.
    DrawTexturedQuad2d(&device, nullptr, 0, 0, 1, 1, 0.0f, 0.0f, 0.5f, 1.0f, ZUN::GColor{}, 2, 2, 2, 2, 2, true, &states);
    const ZUN::RenderEvent* draw = LastDraw(device);
    ASSERT_NE(draw, nullptr);
    // The viewport covers 50/200 to 150/200 of the target across and 25/100 to 75/100 down, so
    // 0.25 to 0.75 both ways. An s of 0.5 becomes 0.25 + 0.5 x 0.5 = 0.5, and a t of 1 becomes
    // 0.25 + 1 x 0.5 = 0.75.
    EXPECT_FLOAT_EQ(draw->GetQuad().s[0], 0.25f);
    EXPECT_FLOAT_EQ(draw->GetQuad().s[3], 0.5f);
    EXPECT_FLOAT_EQ(draw->GetQuad().t[0], 0.25f);
    EXPECT_FLOAT_EQ(draw->GetQuad().t[3], 0.75f);
    EXPECT_EQ(device.GetOpenStateContexts(), 1) << "the caller's context stays open";
    EXPECT_EQ(device.GetRenderState(1, 1), 0u);
    states.Close();
    targets.Close();
    ZUN::ObjectRef::Release(target);
}

TEST(RenderObjectList, EachObjectDrawsInItsOwnContextUnderTheParticleStates)
{
    ZUN::CRenderDevice device;
    ZUN::CCamera camera;
    ZUN::TManager<ZUN::CObject3d> objects;
    RenderObjectList(&device, &camera, objects);
    EXPECT_EQ(device.GetEventCount(), 0u) << "an empty list sets nothing";

    auto* a = new ZUN::CObject3d;
    auto* b = new ZUN::CObject3d;
    objects.Add(a);
    objects.Add(b);
    RenderObjectList(&device, &camera, objects);
    EXPECT_EQ(a->GetRenderCount(), 1u);
    EXPECT_EQ(b->GetRenderCount(), 1u);
    std::vector<const void*> drawn;
    // Replays the events in order, keeping the last value set for each state. Starting from 0
    // makes a draw that comes before its states fail the checks.
    uint32_t colourWrite = 0, blendOn = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == 1 && e.flags == 0) colourWrite = e.value;
        if (e.kind == ZUN::RenderEventKind::kState && e.stateKind == 3 && e.flags == 0x21) blendOn = e.value;
        if (e.kind == ZUN::RenderEventKind::kSelfDraw) {
            drawn.push_back(e.subject);
            EXPECT_EQ(colourWrite, 15u);
            EXPECT_EQ(blendOn, 1u);
        }
    }
    // Guards the two reads below, which also pin that objects draw in the order they were added.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], a);
    EXPECT_EQ(drawn[1], b);
    EXPECT_EQ(device.GetRenderState(3, 0x21), 0u) << "the states are given back";
    EXPECT_EQ(device.GetOpenStateContexts(), 0);
    objects.RemoveAll();
}
