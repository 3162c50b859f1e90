// Screen-space sprites and the scissor rectangle: what the UI's compositing pass leaves in
// the device's log, and the calls refused outside their bracket.
#include <gtest/gtest.h>

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

// The caller owns the reference on the returned texture, so each test releases its textures itself
// at the end. Width and height are free because the sprite test wants a source and a target of
// different sizes.
ZUN::ITexture* MakeTarget(uint32_t w, uint32_t h)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(w, h, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

} // namespace

TEST(RenderDevice2d, SpritesAreLoggedWithTextureRectangleColourAndTargetOnlyInsideTheBracket)
{
    ZUN::CRenderDevice device;
    ZUN::ITexture* source = MakeTarget(1280, 720);
    ZUN::ITexture* target = MakeTarget(1920, 1080);
    const ZUN::GColor white = ZUN::GColor::FromARGB(0xFFFFFFFFu);
    // With no bracket open both calls return 0 and leave the log empty.
    EXPECT_EQ(0, device.DrawSprite2d(source, 0, 0, 10, 10, white));
    EXPECT_EQ(0, device.End2d());
    EXPECT_EQ(0u, device.GetEventCount());
    {
        ZUN::CRenderDeviceTargetContext bound(&device);
        // This bind comes before BeginFrame, which empties the log, so the indices below start at
        // the 2D bracket.
        bound.SetRenderTarget(target, nullptr);
        device.BeginFrame();
        EXPECT_EQ(1, device.Begin2d(2, 2, 2, 0, 0));
        // A second begin is refused without closing the first bracket or adding an event, which is
        // why three events remain at the end.
        EXPECT_EQ(0, device.Begin2d(2, 2, 2, 0, 0));
        EXPECT_TRUE(device.IsIn2d());
        EXPECT_EQ(1, device.DrawSprite2d(source, 320.0f, 0.0f, 1600.0f, 1080.0f, white));
        EXPECT_EQ(1, device.End2d());
        EXPECT_FALSE(device.IsIn2d());
    }
    ASSERT_EQ(3u, device.GetEventCount());
    EXPECT_EQ(ZUN::RenderEventKind::kBegin2d, device.GetEvent(0).kind);
    const ZUN::RenderEvent& sprite = device.GetEvent(1);
    EXPECT_EQ(ZUN::RenderEventKind::kSprite2d, sprite.kind);
    EXPECT_EQ(source->GetSerial(), sprite.source);
    // The draw call takes two corners while the event keeps origin and size: 1600 - 320 gives the
    // width 1280, and 1080 - 0 the height 1080.
    EXPECT_EQ((ZUN::SViewport{320, 0, 1280, 1080, 0.0f, 1.0f}), sprite.viewport);
    EXPECT_EQ(0xFFFFFFFFu, sprite.colour.ToARGB());
    EXPECT_EQ(target->GetSerial(), sprite.targets[0]);
    // The last writer is noted as an index into the log, and the sprite is event 1.
    EXPECT_EQ(1, target->GetLastWriteEvent());
    EXPECT_EQ(ZUN::RenderEventKind::kEnd2d, device.GetEvent(2).kind);
    ZUN::ObjectRef::Release(source);
    ZUN::ObjectRef::Release(target);
}

TEST(RenderDevice2d, TheScissorRectangleIsKeptAndLogged)
{
    ZUN::CRenderDevice device;
    // These arguments are already origin and size, so they come back unchanged, unlike a sprite's
    // corners.
    EXPECT_EQ(1, device.SetScissorRect(2240, 0, 320, 1080));
    EXPECT_EQ((ZUN::SViewport{2240, 0, 320, 1080, 0.0f, 1.0f}), device.GetScissorRect());
    ASSERT_EQ(1u, device.GetEventCount());
    EXPECT_EQ(ZUN::RenderEventKind::kScissor, device.GetEvent(0).kind);
    EXPECT_EQ(device.GetScissorRect(), device.GetEvent(0).viewport);
}
