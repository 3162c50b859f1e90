// The images the save formats write and the memory reader takes back: formats 2 and 3 as
// plain pixels, format 4 (the photo site's upload image) deflated; every form read back to
// its size, and a damaged one of each refused with its reason.
#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "platform/render/TextureFromMemory.h"
#include "platform/render/TextureSaver.h"

namespace {

std::vector<uint8_t> Save(uint32_t width, uint32_t height, ZUN::eSaveTexture format, size_t room)
{
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    EXPECT_EQ(texture->Create(width, height, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0), 1);
    std::vector<uint8_t> bytes(room);
    ZUN::MemBufferOutputStream stream(bytes.data(), bytes.size());
    const int written = ZUN::SaveTextureToStream(texture, stream, format, 90, 0);
    ZUN::ObjectRef::Release(texture);
    bytes.resize(written == 1 ? stream.GetSize() : 0);
    return bytes;
}

} // namespace

TEST(SavedImageFormats, EveryFormatReadsBackToItsSizeAndTheUploadImageFitsThePhotoSite)
{
    struct Case {
        ZUN::eSaveTexture format;
        uint32_t width, height;
        size_t plainBytes; // 0: packed
    } cases[] = {
        {ZUN::kSaveTextureFormat2, 64, 36, 24 + 64 * 36 * 4},
        {ZUN::kSaveTextureFormat3, 320, 176, 24 + 320 * 176 * 3},
        {ZUN::kSaveTextureFormat4, 1280, 720, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.format));
        const std::vector<uint8_t> image = Save(c.width, c.height, c.format, size_t(c.width) * c.height * 4 + 4096);
        ASSERT_FALSE(image.empty());
        if (c.plainBytes) EXPECT_EQ(image.size(), c.plainBytes);
        else EXPECT_LT(image.size(), size_t(1) << 20) << "a real photo is under the photo site's 1 MiB";
        ZUN::SMemoryImageInfo info;
        ZUN::TString reason;
        ASSERT_TRUE(ZUN::ReadMemoryImageInfo(image.data(), image.size(), &info, &reason)) << reason.c_str();
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.format, uint32_t(c.format));
        // And made into a texture of that size (a packed one unpacked first).
        ZUN::ITexture* texture = ZUN::CreateTextureFromMemory(nullptr, image.data(), image.size(), "image", 4, 3, &reason);
        ASSERT_NE(texture, nullptr) << reason.c_str();
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        ZUN::ObjectRef::Release(texture);
    }
}

TEST(SavedImageFormats, APackedImageThatIsCutLengthenedOrOfAnotherSizeIsRefused)
{
    const std::vector<uint8_t> image = Save(1280, 720, ZUN::kSaveTextureFormat4, 1280 * 720 * 3 + 4096);
    ASSERT_FALSE(image.empty());
    std::vector<uint8_t> cut(image.begin(), image.end() - 1);
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    std::vector<uint8_t> taller = image;
    ZUN::StoreLittleEndian<uint32_t>(taller.data() + 8, 721);
    std::vector<uint8_t> shorter = image;
    ZUN::StoreLittleEndian<uint32_t>(shorter.data() + 8, 719);
    std::vector<uint8_t> garbled = image;
    garbled[30] ^= 0x5A;
    std::vector<uint8_t> headerOnly(image.begin(), image.begin() + 24);
    for (const std::vector<uint8_t>* bad : {&cut, &longer, &taller, &shorter, &garbled, &headerOnly}) {
        ZUN::TString reason;
        EXPECT_FALSE(ZUN::ReadMemoryImageInfo(bad->data(), bad->size(), nullptr, &reason));
        EXPECT_FALSE(reason.empty());
    }
    // A packed image the stream has no room for is not written.
    EXPECT_TRUE(Save(1280, 720, ZUN::kSaveTextureFormat4, 100).empty());
}
