// The post effects that pass their input on: the effect mixer (while enabled) and the
// upscaler put their input picture into the bound target; the other effects draw nothing.
#include <gtest/gtest.h>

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
