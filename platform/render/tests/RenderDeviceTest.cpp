// The recording device: what a frame logs, state and target contexts undone at close,
// textures keeping their description and their last writer.
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/ShadowmapManager.h"
#include "platform/render/TextureUtils.h"

#include <gtest/gtest.h>

using namespace ZUN;

namespace {

// Returns a one-level render target whose reference belongs to the caller. A refused creation
// fails the test here, before the texture is used.
ITexture* Make2D(uint32_t w, uint32_t h)
{
    auto* t = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    EXPECT_EQ(1, t->Create(w, h, 1, kFormatColor, 0, 1, kUsageRenderTarget, 0, 0));
    return t;
}

} // namespace

TEST(RenderDevice, FrameRecordsOperationsInOrderWithTheTargetsBound)
{
    CRenderDevice device;
    ITexture* colour = Make2D(64, 32);
    auto* depth = static_cast<CDepthBuffer*>(CTextureManager::Create(kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(64, 32, kUsageSceneDepth, kFormatDepthStencil, 0, nullptr));
    device.BeginFrame();
    {
        // The context opens before the scene and closes after EndScene. Its rebinding at close
        // isn't logged, so five events remain: begin, bind, clear, resolve and end.
        CRenderDeviceTargetContext targets(&device);
        EXPECT_EQ(1, device.BeginScene("Scene"));
        targets.SetRenderTarget(colour, depth);
        device.ClearRenderTarget(kClearAll, GColor::FromARGB(0x11223344u), 1.0f, 0);
        device.Resolve(31);
        EXPECT_EQ(1, device.EndScene());
    }
    ASSERT_EQ(5u, device.GetEventCount());
    EXPECT_EQ(RenderEventKind::kBeginScene, device.GetEvent(0).kind);
    EXPECT_STREQ("Scene", device.GetEvent(0).name);
    const RenderEvent& bind = device.GetEvent(1);
    EXPECT_EQ(RenderEventKind::kBind, bind.kind);
    EXPECT_EQ(colour->GetSerial(), bind.targets[0]);
    // The count covers colour targets only; the depth buffer has its own field in the event.
    EXPECT_EQ(1u, bind.count);
    EXPECT_EQ(depth->GetSerial(), bind.depth);
    const RenderEvent& clear = device.GetEvent(2);
    EXPECT_EQ(RenderEventKind::kClear, clear.kind);
    EXPECT_EQ(0x11223344u, clear.colour.ToARGB());
    EXPECT_EQ(RenderEventKind::kResolve, device.GetEvent(3).kind);
    EXPECT_EQ(31u, device.GetEvent(3).flags);
    // The resolve was the last write of both targets.
    EXPECT_EQ(3, colour->GetLastWriteEvent());
    EXPECT_EQ(3, depth->GetLastWriteEvent());
    // Two writes, the clear at index 2 and the resolve at index 3. The bind in between the scene's
    // begin and the clear doesn't count as one.
    EXPECT_EQ(2u, colour->GetWriteCount());
    // The context put the earlier (empty) binding back.
    EXPECT_EQ(nullptr, device.GetBoundColor(0));
    EXPECT_EQ(0, device.GetOpenTargetContexts());
    ObjectRef::Release(colour);
    ObjectRef::Release(depth);
}

TEST(RenderDevice, NestedSceneAndStrayEndAreRefused)
{
    CRenderDevice device;
    EXPECT_EQ(0, device.EndScene());
    EXPECT_EQ(1, device.BeginScene("A"));
    // The refused begin leaves scene A open, so the next EndScene still succeeds. The log holds
    // only A's begin and its end, as neither refused call adds an event.
    EXPECT_EQ(0, device.BeginScene("B"));
    EXPECT_EQ(1, device.EndScene());
    EXPECT_EQ(2u, device.GetEventCount());
}

TEST(RenderDevice, LogStorageIsReusedFromFrameToFrame)
{
    CRenderDevice device;
    // This first batch, recorded before any BeginFrame, grows the log to its working size.
    // Capacity and data pointer are noted only afterwards, so the later frames of the same length
    // must fit without a reallocation.
    for (int i = 0; i < 6000; ++i) device.Resolve(1);
    const size_t capacity = device.GetLogCapacity();
    const RenderEvent* storage = device.GetEvents().data();
    for (int frame = 0; frame < 3; ++frame) {
        device.BeginFrame();
        // BeginFrame drops the events but keeps the memory, so a reference to an event shouldn't
        // be held across it: the next frame writes over the same storage.
        EXPECT_EQ(0u, device.GetEventCount());
        for (int i = 0; i < 6000; ++i) device.Resolve(1);
    }
    EXPECT_EQ(capacity, device.GetLogCapacity());
    EXPECT_EQ(storage, device.GetEvents().data());
    // The frame number counts the BeginFrame calls, so the batch recorded before the loop adds
    // nothing to it.
    EXPECT_EQ(3u, device.GetFrame());
}

TEST(RenderDevice, StateContextRestoresEveryStateItSetAtClose)
{
    CRenderDevice device;
    {
        CRenderDeviceStateContext outer(&device);
        outer.SetRenderState(7, 1);
        {
            CRenderDeviceStateContext inner(&device);
            inner.SetRenderState(7, 2);
            // State 7 is set twice in one context on purpose. Closing must bring back the 1 found
            // before the first set, not the 2 found before the second.
            inner.SetRenderState(7, 3);
            inner.SetRenderState(20, 5);
            EXPECT_EQ(3u, device.GetRenderState(7));
            EXPECT_EQ(2, device.GetOpenStateContexts());
        }
        EXPECT_EQ(1u, device.GetRenderState(7));
        // State 20 had not been set before the inner context, so it returns to its initial 0.
        EXPECT_EQ(0u, device.GetRenderState(20));
        outer.Close();
        // A second Close does nothing, and the destructor at the end of the scope must cope with a
        // closed context too.
        outer.Close();
        EXPECT_EQ(0u, device.GetRenderState(7));
        // A closed context refuses to set anything, since nothing would undo it later. The refusal
        // isn't logged either: the four events are one set from the outer context and three from
        // the inner.
        EXPECT_FALSE(outer.SetRenderState(7, 9));
    }
    EXPECT_EQ(0u, device.GetRenderState(7));
    EXPECT_EQ(0, device.GetOpenStateContexts());
    // Only the sets were recorded, not the restores.
    EXPECT_EQ(4u, device.GetEventCount());
}

TEST(RenderDevice, TargetContextRestoresTheBindingFoundAtOpen)
{
    CRenderDevice device;
    ITexture* a = Make2D(8, 8);
    ITexture* b = Make2D(8, 8);
    CRenderDeviceTargetContext outer(&device);
    outer.SetRenderTarget(a, nullptr);
    {
        CRenderDeviceTargetContext inner(&device);
        // The inner binding differs from the outer in both its first slot and its count, so the
        // restore has to bring back each: from {b, a} with two targets to a alone.
        ITexture* both[2] = {b, a};
        inner.SetRenderTarget(both, 2, nullptr);
        EXPECT_EQ(2u, device.GetBoundCount());
    }
    EXPECT_EQ(a, device.GetBoundColor(0));
    EXPECT_EQ(1u, device.GetBoundCount());
    // Closed by hand rather than at the end of the scope, because the device would otherwise still
    // hold a when the live count is compared, and the count would drop by one instead of two.
    outer.Close();
    EXPECT_EQ(nullptr, device.GetBoundColor(0));
    // The device held its own references while bound; releasing ours frees them now.
    const int64_t live = CRenderObject::GetLiveCount();
    ObjectRef::Release(a);
    ObjectRef::Release(b);
    EXPECT_EQ(live - 2, CRenderObject::GetLiveCount());
}

TEST(RenderDevice, DrawReadsStageTexturesAndWritesBoundTargets)
{
    CRenderDevice device;
    ITexture* target = Make2D(16, 16);
    ITexture* source = Make2D(16, 16);
    CRenderDeviceTargetContext targets(&device);
    targets.SetRenderTarget(target, nullptr);
    device.SetTexture(0, source);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    const float vertices[16] = {};
    // Without indices the draw is refused. The single read and single write counted below show
    // that it touched neither texture.
    EXPECT_EQ(0, device.DrawIndexedPrimitiveUP(4, 0, 4, 2, nullptr, 0, vertices, 16));
    // Six indices make two triangles, the 2 later found in the event's value. The sixteen floats
    // are 64 bytes, four vertices at a stride of 16.
    EXPECT_EQ(1, device.DrawIndexedPrimitiveUP(4, 0, 4, 2, indices, 0, vertices, 16));
    const RenderEvent& draw = device.GetEvent(device.GetEventCount() - 1);
    EXPECT_EQ(RenderEventKind::kDraw, draw.kind);
    EXPECT_EQ(2u, draw.value);
    EXPECT_EQ(source->GetSerial(), draw.source);
    EXPECT_EQ(1u, source->GetReadCount());
    EXPECT_EQ(0u, source->GetWriteCount());
    EXPECT_EQ(1u, target->GetWriteCount());
    // The source is unbound and the target context closed before the test gives up its own
    // references.
    device.SetTexture(0, nullptr);
    targets.Close();
    ObjectRef::Release(target);
    ObjectRef::Release(source);
}

TEST(RenderDevice, DeviceFreesWhatItHoldsAtDestruction)
{
    // The live count is shared by all render objects, so the test compares it with the value found
    // at the start rather than with zero.
    const int64_t before = CRenderObject::GetLiveCount();
    {
        CRenderDevice device;
        ITexture* t = Make2D(4, 4);
        device.SetShadowMap(t);
        device.SetDynamicReflectionMap(t);
        // From here only the device keeps the texture alive, through two slots. Both references
        // have to go at its destruction, or the live count stays one too high.
        ObjectRef::Release(t);
        EXPECT_EQ(t, device.GetShadowMap());
    }
    EXPECT_EQ(before, CRenderObject::GetLiveCount());
}

TEST(Textures, CreationKeepsTheDescriptionAndRefusesBadOnes)
{
    auto* t = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    EXPECT_EQ(kClassTexture2D, t->GetClassId());
    // A zero width is refused but doesn't spoil the object: the next Create on it succeeds.
    EXPECT_EQ(0, t->Create(0, 16, 1, kFormatColor, 0, 1, kUsageTexture, 0, 0));
    EXPECT_EQ(1, t->Create(32, 16, 4, kFormatColor, 0, 1, kUsageMipTexture, 0, 2));
    // A texture can be created once only; even the same arguments are refused the second time, and
    // the first description stays as it was.
    EXPECT_EQ(0, t->Create(32, 16, 4, kFormatColor, 0, 1, kUsageMipTexture, 0, 2));
    EXPECT_EQ(32u, t->GetWidth());
    EXPECT_EQ(16u, t->GetHeight());
    EXPECT_EQ(4u, t->GetLevels());
    EXPECT_EQ(uint32_t(kUsageMipTexture), t->GetUsage());
    EXPECT_EQ(2u, t->GetMultisample());
    ObjectRef::Release(t);
    // An unknown class id gives null, so there is nothing to release.
    EXPECT_EQ(nullptr, CTextureManager::Create(0x12345678u));

    auto* cube = static_cast<CCubeTexture*>(CTextureManager::Create(kClassCubeTexture));
    EXPECT_EQ(1, cube->Create(128, 1, kFormatColor, 0, 1, kUsageTexture, 0, 0));
    EXPECT_TRUE(cube->SelectFace(5));
    // Faces run from 0 to 5. A refused index leaves the earlier choice in place.
    EXPECT_FALSE(cube->SelectFace(6));
    EXPECT_EQ(5u, cube->GetSelectedFace());
    ObjectRef::Release(cube);
}

TEST(Textures, CreateFilterRefusesChosenCreations)
{
    auto filter = [](uint32_t, uint32_t width, uint32_t, uint32_t, uint32_t) { return width != 77; };
    // The filter is static and applies to every texture, not just this one.
    ITexture::SetCreateFilter(filter);
    auto* t = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    // Width 77 is turned down by the filter alone, since 78 with otherwise equal arguments passes
    // on the same object.
    EXPECT_EQ(0, t->Create(77, 8, 1, kFormatColor, 0, 1, kUsageTexture, 0, 0));
    EXPECT_EQ(1, t->Create(78, 8, 1, kFormatColor, 0, 1, kUsageTexture, 0, 0));
    // Taken off again so that it can't refuse textures in tests that run later in the same
    // process.
    ITexture::SetCreateFilter(nullptr);
    ObjectRef::Release(t);
}

TEST(Textures, ShadowMapsAndWorkBuffersFollowTheirArguments)
{
    CRenderDevice device;
    ITexture* colour = nullptr;
    ITexture* depth = nullptr;
    // On success both out pointers carry a reference that the caller must release, as done below.
    ASSERT_TRUE(CShadowmapManager::CreateShadowmaps(&device, true, 2304, 768, 24, &colour, &depth));
    EXPECT_EQ(2304u, colour->GetWidth());
    EXPECT_EQ(768u, depth->GetHeight());
    EXPECT_TRUE(depth->IsDepthBuffer());
    EXPECT_EQ(uint32_t(kFormatDepthStencil), depth->GetFormat());
    TextureUtils utils;
    // A null source yields null, even before Initialize has been called.
    EXPECT_EQ(nullptr, utils.CreateCompatibleWorkBuffer(nullptr));
    ASSERT_TRUE(utils.Initialize(&device, nullptr, nullptr));
    ITexture* work = utils.CreateCompatibleWorkBuffer(colour);
    ASSERT_NE(nullptr, work);
    // The work buffer copies the size and format of its model but is a texture of its own, with
    // its own reference to release.
    EXPECT_NE(colour, work);
    EXPECT_EQ(colour->GetWidth(), work->GetWidth());
    EXPECT_EQ(colour->GetFormat(), work->GetFormat());
    ObjectRef::Release(work);
    ObjectRef::Release(colour);
    ObjectRef::Release(depth);
    ITexture* a = nullptr;
    ITexture* b = nullptr;
    // The zero width makes the whole call fail with both out pointers null, so the caller has
    // nothing to release.
    EXPECT_FALSE(CShadowmapManager::CreateShadowmaps(&device, true, 0, 768, 24, &a, &b));
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ(nullptr, b);
}
