/*
 * Appends integers of three widths and UTF-16 text to one vector, pins the resulting bytes, then
 * overwrites and reads values at offsets 0, 2 and 6, where the integers start.
 */
#include "libs/genericlib/LittleEndian.h"

#include <gtest/gtest.h>

#include <vector>

TEST(LittleEndian, ValuesAreStoredLowestByteFirst)
{
    std::vector<uint8_t> out;
    ZUN::AppendLittleEndian<uint16_t>(out, 0x1234);
    ZUN::AppendLittleEndian<uint32_t>(out, 0xA1B2C3D4u);
    ZUN::AppendLittleEndian(out, uint64_t(0x0102030405060708ull));
    ZUN::AppendUtf16LittleEndian(out, u"A\u00E9");
    const std::vector<uint8_t> pinned = {0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x08, 0x07, 0x06,
                                         0x05, 0x04, 0x03, 0x02, 0x01, 0x41, 0x00, 0xE9, 0x00};
    EXPECT_EQ(out, pinned);

    // Replaces the 32-bit value in place; -2 becomes FE FF FF FF.
    ZUN::StoreLittleEndian(out.data() + 2, uint32_t(int32_t(-2)));
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(out.data() + 2), 0xFFFFFFFEu);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint16_t>(out.data()), 0x1234);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(out.data() + 6), 0x0102030405060708ull);
}
