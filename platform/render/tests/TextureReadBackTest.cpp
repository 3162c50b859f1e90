// A texture's pixels saved into a memory image: the GPU's picture read back on the render
// thread for a save that runs on another thread, else the texture's own pixels; and the
// image made into a texture again holds them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/MemBufferOutputStream.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFromMemory.h"
#include "platform/render/TextureReadBack.h"
#include "platform/render/TextureSaver.h"

namespace {

ZUN::ITexture* ReadBackTexture(uint32_t w, uint32_t h, uint32_t usage)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(w, h, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0);
    return t;
}

// A reader that answers every texture with a 2 x 1 picture: red, then half-transparent blue.
bool ReadBackTwoPixels(const ZUN::ITexture*, std::vector<uint8_t>& rgba, uint32_t& w, uint32_t& h)
{
    rgba = {255, 0, 0, 255, 0, 0, 255, 128};
    w = 2;
    h = 1;
    return true;
}

std::vector<uint8_t> SavedImage(const ZUN::ITexture* texture, ZUN::eSaveTexture format)
{
    std::vector<uint8_t> buffer(1024);
    ZUN::MemBufferOutputStream stream(buffer.data(), buffer.size());
    EXPECT_EQ(1, ZUN::SaveTextureToStream(texture, stream, format, 90, 0));
    buffer.resize(stream.GetSize());
    return buffer;
}

std::vector<uint8_t> SavedPixels(const std::vector<uint8_t>& image) { return {image.begin() + 24, image.end()}; }

} // namespace

TEST(TextureReadBack, ASaveOnAnotherThreadGetsThePixelsTheRenderThreadReads)
{
    ZUN::ITexture* target = ReadBackTexture(2, 1, ZUN::kUsageRenderTarget);
    int owner = 0;
    ZUN::TextureReadBack& mailbox = ZUN::TextureReadBack::Instance();
    mailbox.SetReader(&owner, &ReadBackTwoPixels);
    const uint64_t served = mailbox.GetServedCount();
    std::vector<uint8_t> image;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        image = SavedImage(target, ZUN::kSaveTextureFormat3);
        done = true;
    });
    // The render thread's frames: each present answers what waits.
    while (!done) {
        mailbox.Serve();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(served + 1, mailbox.GetServedCount()) << "the save waited for the render thread";
    EXPECT_EQ(SavedPixels(image), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
    // On the render thread itself the reader answers at once, here in the 4-byte format.
    EXPECT_EQ(SavedPixels(SavedImage(target, ZUN::kSaveTextureFormat2)), (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    mailbox.ClearReader(&owner);
    ZUN::ObjectRef::Release(target);
}

TEST(TextureReadBack, NoReaderOrNoAnswerInTimeFallsBackToTheTexturesOwnPixels)
{
    ZUN::ITexture* picture = ReadBackTexture(2, 1, ZUN::kUsageTexture);
    uint32_t pitch = 0;
    auto* level = static_cast<uint8_t*>(picture->LockLevel(0, &pitch));
    ASSERT_NE(level, nullptr);
    const uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::copy(bgra, bgra + 8, level);
    picture->UnlockLevel(0);
    const std::vector<uint8_t> own{30, 20, 10, 40, 70, 60, 50, 80};
    EXPECT_EQ(SavedPixels(SavedImage(picture, ZUN::kSaveTextureFormat2)), own);
    // A reader that never serves (its render thread is stuck): the wait ends, the texture's
    // own pixels are written and nothing is left waiting.
    int owner = 0;
    ZUN::TextureReadBack& mailbox = ZUN::TextureReadBack::Instance();
    mailbox.SetReader(&owner, &ReadBackTwoPixels);
    std::vector<uint8_t> image;
    std::thread worker([&] { image = SavedImage(picture, ZUN::kSaveTextureFormat2); });
    worker.join();
    EXPECT_EQ(SavedPixels(image), own);
    const uint64_t served = mailbox.GetServedCount();
    mailbox.Serve();
    EXPECT_EQ(served, mailbox.GetServedCount());
    // Another owner's clear leaves the reader; its own takes it.
    int other = 0;
    mailbox.ClearReader(&other);
    EXPECT_TRUE(mailbox.HasReader());
    mailbox.ClearReader(&owner);
    EXPECT_FALSE(mailbox.HasReader());
    ZUN::ObjectRef::Release(picture);
}

TEST(TextureReadBack, ASavedImageMadeIntoATextureAgainHoldsItsPixels)
{
    int owner = 0;
    ZUN::TextureReadBack::Instance().SetReader(&owner, &ReadBackTwoPixels);
    ZUN::ITexture* target = ReadBackTexture(2, 1, ZUN::kUsageRenderTarget);
    for (ZUN::eSaveTexture format : {ZUN::kSaveTextureFormat2, ZUN::kSaveTextureFormat3}) {
        const std::vector<uint8_t> image = SavedImage(target, format);
        ZUN::ITexture* back = ZUN::CreateTextureFromMemory(nullptr, image.data(), image.size(), "photo", 0, 0);
        ASSERT_NE(back, nullptr);
        const uint8_t* level = back->GetLevelData(0);
        ASSERT_NE(level, nullptr);
        // Bytes blue, green, red, alpha; the 3-byte format keeps no alpha.
        const uint8_t alpha = format == ZUN::kSaveTextureFormat2 ? 128 : 255;
        EXPECT_EQ(std::vector<uint8_t>(level, level + 8), (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, alpha}));
        ZUN::ObjectRef::Release(back);
    }
    ZUN::TextureReadBack::Instance().ClearReader(&owner);
    ZUN::ObjectRef::Release(target);
}
