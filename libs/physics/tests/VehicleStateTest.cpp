// The sample car's whole state on bit streams (exact and compact), refused records, a
// rewind that replays to the same state, and the race's reset, repair, seed and placement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SeedFiles.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/ElectronicControlUnit.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/fuzz/SampleCar.h"
#include "platform/engine/Hash.h"

using namespace Physics;
using PhysicsSample::SampleCar;
using ZUN::GVector3;

namespace {

uint64_t HashOf(const std::vector<uint8_t>& bytes)
{
    return ZUN::Hash64(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The scripted drive: pull away, weave, brake, all at the race's step.
struct Script {
    uint8_t throttle;
    uint8_t brake;
    int8_t steer;
};

Script ScriptAt(int step)
{
    if (step < 60) return {127, 0, 0};
    if (step < 150) return {110, 0, int8_t((step / 15) % 2 ? 60 : -60)};
    if (step < 190) return {0, 127, 20};
    return {90, 0, -30};
}

bool ReadBytes(Vehicle& car, const std::vector<uint8_t>& bytes, bool compact, uint32_t bits = ~0u)
{
    NET::BitStream s(bytes.data(), uint32_t(bytes.size()));
    if (bits != ~0u) {
        // A record cut after that many bits.
        NET::BitStream cut(uint32_t(bytes.size()) + 1);
        cut.WriteBits(bytes.data(), bits);
        cut.SetCursor(0);
        return compact ? car.ReadCompactState(cut) : car.ReadState(cut);
    }
    return compact ? car.ReadCompactState(s) : car.ReadState(s);
}

} // namespace

TEST(VehicleState, SampleCarIsBuilt)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    EXPECT_NE(s.car.FindElement(ZUN::CObjectId("GfxSteeringWheel")), nullptr);
    SampleCar without(false);
    ASSERT_STREQ(without.fault, "");
    EXPECT_EQ(without.car.FindElement(ZUN::CObjectId("GfxSteeringWheel")), nullptr);
}

TEST(VehicleState, FullRoundTripIsExact)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int i = 0; i < 120; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    s.car.m_sData.steerDamage = 0.125f;
    s.car.m_sData.iRespawnTimer = -7;
    s.car.m_sData.iRandSeed = 0xDEADBEEFu;
    const std::vector<uint8_t> first = s.FullState();
    // The saved scalars lead, as their 20 bytes.
    ASSERT_GE(first.size(), 20u);
    float steerDamage;
    std::memcpy(&steerDamage, first.data() + 8, 4);
    EXPECT_EQ(steerDamage, 0.125f);
    EXPECT_EQ(first[16], 0xEF);
    EXPECT_EQ(first[19], 0xDE);

    const CIReference before = s.car.m_oReference;
    s.car.m_oReference.m_vForce = {1.0f, 2.0f, 3.0f};
    s.car.m_oReference.m_vTorque = {4.0f, 5.0f, 6.0f};
    ASSERT_TRUE(ReadBytes(s.car, first, false));
    const CIReference& after = s.car.m_oReference;
    EXPECT_EQ(std::memcmp(&after.m_vPos, &before.m_vPos, sizeof(GVector3)), 0);
    EXPECT_EQ(std::memcmp(&after.m_qOrientation, &before.m_qOrientation, sizeof(ZUN::GQuaternion)), 0);
    EXPECT_EQ(std::memcmp(&after.m_vLMomentum, &before.m_vLMomentum, sizeof(GVector3)), 0);
    EXPECT_EQ(std::memcmp(&after.m_vAMomentum, &before.m_vAMomentum, sizeof(GVector3)), 0);
    EXPECT_EQ(after.m_vForce.LengthSq(), 0.0f);
    EXPECT_EQ(after.m_vTorque.LengthSq(), 0.0f);
    EXPECT_EQ(s.FullState(), first);
}

TEST(VehicleState, CompactRoundTripStaysWithinAStep)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int i = 0; i < 100; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    s.car.m_sData.fBrakeEfficiency = 0.6f;
    s.car.m_sData.steerDamage = -0.3f;
    s.car.m_sData.fDistance = 123.0f;
    const CIReference frame = s.car.m_oReference;
    const std::vector<uint8_t> compact = s.CompactState();
    EXPECT_LT(compact.size(), s.FullState().size());
    s.car.m_oReference.m_vForce = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(ReadBytes(s.car, compact, true));
    const float positionStep = 40000.0f / float((1u << 24) - 1);
    const float momentumStep = 400000.0f / float((1u << 24) - 1);
    const CIReference& read = s.car.m_oReference;
    EXPECT_NEAR(read.m_vPos.x, frame.m_vPos.x, positionStep);
    EXPECT_NEAR(read.m_vPos.z, frame.m_vPos.z, positionStep);
    EXPECT_NEAR(read.m_vLMomentum.z, frame.m_vLMomentum.z, momentumStep);
    EXPECT_NEAR(read.m_qOrientation.w, frame.m_qOrientation.w, 2.0f / 65535.0f);
    EXPECT_EQ(read.m_vForce.LengthSq(), 0.0f);
    EXPECT_NEAR(s.car.m_sData.fBrakeEfficiency, 0.6f, 1.0f / 65535.0f);
    EXPECT_NEAR(s.car.m_sData.steerDamage, -0.3f, 2.0f / 65535.0f);
    // Not sent: kept.
    EXPECT_EQ(s.car.m_sData.fDistance, 123.0f);

    // A second round trip stays within one step of the first.
    const CIReference once = s.car.m_oReference;
    ASSERT_TRUE(ReadBytes(s.car, s.CompactState(), true));
    EXPECT_NEAR(s.car.m_oReference.m_vPos.x, once.m_vPos.x, positionStep);
    EXPECT_NEAR(s.car.m_oReference.m_vPos.z, once.m_vPos.z, positionStep);
    EXPECT_NEAR(s.car.m_oReference.m_vLMomentum.z, once.m_vLMomentum.z, momentumStep);
}

TEST(VehicleState, CompactValuesAreClamped)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    struct Case {
        float x;
        float expected;
    };
    const Case cases[] = {{20000.5f, 20000.0f}, {-20000.0f, -20000.0f}, {-25000.0f, -20000.0f}};
    for (const Case& c : cases) {
        s.car.m_oReference.m_vPos.x = c.x;
        s.car.m_oReference.m_qOrientation = ZUN::GQuaternion::IDENTITY;
        s.car.m_oReference.UpdateMatrix();
        ASSERT_TRUE(ReadBytes(s.car, s.CompactState(), true)) << c.x;
        EXPECT_EQ(s.car.m_oReference.m_vPos.x, c.expected) << c.x;
        // A component 0 is the step just below the middle.
        EXPECT_NEAR(s.car.m_oReference.m_qOrientation.x, -1.0f + 2.0f * 32767.0f / 65535.0f, 1e-9f);
    }
}

TEST(VehicleState, TwoDrivesGiveTheSameStates)
{
    SampleCar a, b;
    ASSERT_STREQ(a.fault, "");
    uint32_t raceSeedA = 12345u, raceSeedB = 12345u;
    a.car.SeedRandom(raceSeedA);
    b.car.SeedRandom(raceSeedB);
    for (int i = 0; i < 250; ++i) {
        const Script in = ScriptAt(i);
        a.Step(in.throttle, in.brake, in.steer);
        b.Step(in.throttle, in.brake, in.steer);
        ASSERT_EQ(HashOf(a.FullState()), HashOf(b.FullState())) << "step " << i;
    }
    // The drive went somewhere.
    EXPECT_GT(a.car.m_sData.fDistance, 20.0f);
}

// A rewind: the state written at 3 s is read back after the drive went on, the input is
// replayed, and the car reaches the first pass's state at 6 s.
// The aids' interventions on the replayed stretch are counted when asked.
uint64_t RewoundHashAt6s(SampleCar& s, uint64_t& firstPass, CIReference& firstFrame, int* interventions = nullptr)
{
    uint32_t raceSeed = 99u;
    s.car.SeedRandom(raceSeed);
    constexpr int kRewindStep = 75;   // 3 s
    constexpr int kCompareStep = 150; // 6 s
    std::vector<uint8_t> at3;
    for (int i = 0; i < kCompareStep; ++i) {
        if (i == kRewindStep) at3 = s.FullState();
        const Script in = ScriptAt(i);
        s.Step(in.throttle, in.brake, in.steer);
    }
    firstPass = HashOf(s.FullState());
    firstFrame = s.car.m_oReference;
    EXPECT_TRUE(ReadBytes(s.car, at3, false));
    EXPECT_EQ(s.FullState(), at3);
    for (int i = kRewindStep; i < kCompareStep; ++i) {
        const Script in = ScriptAt(i);
        s.Step(in.throttle, in.brake, in.steer);
        if (!interventions) continue;
        for (const VehicleElement* e : s.car.GetElements()) {
            const auto* aid = dynamic_cast<const ElectronicControlUnit*>(e);
            if (aid && aid->IsIntervening()) ++*interventions;
        }
    }
    return HashOf(s.FullState());
}

TEST(VehicleState, RewindReplaysToTheSameState)
{
    SampleCar s(false);
    ASSERT_STREQ(s.fault, "");
    // The aids off: see the next test.
    RealismSettings settings;
    settings.bAutoTransmission = true;
    s.car.ApplyRealismSettings(settings);
    uint64_t firstPass = 0;
    CIReference frame;
    EXPECT_EQ(RewoundHashAt6s(s, firstPass, frame), firstPass);
}

// The aids act on the tyres' slips, which the wheel's record does not carry: a read derives
// them again from the state it restores, so a replay with the aids on is exact as well.
TEST(VehicleState, RewindWithTheAidsReplaysToTheSameState)
{
    SampleCar s(false);
    ASSERT_STREQ(s.fault, "");
    uint64_t firstPass = 0;
    CIReference first;
    int interventions = 0;
    EXPECT_EQ(RewoundHashAt6s(s, firstPass, first, &interventions), firstPass);
    EXPECT_EQ(std::memcmp(&s.car.m_oReference.m_vPos, &first.m_vPos, sizeof(GVector3)), 0);
    EXPECT_EQ(std::memcmp(&s.car.m_oReference.m_vSpeed, &first.m_vSpeed, sizeof(GVector3)), 0);
    // The replayed stretch is one the aids act on.
    EXPECT_GT(interventions, 0);
}

TEST(VehicleState, RefusedRecordsLeaveTheCarAsItWas)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int i = 0; i < 80; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    const std::vector<uint8_t> good = s.FullState();
    // Another state to read the broken records over.
    for (int i = 80; i < 90; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    const std::vector<uint8_t> current = s.FullState();
    const CIReference frame = s.car.m_oReference;
    ASSERT_NE(good, current);

    // Every cut of a real record.
    // The record's layout is the car's: the current state is as long as the good one.
    const uint32_t bits = s.Bits(false);
    for (uint32_t cut = 0; cut < bits; cut += (cut < 800 ? 1 : 7)) {
        ASSERT_FALSE(ReadBytes(s.car, good, false, cut)) << cut;
        ASSERT_EQ(s.FullState(), current) << cut;
    }
    const std::vector<uint8_t> compact = s.CompactState();
    for (uint32_t cut = 0; cut < s.Bits(true); cut += 3) {
        ASSERT_FALSE(ReadBytes(s.car, compact, true, cut)) << cut;
        ASSERT_EQ(s.FullState(), current) << cut;
    }

    struct Case {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const float nan = std::nanf("");
    std::vector<uint8_t> nanBytes(4);
    std::memcpy(nanBytes.data(), &nan, 4);
    const float two = 2.0f;
    std::vector<uint8_t> twoBytes(4);
    std::memcpy(twoBytes.data(), &two, 4);
    const Case cases[] = {
        {"a distance that is no number", 4, nanBytes},
        {"a position that is no number", 20, nanBytes},
        {"an orientation that is no rotation", 32, twoBytes},
        {"a gear beyond the gearbox", 96, {50}},
        {"a mapping beyond the engine's", 97, {200}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.offset, c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(ReadBytes(s.car, bad, false)) << c.what;
        EXPECT_EQ(s.FullState(), current) << c.what;
        EXPECT_EQ(std::memcmp(&s.car.m_oReference.m_vPos, &frame.m_vPos, sizeof(GVector3)), 0) << c.what;
    }
    // The good record is still taken.
    EXPECT_TRUE(ReadBytes(s.car, good, false));
    EXPECT_EQ(s.FullState(), good);
}

// A record carrying more after the state: what follows is read from where the state ended,
// and its refusal puts the car back as a refused state does, in either form.
TEST(VehicleState, ARecordRefusedAfterItsStateLeavesTheCarAsItWas)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int i = 0; i < 80; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    for (const bool compact : {false, true}) {
        NET::BitStream record;
        if (compact) s.car.WriteCompactState(record);
        else s.car.WriteState(record);
        const uint32_t stateBits = record.GetBitLength();
        record.WriteUInt32(0xC0FFEE42u);
        const std::vector<uint8_t> taken = s.FullState();
        for (int i = 80; i < 90; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
        const std::vector<uint8_t> current = s.FullState();
        ASSERT_NE(taken, current);

        for (const bool accept : {false, true}) {
            record.SetCursor(0);
            uint32_t restAt = 0, word = 0;
            const bool read = s.car.ReadStateThen(record, compact, [&](NET::BitStream& rest) {
                restAt = rest.GetCursor();
                word = uint32_t(rest.ReadInt32());
                return accept;
            });
            EXPECT_EQ(read, accept) << compact;
            EXPECT_EQ(restAt, stateBits) << compact;
            EXPECT_EQ(word, 0xC0FFEE42u) << compact;
            if (!accept) EXPECT_EQ(s.FullState(), current) << compact;
        }
        // The exact form is taken as it was written; the compact one moved the car.
        if (compact) EXPECT_NE(s.FullState(), current);
        else EXPECT_EQ(s.FullState(), taken);
    }
}

namespace {

// The record with 32 bits from `bit` on replaced by the float.
std::vector<uint8_t> WithFloatAtBit(const std::vector<uint8_t>& record, uint32_t bits, uint32_t bit, float value)
{
    NET::BitStream in(record.data(), uint32_t(record.size()));
    NET::BitStream out(uint32_t(record.size()) + 8);
    for (uint32_t i = 0; i < bit; ++i) out.WriteBool(in.ReadBool());
    out.WriteFloat(value);
    for (uint32_t i = 0; i < 32; ++i) in.ReadBool();
    for (uint32_t i = bit + 32; i < bits; ++i) out.WriteBool(in.ReadBool());
    return std::vector<uint8_t>(out.GetWriteData(), out.GetWriteData() + out.GetByteLength());
}

template <typename Part>
uint32_t StateBits(const Part& part)
{
    NET::BitStream s;
    part.WriteState(s);
    return s.GetBitLength();
}

} // namespace

// Values a replay or a peer could send that are finite but no state of the car: the
// record is refused whole and the car stays as it was.
TEST(VehicleState, ImpossibleValuesAreRefusedWhole)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int i = 0; i < 80; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    const std::vector<uint8_t> good = s.FullState();
    const uint32_t bits = s.Bits(false);
    for (int i = 80; i < 90; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    const std::vector<uint8_t> current = s.FullState();
    ASSERT_NE(good, current);

    // Where the parts' records start: the saved scalars (20 bytes), the frame (position,
    // orientation, momenta), the engine, then wheel 0 and suspension 0.
    const uint32_t frame = 20 * 8;
    const uint32_t engine = frame + 13 * 32;
    const uint32_t suspension = engine + StateBits(s.car.GetEngine()) + StateBits(*s.car.GetWheel(0));
    // The momentum of this car at 1,030 km/h along each axis together, yet each axis within
    // the compact form's range.
    const float mass = s.car.GetMass();
    const float fast = 286.0f / std::sqrt(3.0f) * mass;
    ASSERT_LT(fast, 200000.0f);
    struct Case {
        const char* what;
        uint32_t bit;
        float value;
        int repeat; // consecutive floats given the value
    };
    const Case cases[] = {
        {"brake efficiency 2", 0, 2.0f, 1},
        {"steering damage 1e30", 8 * 8, 1e30f, 1},
        {"linear momentum 1e30", frame + 7 * 32, 1e30f, 1},
        {"linear momentum -1e30", frame + 8 * 32, -1e30f, 1},
        {"linear momentum 1e6 (2,970 km/h)", frame + 7 * 32, 1e6f, 1},
        {"linear momentum of 1,030 km/h", frame + 7 * 32, fast, 3},
        {"angular momentum 1e30", frame + 10 * 32, 1e30f, 1},
        {"angular momentum -1e30", frame + 12 * 32, -1e30f, 1},
        {"clutch 5", engine + 32, 5.0f, 1},
        {"shift time 1e30", engine + 2 * 32, 1e30f, 1},
        {"shift time below 0", engine + 2 * 32, -1.0f, 1},
        {"torque efficiency 100", engine + 4 * 32, 100.0f, 1},
        {"gearbox damage 1e30", engine + 5 * 32, 1e30f, 1},
        {"suspension compression 1e30", suspension, 1e30f, 1},
        {"suspension compression -1e30", suspension, -1e30f, 1},
        {"suspension compression speed 1e30", suspension + 32, 1e30f, 1},
        {"suspension efficiency 2", suspension + 2 * 32, 2.0f, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        for (int k = 0; k < c.repeat; ++k) bad = WithFloatAtBit(bad, bits, c.bit + uint32_t(k) * 32, c.value);
        ASSERT_EQ(bad.size(), good.size()) << c.what;
        EXPECT_FALSE(ReadBytes(s.car, bad, false)) << c.what;
        EXPECT_EQ(s.FullState(), current) << c.what;
    }
    // A momentum just inside both bounds is taken: the bounds are the refusal, not the
    // rewrite.
    const std::vector<uint8_t> slow = WithFloatAtBit(good, bits, frame + 7 * 32, 150.0f * mass);
    EXPECT_TRUE(ReadBytes(s.car, slow, false));
    EXPECT_FLOAT_EQ(s.car.m_oReference.m_vLMomentum.x, 150.0f * mass);
    EXPECT_TRUE(ReadBytes(s.car, good, false));
    EXPECT_EQ(s.FullState(), good);
}

TEST(VehicleState, ResetKeepsDamageUnlessRepairing)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int i = 0; i < 60; ++i) s.Step(127, 0, 10);
    s.car.m_sData.steerDamage = 0.2f;
    s.car.SetBrakeDamage(0.5f);
    s.car.GetSuspension(1)->SetSpringDamage(0.25f);
    s.car.GetSuspension(2)->SetDamperDamage(0.5f);
    s.car.m_sData.iRespawnTimer = 5;
    s.car.m_sData.iRandSeed = 77;
    s.car.m_fSlipstream = 0.5f;
    const float distance = s.car.m_sData.fDistance;
    ASSERT_GT(distance, 1.0f);

    s.car.Reset(false);
    EXPECT_EQ(s.car.m_sData.fDistance, distance);
    EXPECT_EQ(s.car.m_sData.steerDamage, 0.2f);
    EXPECT_EQ(s.car.m_sData.fBrakeEfficiency, 0.5f);
    EXPECT_EQ(s.car.GetSuspension(1)->GetBackupable().m_efficiency, 0.75f);
    EXPECT_EQ(s.car.GetSuspension(2)->GetBackupable().m_damperEfficiency, 0.5f);
    EXPECT_EQ(s.car.m_sData.iRespawnTimer, 0);
    EXPECT_EQ(s.car.m_sData.iRandSeed, 0u);
    EXPECT_EQ(s.car.m_fSlipstream, 1.0f);
    EXPECT_EQ(s.car.m_fThrottle, 0.0f);
    EXPECT_EQ(s.car.GetEngine().GetGear(), 0);

    s.car.Reset(true);
    EXPECT_EQ(s.car.m_sData.fDistance, 0.0f);
    EXPECT_EQ(s.car.m_sData.steerDamage, 0.0f);
    EXPECT_EQ(s.car.m_sData.fBrakeEfficiency, 1.0f);
    EXPECT_EQ(s.car.GetSuspension(1)->GetBackupable().m_efficiency, 1.0f);
    EXPECT_EQ(s.car.GetSuspension(2)->GetBackupable().m_damperEfficiency, 1.0f);
}

TEST(VehicleState, SeedComesFromTheRacesGenerator)
{
    SampleCar a, b;
    ASSERT_STREQ(a.fault, "");
    uint32_t race = 4242u;
    a.car.SeedRandom(race);
    b.car.SeedRandom(race);
    // One draw each: the second car gets the generator's next state.
    EXPECT_NE(a.car.m_sData.iRandSeed, b.car.m_sData.iRandSeed);
    EXPECT_EQ(b.car.m_sData.iRandSeed, race);
    uint32_t again = 4242u;
    SampleCar c;
    c.car.SeedRandom(again);
    EXPECT_EQ(c.car.m_sData.iRandSeed, a.car.m_sData.iRandSeed);
}

TEST(VehicleState, PlacementLiftsTheDeepestWheelToTheGround)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    // Flat ground at height 0 under every wheel.
    for (int i = 0; i < 4; ++i) {
        s.car.GetWheel(i)->GetContactPatch().SetPosition({0.0f, 0.0f, 0.0f});
        s.car.GetWheel(i)->GetContactPatch().SetNormal({0.0f, 1.0f, 0.0f});
    }
    float lowest = 0.0f;
    for (int i = 0; i < 4; ++i) lowest = std::min(lowest, s.car.GetSuspension(i)->m_wheelNeutralPosition.y);
    struct Case {
        float depth; // of the lowest wheel below the ground after the 2 m drop
        float lift;
    };
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}};
    for (const Case& c : cases) {
        const float y = 2.0f - lowest - c.depth;
        s.car.m_oReference.m_vLMomentum = {100.0f, 0.0f, 0.0f};
        s.car.m_oReference.m_vAMomentum = {0.0f, 30.0f, 0.0f};
        s.car.GetWheel(0)->m_sData.fRotSpeed = 30.0f;
        s.car.GetEngine().m_sData.fRps = 500.0f;
        s.car.PlaceOnTrack({5.0f, y, 7.0f}, {1.0f, 0.0f, 0.0f});
        const CIReference& f = s.car.m_oReference;
        EXPECT_NEAR(f.m_vPos.y, y - 2.0f + c.lift, 1e-4f) << c.depth;
        EXPECT_EQ(f.m_vPos.x, 5.0f);
        EXPECT_EQ(f.m_vLMomentum.LengthSq(), 0.0f);
        EXPECT_EQ(f.m_vAMomentum.LengthSq(), 0.0f);
        EXPECT_EQ(s.car.GetWheel(0)->GetRotationSpeed(), 0.0f) << "the wheels stop";
        EXPECT_EQ(s.car.GetEngine().GetSpeed(), 0.0f) << "the engine starts again from idle";
        EXPECT_FALSE(s.car.GetEngine().IsSwitchedOff());
        // Facing +x, upright.
        EXPECT_NEAR(f.m_mRotation.m[2][0], 1.0f, 1e-5f);
        EXPECT_NEAR(f.m_mRotation.m[1][1], 1.0f, 1e-5f);
    }
}

TEST(VehicleState, SetPoseJumpsWithTheVelocity)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    const ZUN::GQuaternion q = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, 0.5f);
    s.car.SetPose({10.0f, 1.0f, -3.0f}, q, {0.0f, 0.0f, 12.0f});
    const CIReference& f = s.car.m_oReference;
    EXPECT_EQ(f.m_vPos.x, 10.0f);
    EXPECT_NEAR(f.m_vSpeed.z, 12.0f, 1e-5f);
    EXPECT_NEAR(f.m_vLMomentum.z, 12.0f * f.GetMass(), 1e-2f);
    EXPECT_NEAR(f.m_mRotation.m[2][0], std::sin(0.5f), 1e-5f);
}


namespace {

// The corpus seeds: the form byte, then a state the sample car wrote after a drive.
std::vector<uint8_t> SeedRecord(bool compact, int steps)
{
    SampleCar s;
    for (int i = 0; i < steps; ++i) s.Step(ScriptAt(i).throttle, ScriptAt(i).brake, ScriptAt(i).steer);
    std::vector<uint8_t> seed{uint8_t(compact ? 1 : 0)};
    const std::vector<uint8_t> state = s.Bytes(compact);
    seed.insert(seed.end(), state.begin(), state.end());
    return seed;
}

const char* const kSeedNames[] = {"full_start", "compact_start", "full_drive", "compact_drive"};

} // namespace

TEST(VehicleState, FuzzSeedsAreStatesTheCarTakes)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    for (int kind = 0; kind < 4; ++kind) {
        const std::string path = std::string(QEL_FUZZ_CORPUS) + "/vehicle/" + kSeedNames[kind] + ".bin";
        if (std::getenv("QEL_WRITE_SEEDS"))
            PhysicsTest::RewriteSeedFileIfAsked(path, SeedRecord(kind & 1, kind & 2 ? 160 : 0));
        const std::vector<uint8_t> seed = PhysicsTest::ReadSeedFile(path);
        ASSERT_GT(seed.size(), 1u) << path;
        EXPECT_EQ(seed[0], kind & 1) << path;
        NET::BitStream stream(seed.data() + 1, uint32_t(seed.size() - 1));
        EXPECT_TRUE(kind & 1 ? s.car.ReadCompactState(stream) : s.car.ReadState(stream)) << path;
    }
}

// Rewinds all along the drive, the aids on: each replay lands on the first pass's state.
// Left out are the moments the state does not hold, a running reverse timer or a gear
// waiting to be retried.
TEST(VehicleState, RewindsAlongTheDriveWithTheAidsReplayExactly)
{
    constexpr int kEnd = 260;
    int compared = 0;
    for (int k = 10; k < kEnd; k += 3) {
        SampleCar s(false);
        ASSERT_STREQ(s.fault, "");
        uint32_t raceSeed = 99u;
        s.car.SeedRandom(raceSeed);
        std::vector<uint8_t> atK;
        bool untracked = false;
        for (int i = 0; i < kEnd; ++i) {
            if (i == k) {
                atK = s.FullState();
                const auto* h = dynamic_cast<const CarInputHandler*>(s.car.FindElement(ZUN::CObjectId("InputHandler")));
                ASSERT_NE(h, nullptr);
                untracked = h->ReverseTimer > 0.0f || h->GetPendingGear() != 0;
            }
            const Script in = ScriptAt(i);
            s.Step(in.throttle, in.brake, in.steer);
        }
        if (untracked) continue;
        const uint64_t firstPass = HashOf(s.FullState());
        ASSERT_TRUE(ReadBytes(s.car, atK, false)) << k;
        for (int i = k; i < kEnd; ++i) {
            const Script in = ScriptAt(i);
            s.Step(in.throttle, in.brake, in.steer);
        }
        EXPECT_EQ(HashOf(s.FullState()), firstPass) << "rewound to step " << k;
        ++compared;
    }
    // Most of the drive is compared.
    EXPECT_GT(compared, 60);
}
