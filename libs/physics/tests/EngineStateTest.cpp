// The engine's state on bit streams: both layouts pinned byte by byte, round trips with a
// turbo charger, and the records from a replay or a peer that it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "SeedFiles.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Engine.h"

using Physics::Engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The byte length rounds up, so a record that ends inside a byte keeps that byte: 217 bits give 28
// bytes.
std::vector<uint8_t> Bytes(const NET::BitStream& s) { return {s.GetData(), s.GetData() + s.GetByteLength()}; }

Engine::Properties TurboProperties()
{
    Engine::Properties p;
    p.hasTurbo = true;
    return p;
}

// An engine in 2nd gear, part damaged, mid-shift, on mapping 2, with 4th blocked.
void Drive(Engine& e)
{
    // Half of the compact form's speed range of 16000. The field is written directly, so no step
    // clamps it to the over-rev speed before it is recorded.
    e.m_sData.fRps = 8000.0f;
    e.SetClutch(0.5f);
    // The gear comes before the shift time and the off flag, because a request starts the shift
    // timer itself and a switched-off engine refuses gears even when forced. A failed ASSERT here
    // leaves Drive but not the test that called it.
    ASSERT_TRUE(e.RequestGear(2, true));
    e.m_sData.fShiftTime = 0.25f;
    e.m_sData.fTorque = -2.0f;
    e.m_sData.fTorqueEfficiency = 1.0f;
    e.m_sData.gearboxSynchronizerDamage = 0.0f;
    e.m_sData.currentMapping = 2;
    // This blocks 3rd gear. The records hold it as index 4, the gear plus one.
    e.BlockGear(3);
    // Set directly, because SetSwitchedOff(true) would also put the gearbox in neutral and the
    // speed at 0, and the records would lose both values.
    e.m_sData.switchedOff = 1;
    // The pointer is null for an engine without a turbo. 75000 is half of the turbine's compact
    // range of 150000.
    if (Physics::TurboCharger* turbo = e.GetTurboCharger()) {
        turbo->m_turbineRPM = 75000.0f;
        turbo->m_efficiency = 0.75f;
    }
}

// A turbo engine after Drive.
void DriveTurbo(Engine& e)
{
    // The properties decide whether there is a turbo charger, so they must be in place before
    // Drive looks for one to set.
    ASSERT_TRUE(e.SetProperties(TurboProperties()));
    Drive(e);
}

// Compares exactly, with no tolerance, so a NaN on either side makes the engines differ. Both need
// the same turbo choice: when a has a turbo, b's pointer is followed too.
bool SameState(const Engine& a, const Engine& b)
{
    const Engine::SBackupable &x = a.m_sData, &y = b.m_sData;
    // The gear ratio is not part of a record. Comparing it catches a reader that takes the gear
    // but keeps the old ratio.
    const bool engine = x.fRps == y.fRps && x.clutch == y.clutch && x.fShiftTime == y.fShiftTime &&
                        x.fTorque == y.fTorque && x.fTorqueEfficiency == y.fTorqueEfficiency &&
                        x.gearboxSynchronizerDamage == y.gearboxSynchronizerDamage && x.iGear == y.iGear &&
                        x.currentMapping == y.currentMapping && x.blockedGear == y.blockedGear &&
                        x.switchedOff == y.switchedOff && a.GetGearRatio() == b.GetGearRatio();
    const Physics::TurboCharger *s = a.GetTurboCharger(), *t = b.GetTurboCharger();
    return engine && (!s || (s->m_turbineRPM == t->m_turbineRPM && s->m_efficiency == t->m_efficiency));
}

// A full record written field by field, in the wire order.
struct FullRecord {
    // In order: speed, clutch, shift time, torque, torque efficiency, synchroniser damage. The
    // cases below change these by index, so values[3] is the torque.
    float values[6] = {300.0f, 0.0f, 0.0f, 50.0f, 1.0f, 0.0f};
    // An index, the gear plus one: 0 is reverse, 1 neutral, 3 is 2nd and 7 is 6th.
    int gear = 3;
    int mapping = 0;
    // The same offset as the gear, so 0 stands for -1, which is what GetBlockedGear returns when
    // nothing is blocked.
    int blocked = 0;
    bool off = false;
    float turbo[2] = {1000.0f, 1.0f};
    std::vector<uint8_t> Write() const
    {
        NET::BitStream s;
        for (float v : values) s.WriteFloat(v);
        s.WriteByte(uint8_t(gear));
        s.WriteByte(uint8_t(mapping));
        s.WriteByte(uint8_t(blocked));
        s.WriteBool(off);
        // Written in every record, which makes it 217 + 64 = 281 bits long, so it suits an engine
        // with a turbo.
        for (float v : turbo) s.WriteFloat(v);
        return Bytes(s);
    }
};

} // namespace

TEST(EngineState, FullLayoutIsPinned)
{
    Engine e;
    // Default properties have no turbo, so the record ends at the off flag.
    ASSERT_TRUE(e.SetProperties({}));
    Drive(e);
    e.m_sData.fRps = 1.0f;
    NET::BitStream s;
    e.WriteState(s);
    // 192 + 24 + 1 = 217 bits. The last bit takes the top of byte 28, hence 0x80 with seven zero
    // bits behind it.
    EXPECT_EQ(s.GetBitLength(), 6u * 32 + 3 * 8 + 1);
    const std::vector<uint8_t> expected = {
        0x00, 0x00, 0x80, 0x3F, // fRps 1
        0x00, 0x00, 0x00, 0x3F, // clutch 0.5
        0x00, 0x00, 0x80, 0x3E, // fShiftTime 0.25
        0x00, 0x00, 0x00, 0xC0, // fTorque -2
        0x00, 0x00, 0x80, 0x3F, // fTorqueEfficiency 1
        0x00, 0x00, 0x00, 0x00, // gearboxSynchronizerDamage 0
        0x03, 0x02, 0x04,       // gear index 3 (2nd), mapping 2, blocked index 4 (3rd)
        0x80,                   // switched off
    };
    EXPECT_EQ(Bytes(s), expected);
}

TEST(EngineState, CompactLayoutIsPinned)
{
    Engine e;
    ASSERT_TRUE(e.SetProperties(TurboProperties()));
    Drive(e);
    NET::BitStream s;
    e.WriteCompactState(s);
    // 177 bits in 23 bytes. A 16-bit field is its share of the range times 65535 with the fraction
    // cut: 8000 / 16000 gives 32767.5, stored as 32767 or 0x7FFF, low byte first.
    EXPECT_EQ(s.GetBitLength(), 2u * 16 + 2 * 32 + 2 * 16 + 4 + 8 + 4 + 1 + 2 * 16);
    const std::vector<uint8_t> expected = {
        0xFF, 0x7F,             // fRps 8000 of 16000 in 16 bits: 32767
        0xFF, 0x7F,             // clutch 0.5
        0x00, 0x00, 0x80, 0x3E, // fShiftTime as a float
        0x00, 0x00, 0x00, 0xC0, // fTorque as a float
        0xFF, 0xFF,             // fTorqueEfficiency 1
        0x00, 0x00,             // gearboxSynchronizerDamage 0
        0x30, 0x24,             // gear 0011, mapping 00000010, blocked 0100
        // Off (1), then one bit on: the turbine's 32767 (0xFF, 0x7F) and the efficiency's
        // 49151 (0xFF, 0xBF).
        0xFF, 0xBF, 0xFF, 0xDF, 0x80,
    };
    EXPECT_EQ(Bytes(s), expected);
}

TEST(EngineState, FullRecordsRoundTripBitExact)
{
    for (bool turbo : {false, true}) {
        Engine a, b;
        // Nothing in the record says whether turbo values follow, so the reading engine must be
        // set up like the writing one.
        ASSERT_TRUE(a.SetProperties(turbo ? TurboProperties() : Engine::Properties()));
        ASSERT_TRUE(b.SetProperties(turbo ? TurboProperties() : Engine::Properties()));
        Drive(a);
        a.m_sData.fRps = 612.345678f;
        a.m_sData.fTorqueEfficiency = 0.3333333f;
        a.m_sData.gearboxSynchronizerDamage = 0.1234567f;
        NET::BitStream s;
        a.WriteState(s);
        NET::BitStream in(s.GetData(), s.GetByteLength());
        ASSERT_TRUE(b.ReadState(in)) << turbo;
        EXPECT_TRUE(SameState(a, b)) << turbo;
        EXPECT_FLOAT_EQ(b.GetGearRatio(), 3.0f * 2.1f) << "recomputed from the gear";
        // Comparing the bytes goes further than SameState: 0.0f and -0.0f are equal under == but
        // differ in their sign bit.
        NET::BitStream again;
        b.WriteState(again);
        EXPECT_EQ(Bytes(again), Bytes(s));
    }
}

TEST(EngineState, CompactRecordsRoundTripWithinAStep)
{
    Engine a, b;
    ASSERT_TRUE(a.SetProperties(TurboProperties()));
    ASSERT_TRUE(b.SetProperties(TurboProperties()));
    Drive(a);
    // Drive left the engine off, and a stopped engine refuses the gear, so it is switched on just
    // for the request.
    a.m_sData.switchedOff = 0;
    ASSERT_TRUE(a.RequestGear(-1, true));
    a.m_sData.switchedOff = 1;
    a.m_sData.fRps = 612.345678f;
    a.m_sData.clutch = 0.123f;
    a.m_sData.fTorqueEfficiency = 0.3333333f;
    a.m_sData.gearboxSynchronizerDamage = 0.75f;
    a.GetTurboCharger()->m_turbineRPM = 123456.0f;
    NET::BitStream s;
    a.WriteCompactState(s);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(b.ReadCompactState(in));
    // The largest error allowed is one step of the 16-bit scale: about 0.000015 for values from 0
    // to 1, 0.24 rad/s for the speed and 2.3 for the turbine. Shift time and torque travel as
    // floats and must match exactly.
    const float unitStep = 1.0f / 65535.0f;
    EXPECT_NEAR(b.m_sData.fRps, 612.345678f, 16000.0f / 65535.0f);
    EXPECT_NEAR(b.m_sData.clutch, 0.123f, unitStep);
    EXPECT_EQ(b.m_sData.fShiftTime, a.m_sData.fShiftTime);
    EXPECT_EQ(b.m_sData.fTorque, a.m_sData.fTorque);
    EXPECT_NEAR(b.m_sData.fTorqueEfficiency, 0.3333333f, unitStep);
    EXPECT_NEAR(b.m_sData.gearboxSynchronizerDamage, 0.75f, unitStep);
    EXPECT_TRUE(b.IsInReverse()) << "a 4-bit gear index";
    EXPECT_EQ(b.m_sData.currentMapping, 2);
    EXPECT_EQ(b.GetBlockedGear(), 3);
    EXPECT_TRUE(b.IsSwitchedOff());
    EXPECT_FLOAT_EQ(b.GetGearRatio(), -2.9f * 2.1f);
    EXPECT_NEAR(b.GetTurboCharger()->m_turbineRPM, 123456.0f, 150000.0f / 65535.0f);
    EXPECT_NEAR(b.GetTurboCharger()->m_efficiency, 0.75f, unitStep);
}

TEST(EngineState, RecordsAnEngineCannotTakeLeaveItAsItWas)
{
    struct Case {
        const char* what;
        void (*change)(FullRecord&);
        bool accepted;
    };
    // With six gears the gear index may run from 0 to 7. A blocked gear must be 2nd to 5th, index
    // 3 to 6, or 0 for none. Index 11 is 1011 in binary: a reader that kept three bits would see 3
    // and wrongly take it for 2nd.
    const Case cases[] = {
        {"a sound record", [](FullRecord&) {}, true},
        {"the top gear", [](FullRecord& r) { r.gear = 7; }, true},
        {"reverse", [](FullRecord& r) { r.gear = 0; }, true},
        {"a gear above the top", [](FullRecord& r) { r.gear = 8; }, false},
        {"a gear below reverse", [](FullRecord& r) { r.gear = 0xFF; }, false},
        {"mapping 2", [](FullRecord& r) { r.mapping = 2; }, true},
        {"mapping 3", [](FullRecord& r) { r.mapping = 3; }, false},
        {"mapping 255", [](FullRecord& r) { r.mapping = 255; }, false},
        {"2nd blocked", [](FullRecord& r) { r.blocked = 3; }, true},
        {"5th blocked", [](FullRecord& r) { r.blocked = 6; }, true},
        {"1st blocked", [](FullRecord& r) { r.blocked = 2; }, false},
        {"neutral blocked", [](FullRecord& r) { r.blocked = 1; }, false},
        {"the top gear blocked", [](FullRecord& r) { r.blocked = 7; }, false},
        {"a blocked gear beyond 3 bits", [](FullRecord& r) { r.blocked = 11; }, false},
        {"speed not a number", [](FullRecord& r) { r.values[0] = kNaN; }, false},
        {"infinite torque", [](FullRecord& r) { r.values[3] = -kInf; }, false},
        {"shift time not a number", [](FullRecord& r) { r.values[2] = kNaN; }, false},
        {"turbine speed not a number", [](FullRecord& r) { r.turbo[0] = kNaN; }, false},
        {"turbo efficiency infinite", [](FullRecord& r) { r.turbo[1] = kInf; }, false},
    };
    for (const Case& c : cases) {
        FullRecord record;
        c.change(record);
        const std::vector<uint8_t> bytes = record.Write();
        // Both engines are driven alike, so the second one serves as the state to compare with
        // after a refusal.
        Engine e, before;
        DriveTurbo(e);
        DriveTurbo(before);
        NET::BitStream in(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(e.ReadState(in), c.accepted) << c.what;
        // A refused record is still read to its end, so whatever follows it in a stream starts at
        // the right bit.
        EXPECT_EQ(in.GetCursor(), 217u + 64u) << c.what << ": the record's bits are taken";
        if (!c.accepted) EXPECT_TRUE(SameState(e, before)) << c.what;
        else EXPECT_EQ(e.m_sData.fRps, 300.0f) << c.what;
    }

    // A record cut short.
    const std::vector<uint8_t> bytes = FullRecord().Write();
    Engine e, before;
    DriveTurbo(e);
    DriveTurbo(before);
    // 30 bytes are 240 bits: the 217 engine bits are there, but the first turbo float would end at
    // bit 249. The complete engine part must not be applied on its own.
    NET::BitStream in(bytes.data(), 30);
    EXPECT_FALSE(e.ReadState(in));
    EXPECT_TRUE(SameState(e, before));
}

TEST(EngineState, CompactFieldsOutsideTheGearboxAreRefused)
{
    struct Case {
        int gear;    // 4-bit signed
        int blocked; // 4 bits
        bool accepted;
    };
    // Four signed bits hold -8 to 7, so the top gear's index 7 just fits and negative ones are
    // refused. Blocked 12 is 1100 in binary, and its low three bits alone would pass as 4, which
    // is 3rd.
    const Case cases[] = {{3, 0, true}, {7, 0, true}, {-8, 0, false}, {-1, 0, false}, {3, 6, true}, {3, 8, false},
                          {3, 12, false}};
    for (const Case& c : cases) {
        NET::BitStream s;
        for (int i = 0; i < 2; ++i) s.WriteUInt32Bits(100, 16);
        s.WriteFloat(0.0f);
        s.WriteFloat(0.0f);
        for (int i = 0; i < 2; ++i) s.WriteUInt32Bits(100, 16);
        s.WritePartialByte(uint8_t(c.gear), 4);
        s.WriteByte(0);
        s.WritePartialByte(uint8_t(c.blocked), 4);
        s.WriteBool(false);
        Engine e;
        ASSERT_TRUE(e.SetProperties({}));
        NET::BitStream in(s.GetData(), s.GetByteLength());
        EXPECT_EQ(e.ReadCompactState(in), c.accepted) << c.gear << " " << c.blocked;
        if (!c.accepted) {
            // A new engine is in neutral, so a gear taken from a refused record would show here.
            EXPECT_TRUE(e.IsInNeutral());
        }
    }
}

namespace {

// The seed of the state readers' fuzz target for a form and a turbo choice: the selector
// byte, then the record a driven engine writes.
std::vector<uint8_t> SeedRecord(bool compact, bool turbo)
{
    Engine e;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(e.SetProperties(turbo ? TurboProperties() : Engine::Properties()));
    Drive(e);
    NET::BitStream s;
    if (compact) e.WriteCompactState(s);
    else e.WriteState(s);
    std::vector<uint8_t> bytes = Bytes(s);
    // Bit 0 selects the compact form and bit 1 the turbo, so a compact record with a turbo starts
    // with 3.
    bytes.insert(bytes.begin(), uint8_t((compact ? 1 : 0) | (turbo ? 2 : 0)));
    return bytes;
}

} // namespace

TEST(EngineState, FuzzSeedsAreRecordsTheEngineWrites)
{
    // The order follows the bits of kind: 1 is compact, 2 is turbo, and 3 is both.
    const char* names[] = {"full", "compact", "full_turbo", "compact_turbo"};
    for (int kind = 0; kind < 4; ++kind) {
        const std::string path = std::string(QEL_FUZZ_CORPUS) + "/engine/" + names[kind] + ".bin";
        const std::vector<uint8_t> expected = SeedRecord(kind & 1, kind & 2);
        // Comes before the read, so a file that was just rewritten is what gets compared.
        PhysicsTest::RewriteSeedFileIfAsked(path, expected);
        EXPECT_EQ(PhysicsTest::ReadSeedFile(path), expected) << path;
    }
}

// The crafted seeds are the full seed with one value no engine holds: each is refused and
// the engine stays as it was.
TEST(EngineState, CraftedFuzzSeedsAreRefused)
{
    for (const char* name : {"full_clutch_5", "full_shift_time_1e30", "full_torque_efficiency_100"}) {
        const std::vector<uint8_t> seed = PhysicsTest::ReadSeedFile(std::string(QEL_FUZZ_CORPUS) + "/engine/" + name + ".bin");
        // The selector byte and at least one byte of record must exist before seed[0] and
        // seed.data() + 1 are used.
        ASSERT_GT(seed.size(), 1u) << name;
        ASSERT_EQ(seed[0], 0) << name << ": a full record of an engine without a turbo";
        Engine e;
        ASSERT_TRUE(e.SetProperties(Engine::Properties()));
        const Engine::SBackupable before = e.m_sData;
        // Skips the selector byte, which is not part of the engine's record.
        NET::BitStream stream(seed.data() + 1, uint32_t(seed.size() - 1));
        EXPECT_FALSE(e.ReadState(stream)) << name;
        EXPECT_EQ(e.m_sData.clutch, before.clutch) << name;
        EXPECT_EQ(e.m_sData.fShiftTime, before.fShiftTime) << name;
        EXPECT_EQ(e.m_sData.fTorqueEfficiency, before.fTorqueEfficiency) << name;
        EXPECT_EQ(e.m_sData.iGear, before.iGear) << name;
    }
}
