// The bit stream's wire layout (bit order, byte order, n-bit values, floats, alignment),
// its length and cursor bookkeeping, copies and appends, and its behaviour at the end of
// the buffer: a short or malformed packet never reads or writes outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"

using NET::BitStream;

namespace {

// Takes whole bytes, so the last one includes the unused bits after the bit length. Comparing the
// result therefore also checks that those bits are zero.
std::vector<uint8_t> Bytes(const BitStream& s)
{
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
}

// An independent model of the layout: bits appended one at a time, most significant bit
// of each byte first, multi-byte values low byte first.
struct BitModel {
    // One entry for each bit in the order of the wire, so the size of the vector is the bit length
    // a stream has to report.
    std::vector<bool> bits;

    void Bit(bool b) { bits.push_back(b); }
    // The low `count` bits of v, most significant of them first.
    void Low(uint64_t v, int count)
    {
        // Low(0x05, 3) appends 1, 0, 1. A count of 0 appends nothing.
        for (int i = count - 1; i >= 0; --i) Bit((v >> i) & 1);
    }
    void Byte(uint8_t b) { Low(b, 8); }
    void Le(uint64_t v, int byteCount)
    {
        // For 0x1234 and two bytes this appends 0x34 and then 0x12, each with its top bit first.
        for (int i = 0; i < byteCount; ++i) Byte(uint8_t(v >> (8 * i)));
    }
    void NBits(uint64_t v, int n)
    {
        // Whole bytes go out from the low end, and what is left of the value follows as a short
        // group. For 0x2A5 in 10 bits the byte 0xA5 goes first, v becomes 2, and its two bits 1 0
        // follow, which packs to 0xA5 0x80.
        for (; n >= 8; n -= 8, v >>= 8) Byte(uint8_t(v));
        Low(v, n);
    }
    std::vector<uint8_t> Packed() const
    {
        std::vector<uint8_t> out((bits.size() + 7) / 8, 0);
        // Bit i goes to byte i / 8 under the mask 0x80 >> (i % 8). Bit 10, for example, is 0x20 in
        // byte 1. The zero fill above leaves the padding bits clear.
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i]) out[i / 8] |= uint8_t(0x80 >> (i % 8));
        return out;
    }
};

} // namespace

TEST(BitStream, FreshStreamIsEmptyAndABoolFillsTheTopBitFirst)
{
    BitStream s;
    EXPECT_EQ(s.GetBitLength(), 0u);
    EXPECT_EQ(s.GetCursor(), 0u);
    EXPECT_EQ(s.GetCapacity(), BitStream::kInlineCapacity);
    // Equal pointers mean that the stream reads and writes the same buffer, which a fresh stream
    // already has without any set-up.
    EXPECT_EQ(s.GetData(), s.GetWriteData());
    s.WriteBool(true);
    EXPECT_EQ(s.GetBitLength(), 1u);
    EXPECT_EQ(s.GetByteLength(), 1u);
    // The first bit lands in the top position, and the seven bits not yet written are zero.
    EXPECT_EQ(s.GetData()[0], 0x80);
}

TEST(BitStream, PinnedLayouts)
{
    struct Case {
        const char* name;
        // The writers are lambdas without captures, so they convert to a plain function pointer.
        // Each one gets its stream as the argument and can use nothing else from the test.
        void (*write)(BitStream&);
        std::vector<uint8_t> bytes;
        uint32_t bitLength;
    };
    // These bytes are the wire format, so a changed expectation means that machines with the old
    // and the new layout no longer understand each other. Example: three zero bits and 0xAB give
    // 0001 0101 011, padded to 0x15 0x60. The value -347 in 10 bits is 1024 - 347 = 677 = 0x2A5,
    // the same bits as the unsigned case. Quantised 0.5 is 0.5 * 255 = 127.5, cut to 0x7F.
    const Case cases[] = {
        {"three false bools then a byte",
         [](BitStream& s) { s.WriteBool(false), s.WriteBool(false), s.WriteBool(false), s.WriteByte(0xAB); },
         {0x15, 0x60}, 11},
        {"int16 after one bit, low byte first",
         [](BitStream& s) { s.WriteBool(true), s.WriteInt16(0x1234); }, {0x9A, 0x09, 0x00}, 17},
        {"int32 low byte first", [](BitStream& s) { s.WriteInt32(0x11223344); }, {0x44, 0x33, 0x22, 0x11}, 32},
        {"int64 low byte first", [](BitStream& s) { s.WriteInt64(0x0102030405060708LL); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}, 64},
        {"float as its bit pattern", [](BitStream& s) { s.WriteFloat(1.0f); }, {0x00, 0x00, 0x80, 0x3F}, 32},
        {"float after three bits", [](BitStream& s) { s.WriteBool(true), s.WriteBool(false), s.WriteBool(true), s.WriteFloat(-2.0f); },
         {0xA0, 0x00, 0x00, 0x18, 0x00}, 35},
        {"10-bit value: low byte, then its two top bits", [](BitStream& s) { s.WriteUInt32Bits(0x2A5, 10); }, {0xA5, 0x80}, 10},
        {"bits above n are dropped", [](BitStream& s) { s.WriteUInt32Bits(0xFFFFF2A5, 10); }, {0xA5, 0x80}, 10},
        {"negative 10-bit value", [](BitStream& s) { s.WriteInt32Bits(-347, 10); }, {0xA5, 0x80}, 10},
        {"partial byte: the low three bits 1 0 1", [](BitStream& s) { s.WritePartialByte(0x05, 3); }, {0xA0}, 3},
        {"partial byte length 0 is a whole byte", [](BitStream& s) { s.WritePartialByte(0x05, 0); }, {0x05}, 8},
        {"partial byte length 8 is a whole byte", [](BitStream& s) { s.WritePartialByte(0xC3, 8); }, {0xC3}, 8},
        {"n = 0 is a whole 32-bit value", [](BitStream& s) { s.WriteUInt32Bits(0x2A5, 0); }, {0xA5, 0x02, 0x00, 0x00}, 32},
        {"n = 32 is a whole 32-bit value", [](BitStream& s) { s.WriteUInt32Bits(0x80000001u, 32); }, {0x01, 0x00, 0x00, 0x80}, 32},
        {"40-bit value", [](BitStream& s) { s.WriteUInt64Bits(0x123456789AULL, 40); }, {0x9A, 0x78, 0x56, 0x34, 0x12}, 40},
        {"n = 64 is a whole 64-bit value", [](BitStream& s) { s.WriteUInt64Bits(1, 64); }, {1, 0, 0, 0, 0, 0, 0, 0}, 64},
        {"quantised 0.5 in [0, 1] over 8 bits", [](BitStream& s) { s.WriteQuantizedFloat(0.5f, 0.0f, 1.0f, 8); }, {0x7F}, 8},
        {"quantised clamps below", [](BitStream& s) { s.WriteQuantizedFloat(-3.0f, 0.0f, 1.0f, 4); }, {0x00}, 4},
        {"quantised clamps above", [](BitStream& s) { s.WriteQuantizedFloat(7.0f, 0.0f, 1.0f, 4); }, {0xF0}, 4},
        {"block of 12 bytes after one bit",
         [](BitStream& s) {
             // The final 0xFF shows the carry between bytes. Its upper seven bits join the low bit
             // of 11 to make 0xFF, and its last bit opens a thirteenth byte as 0x80.
             const uint8_t v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xFF};
             s.WriteBool(false), s.WriteBytes12(v);
         },
         {0x00, 0x81, 0x01, 0x82, 0x02, 0x83, 0x03, 0x84, 0x04, 0x85, 0x05, 0xFF, 0x80}, 97},
        {"aligning for write pads with zero bits", [](BitStream& s) { s.WriteBool(true), s.AlignForWrite(), s.WriteByte(0x42); },
         {0x80, 0x42}, 16},
    };
    for (const Case& c : cases) {
        BitStream s;
        c.write(s);
        EXPECT_EQ(Bytes(s), c.bytes) << c.name;
        EXPECT_EQ(s.GetBitLength(), c.bitLength) << c.name;
        // The cursor serves reading and writing alike, and after writes to a fresh stream it
        // stands at the end of the content.
        EXPECT_EQ(s.GetCursor(), c.bitLength) << c.name;
        EXPECT_FALSE(s.WriteFailed()) << c.name;
    }
}

TEST(BitStream, ReadsReturnWhatWasWrittenAtEveryBitOffset)
{
    // Eight offsets cover every position within a byte, including the aligned one at 0, where a
    // byte needs no shifting.
    for (int offset = 0; offset < 8; ++offset) {
        BitStream s;
        // The leading bits alternate 1, 0, 1 and so on, so a read that starts at the wrong bit
        // does not see a uniform run.
        for (int i = 0; i < offset; ++i) s.WriteBool(i % 2 == 0);
        s.WriteByte(0xC7);
        s.WriteInt16(-2);
        s.WriteInt32(-123456789);
        // This value has its top bit set as well as a few low ones, so the check catches a lost
        // sign as well as swapped bytes.
        s.WriteInt64(std::numeric_limits<int64_t>::min() + 5);
        s.WriteFloat(3.25f);
        s.WriteBool(true);
        s.WritePartialByte(0x06, 3);
        s.WriteUInt32Bits(0x2A5, 10);
        // 63 bits are seven whole bytes and a rest of seven bits, the longest mix of both forms.
        s.WriteUInt64Bits(0x7FFFFFFFFFFFFFFFULL, 63);
        const uint8_t id[16] = {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        s.WriteBlock16(id);

        // Writing left the cursor at the end. It has to go back to the start before reading, and
        // the length stays as it was.
        ASSERT_TRUE(s.SetCursor(0));
        for (int i = 0; i < offset; ++i) EXPECT_EQ(s.ReadBool(), i % 2 == 0);
        EXPECT_EQ(s.ReadByte(), 0xC7) << offset;
        EXPECT_EQ(s.ReadInt16(), -2) << offset;
        EXPECT_EQ(s.ReadInt32(), -123456789) << offset;
        EXPECT_EQ(s.ReadInt64(), std::numeric_limits<int64_t>::min() + 5) << offset;
        EXPECT_EQ(s.ReadFloat(), 3.25f) << offset;
        EXPECT_TRUE(s.ReadBool()) << offset;
        EXPECT_EQ(s.ReadPartialByte(3), 0x06) << offset;
        EXPECT_EQ(s.ReadUInt32Bits(10), 0x2A5u) << offset;
        EXPECT_EQ(s.ReadUInt64Bits(63), 0x7FFFFFFFFFFFFFFFULL) << offset;
        uint8_t back[16] = {};
        s.ReadBlock16(back);
        EXPECT_EQ(std::memcmp(back, id, 16), 0) << offset;
        // Ending exactly at the length shows that each read used as many bits as its write, so no
        // error was hidden by a later one.
        EXPECT_EQ(s.GetCursor(), s.GetBitLength()) << offset;
        EXPECT_FALSE(s.ReadFailed()) << offset;
    }
}

TEST(BitStream, SignedNBitReadsExtendTheTopBit)
{
    BitStream s;
    s.WriteUInt32Bits(0x2A5, 10);
    // One bit has room for a sign only, so it can hold just 0 and -1. The 31-bit values after it
    // have their sign in bit 30.
    s.WriteInt32Bits(-1, 1);
    s.WriteInt32Bits(1000, 31);
    s.WriteInt32Bits(-1000, 31);
    ASSERT_TRUE(s.SetCursor(0));
    EXPECT_EQ(s.ReadUInt32Bits(10), 0x2A5u);
    ASSERT_TRUE(s.SetCursor(0));
    // The same ten bits are read twice. Without a sign 0x2A5 is 677, and with the top bit taken as
    // the sign it is 677 - 1024 = -347.
    EXPECT_EQ(s.ReadInt32Bits(10), -347);
    EXPECT_EQ(s.ReadInt32Bits(1), -1);
    EXPECT_EQ(s.ReadInt32Bits(31), 1000);
    EXPECT_EQ(s.ReadInt32Bits(31), -1000);
}

TEST(BitStream, PartialBitsReadLeftAlignedWithTheLowBitsClear)
{
    const uint8_t wire[] = {0xFF, 0xFF};
    BitStream s = BitStream::BitStreamOnBuffer(wire, sizeof wire);
    // The buffer is filled with 0x55 so that bits left over from before would show in the result.
    uint8_t out[2] = {0x55, 0x55};
    // Eleven bits fill the first byte and put three into the top of the second, 1110 0000. The low
    // five bits are cleared and do not keep the old 0x55 pattern.
    s.ReadBits(out, 11);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xE0);
    EXPECT_EQ(s.GetCursor(), 11u);
}

TEST(BitStream, RandomSequencesMatchTheBitModel)
{
    // The seed is fixed, so a failure in a given round comes back on the next run.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 200; ++round) {
        BitStream s;
        BitModel m;
        struct Op {
            int kind;
            uint64_t value;
            int n;
        };
        std::vector<Op> ops;
        for (int k = 0; k < 40; ++k) {
            // The width is drawn from 0 to 63 for every kind and narrowed below for those that use
            // it.
            Op op{int(rng() % 7), (uint64_t(rng()) << 32) | rng(), int(rng() % 64)};
            switch (op.kind) {
            case 0: s.WriteBool(op.value & 1), m.Bit(op.value & 1); break;
            case 1: s.WriteByte(uint8_t(op.value)), m.Byte(uint8_t(op.value)); break;
            case 2: s.WriteInt16(int16_t(op.value)), m.Le(op.value, 2); break;
            case 3: s.WriteInt32(int32_t(op.value)), m.Le(op.value, 4); break;
            case 4:
                // 1 + n % 31 gives 1 to 31. The widths 0 and 32 mean a whole value and have their
                // own cases among the pinned layouts.
                op.n = 1 + op.n % 31;
                s.WriteUInt32Bits(uint32_t(op.value), op.n), m.NBits(op.value & ((1ull << op.n) - 1), op.n);
                break;
            case 5:
                // 1 to 63, which also keeps the mask defined: shifting a 64-bit number by 64 is
                // not allowed in C++.
                op.n = 1 + op.n % 63;
                s.WriteUInt64Bits(op.value, op.n), m.NBits(op.value & ((1ull << op.n) - 1), op.n);
                break;
            case 6:
                op.n = 1 + op.n % 7;
                s.WritePartialByte(uint8_t(op.value), op.n), m.Low(op.value, op.n);
                break;
            }
            // Stored after the switch, so the entry holds the narrowed width that the reading loop
            // has to ask for.
            ops.push_back(op);
        }
        // The lengths are compared first and a mismatch ends the test, because a wrong length
        // would also make the bytes differ and hide the cause.
        ASSERT_EQ(s.GetBitLength(), m.bits.size());
        ASSERT_EQ(Bytes(s), m.Packed()) << "round " << round;

        ASSERT_TRUE(s.SetCursor(0));
        for (const Op& op : ops) {
            switch (op.kind) {
            case 0: ASSERT_EQ(s.ReadBool(), bool(op.value & 1)); break;
            case 1: ASSERT_EQ(s.ReadByte(), uint8_t(op.value)); break;
            case 2: ASSERT_EQ(s.ReadInt16(), int16_t(op.value)); break;
            case 3: ASSERT_EQ(s.ReadInt32(), int32_t(op.value)); break;
            case 4: ASSERT_EQ(s.ReadUInt32Bits(op.n), uint32_t(op.value & ((1ull << op.n) - 1))); break;
            case 5: ASSERT_EQ(s.ReadUInt64Bits(op.n), op.value & ((1ull << op.n) - 1)); break;
            // A partial byte comes back in the low bits of the result, so the expected value is
            // the written one masked to its width.
            case 6: ASSERT_EQ(s.ReadPartialByte(op.n), uint8_t(op.value & ((1u << op.n) - 1))); break;
            }
        }
        EXPECT_FALSE(s.ReadFailed());
    }
}

TEST(BitStream, NBitReadsGiveTheSameValueWhereverTheBufferEnds)
{
    // Every width at every bit offset, read from a buffer that ends with the value (no whole
    // word can be loaded there) and from one with unrelated bytes after it.
    std::mt19937 rng(515);
    for (int n = 1; n < 64; ++n) {
        for (uint32_t offset = 0; offset < 8; ++offset) {
            const uint64_t v = ((uint64_t(rng()) << 32) | rng()) & ((uint64_t(1) << n) - 1);
            BitModel m;
            // Random bits stand before the value, so a read that ignores the offset picks up wrong
            // data. At offset 0 nothing is added.
            m.Low(rng(), int(offset));
            m.NBits(v, n);
            const std::vector<uint8_t> exact = m.Packed();
            std::vector<uint8_t> roomy = exact;
            // Nine more bytes leave room for a whole 64-bit word after the value. Their pattern
            // 0xA5 would show in the result if bits from behind the value got in.
            roomy.resize(exact.size() + 9, 0xA5);
            BitStream tight(exact.data(), uint32_t(exact.size()));
            BitStream wide(roomy.data(), uint32_t(roomy.size()));
            // Both streams have to give the same answer, the one that must fetch its last bytes
            // singly and the one with room to spare.
            for (BitStream* s : {&tight, &wide}) {
                ASSERT_TRUE(s->SetCursor(offset));
                EXPECT_EQ(s->ReadUInt64Bits(n), v) << n << " bits at offset " << offset;
                EXPECT_EQ(s->GetCursor(), offset + uint32_t(n));
                EXPECT_FALSE(s->ReadFailed());
            }
        }
    }
}

TEST(BitStream, QuantisedFloatsStepClampAndReadBack)
{
    // The stored number is the clamped value's share of the range times 2^n - 1, with the fraction
    // cut off. Reading turns it back into min + stored / (2^n - 1) * (max - min).
    struct Case {
        float value, min, max;
        int n;
        uint32_t stored;
        float readBack;
    };
    // Zero in the range -100 to 100 over 16 bits is 0.5 * 65535 = 32767.5, stored as 32767, and
    // comes back as about -0.0015. The middle of such a range is thus not exact. A value that is
    // not a number is stored as 0 and reads back as the minimum.
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f, 8, 127, 127.0f / 255.0f},
        {1.0f, 0.0f, 1.0f, 8, 255, 1.0f},
        {0.0f, 0.0f, 1.0f, 8, 0, 0.0f},
        {-5.0f, -1.0f, 1.0f, 16, 0, -1.0f},
        {5.0f, -1.0f, 1.0f, 16, 65535, 1.0f},
        {0.0f, -100.0f, 100.0f, 16, 32767, float(200.0 * 32767 / 65535 - 100.0)},
        {std::nanf(""), -1.0f, 1.0f, 16, 0, -1.0f},
        {25000.0f, -20000.0f, 20000.0f, 24, 16777215, 20000.0f},
    };
    for (const Case& c : cases) {
        BitStream s;
        s.WriteQuantizedFloat(c.value, c.min, c.max, c.n);
        EXPECT_EQ(s.GetBitLength(), uint32_t(c.n)) << c.value;
        ASSERT_TRUE(s.SetCursor(0));
        EXPECT_EQ(s.ReadUInt32Bits(c.n), c.stored) << c.value;
        ASSERT_TRUE(s.SetCursor(0));
        // This comparison allows a few units in the last place, since the reading side calculates
        // in floating point.
        EXPECT_FLOAT_EQ(s.ReadQuantizedFloat(c.min, c.max, c.n), c.readBack) << c.value;
    }
    // 24 bits over 40000 m: a position comes back within one step below the true value.
    const float step = 40000.0f / float((1 << 24) - 1);
    for (float x : {-19999.5f, -1234.567f, 0.0f, 0.001f, 817.25f, 19999.99f}) {
        BitStream s;
        s.WriteQuantizedFloat(x, -20000.0f, 20000.0f, 24);
        ASSERT_TRUE(s.SetCursor(0));
        const float back = s.ReadQuantizedFloat(-20000.0f, 20000.0f, 24);
        // Cutting off the fraction moves a value down, never up, so the result lies below x by
        // less than one step. The extra 0.001 allows for rounding: floats near 20000 are about
        // 0.002 apart.
        EXPECT_LE(back, x + 1e-3f) << x;
        EXPECT_GT(back, x - step - 1e-3f) << x;
    }
}

TEST(BitStream, CursorLengthAndAlignmentBookkeeping)
{
    BitStream s;
    s.WriteUInt32Bits(0, 20);
    // A cursor at the length is the normal state after writing, so it has to be accepted. One bit
    // further is refused.
    EXPECT_TRUE(s.SetCursor(20)) << "exactly the bit length";
    EXPECT_FALSE(s.SetCursor(21));
    EXPECT_EQ(s.GetCursor(), 20u) << "a refused position leaves the cursor";

    struct Align {
        uint32_t position, length, alignedPosition, alignedLength;
    };
    // A cursor within a byte moves to the next boundary, 9 to 16 for example, while one already on
    // a boundary stays. The length grows only when the boundary lies past it: from 20 the cursor
    // goes to 24 and takes the length along.
    const Align aligns[] = {{0, 20, 0, 20}, {1, 20, 8, 20}, {8, 20, 8, 20}, {9, 20, 16, 20}, {20, 20, 24, 24}};
    for (const Align& a : aligns) {
        ASSERT_TRUE(s.SetCursor(a.position));
        EXPECT_EQ(s.AlignToByte(), a.alignedLength) << a.position;
        EXPECT_EQ(s.GetCursor(), a.alignedPosition) << a.position;
        EXPECT_EQ(s.GetBitLength(), a.alignedLength) << a.position;
        // Back to 20 bits for the next case.
        s.Rewind();
        // A rewind sets the length to 0 as well as the cursor, so the 20 bits have to be written
        // again.
        s.WriteUInt32Bits(0, 20);
    }

    ASSERT_TRUE(s.SetCursor(0));
    EXPECT_EQ(s.UpdateLength(), 20u) << "moving the cursor back keeps the length";
    s.Rewind();
    EXPECT_EQ(s.GetBitLength(), 0u);
    EXPECT_EQ(s.GetCursor(), 0u);

    s.WriteUInt32Bits(0x1ABC, 13);
    // Cursor 13 is byte 1, bit 5, since 13 = 8 + 5.
    EXPECT_EQ(s.GetCursorByte(), 1u);
    EXPECT_EQ(s.GetCursorBitOffset(), 5u);
    EXPECT_EQ(s.GetCursorPointer(), s.GetData() + 1);
    s.AlignForRead();
    // The cursor now stands at 16, past the length of 13. Aligning for a read does not extend the
    // content, unlike AlignToByte above.
    EXPECT_EQ(s.GetCursor(), 16u);
    EXPECT_EQ(s.GetBitLength(), 13u) << "aligning for a read changes no length";
}

TEST(BitStream, WritingOverEarlierBitsClearsTheRestOfTheCursorsByte)
{
    BitStream s;
    const uint8_t ones[3] = {0xFF, 0xFF, 0xFF};
    s.WriteBytes(ones, 3);
    ASSERT_TRUE(s.SetCursor(4));
    // The four bits before the cursor stay, the new bit follows, and the remaining three are
    // cleared: 1111 1000. A field in the middle of a stream can therefore not be patched without
    // writing again what shares its last byte.
    s.WriteBool(true);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0xF8, 0xFF, 0xFF}));
    ASSERT_TRUE(s.SetCursor(0));
    s.WriteByte(0x12);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x12, 0x00, 0xFF})) << "an aligned byte write clears the byte after it";
    // Writing inside the content moves the cursor back but does not shorten the stream.
    EXPECT_EQ(s.GetBitLength(), 24u);
}

TEST(BitStream, SkipBytesAlignsFirstAndMarksASkipPastTheEnd)
{
    const uint8_t wire[] = {0x80, 1, 2, 3, 4};
    BitStream s(wire, sizeof wire);
    EXPECT_TRUE(s.ReadBool());
    // The cursor stands at bit 1, so it first goes to 8 and then over two bytes to 24. The next
    // byte read is the fourth, with the value 3.
    s.SkipBytes(2);
    EXPECT_EQ(s.GetCursor(), 24u);
    EXPECT_EQ(s.ReadByte(), 3);
    EXPECT_FALSE(s.ReadFailed());
    // One byte is left at this point, and a skip of five runs past the end. It is marked as a
    // failed read although no data was asked for.
    s.SkipBytes(5);
    EXPECT_TRUE(s.ReadFailed());
    EXPECT_EQ(s.GetCursorPointer(), nullptr) << "no pointer past the buffer";
}

TEST(BitStream, CopyFromCopiesWholeBytesAndCutsTheCursor)
{
    BitStream source;
    source.WriteUInt32Bits(0x1FFF, 13);
    BitStream copy;
    // Eight bytes of earlier content show that a copy replaces what was there and does not add to
    // it.
    copy.WriteInt64(-1);
    copy.CopyFrom(source);
    // The 13 bits are copied as two whole bytes, so the length becomes 16, while the cursor keeps
    // the exact position 13.
    EXPECT_EQ(copy.GetBitLength(), 16u);
    EXPECT_EQ(copy.GetCursor(), 13u);
    EXPECT_EQ(Bytes(copy), (std::vector<uint8_t>{0xFF, 0xF8}));

    // A source cursor carried past its length by reads is cut at the copy's length.
    ASSERT_TRUE(source.SetCursor(0));
    // This reads 32 bits from a stream of 13, which carries the source's cursor past its content.
    source.ReadInt32();
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetCursor(), 16u);

    // A longer source is cut at the destination's capacity; nothing beyond it is touched.
    uint8_t area[6] = {0, 0, 0xEE, 0xEE, 0xEE, 0xEE};
    BitStream small;
    // The stream gets only the first two bytes of the area. The 0xEE bytes behind them show
    // whether anything was written too far.
    small.Attach(area, 2);
    BitStream big;
    big.WriteInt32(0x44332211);
    small.CopyFrom(big);
    EXPECT_EQ(small.GetBitLength(), 16u);
    EXPECT_TRUE(small.WriteFailed()) << "what did not fit is lost, and the copy says so";
    // The low bytes of the number come first on the wire, so the two that fit are 0x11 and 0x22.
    EXPECT_EQ(area[0], 0x11);
    EXPECT_EQ(area[1], 0x22);
    EXPECT_EQ(area[2], 0xEE);
}

TEST(BitStream, AppendTakesTheOtherStreamUpToItsCursor)
{
    BitStream out;
    BitStream empty;
    out.Append(empty);
    EXPECT_EQ(out.GetBitLength(), 0u) << "a stream with cursor 0 appends nothing";

    BitStream scratch;
    scratch.WriteUInt32Bits(0x5A5, 12);
    // The scratch stream holds 12 bits, but the cursor is set back to 5, and the cursor, not the
    // length, decides how much is appended.
    ASSERT_TRUE(scratch.SetCursor(5));
    out.WriteBool(true);
    out.Append(scratch);
    EXPECT_EQ(out.GetBitLength(), 6u);
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0xD0})) << "1, then the first five bits 1 0 1 0 0";

    // A received message contributes the bits already read from it.
    const uint8_t wire[] = {0xAB, 0xCD};
    BitStream received(wire, sizeof wire);
    // Reading one byte puts the cursor at 8, so 0xAB is passed on and 0xCD, not yet read, is left
    // out.
    received.ReadByte();
    BitStream forward;
    forward.Append(received);
    EXPECT_EQ(Bytes(forward), (std::vector<uint8_t>{0xAB}));

    // Appending a stream to itself doubles its bits.
    BitStream self;
    self.WritePartialByte(0x5, 3);
    // The number of bits has to be settled before the first one is written, because writing moves
    // the same cursor that sets the amount. The result is 101 101, padded to 0xB4.
    self.Append(self);
    EXPECT_EQ(self.GetBitLength(), 6u);
    EXPECT_EQ(Bytes(self), (std::vector<uint8_t>{0xB4}));
}

TEST(BitStream, ReadsPastAnAttachedBufferStopAtItsEnd)
{
    // Three bytes of a packet inside a larger area: the bytes after them must never be
    // read, whatever the reads ask for.
    const uint8_t area[8] = {0x01, 0x02, 0x03, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    BitStream s = BitStream::BitStreamOnBuffer(area, 3);
    EXPECT_EQ(s.GetBitLength(), 24u);
    // A stream over constant memory offers no pointer for writing.
    EXPECT_EQ(s.GetWriteData(), nullptr);
    // The bytes are 01 02 03 and a zero in place of the fourth, low byte first. An 0xEE in the top
    // byte would mean a read from behind the packet.
    EXPECT_EQ(s.ReadInt32(), 0x030201) << "the byte past the buffer reads as zero";
    EXPECT_TRUE(s.ReadFailed());

    BitStream t(area, 3);
    t.ReadBool();
    // After one bit the bytes are shifted left by one: 0x01 and the top bit of 0x02 give 0x02, and
    // 0x02 with the top bit of 0x03 gives 0x04.
    EXPECT_EQ(t.ReadInt16(), int16_t(0x0402)) << "shifted bytes take zero bits from past the end";
    // Only seven bits of the last byte are left, 000 0011, and a zero fills the eighth, which
    // gives 0x06. This read goes one bit too far and sets the failure.
    EXPECT_EQ(t.ReadByte(), 0x06);
    EXPECT_TRUE(t.ReadFailed());
    EXPECT_EQ(t.ReadInt64(), 0);
    uint8_t block[64];
    std::memset(block, 0x55, sizeof block);
    t.ReadBlock64(block);
    // A block read past the end clears its destination, so the caller never sees old memory as if
    // it were received data.
    EXPECT_EQ(std::count(block, block + 64, 0), 64);
    EXPECT_EQ(t.ReadUInt32Bits(17), 0u);
    EXPECT_FALSE(t.ReadBool());

    // A packet in a block of exactly its size, read with every kind of read past its end.
    std::vector<uint8_t> packet = {0xF0, 0x0F, 0xAA};
    BitStream p(packet.data(), uint32_t(packet.size()));
    p.ReadUInt32Bits(5);
    // After five bits the rest reads 0000 0001, 1111 0101, 010, then zeros. That makes the bytes
    // 01, F5, 40 and 00.
    EXPECT_EQ(p.ReadInt32(), int32_t(0x0040F501)) << "the last byte's low bits, then zeros";
    // From here on the cursor is past the end, and each kind of read has to cope with that by
    // itself. The vector holds just the three bytes, so a memory checker can notice an access
    // behind them.
    p.ReadFloat();
    p.ReadQuantizedFloat(0.0f, 1.0f, 24);
    p.ReadPartialByte(7);
    p.ReadUInt64Bits(63);
    p.SkipBytes(1000);
    p.ReadBits(block, 13);
    EXPECT_TRUE(p.ReadFailed());

    // Reads that stay inside leave no mark.
    BitStream u(area, 3);
    // Exactly 24 bits, up to the last one of the packet. Reaching the end is no failure, only
    // passing it is.
    u.ReadUInt32Bits(24);
    EXPECT_FALSE(u.ReadFailed());

    // A stream over nothing reads zeros.
    BitStream none(nullptr, 16);
    // With a null pointer the given size of 16 is ignored and the capacity is 0, so no read can
    // follow the pointer.
    EXPECT_EQ(none.GetCapacity(), 0u);
    EXPECT_EQ(none.ReadInt32(), 0);
    EXPECT_TRUE(none.ReadFailed());
}

TEST(BitStream, WritesNeverReachPastTheBuffer)
{
    uint8_t area[4] = {0, 0, 0xEE, 0xEE};
    BitStream s;
    s.Attach(area, 2);
    EXPECT_EQ(s.GetBitLength(), 16u) << "an attached buffer counts as content";
    // Attaching counts the whole buffer as content, so the cursor is set to the start before the
    // bytes are written over it.
    ASSERT_TRUE(s.SetCursor(0));
    s.WriteByte(0x12);
    s.WriteByte(0x34);
    EXPECT_FALSE(s.WriteFailed()) << "the last byte fits; the byte after it is not written";
    EXPECT_EQ(area[2], 0xEE);

    ASSERT_TRUE(s.SetCursor(4));
    // Sixteen bits from bit 4 would end at 20, but the buffer has 16. The write is refused as a
    // whole, so no half of a value is left in the packet.
    s.WriteInt16(0x7777);
    EXPECT_TRUE(s.WriteFailed());
    EXPECT_EQ(s.GetCursor(), 4u) << "a write that does not fit stores nothing";
    EXPECT_EQ(area[0], 0x12);
    EXPECT_EQ(area[1], 0x34);
    // One bit would fit at position 4. It is refused because the failure stays set: a stream with
    // a gap must not continue as if the missing value were there.
    s.WriteBool(true);
    EXPECT_EQ(area[0], 0x12) << "after a refused write the stream takes no more";
    EXPECT_EQ(area[2], 0xEE);
    EXPECT_EQ(area[3], 0xEE);

    // Filling the buffer to its last bit, then one bit more.
    uint8_t area2[3] = {0, 0, 0xEE};
    BitStream t;
    t.Attach(area2, 2);
    // Drops the 16 bits that attaching counted as content, so the length below comes from the
    // writes alone.
    t.Rewind();
    t.WriteUInt32Bits(0, 12);
    t.WritePartialByte(0x7, 3);
    // 12 + 3 + 1 bits fill the 16 exactly. The second byte is 0000 111 1, or 0x0F.
    t.WriteBool(true);
    EXPECT_FALSE(t.WriteFailed());
    EXPECT_EQ(area2[1], 0x0F);
    EXPECT_EQ(area2[2], 0xEE);
    t.WriteBool(true);
    EXPECT_TRUE(t.WriteFailed());
    EXPECT_EQ(t.GetBitLength(), 16u);

    // A read-only stream refuses writes.
    const uint8_t wire[2] = {1, 2};
    BitStream r(wire, 2);
    // The failure flag is the only sign of a refused write, so a sender has to look at WriteFailed
    // before using the bytes.
    r.WriteByte(9);
    EXPECT_TRUE(r.WriteFailed());
    r.Rewind();
    EXPECT_FALSE(r.WriteFailed()) << "a rewind forgets the failure";
}

TEST(BitStream, TheInlineBufferHoldsExactly1024Bytes)
{
    BitStream s;
    std::vector<uint8_t> data(1024, 0x5C);
    s.WriteBytes(data.data(), 1024);
    EXPECT_FALSE(s.WriteFailed());
    EXPECT_EQ(s.GetByteLength(), 1024u);
    s.WriteBool(false);
    EXPECT_TRUE(s.WriteFailed());
    // 1024 bytes are 8192 bits, and the refused bit is not counted.
    EXPECT_EQ(s.GetBitLength(), 8192u);
}

TEST(BitStream, OwnedBuffersOfAChosenSizeFromTheOnlinePoolOrWithoutIt)
{
    // The pool goes away for the first round and is back for the other tests afterwards.
    for (bool pool : {false, true}) {
        // The order of the rounds matters, because the second one leaves the pool in place for
        // whatever runs next.
        if (pool) ASSERT_TRUE(CreateLockedHeap());
        else DestroyLockedHeap();
        {
            // The stream lives in an inner block, so its buffer is released before the next round
            // changes the pool.
            BitStream s = BitStream::BitStreamWithCapacity(1200);
            EXPECT_EQ(s.GetCapacity(), 1200u);
            EXPECT_EQ(s.GetBitLength(), 0u);
            std::vector<uint8_t> data(1200);
            // Steps of 7 modulo 256 take on all byte values before they repeat, so data shifted by
            // a few bytes would not compare equal.
            for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
            s.WriteBytes(data.data(), 1200);
            EXPECT_FALSE(s.WriteFailed());
            EXPECT_EQ(Bytes(s), data);
            // The capacity is exactly the size asked for. One bit more is refused, so a packet
            // cannot grow past its chosen limit.
            s.WriteBool(true);
            EXPECT_TRUE(s.WriteFailed());

            s.Resize(2400);
            EXPECT_EQ(s.GetCapacity(), 2400u);
            EXPECT_EQ(s.GetBitLength(), 0u) << "a resize rewinds";
            // A resize also forgets the earlier failure, so the stream can be filled again at
            // once.
            EXPECT_FALSE(s.WriteFailed());
            s.WriteBytes(data.data(), 1200);
            s.WriteBytes(data.data(), 1200);
            EXPECT_FALSE(s.WriteFailed());
        }
    }
}

TEST(BitStream, CopiesAreIndependentValuesAndMovesHandOverTheBuffer)
{
    BitStream a;
    a.WriteInt32(0x01020304);
    BitStream b(a);
    // The copy took over the cursor too, so this byte goes behind the four copied ones. The
    // original stays at 32 bits.
    b.WriteByte(0xFF);
    EXPECT_EQ(a.GetBitLength(), 32u);
    EXPECT_EQ(b.GetBitLength(), 40u);
    EXPECT_EQ(b.GetData(), b.GetWriteData());
    EXPECT_NE(b.GetData(), a.GetData());

    // 2000 bytes are more than the inline buffer holds, so this stream has a separate one that a
    // move can hand over.
    BitStream big = BitStream::BitStreamWithCapacity(2000);
    big.WriteUInt32Bits(0x2A5, 10);
    ASSERT_TRUE(big.SetCursor(3));
    BitStream bigCopy;
    // The target starts with the inline capacity and has to take on the larger one, along with the
    // cursor in the middle of the content.
    bigCopy = big;
    EXPECT_EQ(bigCopy.GetCapacity(), 2000u);
    EXPECT_EQ(bigCopy.GetCursor(), 3u);
    EXPECT_EQ(Bytes(bigCopy), Bytes(big));

    const uint8_t* heap = big.GetData();
    BitStream moved(std::move(big));
    // The same address shows that the buffer changed hands and was not copied. Pointers taken from
    // the old stream now belong to the new one.
    EXPECT_EQ(moved.GetData(), heap);
    EXPECT_EQ(moved.GetBitLength(), 10u);
    // The stream that was moved from is an empty one on its inline buffer again, so it can neither
    // release nor change the buffer it gave away.
    EXPECT_EQ(big.GetBitLength(), 0u);
    EXPECT_EQ(big.GetCapacity(), BitStream::kInlineCapacity);

    // An inline buffer is part of the object and cannot be handed over. Its bytes are copied, and
    // the pointer has to lead to the new object's own buffer, not to the old one's.
    BitStream inlineMoved(std::move(b));
    EXPECT_EQ(inlineMoved.GetData(), inlineMoved.GetWriteData());
    EXPECT_EQ(Bytes(inlineMoved), (std::vector<uint8_t>{4, 3, 2, 1, 0xFF}));

    const uint8_t wire[3] = {7, 8, 9};
    BitStream received(wire, 3);
    // The received stream only points at the packet. Its copy has its own bytes and can outlive
    // the memory the packet came in.
    BitStream kept(received);
    EXPECT_NE(kept.GetData(), wire) << "a copy holds its own bytes";
    EXPECT_EQ(kept.ReadByte(), 7);
}

TEST(BitStream, Int32WritesReportTheNewLength)
{
    BitStream s;
    s.WriteBool(true);
    // One bit and then 32 give 33, so the result is the length of the whole stream and not the
    // size of the value.
    EXPECT_EQ(s.WriteInt32(5), 33u);
    EXPECT_EQ(s.WriteUInt32(0xFFFFFFFFu), 65u);
    ASSERT_TRUE(s.SetCursor(33));
    EXPECT_EQ(uint32_t(s.ReadInt32()), 0xFFFFFFFFu);
    uint8_t one = 0;
    // Bit 1 is where the number 5 starts, and its low byte comes first, so a read of one byte
    // gives 5.
    ASSERT_TRUE(s.SetCursor(1));
    s.ReadBytes1(&one);
    EXPECT_EQ(one, 5);
}

TEST(BitStream, TheOneByteReadAndTheUnsignedWriteForwardToTheByteAndIntegerForms)
{
    BitStream s;
    s.WriteBool(true);
    EXPECT_EQ(s.WriteUInt32(0xA1B2C3D4u), 33u) << "the write answers the new bit length";
    const uint8_t tail = 0x5A;
    // This byte starts at bit 33 and is not aligned, so the one-byte form has to shift its data
    // like the other writes.
    s.WriteBytes1(&tail);
    ASSERT_TRUE(s.SetCursor(1));
    EXPECT_EQ(uint32_t(s.ReadInt32()), 0xA1B2C3D4u);
    uint8_t b = 0;
    s.ReadBytes1(&b);
    EXPECT_EQ(b, 0x5A);
    EXPECT_FALSE(s.ReadFailed());
    // All 41 bits are used up. The inline buffer goes on behind them, but reads end at the length
    // and not at the capacity.
    s.ReadBytes1(&b);
    EXPECT_TRUE(s.ReadFailed()) << "a byte past the length is a short read";
}
