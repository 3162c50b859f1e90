// Texels of every format the device keeps, decoded to 8-bit red, green, blue, alpha and
// compared with texels worked out by hand; texture levels written through locks.
#include "platform/render/TextureDecode.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/render/Texture.h"

using namespace ZUN;

namespace {

using Texel = std::array<uint8_t, 4>;

// The colour block of 4 x 4 texels whose every row takes the block's colours 0, 1, 2, 3.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1)
{
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), 0xE4, 0xE4, 0xE4, 0xE4};
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr uint16_t kRed565 = 0xF800, kBlue565 = 0x001F;

} // namespace

TEST(TextureDecode, EveryFormatGivesTheTexelsWorkedOutByHand)
{
    const struct Case {
        const char* what;
        uint32_t format, width, height;
        std::vector<uint8_t> bytes;
        std::vector<Texel> row0; // the first row
        Texel last;              // the last texel of the last row
    } cases[] = {
        // Red above blue: four colours, the two between at thirds.
        {"DXT1 opaque", kFormatDXT1, 4, 4, ColourBlock(kRed565, kBlue565),
         {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}, {85, 0, 170, 255}},
        // Blue not above red: three colours, the third halfway, and transparent black.
        {"DXT1 transparent", kFormatDXT1, 4, 4, ColourBlock(kBlue565, kRed565),
         {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}, {0, 0, 0, 0}},
        // Four-bit alphas 0, 5, 10, 15; the colour block always has four colours.
        {"DXT3", kFormatDXT3, 4, 4,
         Join({0x50, 0xFA, 0x50, 0xFA, 0x50, 0xFA, 0x50, 0xFA}, ColourBlock(kBlue565, kRed565)),
         {{0, 0, 255, 0}, {255, 0, 0, 85}, {85, 0, 170, 170}, {170, 0, 85, 255}}, {170, 0, 85, 255}},
        // Alphas 255 and 0: six between at sevenths; codes 0, 1, 2, 7 on the first row.
        {"DXT5 eight alphas", kFormatDXT5, 4, 4,
         Join({255, 0, 0x88, 0x0E, 0, 0, 0, 0}, ColourBlock(kRed565, kBlue565)),
         {{255, 0, 0, 255}, {0, 0, 255, 0}, {170, 0, 85, 219}, {85, 0, 170, 36}}, {85, 0, 170, 255}},
        // Alphas 40 and 240: four between at fifths, then 0 and 255; codes 2, 5, 6, 7.
        {"DXT5 six alphas", kFormatDXT5, 4, 4,
         Join({40, 240, 0xAA, 0x0F, 0, 0, 0, 0}, ColourBlock(kRed565, kBlue565)),
         {{255, 0, 0, 80}, {0, 0, 255, 200}, {170, 0, 85, 0}, {85, 0, 170, 255}}, {85, 0, 170, 40}},
        {"24-bit", kFormatR8G8B8, 2, 1, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}, {{0x30, 0x20, 0x10, 255}, {0x60, 0x50, 0x40, 255}},
         {0x60, 0x50, 0x40, 255}},
        {"32-bit with alpha", kFormatA8R8G8B8, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {{3, 2, 1, 4}}, {7, 6, 5, 8}},
        {"32-bit opaque", kFormatX8R8G8B8, 1, 1, {1, 2, 3, 0}, {{3, 2, 1, 255}}, {3, 2, 1, 255}},
        {"grey", kFormatL8, 3, 1, {0x00, 0x7F, 0xFF}, {{0, 0, 0, 255}, {127, 127, 127, 255}, {255, 255, 255, 255}},
         {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(size_t(c.width) * c.height * 4, 0xCD);
        TString error;
        ASSERT_TRUE(TextureDecode(c.format, c.width, c.height, c.bytes.data(), c.bytes.size(), rgba.data(), &error))
            << c.what << ": " << error;
        for (size_t x = 0; x < c.row0.size(); ++x)
            EXPECT_EQ(c.row0[x], (Texel{rgba[x * 4], rgba[x * 4 + 1], rgba[x * 4 + 2], rgba[x * 4 + 3]})) << c.what << " " << x;
        const size_t at = rgba.size() - 4;
        EXPECT_EQ(c.last, (Texel{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]})) << c.what;
    }
}

TEST(TextureDecode, ABlockLevelSmallerThanABlockTakesItsCorner)
{
    // A 2 x 1 level of DXT1 is one whole block, of which two texels are shown.
    const std::vector<uint8_t> block = ColourBlock(kRed565, kBlue565);
    uint8_t rgba[8];
    ASSERT_TRUE(TextureDecode(kFormatDXT1, 2, 1, block.data(), block.size(), rgba));
    EXPECT_EQ((Texel{255, 0, 0, 255}), (Texel{rgba[0], rgba[1], rgba[2], rgba[3]}));
    EXPECT_EQ((Texel{0, 0, 255, 255}), (Texel{rgba[4], rgba[5], rgba[6], rgba[7]}));
}

TEST(TextureDecode, TooFewBytesOrAFormatWithoutPixelsIsRefusedWithTheReason)
{
    const std::vector<uint8_t> block = ColourBlock(kRed565, kBlue565);
    std::vector<uint8_t> rgba(64);
    TString error;
    EXPECT_FALSE(TextureDecode(kFormatDXT5, 4, 4, block.data(), block.size(), rgba.data(), &error));
    EXPECT_NE(TString::npos, error.find("needs 16 bytes, 8 given")) << error;
    EXPECT_FALSE(TextureDecode(kFormatD24S8, 1, 1, block.data(), block.size(), rgba.data(), &error));
    EXPECT_NE(TString::npos, error.find("no pixels")) << error;
    EXPECT_FALSE(TextureDecode(12345, 1, 1, block.data(), block.size(), rgba.data(), &error));
}

TEST(TextureFormats, LevelSizesFollowTheTable)
{
    EXPECT_EQ(8u, TextureLevelBytes(kFormatDXT1, 1, 1));
    EXPECT_EQ(32u, TextureLevelBytes(kFormatDXT1, 8, 5));   // 2 x 2 blocks
    EXPECT_EQ(64u, TextureLevelBytes(kFormatDXT5, 8, 5));
    EXPECT_EQ(18u, TextureLevelBytes(kFormatR8G8B8, 3, 2));
    EXPECT_EQ(6u, TextureLevelBytes(kFormatL8, 3, 2));
    EXPECT_EQ(0u, TextureLevelBytes(kFormatDepthStencil, 4, 4));
    EXPECT_EQ(0u, TextureLevelBytes(777, 4, 4));
    EXPECT_EQ(1u, TextureLevelEdge(16, 7));
    EXPECT_EQ(4u, TextureLevelEdge(16, 2));
}

TEST(TextureLevels, LockedLevelsKeepTheirBytesAndEachUnlockCountsAsNewContent)
{
    auto* t = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    ASSERT_EQ(1, t->Create(8, 4, CTexture2D::kFullChain, kFormatA8R8G8B8, 0, 0, kUsageMipTexture, 0, 0));
    ASSERT_EQ(4u, t->GetLevels());
    EXPECT_TRUE(t->KeepsPixels());
    EXPECT_EQ(nullptr, t->GetLevelData(0));
    uint32_t pitch = 0;
    auto* level2 = static_cast<uint8_t*>(t->LockLevel(2, &pitch));
    ASSERT_NE(nullptr, level2);
    EXPECT_EQ(8u, pitch); // 2 x 1 texels of 4 bytes
    EXPECT_EQ(8u, t->GetLevelBytes(2));
    EXPECT_EQ(nullptr, t->LockLevel(2)); // locked already
    level2[5] = 0x42;
    EXPECT_EQ(0u, t->GetContentVersion());
    t->UnlockLevel(2);
    EXPECT_EQ(1u, t->GetContentVersion());
    EXPECT_EQ(0x42, t->GetLevelData(2)[5]);
    t->UnlockLevel(2); // not locked: no new content
    EXPECT_EQ(1u, t->GetContentVersion());
    EXPECT_EQ(nullptr, t->LockLevel(4));
    ObjectRef::Release(t);

    // Targets are drawn into by the device and keep no pixels.
    auto* target = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    ASSERT_EQ(1, target->Create(8, 8, 1, kFormatColor, 0, 0, kUsageRenderTarget, 0, 0));
    EXPECT_FALSE(target->KeepsPixels());
    EXPECT_EQ(nullptr, target->LockLevel(0));
    ObjectRef::Release(target);
}

TEST(TextureLevels, CubeFacesKeepLevelsOfTheirOwn)
{
    auto* cube = static_cast<CCubeTexture*>(CTextureManager::Create(kClassCubeTexture));
    ASSERT_EQ(1, cube->Create(4, 1, kFormatL8, 0, 0, kUsageTexture, 0, 0));
    for (uint32_t face = 0; face < 6; ++face) {
        ASSERT_TRUE(cube->SelectFace(face));
        auto* bytes = static_cast<uint8_t*>(cube->LockLevel(0));
        ASSERT_NE(nullptr, bytes);
        bytes[0] = uint8_t(10 + face);
        cube->UnlockLevel(0);
    }
    ASSERT_TRUE(cube->SelectFace(3));
    EXPECT_EQ(13, cube->GetLevelData(0)[0]);
    EXPECT_EQ(6u, cube->GetContentVersion());
    ObjectRef::Release(cube);
}
