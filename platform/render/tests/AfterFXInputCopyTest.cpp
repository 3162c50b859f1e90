// The post effects that pass their input on: the effect mixer (while enabled) and the
// upscaler put their input picture into the bound target, the mixer's graded through its
// colour table; the other effects draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

ZUN::ITexture* InputCopyTexture(uint32_t usage)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0);
    return t;
}

// The serials of the textures the frame's blits read, in order.
std::vector<uint32_t> BlitSources(const ZUN::CRenderDevice& device)
{
    std::vector<uint32_t> sources;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kBlit) sources.push_back(e.source);
    return sources;
}

} // namespace

TEST(AfterFXInputCopy, TheMixerAndTheUpscalerBlitTheirInputIntoTheBoundTarget)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    const struct {
        uint32_t effect;
        bool enabled;
        const char* setter;
        int slot;
        bool copies;
    } cases[] = {
        {0x6D0762C8u, true, "SetInputTexture", 0, true},   // the mixer
        {0x6D0762C8u, false, "SetInputTexture", 0, false}, // ... switched off
        {0x3EBD5587u, false, "Initialize", 0, true},       // the upscaler, from its creation
        {0x913C9FEBu, true, "SetInputTexture", 0, false},  // bloom: nothing yet
    };
    for (const auto& c : cases) {
        ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(c.effect);
        ZUN::ObjectRef::AddRef(fx);
        fx->SetTexture(c.setter, input, c.slot);
        fx->SetEnabled(c.enabled);
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        EXPECT_EQ(BlitSources(device), c.copies ? std::vector<uint32_t>{input->GetSerial()} : std::vector<uint32_t>{})
            << std::hex << c.effect;
        // Its input bound as the target itself: nothing is copied onto itself.
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(input, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        EXPECT_TRUE(BlitSources(device).empty()) << std::hex << c.effect;
        ZUN::ObjectRef::Release(fx);
    }
    ZUN::ObjectRef::Release(input);
    ZUN::ObjectRef::Release(output);
}

// The mixer grades its copy through the colour table its mode and tables choose: the blit
// names the table (its serial, the texture as its subject); without the look-up in its mode,
// or without a table, the copy is plain.
TEST(AfterFXInputCopy, TheMixersCopyIsGradedThroughItsColourTableWhileItsModeLooksUp)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* warm = InputCopyTexture(0);
    ZUN::ITexture* cold = InputCopyTexture(0);
    const float lookUp = float(ZUN::AfterFXBase::kMixerColourLookUp);
    const struct {
        float mode;
        ZUN::ITexture* first;
        ZUN::ITexture* second;
        float firstWeight; // NaN: never set
        ZUN::ITexture* graded;
    } cases[] = {
        {lookUp, warm, nullptr, 1.0f, warm},
        {lookUp + 8.0f, warm, cold, 0.6f, warm},
        {lookUp, warm, cold, 0.4f, cold},
        {lookUp, nullptr, cold, 1.0f, cold},
        {lookUp, warm, cold, std::numeric_limits<float>::quiet_NaN(), warm},
        {8.0f, warm, cold, 1.0f, nullptr},   // bloom only: no look-up
        {lookUp, nullptr, nullptr, 1.0f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", weight " << c.firstWeight);
        ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0x6D0762C8u);
        ZUN::ObjectRef::AddRef(fx);
        fx->SetEnabled(true);
        fx->SetTexture("SetInputTexture", input);
        fx->Set("SetMixerMode", {c.mode});
        fx->SetTexture("SetCLUTTexture", c.first, 0);
        fx->SetTexture("SetCLUTTexture", c.second, 1);
        if (!std::isnan(c.firstWeight)) fx->Set("SetCLUTFirstTextureWeight", {c.firstWeight});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        ASSERT_EQ(BlitSources(device), std::vector<uint32_t>{input->GetSerial()});
        const ZUN::RenderEvent* blit = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kBlit) blit = &e;
        ASSERT_NE(blit, nullptr);
        EXPECT_EQ(blit->value, c.graded ? c.graded->GetSerial() : 0u);
        EXPECT_EQ(blit->subject, c.graded ? static_cast<const void*>(c.graded) : nullptr);
        EXPECT_EQ(fx->GetLastGradeSerial(), c.graded ? c.graded->GetSerial() : 0u);
        ZUN::ObjectRef::Release(fx);
    }
    // A plain blit of the device names no table.
    device.BeginFrame();
    device.RecordBlit(input);
    ASSERT_EQ(device.GetEventCount(), 1u);
    EXPECT_EQ(device.GetEvent(0).value, 0u);
    EXPECT_EQ(device.GetEvent(0).subject, nullptr);
    for (ZUN::ITexture* t : {input, output, warm, cold}) ZUN::ObjectRef::Release(t);
}
