// The race messages' records: their bits against an independent writer of the layout, a
// few bytes pinned, reading back, and what a reader refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "NetWireBits.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/NetRaceResults.h"

namespace {

// Runs the record's own Write into a fresh stream and copies the bytes out before that stream goes
// away.
std::string Written(const NET::SerializableInterface& r, uint32_t* bits = nullptr)
{
    NET::BitStream s;
    r.Write(s);
    // The string holds whole bytes only, so the exact length has to come from the stream: 1426
    // bits fill 179 bytes, the last one only in part.
    if (bits) *bits = s.GetBitLength();
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

// Neighbouring fields get different values, so that a writer which swapped two of them would
// change the bytes. Lap times run from 60 to 75 and lap race times from 100 to 1600.
SNetRaceResult Sample()
{
    SNetRaceResult r;
    r.key = {0x1122334455667788ull, 0xA0B0C0D0u, 0xCAFEF00Du};
    for (int i = 0; i < 4; ++i) r.partialTimes[i] = 10.0f * float(i + 1);
    for (int i = 0; i < 16; ++i) {
        r.lapTimes[i] = 60.0f + float(i);
        r.lapRaceTimes[i] = 100.0f * float(i + 1);
    }
    r.raceTime = 123.5f;
    r.distanceFromEnd = 42.0f;
    r.realDistanceFromEnd = 41.5f;
    r.lap = 3;
    r.position = 2;
    r.disconnected = false;
    r.finished = true;
    r.distanceRun = 1500.25f;
    return r;
}

// The 64-bit id goes as two 32-bit halves, low half first. As Value puts low bytes first, this
// gives the same bits as one 64-bit value.
void WriteKey(NetWire::Bits& w, const NetParticipantKey& k)
{
    w.Value(k.id, 32);
    w.Value(k.id >> 32, 32);
    w.Value(k.custom, 32);
    w.Value(k.extra, 32);
}

TEST(NetRaceResult, BitsFollowTheLayoutIn1426Bits)
{
    const SNetRaceResult r = Sample();
    NetWire::Bits w;
    w.Float(r.raceTime);
    for (float t : r.partialTimes) w.Float(t);
    for (int i = 0; i < 16; ++i) {
        // The two lap arrays are interleaved, race time before lap time for each lap, not written
        // one after the other.
        w.Float(r.lapRaceTimes[i]);
        w.Float(r.lapTimes[i]);
    }
    w.Float(r.distanceFromEnd);
    w.Float(r.realDistanceFromEnd);
    w.Value(uint8_t(r.lap), 8);
    w.Value(uint8_t(r.position), 8);
    w.Bit(r.disconnected);
    w.Bit(r.finished);
    WriteKey(w, r.key);
    w.Float(r.distanceRun);
    // Checks the expected layout itself first: 39 floats of 32 bits are 1248, lap and position
    // make 1264, the flags 1266, the key 1394 and the last float 1426.
    ASSERT_EQ(w.bits.size(), 1426u);

    uint32_t bits = 0;
    const std::string bytes = Written(r, &bits);
    EXPECT_EQ(bits, SNetRaceResult::kBits);
    // The padding is compared too: Bytes leaves the six unused bits of the last byte zero.
    EXPECT_EQ(NetWire::Hex(bytes), NetWire::Hex(w.Bytes()));
    // Pinned: the race time leads; lap 3, position 2 at byte 156; then the two flags (0, 1)
    // and the key's first bits at bit 1266.
    EXPECT_EQ(NetWire::Hex(bytes.substr(0, 4)), "0000f742");
    // The flags 0 and 1 shift the key by two bits: its lowest byte 0x88 gives 01 100010, or 62,
    // and its last two bits lead 1d.
    EXPECT_EQ(NetWire::Hex(bytes.substr(156, 4)), "0302621d");
    EXPECT_EQ(bytes.size(), 179u);
}

TEST(NetRaceResult, ReadsBackWhatWasWritten)
{
    const SNetRaceResult r = Sample();
    const std::string bytes = Written(r);
    // The reader is given 179 whole bytes, 1432 bits, so it must accept six bits left over after
    // the record.
    NET::BitStream s(bytes.data(), uint32_t(bytes.size()));
    SNetRaceResult back;
    ASSERT_TRUE(back.Read(s));
    // Writing the copy again compares every field that travels without naming each one.
    EXPECT_EQ(Written(back), bytes);
    EXPECT_TRUE(back.key.Matches(r.key));
    EXPECT_EQ(back.key.extra, r.key.extra);
    EXPECT_TRUE(back.finished);
}

TEST(NetRaceResult, ResultsTravelIntoAllThreePartialArrays)
{
    CAbsVehicleResults from;
    from.fPartialRaceTime[2] = 33.0f;
    from.fLapTimeHistory[1] = 61.0f;
    from.fLapRaceTimeHistory[1] = 122.0f;
    from.fRaceTime = 130.0f;
    from.iLap = 2;
    from.bFinish = true;
    SNetRaceResult r;
    r.FillFrom(from);
    CAbsVehicleResults to;
    r.ApplyTo(to);
    // Only the partial race time was set in the source, so the other two arrays can have got 33
    // only from the record's single partial array.
    EXPECT_EQ(to.fPartialRaceTime[2], 33.0f);
    EXPECT_EQ(to.fPartialLapTime[2], 33.0f);
    EXPECT_EQ(to.fBestPartialTime[2], 33.0f);
    EXPECT_EQ(to.fLapTimeHistory[1], 61.0f);
    EXPECT_EQ(to.fLapRaceTimeHistory[1], 122.0f);
    EXPECT_EQ(to.fRaceTime, 130.0f);
    EXPECT_EQ(to.iLap, 2);
    EXPECT_TRUE(to.bFinish);
    EXPECT_EQ(SNetRaceResult{}.distanceFromEnd, 999999.0f);
}

TEST(NetRaceResult, ShortOrNonFiniteResultsAreRefused)
{
    const std::string bytes = Written(Sample());
    // 170 bytes end inside the key; one byte less than the whole is 1424 bits, just two short.
    for (size_t cut : {size_t(0), size_t(4), size_t(170), bytes.size() - 1}) {
        NET::BitStream s(bytes.data(), uint32_t(cut));
        SNetRaceResult r;
        EXPECT_FALSE(r.Read(s)) << cut;
    }
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SNetRaceResult r = Sample();
        // The record keeps its full length, so only the value can cause the refusal.
        r.lapTimes[7] = bad;
        const std::string b = Written(r);
        NET::BitStream s(b.data(), uint32_t(b.size()));
        SNetRaceResult back;
        EXPECT_FALSE(back.Read(s));
    }
}

TEST(NetSplitRecords, BitsFollowTheLayoutIn224Bits)
{
    SNetLapResult lap;
    lap.key = {0x0102030405060708ull, 0x11223344u, 0x55667788u};
    lap.index = -1;
    lap.first = 0.5f;
    lap.second = 2.0f;
    uint32_t bits = 0;
    const std::string bytes = Written(lap, &bits);
    EXPECT_EQ(bits, 224u);
    // Index -1 is written as its 32-bit two's complement, hence ffffffff.
    EXPECT_EQ(NetWire::Hex(bytes),
              "ffffffff"
              "0000003f"
              "00000040"
              "0807060504030201"
              "44332211"
              "88776655");
}

TEST(NetSplitRecords, ReadersRefuseIndexesOutsideTheArrays)
{
    // A sector index may be 0 to 3, a lap index -1 to 15. The last two cases have an index in
    // range, so that the non-finite time alone is refused.
    struct Case {
        bool sector;
        int32_t index;
        float first;
        bool accepted;
    } cases[] = {
        {true, 0, 1.0f, true},   {true, 3, 1.0f, true},   {true, 4, 1.0f, false}, {true, -1, 1.0f, false},
        {false, -1, 0.0f, true}, {false, 15, 1.0f, true}, {false, 16, 1.0f, false}, {false, -2, 1.0f, false},
        {false, 0, std::nanf(""), false}, {true, 1, std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        SNetSplitRecord r;
        r.index = c.index;
        r.first = c.first;
        // The base record is written once and read as either type, as both share one layout.
        const std::string b = Written(r);
        NET::BitStream s(b.data(), uint32_t(b.size()));
        SNetSectorResult sector;
        SNetLapResult lap;
        const bool ok = c.sector ? sector.Read(s) : lap.Read(s);
        EXPECT_EQ(ok, c.accepted) << c.sector << " " << c.index;
    }
    const std::string b = Written(SNetSplitRecord{});
    NET::BitStream s(b.data(), uint32_t(b.size() - 1));
    SNetLapResult lap;
    EXPECT_FALSE(lap.Read(s)) << "one byte short";
}

} // namespace
