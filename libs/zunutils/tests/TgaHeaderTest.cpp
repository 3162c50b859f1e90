// The layer pictures' ".tga" header: size and device format of the pictures the composed
// textures use, and the reason a damaged one is refused.
#include "libs/zunutils/TgaHeader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "platform/engine/Hash.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureDecode.h"

namespace {

// Builds a bare 18-byte header. Bytes not set here stay 0, so no identification text is announced
// and pixels begin at offset 18. Sizes are split low byte first: a width of 512 (0x0200) puts 0 at
// offset 12 and 2 at offset 13.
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
    // Rows for refused headers stop after the error text. Their remaining members are
    // zero-initialised and never compared, because the loop moves on once the error has matched.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error; // null: read
        uint32_t width, height, format;
        bool packed;
    };
    // A header that would be accepted, less its last byte, so only the length can be the reason
    // for refusing it.
    std::vector<uint8_t> cut = Header(0, 2, 4, 4, 32, 8);
    cut.resize(17);
    // The low four bits of the descriptor count alpha bits, which separates format 21 from 22 at
    // 32 bits; bit 5 is only the row order. Types 10 and 11 set packed without changing the
    // format. Some refused rows have two faults and fix the order of the checks: the row with 16
    // bits and 1 alpha bit must report the bits at offset 16, not the alpha at 17.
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
        // The assertion ends the whole test when the outcome is wrong, as neither the error nor
        // the fields would then mean anything. The trace above names the row.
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
    // The sample's picture as its build makes it from the description.
    const std::string sample = std::string(QEL_SAMPLE_STAGE) + "/Data/Cars/TestCar/Textures/Stripe.tga";
    ZUN::ITexture* t = LoadTgaTexture(sample.c_str(), "Stripe", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetWidth(), 64u);
    EXPECT_EQ(t->GetHeight(), 64u);
    EXPECT_EQ(t->GetFormat(), 21u) << "32-bit with its alpha";
    EXPECT_EQ(t->GetNameId(), ZUN::Hash64("Stripe"));
    // The loader hands its caller a reference, which has to be given back here.
    ZUN::ObjectRef::Release(t);

    // The same error string serves each call. Comparing the whole text also shows that a failure
    // replaces the old message and does not append to it.
    EXPECT_EQ(LoadTgaTexture((QelTest::TempFolder() + "None.tga").c_str(), "None", &error), nullptr);
    EXPECT_EQ(error, QelTest::TempFolder() + "None.tga: cannot be read");
    const std::string damaged = QelTest::TempFolder() + "Damaged.tga";
    // No pixels follow the header: the depth of 16 is refused before they would matter.
    const std::vector<uint8_t> bytes = Header(0, 2, 8, 8, 16, 0);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file. Binary mode keeps the bytes from being translated.
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    EXPECT_EQ(LoadTgaTexture(damaged.c_str(), "Damaged", &error), nullptr);
    EXPECT_EQ(error, damaged + ": damaged picture header: bits per pixel 16 (offset 16)");
}

TEST(TgaHeader, OnlyATgaExtensionNamesAPicture)
{
    // Case does not matter and a name may be nothing but the extension. The refused names show
    // that the dot is required and that nothing may follow the extension.
    for (const char* yes : {"a.tga", "Data\\Body.TGA", ".Tga"}) EXPECT_TRUE(IsTgaPath(yes)) << yes;
    for (const char* no : {"a.dds", "tga", "a.tgax", "", "a_tga"}) EXPECT_FALSE(IsTgaPath(no)) << no;
    EXPECT_FALSE(IsTgaPath(nullptr));
}

TEST(TgaHeader, APackedPictureStoredBottomUpIsKeptTopDown)
{
    // 3 x 2 texels of 24 bits, rows from the bottom: A A B on the bottom row, C D D on top.
    // Packets: A repeated twice, B and C as they are (running on into the next row), D twice.
    std::vector<uint8_t> file = Header(0, 10, 3, 2, 24, 0);
    const uint8_t a[] = {10, 20, 30}, b[] = {40, 50, 60}, c[] = {70, 80, 90}, d[] = {1, 2, 3};
    auto put = [&file](std::initializer_list<const uint8_t*> texels) {
        for (const uint8_t* t : texels) file.insert(file.end(), t, t + 3);
    };
    // The top bit marks a repeated texel and the low seven bits hold the count less one, so 0x81
    // is two copies. This packet sits at offset 18 and its texel at 19 to 21.
    file.push_back(0x81);
    put({a});
    // Top bit clear: 1 + 1 = 2 texels stored as they are. B ends the bottom row and C starts the
    // top one, so a decoder must not restart its packets at a row's end.
    file.push_back(0x01);
    put({b, c});
    file.push_back(0x81);
    put({d});
    std::string error;
    ZUN::ITexture* t = LoadTgaTextureFromMemory(file.data(), file.size(), "Packed.tga", "Packed", &error);
    ASSERT_NE(t, nullptr) << error;
    ASSERT_EQ(t->GetFormat(), 20u);
    uint8_t rgba[3 * 2 * 4];
    ASSERT_TRUE(ZUN::TextureDecode(t->GetFormat(), 3, 2, t->GetLevelData(0), t->GetLevelBytes(0), rgba));
    // File texels are blue, green, red, so A = 10, 20, 30 comes out as 30, 20, 10 with an opaque
    // alpha. The top row, stored last, comes first.
    const uint8_t expected[] = {90, 80, 70, 255, 3, 2, 1, 255, 3, 2, 1, 255,  // C D D
                                30, 20, 10, 255, 30, 20, 10, 255, 60, 50, 40, 255}; // A A B
    EXPECT_EQ(std::vector<uint8_t>(rgba, rgba + sizeof rgba), std::vector<uint8_t>(expected, expected + sizeof expected));
    ZUN::ObjectRef::Release(t);

    // A packet past the picture, and pixels missing, give no texture and say where.
    std::vector<uint8_t> over = file;
    // 0x86 repeats its texel 6 + 1 = 7 times, one more than the 3 x 2 picture holds.
    over[18] = 0x86;
    EXPECT_EQ(LoadTgaTextureFromMemory(over.data(), over.size(), "Over.tga", "Over", &error), nullptr);
    EXPECT_EQ(error, "Over.tga: pixels cut short: a packet runs past the picture (offset 18)");
    // Loses the last byte of D. The packets take 4, 7 and 4 bytes, so D's texel starts at 18 + 4 +
    // 7 + 1 = 30 and only two of its three bytes are left.
    file.pop_back();
    EXPECT_EQ(LoadTgaTextureFromMemory(file.data(), file.size(), "Cut.tga", "Cut", &error), nullptr);
    EXPECT_EQ(error, "Cut.tga: pixels cut short: a repeated texel is missing (offset 30)");
}

TEST(TgaHeader, APictureLargerThanItsBytesCanHoldIsRefusedBeforeItsMemoryIsTaken)
{
    // 16384 grey texels in a row: 128 packets of one texel repeated 128 times fill it.
    std::vector<uint8_t> row = Header(0, 11, 16384, 1, 8, 0x20);
    // 0xFF repeats 127 + 1 = 128 times, the most one packet can hold, so this is the smallest
    // packed form of the row. Each packet's value is its own number, which makes the last texel
    // 127.
    for (int p = 0; p < 128; ++p) row.insert(row.end(), {0xFF, uint8_t(p)});
    std::string error;
    ZUN::ITexture* t = LoadTgaTextureFromMemory(row.data(), row.size(), "Row.tga", "Row", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetLevelData(0)[16383], 127);
    ZUN::ObjectRef::Release(t);

    // The same bytes under a header of 16384 x 16384, packed or not: no gigabyte is asked for.
    const struct {
        uint8_t type;
        const char* error;
    } cases[] = {{11, "Big.tga: pixels cut short: fewer bytes than the picture's size needs (offset 18)"},
                 {3, "Big.tga: pixels cut short: fewer bytes than the picture's size needs (offset 18)"},
                 {10, "Big.tga: pixels cut short: fewer bytes than the picture's size needs (offset 18)"}};
    for (const auto& c : cases) {
        // 16384 x 16384 is 268435456 texels. Even at 128 texels a packet, grey needs 2097152
        // packets of two bytes, about 4 MB, while 256 bytes follow the header. The bound therefore
        // has to count the best possible packing, or the full row above would be refused too.
        std::vector<uint8_t> big = Header(0, c.type, 16384, 16384, c.type == 10 ? 24 : 8, 0);
        big.insert(big.end(), row.begin() + 18, row.end());
        EXPECT_EQ(LoadTgaTextureFromMemory(big.data(), big.size(), "Big.tga", "Big", &error), nullptr);
        EXPECT_EQ(error, c.error) << int(c.type);
    }
}
