// The packed flag array: its byte size and the place of each flag in its bytes, which
// saves carry as they lie.
#include "platform/engine/BitArray.h"

#include <gtest/gtest.h>

using ZUN::CBitArray;

TEST(CBitArray, BytesForRoundsUpToWholeBytes)
{
    struct Case { uint64_t bits; size_t bytes; };
    // The sizes sit on both sides of a byte boundary: 1800 flags fill 225 bytes exactly and one
    // more needs another byte. For UINT64_MAX, adding 7 before dividing by 8 would wrap round and
    // give 0 bytes.
    const Case cases[] = {{0, 0}, {1, 1}, {8, 1}, {9, 2}, {30, 4}, {1800, 225}, {1801, 226}, {UINT64_MAX, size_t(UINT64_MAX / 8 + 1)}};
    for (const Case& c : cases) EXPECT_EQ(CBitArray::BytesFor(c.bits), c.bytes) << c.bits;
}

TEST(CBitArray, FlagsLieLowestBitFirstInByteOrder)
{
    CBitArray bits;
    bits.SetByteSize(4);
    bits.SetBit(0, true);
    bits.SetBit(9, true);
    bits.SetBit(29, true);
    // A flag's byte is its number divided by 8 and its bit the remainder: 9 is bit 1 of byte 1
    // (0x02), 29 is bit 5 of byte 3 (0x20).
    EXPECT_EQ(bits.Data()[0], 0x01);
    EXPECT_EQ(bits.Data()[1], 0x02);
    EXPECT_EQ(bits.Data()[2], 0x00);
    EXPECT_EQ(bits.Data()[3], 0x20);
    EXPECT_TRUE(bits.GetBit(29));
    EXPECT_FALSE(bits.GetBit(28));
    bits.SetBit(9, false);
    EXPECT_EQ(bits.Data()[1], 0x00) << "clearing touches only its own flag";
    EXPECT_TRUE(bits.GetBit(0));
}

TEST(CBitArray, FlagsPastTheEndReadFalseAndAreNotWritten)
{
    CBitArray bits;
    bits.SetByteSize(2);
    // Two bytes hold flags 0 to 15, so 16 is the first one past the end.
    bits.SetBit(16, true);
    bits.SetBit(UINT64_MAX, true);
    EXPECT_FALSE(bits.GetBit(16));
    EXPECT_FALSE(bits.GetBit(UINT64_MAX));
    EXPECT_EQ(bits.Data()[0] | bits.Data()[1], 0);
    CBitArray empty;
    EXPECT_FALSE(empty.GetBit(0));
    empty.SetBit(0, true);
    EXPECT_EQ(empty.GetByteSize(), 0u);
}

TEST(CBitArray, ResizingClearsEveryFlag)
{
    CBitArray bits;
    bits.SetByteSize(1);
    bits.SetBit(3, true);
    bits.SetByteSize(3);
    EXPECT_EQ(bits.GetByteSize(), 3u);
    EXPECT_EQ(bits.GetBitCount(), 24u);
    EXPECT_FALSE(bits.GetBit(3));
    bits.SetBit(20, true);
    // ClearBits keeps the size, whereas Release gives it up.
    bits.ClearBits();
    EXPECT_FALSE(bits.GetBit(20));
    EXPECT_EQ(bits.GetByteSize(), 3u);
    bits.Release();
    EXPECT_EQ(bits.GetByteSize(), 0u);
}

TEST(CBitArray, ASizeThatCannotBeHadLeavesTheArrayEmpty)
{
    CBitArray bits;
    ASSERT_TRUE(bits.SetByteSize(2));
    bits.SetBit(1, true);
    // A failed resize does not keep the old two bytes: the array ends with size 0, and later
    // writes are ignored.
    EXPECT_FALSE(bits.SetByteSize(SIZE_MAX));
    EXPECT_EQ(bits.GetByteSize(), 0u);
    EXPECT_FALSE(bits.GetBit(1));
    bits.SetBit(1, true);
    EXPECT_EQ(bits.GetByteSize(), 0u);
}
