// Conversions into compressed textures: pending on the target until the device has written
// it, then the target counts as converted; refused requests start nothing.
#include <gtest/gtest.h>

#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureConversion.h"

using ZUN::CTextureConversion;

namespace {

// Returns a square texture on which Create has already been called. That call matters: a texture
// that is only constructed is refused as a conversion target.
ZUN::TRef<ZUN::CTexture2D> Made(uint32_t size)
{
    ZUN::TRef<ZUN::CTexture2D> t(new ZUN::CTexture2D());
    t->Create(size, size, 1, 2, 0, 0, 4, 0, 0);
    return t;
}

// Follows one conversion through its states: ConvertTexture only marks the target and queues the
// work, and CompleteConversions on the same device clears the status word and sets the converted
// state.
TEST(TextureConversion, TheTargetIsPendingUntilItsDeviceWritesItThenConverted)
{
    ZUN::CRenderDevice device, other;
    auto source = Made(64);
    auto target = Made(64);
    EXPECT_EQ(CTextureConversion::GetEngineState(target.Get()), 0);
    ASSERT_TRUE(CTextureConversion::ConvertTexture(&device, source.Get(), target.Get()));
    EXPECT_EQ(CTextureConversion::GetStatusWord(target.Get()), CTextureConversion::kStatusConversionPending);
    // Only the target carries the pending mark; the source's status word is left alone.
    EXPECT_EQ(CTextureConversion::GetStatusWord(source.Get()), 0u);
    EXPECT_EQ(CTextureConversion::GetPendingCount(&device), 1u);
    // Work is queued per device, so completing another device's finds nothing, returns 0 and
    // leaves the target pending.
    EXPECT_EQ(CTextureConversion::CompleteConversions(&other), 0u) << "another device's work";
    EXPECT_EQ(CTextureConversion::GetStatusWord(target.Get()), CTextureConversion::kStatusConversionPending);
    // The return value is the number of conversions written, here the single one queued above.
    EXPECT_EQ(CTextureConversion::CompleteConversions(&device), 1u);
    EXPECT_EQ(CTextureConversion::GetStatusWord(target.Get()), 0u);
    EXPECT_EQ(CTextureConversion::GetEngineState(target.Get()), CTextureConversion::kStateConverted);
    EXPECT_EQ(CTextureConversion::GetPendingCount(&device), 0u);
    // The converted state is kept apart from the status word and can be set back by the caller.
    CTextureConversion::SetEngineState(target.Get(), 0);
    EXPECT_EQ(CTextureConversion::GetEngineState(target.Get()), 0);
}

TEST(TextureConversion, MissingUncreatedOrSelfConversionsStartNothing)
{
    ZUN::CRenderDevice device;
    auto source = Made(64);
    auto target = Made(64);
    ZUN::TRef<ZUN::CTexture2D> blank(new ZUN::CTexture2D());
    // The count takes no device and is shared by the whole process, so tests run earlier may have
    // raised it. Comparing with this starting value keeps the test independent of their order.
    const size_t started = CTextureConversion::GetStartedCount();
    EXPECT_FALSE(CTextureConversion::ConvertTexture(nullptr, source.Get(), target.Get()));
    EXPECT_FALSE(CTextureConversion::ConvertTexture(&device, nullptr, target.Get()));
    EXPECT_FALSE(CTextureConversion::ConvertTexture(&device, source.Get(), nullptr));
    // Here both pointers are valid, but the target has had no Create call.
    EXPECT_FALSE(CTextureConversion::ConvertTexture(&device, source.Get(), blank.Get()));
    EXPECT_FALSE(CTextureConversion::ConvertTexture(&device, source.Get(), source.Get()));
    EXPECT_EQ(CTextureConversion::GetStartedCount(), started);
    EXPECT_EQ(CTextureConversion::GetPendingCount(&device), 0u);
}

// Nothing here calls CompleteConversions: RunFrame itself must do it for the engine's device. The
// request therefore has to go to that device, and before the frame runs.
TEST(TextureConversion, TheEnginesFrameEndsWithItsDeviceWritingTheConversionsAskedDuringIt)
{
    ZUN::SEngineParams params;
    ZUN::CEngine engine(params);
    auto source = Made(32);
    auto target = Made(32);
    ASSERT_TRUE(CTextureConversion::ConvertTexture(engine.GetRenderDevice(), source.Get(), target.Get()));
    engine.RunFrame(0.0f, 1.0f / 60);
    EXPECT_EQ(CTextureConversion::GetStatusWord(target.Get()), 0u);
    EXPECT_EQ(CTextureConversion::GetEngineState(target.Get()), CTextureConversion::kStateConverted);
}

} // namespace
