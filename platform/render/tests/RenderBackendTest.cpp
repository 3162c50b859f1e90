// The drawing backend's hook: every operation the device records reaches the backend right
// after it is recorded, complete and in the log's order, with the texture it names and the
// device's state as it stands at that operation; a device without one only records.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

struct Seen {
    ZUN::RenderEventKind kind;
    uint32_t source;
    ZUN::ITexture* texture;
    uint32_t target;      // the bound colour target's serial at the event
    uint32_t blendEnable; // blend state 33 at the event
    size_t logSize;       // events in the log when handed over
    bool inLog;           // the event is the log's last one (not a binding put back unlogged)
};

class RecordingBackend : public ZUN::IRenderBackend {
public:
    void OnRecorded(ZUN::CRenderDevice& device, const ZUN::RenderEvent& e, ZUN::ITexture* source) override
    {
        ZUN::ITexture* bound = device.GetBoundColor(0);
        const bool inLog = device.GetEventCount() && &e == &device.GetEvents().back();
        seen.push_back({e.kind, e.source, source, bound ? bound->GetSerial() : 0, device.GetRenderState(3, 33),
                        device.GetEventCount(), inLog});
    }
    bool Present(ZUN::CRenderDevice&) override
    {
        ++presents;
        return waits;
    }
    std::vector<Seen> seen;
    int presents = 0;
    bool waits = false;
};

ZUN::ITexture* MakeTexture(uint32_t w, uint32_t h, uint32_t usage)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(w, h, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0);
    return t;
}

// A frame of the UI's compositing kind: a target bound, cleared, a state set, a sprite, a
// blit, a quad, the binding put back.
void DrawFrame(ZUN::CRenderDevice& device, ZUN::ITexture* target, ZUN::ITexture* picture)
{
    device.BeginFrame();
    device.BeginScene("frame");
    {
        ZUN::CRenderDeviceTargetContext targets(&device);
        targets.SetRenderTarget(&target, 1, nullptr);
        device.ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF102030u), 1.0f, 0);
        ZUN::CRenderDeviceStateContext states(&device);
        states.SetRenderState(3, 33, 1);
        device.Begin2d(2, 2, 2, 0, 0);
        device.DrawSprite2d(picture, 10, 0, 11, 256, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        device.End2d();
        device.RecordBlit(picture);
        device.SetTexture(0, picture);
        device.DrawUserQuad(ZUN::SUserQuad{});
        device.SetTexture(0, nullptr);
    }
    device.EndScene();
}

} // namespace

TEST(RenderBackend, EveryRecordedOperationReachesTheBackendCompleteInOrderWithItsTextureAndState)
{
    ZUN::CRenderDevice device(256, 256);
    ZUN::ITexture* target = MakeTexture(256, 256, ZUN::kUsageRenderTarget);
    ZUN::ITexture* picture = MakeTexture(4, 4, ZUN::kUsageTexture);
    RecordingBackend backend;
    device.SetBackend(&backend);
    DrawFrame(device, target, picture);
    // Every logged event, each handed over as the last one of the log, and once the binding
    // the target context put back (outside the log) before the scene's end.
    ASSERT_EQ(device.GetEventCount() + 1, backend.seen.size());
    size_t logged = 0;
    for (const Seen& s : backend.seen) {
        if (!s.inLog) {
            EXPECT_EQ(ZUN::RenderEventKind::kBind, s.kind);
            EXPECT_EQ(0u, s.target);
            EXPECT_EQ(ZUN::RenderEventKind::kEndScene, device.GetEvent(logged).kind);
            continue;
        }
        SCOPED_TRACE(logged);
        ASSERT_LT(logged, device.GetEventCount());
        EXPECT_EQ(device.GetEvent(logged).kind, s.kind);
        EXPECT_EQ(device.GetEvent(logged).source, s.source);
        EXPECT_EQ(logged + 1, s.logSize);
        ++logged;
    }
    EXPECT_EQ(device.GetEventCount(), logged);
    struct Expected {
        ZUN::RenderEventKind kind;
        ZUN::ITexture* texture;
        uint32_t target;
        uint32_t blendEnable;
    };
    const Expected cases[] = {
        {ZUN::RenderEventKind::kClear, nullptr, target->GetSerial(), 0},
        {ZUN::RenderEventKind::kSprite2d, picture, target->GetSerial(), 1},
        {ZUN::RenderEventKind::kBlit, picture, target->GetSerial(), 1},
        {ZUN::RenderEventKind::kDraw, picture, target->GetSerial(), 1},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(int(c.kind));
        bool found = false;
        for (const Seen& s : backend.seen)
            if (s.kind == c.kind) {
                found = true;
                EXPECT_EQ(c.texture, s.texture);
                EXPECT_EQ(c.target, s.target);
                EXPECT_EQ(c.blendEnable, s.blendEnable);
            }
        EXPECT_TRUE(found);
    }
    EXPECT_TRUE(device.Present() == backend.waits);
    backend.waits = true;
    EXPECT_TRUE(device.Present());
    EXPECT_EQ(2, backend.presents);
    ZUN::ObjectRef::Release(target);
    ZUN::ObjectRef::Release(picture);
}

TEST(RenderBackend, WithoutABackendTheDeviceRecordsTheSameLogAndPresentsNothing)
{
    ZUN::ITexture* target = MakeTexture(256, 256, ZUN::kUsageRenderTarget);
    ZUN::ITexture* picture = MakeTexture(4, 4, ZUN::kUsageTexture);
    ZUN::CRenderDevice plain(256, 256), drawn(256, 256);
    RecordingBackend backend;
    drawn.SetBackend(&backend);
    DrawFrame(plain, target, picture);
    DrawFrame(drawn, target, picture);
    ASSERT_EQ(plain.GetEventCount(), drawn.GetEventCount());
    for (size_t i = 0; i < plain.GetEventCount(); ++i) EXPECT_EQ(plain.GetEvent(i).kind, drawn.GetEvent(i).kind);
    EXPECT_FALSE(plain.Present());
    ZUN::ObjectRef::Release(target);
    ZUN::ObjectRef::Release(picture);
}
