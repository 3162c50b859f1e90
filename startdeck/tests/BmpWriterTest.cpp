// The BMP files the build writes for the launcher's bitmaps: bytes pinned for a small image
// in both forms.
#include "startdeck/art/BmpWriter.h"
#include "startdeck/art/LauncherBitmaps.h"

#include <gtest/gtest.h>

using namespace Startdeck;

namespace {
uint32_t Le32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
} // namespace

TEST(BmpWriter, PalettedWhenFewColours)
{
    // Two rows of two: top red, green; bottom red, red.
    const std::vector<uint32_t> pixels = {Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(255, 0, 0), Rgb(255, 0, 0)};
    const std::vector<uint8_t> bmp = WriteBmp(pixels, 2, 2);
    const std::vector<uint8_t> expected = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0, // file header: size 70, pixels at 62
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0, //
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, // 72 dpi, two colours
        0, 0, 255, 0, 0, 255, 0, 0,                                 // palette: red, green (by value)
        0, 0, 0, 0,                                                 // bottom row first, padded
        0, 1, 0, 0};
    EXPECT_EQ(bmp, expected);
}

TEST(BmpWriter, FullColourBeyondAPalette)
{
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 257; ++i) pixels.push_back(i);
    const std::vector<uint8_t> bmp = WriteBmp(pixels, 257, 1);
    ASSERT_EQ(bmp.size(), 54u + 772u); // 771 bytes of pixels padded to 772
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(Le32(bmp, 10), 54u);
    EXPECT_EQ(bmp[54 + 3 * 256 + 2], 0); // pixel 256 is 0x000100: red byte last
    EXPECT_EQ(bmp[54 + 3 * 256 + 1], 1);
    EXPECT_TRUE(WriteBmp(pixels, 300, 1).empty()) << "fewer pixels than the size";
}

TEST(BmpWriter, EveryLauncherBitmapHasItsSize)
{
    for (int id : LauncherBitmapIds()) {
        const BitmapSize size = *LauncherBitmapSize(id);
        const std::vector<uint8_t> bmp = WriteBmp(LauncherBitmapPixels(id), size.width, size.height);
        ASSERT_GT(bmp.size(), 54u) << id;
        EXPECT_EQ(int(Le32(bmp, 18)), size.width) << id;
        EXPECT_EQ(int(Le32(bmp, 22)), size.height) << id;
    }
    EXPECT_EQ(LauncherBitmapSize(162)->width, 845);
    EXPECT_EQ(LauncherBitmapSize(167)->height, 231);
    EXPECT_FALSE(LauncherBitmapSize(1));
}
