// The ghost record's bytes: header, results block by version, samples of 29 bytes in both
// versions (w stored, or its sign in bit 3 and the extra value), and the stream beneath.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/phantom/GhostRecord.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "platform/engine/ByteSwapOutputStream.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/VectorOutputStream.h"

namespace GhostRecordTest {

using Bytes = std::vector<uint8_t>;

// The sample the byte tests share. Its floats are exact in binary, states 0 and 2 give the flag
// bits 0x05, and w is negative so that version 4 has a sign to store. The rotation is not of unit
// length, as only its bytes matter here.
GhostRecord::Sample MakeSample()
{
    GhostRecord::Sample s;
    s.position[0] = 1.0f;
    s.position[1] = 2.0f;
    s.position[2] = -3.5f;
    s.rotation[0] = 0.0f;
    s.rotation[1] = 0.5f;
    s.rotation[2] = 0.0f;
    s.rotation[3] = -0.5f;
    s.states[0] = true;
    s.states[2] = true;
    s.extra = 0.25f;
    return s;
}

// Floats as little-endian bytes: -3.5 is 0xC0600000 and so reads 00 00 60 C0.
const Bytes kPosition = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x60, 0xC0};
const Bytes kRotationXYZ = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x00};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(GhostRecord, SamplesTake29BytesInBothVersions)
{
    const GhostRecord::Sample s = MakeSample();
    ZUN::VectorOutputStream v3, v4;
    // Version 3 is 12 bytes of position, 16 of rotation and 1 of flags. Version 4 drops w's 4
    // bytes and writes the extra value's 4 after the flags, so both come to 29, but only w's sign
    // is kept.
    ASSERT_TRUE(GhostRecord::WriteSample(v3, s, 3));
    ASSERT_TRUE(GhostRecord::WriteSample(v4, s, 4));
    EXPECT_EQ(v3.GetBytes(), Concat({kPosition, kRotationXYZ, {0x00, 0x00, 0x00, 0xBF}, {0x05}}))
        << "version 3: w stored, no sign bit";
    EXPECT_EQ(v4.GetBytes(), Concat({kPosition, kRotationXYZ, {0x0D}, {0x00, 0x00, 0x80, 0x3E}}))
        << "version 4: w's sign in bit 3, then the extra value";
}

TEST(GhostRecord, TheSignBitIsSetForWNotAboveMinusZero)
{
    struct Case {
        float w;
        uint32_t version;
        uint8_t flags;
    };
    // A NaN compares false with zero, so its bit stays clear, while 0.0 and -0.0 compare equal and
    // both set it. Version 3 leaves the bit clear even for -1.
    const Case cases[] = {
        {0.0f, 4, 0x08},  {-0.0f, 4, 0x08}, {0.5f, 4, 0x00},  {-0.5f, 4, 0x08},
        {std::numeric_limits<float>::quiet_NaN(), 4, 0x00}, {0.0f, 3, 0x00}, {-1.0f, 3, 0x00},
    };
    for (const Case& c : cases) {
        GhostRecord::Sample s;
        s.rotation[3] = c.w;
        // State 1 is set in every case, so the sign bit must be added to the state bits and not
        // written over them.
        s.states[1] = true;
        EXPECT_EQ(GhostRecord::SampleFlags(s, c.version), uint8_t(c.flags | 0x02)) << c.w << " v" << c.version;
    }
}

TEST(GhostRecord, ARecordIsVersionRateResultsBlockAndSamples)
{
    CAbsVehicleResults results;
    results.iLap = 3;
    results.fRaceTime = 12.5f;
    results.fLapTimeHistory[0] = 40.0f;
    results.eWreckReason = EXR_WR_BIKE_DAMAGED;
    const GhostRecord::Sample one = MakeSample();
    for (uint32_t version : {1u, 2u, 3u, 4u}) {
        ZUN::VectorOutputStream out;
        ASSERT_TRUE(GhostRecord::WriteRecord(out, version, GhostRecord::kDefaultSampleRate, results, &one, 1));
        const Bytes& b = out.GetBytes();
        // The lap history from version 2, the real distance from the end from version 3.
        const size_t block = version >= 3 ? 276 : version >= 2 ? 272 : 208;
        // For version 4 this is 4 + 4 + 276 + 4 + 29 = 317 bytes, for version 1 it is 249.
        ASSERT_EQ(b.size(), 4 + 4 + block + 4 + 29u) << version;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes{uint8_t(version), 0, 0, 0, 30, 0, 0, 0}));
        EXPECT_EQ(Bytes(b.begin() + 8, b.begin() + 16), (Bytes{3, 0, 0, 0, 0x00, 0x00, 0x48, 0x41})) << "lap, race time";
        if (version >= 2) {
            EXPECT_EQ(Bytes(b.begin() + 84, b.begin() + 88), (Bytes{0x00, 0x00, 0x20, 0x42})) << "the lap history";
        }
        // The wreck reason closes the block in all four versions; the fields that versions 2 and 3
        // add go in before it.
        EXPECT_EQ(Bytes(b.begin() + 8 + block - 4, b.begin() + 8 + block), (Bytes{1, 0, 0, 0})) << "the wreck reason";
        EXPECT_EQ(Bytes(b.begin() + 8 + block, b.begin() + 12 + block), (Bytes{1, 0, 0, 0})) << "one sample";
    }
    ZUN::VectorOutputStream empty;
    // A null sample pointer goes with a count of 0; the count itself is still written.
    ASSERT_TRUE(GhostRecord::WriteRecord(empty, 4, 30, results, nullptr, 0));
    const Bytes& e = empty.GetBytes();
    EXPECT_EQ(Bytes(e.end() - 4, e.end()), (Bytes{0, 0, 0, 0})) << "no samples: a count of 0";
}

TEST(GhostRecord, AFullStreamIsReported)
{
    uint8_t buffer[100];
    ZUN::MemBufferOutputStream small(buffer, sizeof buffer);
    const GhostRecord::Sample one = MakeSample();
    // This record needs 317 bytes, so the 100-byte buffer runs out inside the results block, and
    // the failed write has to reach the caller.
    EXPECT_FALSE(GhostRecord::WriteRecord(small, 4, 30, CAbsVehicleResults(), &one, 1));
}

TEST(ByteSwapOutputStream, TheGhostOrderPassesBytesThroughAndBigEndianSwapsEachValue)
{
    ZUN::VectorOutputStream plain, swapped;
    ZUN::ByteSwapOutputStream ghost(plain, 8), big(swapped, ZUN::ByteSwapOutputStream::kBigEndian);
    // The casts give both wrappers one pointer type for the list. Nine bytes come out of each: the
    // single byte keeps its place and only the 4-byte values are reversed.
    for (ZUN::OutputStream* s : {static_cast<ZUN::OutputStream*>(&ghost), static_cast<ZUN::OutputStream*>(&big)}) {
        ASSERT_TRUE(s->WriteUInt32(0x01020304u));
        ASSERT_TRUE(s->WriteUInt8(0xAA));
        ASSERT_TRUE(s->WriteFloat(1.0f));
    }
    EXPECT_EQ(plain.GetBytes(), (Bytes{4, 3, 2, 1, 0xAA, 0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(swapped.GetBytes(), (Bytes{1, 2, 3, 4, 0xAA, 0x3F, 0x80, 0x00, 0x00}));
}

} // namespace GhostRecordTest
