// The damage state record's bits: the same as writing each value to the stream on its own,
// so replays and peers keep reading what was written before.
#include "game/components/DamageStateValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/network/base/BitStream.h"

namespace {

// Copies the whole written buffer, including the bits that fill up the last byte, so those have to
// match as well.
std::vector<uint8_t> Bytes(const NET::BitStream& s) { return {s.GetWriteData(), s.GetWriteData() + s.GetByteLength()}; }

} // namespace

TEST(DamageStateValues, TheRecordIsEachValueWrittenInTurnAndReadsBack)
{
    // Flags between floats, and a run of floats longer than one block.
    DamageStateValues values;
    NET::BitStream expected;
    for (int i = 0; i < 150; ++i) {
        // Flags fall at 5, 42, 79 and 116. Each is one bit, so the floats after the first flag no
        // longer start on a byte boundary. With 146 floats the record has 146 × 32 + 4 = 4676
        // bits.
        if (i % 37 == 5) {
            values.PutBool(i % 2 == 0);
            expected.WriteBool(i % 2 == 0);
        } else {
            const float v = 0.25f * float(i) - 3.0f;
            values.PutFloat(v);
            expected.WriteFloat(v);
        }
    }
    NET::BitStream out;
    values.WriteTo(out);
    EXPECT_EQ(out.GetBitLength(), values.GetBitCount());
    ASSERT_EQ(out.GetBitLength(), expected.GetBitLength());
    EXPECT_EQ(Bytes(out), Bytes(expected));

    NET::BitStream in(out.GetWriteData(), out.GetByteLength());
    DamageStateValues read;
    // The record holds no types, so the reader takes the order of floats and flags from a set of
    // values laid out the same way.
    ASSERT_TRUE(read.ReadFrom(in, values));
    ASSERT_EQ(read.Count(), values.Count());
    for (int i = 0; i < 150; ++i) {
        if (i % 37 == 5) EXPECT_EQ(read.TakeBool(), values.TakeBool()) << i;
        else EXPECT_EQ(read.TakeFloat(), values.TakeFloat()) << i;
    }
    EXPECT_EQ(read.TakeFloat(), 0.0f) << "past the end";
}

TEST(DamageStateValues, AShortRecordOrAValueNotFiniteIsRefused)
{
    DamageStateValues layout;
    for (int i = 0; i < 100; ++i) layout.PutFloat(1.0f);
    layout.PutBool(true);
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        NET::BitStream out;
        // The bad value sits at 90, far from the start, so the check has to reach the whole run of
        // floats.
        for (int i = 0; i < 100; ++i) out.WriteFloat(i == 90 ? bad : 1.0f);
        out.WriteBool(true);
        NET::BitStream in(out.GetWriteData(), out.GetByteLength());
        DamageStateValues read;
        EXPECT_FALSE(read.ReadFrom(in, layout)) << bad;
    }
    NET::BitStream out;
    // 100 floats fill exactly 400 bytes. No padding bits are left over that could be read as the
    // missing flag.
    for (int i = 0; i < 100; ++i) out.WriteFloat(1.0f);
    NET::BitStream in(out.GetWriteData(), out.GetByteLength());
    DamageStateValues read;
    EXPECT_FALSE(read.ReadFrom(in, layout)) << "the last flag is missing";
}
