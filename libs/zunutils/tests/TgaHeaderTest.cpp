// The layer pictures' ".tga" header: size and device format of the pictures the composed
// textures use, and the reason a damaged one is refused.
#include "libs/zunutils/TgaHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "platform/engine/Hash.h"
#include "platform/render/Texture.h"

namespace {

std::vector<uint8_t> Header(uint8_t colourMap, uint8_t type, uint16_t width, uint16_t height, uint8_t depth,
                            uint8_t descriptor)
{
    std::vector<uint8_t> b(18, 0);
    b[1] = colourMap;
    b[2] = type;
    b[12] = uint8_t(width);
    b[13] = uint8_t(width >> 8);
    b[14] = uint8_t(height);
    b[15] = uint8_t(height >> 8);
    b[16] = depth;
    b[17] = descriptor;
    return b;
}

} // namespace

TEST(TgaHeader, SizeAndFormatOrTheReasonItIsRefused)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error; // null: read
        uint32_t width, height, format;
        bool packed;
    };
    std::vector<uint8_t> cut = Header(0, 2, 4, 4, 32, 8);
    cut.resize(17);
    const Case cases[] = {
        {Header(0, 2, 64, 32, 32, 8), nullptr, 64, 32, 21, false},
        {Header(0, 2, 4, 4, 32, 0x20), nullptr, 4, 4, 22, false},
        {Header(0, 2, 4, 4, 24, 0x20), nullptr, 4, 4, 20, false},
        {Header(0, 10, 512, 256, 24, 0), nullptr, 512, 256, 20, true},
        {Header(0, 3, 8, 8, 8, 0), nullptr, 8, 8, 50, false},
        {Header(0, 11, 8, 8, 8, 0), nullptr, 8, 8, 50, true},
        {Header(1, 1, 8, 8, 8, 0), "damaged picture header: colour map type 1 (offset 1)"},
        {Header(0, 1, 8, 8, 8, 0), "damaged picture header: image type 1 (offset 2)"},
        {Header(0, 2, 0, 8, 32, 8), "damaged picture header: width 0 (offset 12)"},
        {Header(0, 2, 8, 20000, 32, 8), "damaged picture header: height 20000 (offset 14)"},
        {Header(0, 2, 8, 8, 16, 1), "damaged picture header: bits per pixel 16 (offset 16)"},
        {Header(0, 3, 8, 8, 16, 0), "damaged picture header: bits per pixel 16 (offset 16)"},
        {Header(0, 2, 8, 8, 32, 4), "damaged picture header: alpha bits 4 (offset 17)"},
        {Header(0, 2, 8, 8, 24, 8), "damaged picture header: alpha bits 8 (offset 17)"},
        {cut, "damaged picture header: truncated: 17 bytes of 18"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        TgaHeader h;
        std::string error;
        ASSERT_EQ(h.Parse(c.bytes.data(), c.bytes.size(), &error), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
            continue;
        }
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.format, c.format);
        EXPECT_EQ(h.packed, c.packed);
    }
}

TEST(TgaHeader, TextureFromAFileAndThePicturesOfTheInstallation)
{
    std::string error;
    const std::string sample = std::string(QEL_SAMPLE_FILES) + "/Data/Cars/TestCar/Textures/Stripe.tga";
    ZUN::ITexture* t = LoadTgaTexture(sample.c_str(), "Stripe", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetWidth(), 2u);
    EXPECT_EQ(t->GetHeight(), 2u);
    EXPECT_EQ(t->GetFormat(), 21u) << "32-bit with its alpha";
    EXPECT_EQ(t->GetNameId(), ZUN::Hash64("Stripe"));
    ZUN::ObjectRef::Release(t);

    EXPECT_EQ(LoadTgaTexture((QelTest::TempFolder() + "None.tga").c_str(), "None", &error), nullptr);
    EXPECT_EQ(error, QelTest::TempFolder() + "None.tga: cannot be read");
    const std::string damaged = QelTest::TempFolder() + "Damaged.tga";
    const std::vector<uint8_t> bytes = Header(0, 2, 8, 8, 16, 0);
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(LoadTgaTexture(damaged.c_str(), "Damaged", &error), nullptr);
    EXPECT_EQ(error, damaged + ": damaged picture header: bits per pixel 16 (offset 16)");
}

TEST(TgaHeader, OnlyATgaExtensionNamesAPicture)
{
    for (const char* yes : {"a.tga", "Data\\Body.TGA", ".Tga"}) EXPECT_TRUE(IsTgaPath(yes)) << yes;
    for (const char* no : {"a.dds", "tga", "a.tgax", "", "a_tga"}) EXPECT_FALSE(IsTgaPath(no)) << no;
    EXPECT_FALSE(IsTgaPath(nullptr));
}
