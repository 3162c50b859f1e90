/*
 * Builds small DDS images in memory and checks how they are parsed and turned into textures, with
 * no picture files to keep. Header lays out the 128-byte header; a test then damages it, cuts it,
 * or appends pixels before passing it on. The table test drives DdsHeader::Parse alone, while the
 * others go through LoadDdsTexture, which reads a path, or LoadDdsTextureFromMemory, which takes
 * bytes and a name for its messages. Failures are judged by the exact error text, and each loaded
 * texture is released by the test that asked for it.
 */
#include "libs/zunutils/DdsHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/engine/Hash.h"
#include "platform/render/Texture.h"
#include "cmake/TestTempFolder.h"

namespace {

// Fields not written stay zero, including the channel masks from offset 92, so a test that depends
// on channel order must write them itself. A null fourCC leaves its four bytes zero.
std::vector<uint8_t> Header(uint32_t width, uint32_t height, uint32_t mips, uint32_t pixelFlags, const char* fourCC,
                            uint32_t bits)
{
    std::vector<uint8_t> b(128, 0);
    auto put = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    std::memcpy(b.data(), "DDS ", 4);
    put(4, 124);
    put(12, height);
    put(16, width);
    put(28, mips);
    put(76, 32);
    put(80, pixelFlags);
    if (fourCC) std::memcpy(&b[84], fourCC, 4);
    put(88, bits);
    return b;
}

} // namespace

TEST(DdsHeader, SizeFormatAndLevels)
{
    struct Case {
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t width, height, levels, format;
    };
    std::vector<uint8_t> badMagic = Header(4, 4, 1, 0x41, nullptr, 32);
    badMagic[0] = 'X';
    std::vector<uint8_t> shortHeader = Header(4, 4, 1, 0x41, nullptr, 32);
    // Shrinking keeps the first 100 bytes intact, so the length is all that is wrong here.
    shortHeader.resize(100);
    // A level count of 0 is read as one level. With 32 bits, flags 0x41 give format 21 and 0x40
    // gives 22. The code "DXT1" becomes 0x31545844 because its first letter is the lowest byte.
    const Case cases[] = {
        {Header(64, 32, 7, 0x4, "DXT1", 0), true, 64, 32, 7, 0x31545844},
        {Header(4, 4, 0, 0x41, nullptr, 32), true, 4, 4, 1, 21},
        {Header(4, 4, 1, 0x40, nullptr, 32), true, 4, 4, 1, 22},
        {Header(4, 4, 1, 0x40, nullptr, 24), true, 4, 4, 1, 20},
        {Header(0, 4, 1, 0x40, nullptr, 24), false, 0, 0, 0, 0},
        {Header(4, 4, 16, 0x40, nullptr, 24), false, 0, 0, 0, 0},
        {Header(4, 4, 1, 0x40, nullptr, 16), false, 0, 0, 0, 0},
        {badMagic, false, 0, 0, 0, 0},
        {shortHeader, false, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        DdsHeader h;
        std::string error;
        ASSERT_EQ(h.Parse(c.bytes.data(), c.bytes.size(), &error), c.ok) << "case " << i << " " << error;
        // The zeros in a rejected row are fillers and are not compared; such a row only has to
        // leave a message.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(h.width, c.width);
        EXPECT_EQ(h.height, c.height);
        EXPECT_EQ(h.levels, c.levels);
        EXPECT_EQ(h.format, c.format);
    }
}

TEST(DdsHeader, TextureFromAFile)
{
    const std::string path = QelTest::TempFolder() + "Sky.dds";
    std::vector<uint8_t> bytes = Header(64, 32, 7, 0x4, "DXT5", 0);
    // Seven levels of 16-byte blocks: 16 x 8, 8 x 4, 4 x 2, 2 x 1 blocks, then one each.
    std::vector<uint8_t> file = bytes;
    // The blocks add up to 173, or 2768 bytes. Each byte holds its offset in the pixel data modulo
    // 256, so the last one, at 2767, is 207.
    for (size_t i = 0; i < 16 * (128 + 32 + 8 + 2 + 1 + 1 + 1); ++i) file.push_back(uint8_t(i));
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    std::string error;
    ZUN::ITexture* t = LoadDdsTexture(path.c_str(), "Sky", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetNameId(), ZUN::Hash64("Sky"));
    ASSERT_EQ(t->GetLevels(), 7u);
    // Levels are kept as blocks, largest first: level 1 starts after level 0's 2048 bytes.
    ASSERT_NE(t->GetLevelData(1), nullptr);
    EXPECT_EQ(t->GetLevelBytes(1), 512u);
    EXPECT_EQ(t->GetLevelData(1)[0], uint8_t(2048));
    EXPECT_EQ(t->GetLevelData(6)[15], uint8_t(2048 + 512 + 128 + 32 + 16 + 16 + 15));
    ZUN::ObjectRef::Release(t);
    EXPECT_EQ(LoadDdsTexture((QelTest::TempFolder() + "None.dds").c_str(), "None", &error), nullptr);
    // The same string serves several calls, so exact equality also shows that a new message
    // replaces the old one.
    EXPECT_EQ(error, QelTest::TempFolder() + "None.dds: cannot be read");

    // A damaged header: the file, the field and where it stands.
    bytes[76] = 31;
    const std::string damaged = QelTest::TempFolder() + "Damaged.dds";
    // bytes is still the bare header, since the pixels went into the copy.
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 128);
    EXPECT_EQ(LoadDdsTexture(damaged.c_str(), "Damaged", &error), nullptr);
    EXPECT_EQ(error, damaged + ": damaged texture header: pixel format size 31 (offset 76)");
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 90);
    EXPECT_EQ(LoadDdsTexture(damaged.c_str(), "Damaged", &error), nullptr);
    EXPECT_EQ(error, damaged + ": damaged texture header: pixel format size 31 (offset 76)")
        << "the fields before the cut are still judged";
    // 60 bytes end before offset 76, so the bad size is out of reach and the cut itself is
    // reported.
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 60);
    EXPECT_EQ(LoadDdsTexture(damaged.c_str(), "Damaged", &error), nullptr);
    EXPECT_EQ(error, damaged + ": damaged texture header: truncated: 60 bytes of 128");
    // Opening for output empties the existing file, and nothing is written afterwards.
    std::ofstream(damaged, std::ios::binary);
    EXPECT_EQ(LoadDdsTexture(damaged.c_str(), "Damaged", &error), nullptr);
    EXPECT_EQ(error, damaged + ": damaged texture header: not a texture") << "an empty file";
}

TEST(DdsHeader, AFileCutInsideALevelGivesNoTextureAndSaysWhere)
{
    // 16 x 16 DXT1 with five levels: 128, 32, 8, 8, 8 bytes; the cut falls inside level 3.
    std::vector<uint8_t> file = Header(16, 16, 5, 0x4, "DXT1", 0);
    // Level 3 starts at 128 + 128 + 32 + 8 = 296, and the file ends at 301, leaving 5 of its 8
    // bytes.
    file.resize(128 + 128 + 32 + 8 + 5, 0x11);
    std::string error;
    EXPECT_EQ(LoadDdsTextureFromMemory(file.data(), file.size(), "Cut.dds", "Cut", &error), nullptr);
    EXPECT_EQ(error, "Cut.dds: level 3 cut short: 8 bytes needed at offset 296, 5 left");
    // Now 312 bytes, exactly enough for the header and five levels, so a file with nothing to
    // spare must load.
    file.resize(128 + 128 + 32 + 8 + 8 + 8);
    ZUN::ITexture* t = LoadDdsTextureFromMemory(file.data(), file.size(), "Whole.dds", "Whole", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetLevelBytes(4), 8u);
    ZUN::ObjectRef::Release(t);
}

TEST(DdsHeader, ColourRedFirstIsKeptBlueFirstAndGreyIsKnown)
{
    std::vector<uint8_t> file = Header(1, 1, 1, 0x41, nullptr, 32);
    // The red mask covers the lowest byte, so red comes first in memory. Loading must swap it with
    // blue: 10 20 30 40 becomes 30 20 10 40.
    const uint32_t red = 0x000000FFu, blue = 0x00FF0000u;
    std::memcpy(&file[92], &red, 4);
    std::memcpy(&file[100], &blue, 4);
    file.insert(file.end(), {0x10, 0x20, 0x30, 0x40}); // red, green, blue, alpha
    std::string error;
    ZUN::ITexture* t = LoadDdsTextureFromMemory(file.data(), file.size(), "Red.dds", "Red", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetFormat(), 21u);
    EXPECT_EQ(t->GetLevelData(0)[0], 0x30) << "blue first";
    EXPECT_EQ(t->GetLevelData(0)[2], 0x10);
    ZUN::ObjectRef::Release(t);

    // Two one-byte pixels; the second must come through unchanged.
    std::vector<uint8_t> grey = Header(2, 1, 1, 0x20000, nullptr, 8);
    grey.insert(grey.end(), {0x00, 0xFF});
    t = LoadDdsTextureFromMemory(grey.data(), grey.size(), "Grey.dds", "Grey", &error);
    ASSERT_NE(t, nullptr) << error;
    EXPECT_EQ(t->GetFormat(), 50u);
    EXPECT_EQ(t->GetLevelData(0)[1], 0xFF);
    ZUN::ObjectRef::Release(t);
}
