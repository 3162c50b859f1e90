/*
 * Pins the byte layout of the memory streams by writing values into a fixed buffer and reading
 * them back in the same order. The data carries no types, so the reader must ask for the sizes the
 * writer used. A call that does not fit fails as a whole and moves nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/MemInputStream.h"

TEST(EngineStreams, ValuesGoOutLittleEndianAtTheirSizes)
{
    uint8_t bytes[32];
    ZUN::MemBufferOutputStream out(bytes, sizeof bytes);
    ZUN::OutputStream& stream = out;
    ASSERT_TRUE(stream.WriteUInt32(0x04030201u));
    ASSERT_TRUE(stream.WriteInt32(-2));
    ASSERT_TRUE(stream.WriteUInt64(0x0807060504030201ull));
    ASSERT_TRUE(stream.WriteBool(true));
    ASSERT_TRUE(stream.WriteBool(false));
    ASSERT_TRUE(stream.WriteUInt8(0xAB));
    ASSERT_TRUE(stream.WriteFloat(1.0f));
    // -2 goes out as FE FF FF FF, a bool as one byte, and 1.0f as the bytes of 0x3F800000, lowest
    // first.
    const std::vector<uint8_t> expected = {1, 2, 3, 4, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3,    4,
                                           5, 6, 7, 8, 1,    0,    0xAB, 0,    0, 0x80, 0x3F};
    ASSERT_EQ(out.GetSize(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + out.GetSize()), expected);

    ZUN::MemInputStream in(bytes, out.GetSize());
    uint32_t u32 = 0;
    int32_t i32 = 0;
    uint64_t u64 = 0;
    // Both start as the opposite of what is read, so a read that stored nothing would show.
    bool yes = false, no = true;
    uint8_t u8 = 0;
    float f = 0;
    ASSERT_TRUE(in.ReadUInt32(u32) && in.ReadInt32(i32) && in.ReadUInt64(u64) && in.ReadBool(yes) &&
                in.ReadBool(no) && in.ReadUInt8(u8) && in.ReadFloat(f));
    EXPECT_EQ(u32, 0x04030201u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u64, 0x0807060504030201ull);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST(EngineStreams, ShortReadsAndFullBuffersChangeNothing)
{
    // The nines mark untouched bytes: the refused second write must not fill the two that are
    // left.
    uint8_t bytes[6] = {9, 9, 9, 9, 9, 9};
    ZUN::MemBufferOutputStream out(bytes, sizeof bytes);
    EXPECT_TRUE(out.WriteUInt32(1));
    EXPECT_FALSE(out.WriteUInt32(2)) << "two bytes of room";
    EXPECT_EQ(out.GetSize(), 4u);
    EXPECT_EQ(bytes[4], 9);

    ZUN::MemInputStream in(bytes, 6);
    uint64_t wide = 77;
    // Eight bytes are asked of six, and the position stays at 0, so a smaller read can still
    // follow.
    EXPECT_FALSE(in.ReadUInt64(wide));
    EXPECT_EQ(wide, 77u);
    EXPECT_EQ(in.GetPosition(), 0u);
    uint32_t word = 0;
    EXPECT_TRUE(in.ReadUInt32(word));
    EXPECT_EQ(in.GetPosition(), 4u);
    EXPECT_FALSE(in.ReadUInt32(word));
    EXPECT_EQ(word, 1u);
    EXPECT_EQ(in.GetRemaining(), 2u);

    // Without a buffer nothing can be read, even though the length claims ten bytes.
    ZUN::MemInputStream none(nullptr, 10);
    uint8_t byte = 0;
    EXPECT_FALSE(none.ReadUInt8(byte));
}
