// The bounds-checked cursor: values come out little-endian, and a read past the end fails
// for good instead of reading outside the buffer.
#include <gtest/gtest.h>

#include <cstdint>

#include "libs/genericlib/ByteReader.h"

namespace {

TEST(ByteReader, ReadsLittleEndianValuesInOrder)
{
    const uint8_t bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xC0, 0x3F,
                             0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    ZUN::ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.ReadU8(), 0x01u);
    EXPECT_EQ(r.ReadU16(), 0x1234u);
    EXPECT_EQ(r.ReadU32(), 0x12345678u);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadU64(), 0x0102030405060708ull);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, ShortReadFailsAndStaysFailed)
{
    const uint8_t bytes[] = {1, 2, 3};
    ZUN::ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.ReadU32(), 0u);
    EXPECT_TRUE(r.Failed());
    // The cursor did not move and nothing more can be read, not even what would fit.
    EXPECT_EQ(r.Position(), 0u);
    EXPECT_EQ(r.ReadU8(), 0u);
    uint8_t out[2] = {9, 9};
    EXPECT_FALSE(r.ReadBytes(out, 2));
    EXPECT_EQ(out[0], 0);
}

TEST(ByteReader, SubRangeAndSeekStayInside)
{
    const uint8_t bytes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    ZUN::ByteReader r(bytes, sizeof bytes);
    ZUN::ByteReader sub = r.Sub(4, 4);
    EXPECT_EQ(sub.ReadU32(), 0x07060504u);
    EXPECT_TRUE(r.Sub(6, 4).Failed());
    EXPECT_TRUE(r.Sub(SIZE_MAX, 2).Failed());
    EXPECT_TRUE(r.Seek(8));
    EXPECT_FALSE(r.Seek(9));
    ZUN::ByteReader p(bytes, sizeof bytes);
    EXPECT_EQ(p.PeekU32At(4), 0x07060504u);
    EXPECT_EQ(p.PeekU16At(6), 0x0706u);
    EXPECT_EQ(p.Position(), 0u) << "peeks do not move the cursor";
    EXPECT_EQ(p.PeekU32At(5), 0u);
    EXPECT_TRUE(p.Failed());
    ZUN::ByteReader q(bytes, sizeof bytes);
    EXPECT_EQ(q.PeekU16At(7), 0u) << "a 16-bit peek at the last byte does not fit";
    EXPECT_TRUE(q.Failed());
}

} // namespace
