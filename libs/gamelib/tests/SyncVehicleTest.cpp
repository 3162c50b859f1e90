// Online vehicle replicas: the owner's entry (length, flag, compact state, input, a path of
// five samples with velocities, bits against an independent writer), a replica put on that
// path at its own step, what a replica refuses, and the drawn car sliding over a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "NetWireBits.h"
#include "game/phantom/tests/PhantomTestCar.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/RaceGraphics.h"
#include "libs/gamelib/SyncVehicle.h"
#include "libs/network/base/HalfFloat.h"

namespace {

// Runs the owner's and the replica's side of a synchronised car in one process, each with a
// physics car of its own, and compares what is sent with what arrives. The owner's WriteState
// produces an entry; the replica's ReadState holds it, PreUpdate puts it on the body, and
// PostUpdate works out the drawn placement, so the calls have to come in that order. Steps are
// passed in as plain numbers and no clock runs. Most expected positions rest on a car doing 60
// m/s, which is 1 m per step.
constexpr float kStep60 = 1.0f / 60.0f;

// A car at z moving along +z at `speed`, its driver's input set.
struct DrivenCar {
    explicit DrivenCar(float z = 100.0f, float speed = 60.0f)
    {
        car.Place({3.0f, 1.0f, z});
        // The position and orientation are handed back as Place left them; the call is here for
        // the velocity.
        car.vehicle.SetPose(car.vehicle.m_oReference.m_vPos, car.vehicle.m_oReference.m_qOrientation, {0.0f, 0.0f, speed});
        car.vehicle.m_sInput.cThrottle = 127;
        // The steering byte is signed but stored unsigned: -40 is held as 216 and has to be cast
        // back to int8_t when read.
        car.vehicle.m_sInput.cSteer = uint8_t(int8_t(-40));
    }
    Physics::Vehicle& Physics() { return car.vehicle; }
    PhantomTest::Car car;
};

std::string StateBytes(const Physics::Vehicle& v)
{
    // The state is flattened to bytes so that two moments of a car can be compared exactly,
    // without a tolerance hiding a small change.
    NET::BitStream s;
    v.WriteState(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

// The entry the owner writes at `tick` (after the key), as a stream to read.
NET::BitStream SyncEntry(SyncVehicle& owner, uint32_t tick)
{
    NET::BitStream s;
    EXPECT_TRUE(owner.WriteState(s, tick));
    // A copy is returned, and the tests set its cursor themselves before reading from it.
    return NET::BitStream(s);
}

TEST(SyncVehiclePayload, SamplesWithVelocityTake220And171BitsAndFiveWithTheHeader947)
{
    NetPackedState r[5];
    for (int k = 0; k < 5; ++k) {
        NetPhantomState s;
        s.Reset();
        // Neighbouring samples have to stay within the ranges used for differences below: 3.3 m
        // per gap against 25 m, and 1.5 m/s against 80 m/s.
        s.position = {-12.25f + 0.5f * float(k), 3.0f, 50.0f + 3.3f * float(k)};
        s.velocity = {1.5f * float(k), -2.0f, 30.0f - float(k)};
        s.rotation = {0.0f, std::sin(0.05f * float(k)), 0.0f, std::cos(0.05f * float(k))};
        s.tick = 1000 + 11 * uint32_t(k);
        // The expected differences are taken between packed samples, not between the raw floats,
        // so that both writers start from the same rounded values.
        PackNetPhantomState(s, r[k]);
    }
    NetWire::Bits w;
    // The header is 20 + 20 + 3 = 43 bits, ending with the number of samples.
    w.Value(1000, 20);
    w.Value(0xFFFFF, 20);
    w.Value(5, 3);
    const float lo[3] = {-20000.0f, -10000.0f, -20000.0f}, hi[3] = {20000.0f, 10000.0f, 20000.0f};
    const float p0[3] = {r[0].position.x, r[0].position.y, r[0].position.z};
    const float v0[3] = {r[0].velocity.x, r[0].velocity.y, r[0].velocity.z};
    // A full sample is 3 x 24 for position, 3 x 16 for velocity, 3 x 16 for the axis, then 16 for
    // the angle, 20 for the tick and 16 for the distance: 220 bits.
    for (int i = 0; i < 3; ++i) w.Quantised(p0[i], lo[i], hi[i], 24);
    for (int i = 0; i < 3; ++i) w.Quantised(v0[i], -100.0f, 100.0f, 16);
    for (uint16_t a : r[0].axis) w.Value(a, 16);
    w.Value(r[0].angle, 16);
    w.Value(r[0].tick, 20);
    w.Value(r[0].distance, 16);
    ASSERT_EQ(w.bits.size(), 43u + 220u) << "header and a full sample";
    for (int k = 1; k < 5; ++k) {
        const float dp[3] = {r[k].position.x - r[k - 1].position.x, r[k].position.y - r[k - 1].position.y,
                             r[k].position.z - r[k - 1].position.z};
        const float dv[3] = {r[k].velocity.x - r[k - 1].velocity.x, r[k].velocity.y - r[k - 1].velocity.y,
                             r[k].velocity.z - r[k - 1].velocity.z};
        // Later samples send position and velocity as differences: 3 x 13 + 3 x 16 + 3 x 16 + 16 +
        // 4 + 16 = 171 bits. Thirteen bits over 50 m make steps of about 6.1 mm.
        for (float v : dp) w.Quantised(v, -25.0f, 25.0f, 13);
        for (float v : dv) w.Quantised(v, -80.0f, 80.0f, 16);
        for (uint16_t a : r[k].axis) w.Value(a, 16);
        w.Value(r[k].angle, 16);
        // Four bits hold a gap of at most 15 steps; the 11 used here fits, while a gap of 16 would
        // be sent as 0.
        w.Value((r[k].tick - r[k - 1].tick) & 0xF, 4);
        w.Value(r[k].distance, 16);
    }
    ASSERT_EQ(w.bits.size(), 43u + 220u + 4u * 171u);
    ASSERT_EQ(w.bits.size(), 947u);

    NET::BitStream one;
    NetPhantomPacket::Write(one, 1000, r, 1, true);
    EXPECT_EQ(one.GetBitLength(), 43u + 220u);
    NET::BitStream s;
    NetPhantomPacket::Write(s, 1000, r, 5, true);
    ASSERT_EQ(s.GetBitLength(), 947u);
    const std::string bytes(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
    EXPECT_EQ(NetWire::Hex(bytes), NetWire::Hex(w.Bytes()));

    // The stream is rebuilt from 119 whole bytes, 952 bits, so five padding bits follow the path.
    // The sample count tells the reader where to stop.
    NET::BitStream in(s.GetData(), s.GetByteLength());
    uint32_t tick = 0;
    NetPhantomState back[5];
    ASSERT_EQ(NetPhantomPacket::Read(in, tick, back, true), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(back[k].tick, 1000u + 11u * uint32_t(k));
        EXPECT_NEAR(back[k].velocity.x, r[k].velocity.x, 0.02f) << k;
        EXPECT_NEAR(back[k].velocity.z, r[k].velocity.z, 0.02f) << k;
        // Errors add up along the chain: four differences of at most 6.1 mm each and about 2.4 mm
        // for the first position make some 27 mm, just inside the tolerance.
        EXPECT_NEAR(back[k].position.z, r[k].position.z, 0.03f) << k;
    }
}

TEST(SyncVehiclePayload, TheEntryIsItsLengthThenFlagCompactStateInputAndTheCarsPath)
{
    DrivenCar driven;
    SyncVehicle owner({}, &driven.Physics(), true, kStep60);
    // 0.75 s over four gaps is 0.1875 s, or 11.25 steps, kept as the whole number 11.
    EXPECT_EQ(owner.GetSchedule().interval, 11) << "0.75 s over four gaps of 1/60 s steps";
    NET::BitStream entry = SyncEntry(owner, 1000);
    entry.SetCursor(0);
    const int32_t length = entry.ReadInt32();
    // The length counts bits and leaves out its own 32.
    EXPECT_EQ(uint32_t(length), entry.GetBitLength() - 32u);
    EXPECT_TRUE(entry.ReadBool()) << "the compact flag";
    NET::BitStream compact;
    driven.Physics().WriteCompactState(compact);
    // The byte count is rounded up, and the buffer starts as zeros because the unused bits of the
    // last byte take part in the comparison.
    std::string sent((compact.GetBitLength() + 7) / 8, '\0');
    entry.ReadBits(sent.data(), compact.GetBitLength());
    EXPECT_EQ(sent, std::string(reinterpret_cast<const char*>(compact.GetData()), compact.GetByteLength()));
    uint8_t input[SyncVehicle::kInputBytes];
    entry.ReadBytes(input, int32_t(sizeof input));
    EXPECT_EQ(input[0], 127);
    EXPECT_EQ(int8_t(input[6]), -40) << "the steering byte";
    uint32_t tick = 0;
    NetPhantomState path[5];
    ASSERT_EQ(NetPhantomPacket::Read(entry, tick, path, true), 5);
    EXPECT_FALSE(entry.ReadFailed());
    EXPECT_EQ(entry.GetCursor(), entry.GetBitLength()) << "the length covers the payload exactly";
    EXPECT_EQ(tick, 1000u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(path[k].tick, 1000u + 11u * uint32_t(k));
        // Each difference is rounded to 6.1 mm, and the chain of four adds up.
        EXPECT_NEAR(path[k].position.z, 100.0f + 11.0f * float(k), 0.005f + 0.0062f * float(k))
            << "60 m/s for 11 steps of 1/60 s";
        EXPECT_NEAR(path[k].velocity.z, 60.0f, 0.01f);
        EXPECT_EQ(path[k].distance, 0.0f) << "no extra value for a vehicle";
    }
    // The identity is sent as the axis (1, 0, 0) and angle 0.
    DrivenCar straight;
    straight.Physics().SetPose({0, 0, 0}, ZUN::GQuaternion::IDENTITY, {0, 0, 0});
    SyncVehicle still({}, &straight.Physics(), true, kStep60);
    NET::BitStream payload;
    // WritePayload puts no length in front, so the first bit read back is the compact flag.
    still.WritePayload(payload, 7);
    payload.SetCursor(0);
    payload.ReadBool();
    // The state is read back into its own car to move the cursor past it, as its length is not a
    // constant the test could add.
    ASSERT_TRUE(straight.Physics().ReadCompactState(payload));
    payload.ReadBytes(input, int32_t(sizeof input));
    payload.SetCursor(payload.GetCursor() + 20 + 20 + 3 + 24 * 3 + 16 * 3); // to the first sample's axis
    // 0x3C00 is 1.0 as a 16-bit float. An identity rotation has no axis of its own, so a fixed
    // unit axis goes out with angle 0.
    EXPECT_EQ(payload.ReadUInt32Bits(16), 0x3C00u);
    EXPECT_EQ(payload.ReadUInt32Bits(16), 0u);
    EXPECT_EQ(payload.ReadUInt32Bits(16), 0u);
    EXPECT_EQ(payload.ReadUInt32Bits(16), 0u) << "angle 0";
}

TEST(SyncVehiclePayload, AWriteInTheSameStepSendsThePredictionItAlreadyTook)
{
    DrivenCar driven;
    SyncVehicle owner({}, &driven.Physics(), true, kStep60);
    NET::BitStream first = SyncEntry(owner, 500);
    // The car is moved 300 m between two writes of the same step, so a path that still starts at
    // 100 can only be the stored one.
    driven.Physics().SetPose({3.0f, 1.0f, 400.0f}, driven.Physics().m_oReference.m_qOrientation, {0.0f, 0.0f, 60.0f});
    NET::BitStream again = SyncEntry(owner, 500);
    EXPECT_EQ(owner.GetSchedule().startTick, 500u);
    // The state is the car's now; the path is still the one taken at the step's first write.
    auto pathStart = [](NET::BitStream s) {
        // The stream comes in by value, so moving this cursor leaves the caller's entry alone. Bit
        // 32 is the first after the length.
        s.SetCursor(32);
        DrivenCar scratch;
        EXPECT_TRUE(s.ReadBool());
        EXPECT_TRUE(scratch.Physics().ReadCompactState(s));
        uint8_t input[SyncVehicle::kInputBytes];
        s.ReadBytes(input, int32_t(sizeof input));
        uint32_t tick = 0;
        NetPhantomState path[5];
        EXPECT_EQ(NetPhantomPacket::Read(s, tick, path, true), 5);
        return path[0].position.z;
    };
    EXPECT_NEAR(pathStart(first), 100.0f, 0.01f);
    EXPECT_NEAR(pathStart(again), 100.0f, 0.01f);
    NET::BitStream following = SyncEntry(owner, 501);
    EXPECT_NEAR(pathStart(following), 100.0f, 0.01f) << "the step after a completed path sends it again";
    NET::BitStream next = SyncEntry(owner, 502);
    EXPECT_NEAR(pathStart(next), 400.0f, 0.01f) << "a later step predicts afresh";
    EXPECT_EQ(owner.GetSchedule().startTick, 502u);
}

// An owner and a replica of the same car; the replica's copy starts elsewhere.
struct Pair {
    Pair() : owner({}, &driven.Physics(), true, kStep60), replica({}, &copy.Physics(), false, kStep60)
    {
        // The copy starts far from the owner's car and with cleared input, so a position near x =
        // 3 or a throttle of 127 can only have come from an entry.
        copy.Physics().SetPose({-50.0f, 0.0f, 0.0f}, ZUN::GQuaternion::IDENTITY, {0, 0, 0});
        copy.Physics().m_sInput = Physics::Vehicle::Input();
    }
    // The owner's entry at `sent` received and applied by the replica at `local`.
    void Deliver(uint32_t sent, uint32_t local)
    {
        NET::BitStream entry = SyncEntry(owner, sent);
        entry.SetCursor(0);
        // ReadState only holds the entry; the body moves in PreUpdate. A failed assertion here
        // leaves Deliver, not the test that called it.
        ASSERT_TRUE(replica.ReadState(entry, local));
        replica.PreUpdate(local, kStep60);
    }
    float Z() { return copy.Physics().m_oReference.m_vPos.z; }
    // The cars are declared before the two synchronisers because those take pointers to them:
    // members are built in this order and destroyed in reverse, so the cars outlive their users.
    DrivenCar driven;
    DrivenCar copy;
    SyncVehicle owner;
    SyncVehicle replica;
};

TEST(SyncVehicleReplica, TheBodyStandsOnThePathAtItsOwnStepOrWhereTheStateSaysOutsideIt)
{
    // The path: z = 100, 111, 122, 133, 144 at steps 1000, 1011, ... 1044.
    const struct {
        uint32_t local;
        float z;
        const char* what;
    } cases[] = {
        {1005, 105.0f, "5/11 of the way to the second sample"},
        {1000, 100.0f, "at a sample's step: that sample"},
        {1040, 140.0f, "in the last gap"},
        {1044, 100.0f, "at the last sample's step: the state only"},
        {1050, 100.0f, "past the path: the state only"},
        {999, 100.0f, "before the path: the state only"},
    };
    for (const auto& c : cases) {
        // Each case needs a new pair, since the applied count and the body's position carry over
        // between entries.
        Pair pair;
        pair.Deliver(1000, c.local);
        EXPECT_EQ(pair.replica.GetAppliedCount(), 1u) << c.what;
        // At local step 1005 the body is 5/11 along an 11 m gap, so at 105. The path covers its
        // first step but not its last: at 1044 the body takes the state's 100, not 144.
        EXPECT_NEAR(pair.Z(), c.z, 0.03f) << c.what; // quantised, differences chained
        EXPECT_NEAR(pair.copy.Physics().m_oReference.m_vPos.x, 3.0f, 0.03f) << c.what;
        EXPECT_NEAR(pair.copy.Physics().m_oReference.m_vSpeed.z, 60.0f, 0.05f) << c.what;
        EXPECT_EQ(pair.copy.Physics().m_sInput.cThrottle, 127) << "the owner's input drives the copy";
    }
}

TEST(SyncVehicleReplica, TheLastEntryOfAFrameIsAppliedOnceAndOneReceivedAtStepZeroNever)
{
    Pair pair;
    NET::BitStream early = SyncEntry(pair.owner, 1000);
    pair.driven.Physics().SetPose({3.0f, 1.0f, 300.0f}, pair.driven.Physics().m_oReference.m_qOrientation,
                                  {0.0f, 0.0f, 60.0f});
    // Two steps on: the owner's next path (the step right after sends the last one again).
    NET::BitStream late = SyncEntry(pair.owner, 1002);
    early.SetCursor(0);
    late.SetCursor(0);
    // Both entries arrive before the next PreUpdate, and the later one replaces the earlier.
    ASSERT_TRUE(pair.replica.ReadState(early, 1003));
    ASSERT_TRUE(pair.replica.ReadState(late, 1003));
    pair.replica.PreUpdate(1003, kStep60);
    EXPECT_EQ(pair.replica.GetAppliedCount(), 1u);
    // 300 m plus one step from 1002 to 1003 gives 301; the first entry would have given 103.
    EXPECT_NEAR(pair.Z(), 301.0f, 0.01f) << "the second entry, one step along its path";
    pair.replica.PreUpdate(1004, kStep60);
    EXPECT_EQ(pair.replica.GetAppliedCount(), 1u) << "applied once";

    Pair zero;
    NET::BitStream entry = SyncEntry(zero.owner, 5);
    entry.SetCursor(0);
    ASSERT_TRUE(zero.replica.ReadState(entry, 0));
    // The entry is accepted, but its pending step of 0 reads as nothing waiting, so PreUpdate
    // leaves the body at z = 0.
    EXPECT_EQ(zero.replica.GetPendingTick(), 0u);
    zero.replica.PreUpdate(1, kStep60);
    EXPECT_EQ(zero.replica.GetAppliedCount(), 0u);
    EXPECT_NEAR(zero.Z(), 0.0f, 0.01f);
}

TEST(SyncVehicleReplica, ABadEntryLeavesTheCarExactlyAsItWas)
{
    Pair pair;
    NET::BitStream good = SyncEntry(pair.owner, 1000);
    NET::BitStream compact;
    pair.driven.Physics().WriteCompactState(compact);
    // Counted from the front: the length, the flag, the compact state, 80 bits of input and the
    // header's two 20-bit fields.
    const uint32_t countBit = 32 + 1 + compact.GetBitLength() + 80 + 40; // the 3-bit sample count
    const uint32_t firstAxisBit = countBit + 3 + 72 + 48;                 // the first sample's axis x

    // A copy of the good entry with `bits` bits at `at` rewritten to `value`.
    const std::string goodBytes(reinterpret_cast<const char*>(good.GetData()), good.GetByteLength());
    auto patched = [&](uint32_t at, uint32_t value, int bits) {
        std::string bytes = goodBytes;
        NetWire::Bits v;
        v.Value(value, bits);
        for (size_t i = 0; i < v.bits.size(); ++i) {
            const size_t b = at + i;
            // Bits run from the top of each byte: bit 35 is in byte 4 under mask 0x10.
            const uint8_t mask = uint8_t(0x80u >> (b % 8));
            bytes[b / 8] = char(v.bits[i] ? (uint8_t(bytes[b / 8]) | mask) : (uint8_t(bytes[b / 8]) & ~mask));
        }
        NET::BitStream s;
        s.WriteBytes(bytes.data(), int32_t(bytes.size()));
        s.SetCursor(0);
        return s;
    };
    // The message is whole bytes, so what follows the length field is its size in bits less 32.
    // One more is the smallest length that does not fit.
    const uint32_t pastTheMessage = uint32_t(goodBytes.size()) * 8 - 32 + 1;
    const struct {
        NET::BitStream entry;
        bool kept; // ReadState takes it (refused only when applied)
        const char* what;
    } cases[] = {
        {patched(0, pastTheMessage, 32), false, "a length past the message"},
        {patched(0, 0, 32), false, "an empty payload"},
        {patched(0, 0x7FFFFFFF, 32), false, "a length beyond any buffer"},
        {patched(countBit, 6, 3), true, "six samples"},
        {patched(countBit, 0, 3), true, "no samples"},
        {patched(firstAxisBit, 0x7E00, 16), true, "a half that is not a number"},
        {patched(0, 40, 32), true, "a payload cut inside the state"},
    };
    for (const auto& c : cases) {
        Pair p;
        // Taken before ReadState, so a change made by either call would show.
        const std::string before = StateBytes(p.copy.Physics());
        NET::BitStream s(c.entry);
        // A bad length is refused by ReadState at once, bad content only when PreUpdate tries to
        // apply it. Both add one to the refused count.
        EXPECT_EQ(p.replica.ReadState(s, 1005), c.kept) << c.what;
        p.replica.PreUpdate(1005, kStep60);
        EXPECT_EQ(p.replica.GetAppliedCount(), 0u) << c.what;
        EXPECT_EQ(p.replica.GetRefusedCount(), 1u) << c.what;
        // The cut payload ends after 40 bits, inside the compact state, so this also shows that a
        // partly read state does not stay on the car.
        EXPECT_EQ(StateBytes(p.copy.Physics()), before) << c.what;
        EXPECT_EQ(p.replica.GetInterpolator(), nullptr) << c.what;
    }
}

TEST(SyncVehicleReplica, TheDrawnCarSlidesFromWhereItWasTowardsTheBody)
{
    Pair pair;
    EXPECT_EQ(pair.replica.GetInterpolator(), nullptr);
    pair.Deliver(1000, 1000);
    ASSERT_NE(pair.replica.GetInterpolator(), nullptr);
    pair.replica.PostUpdate(1000, kStep60);
    const float firstShown = pair.replica.GetInterpolator()->GetDisplayedPosition().z;
    EXPECT_NEAR(firstShown, pair.Z(), 1e-4f) << "no jump to hide yet";
    EXPECT_NEAR(firstShown, 100.0f, 0.01f);

    // The owner's car is found 2 m further: the body jumps, the drawn car does not.
    pair.driven.Physics().SetPose({3.0f, 1.0f, 102.0f}, pair.driven.Physics().m_oReference.m_qOrientation,
                                  {0.0f, 0.0f, 60.0f});
    // Step 1002 and not 1001, because the step right after a path sends that path again and the
    // body would not jump.
    pair.Deliver(1002, 1002);
    const float body = pair.Z();
    EXPECT_NEAR(body, 102.0f, 0.01f);
    float offset = pair.replica.GetInterpolator()->GetOffset().z;
    EXPECT_NEAR(offset, firstShown - body, 1e-4f) << "the drawn car stays where it was";
    for (int i = 0; i < 30; ++i) {
        pair.replica.PostUpdate(1001, kStep60);
        // Each PostUpdate keeps 0.925 of the offset. The 2 m jump shrinks to about 0.19 m after 30
        // calls, which is why the last check allows 0.2.
        offset *= 0.925f;
        const float shown = pair.replica.GetInterpolator()->GetDisplayedPosition().z;
        ASSERT_NEAR(shown, body + offset, 1e-4f) << i;
        // The drawn matrix puts the centre of mass there.
        const ZUN::GMatrix& m = pair.replica.GetDisplayMatrix();
        const ZUN::GVector3& cm = pair.copy.Physics().m_vCM;
        // Points are row vectors here: the translation is in row 3, and column 2 gives z.
        ASSERT_NEAR(m.m[3][2] + m.m[0][2] * cm.x + m.m[1][2] * cm.y + m.m[2][2] * cm.z, shown, 1e-3f);
    }
    EXPECT_LT(std::fabs(pair.replica.GetInterpolator()->GetDisplayedPosition().z - 102.0f), 0.2f);
}

TEST(SyncVehicleReplica, TheOwnersInputIsPutBackBeforeAndAfterTheStep)
{
    Pair pair;
    pair.Deliver(1000, 1000);
    // No new entry follows, so the replica has to restore the throttle from the input it kept from
    // the last one.
    pair.copy.Physics().m_sInput.cThrottle = 0; // something else wrote the copy's input
    pair.replica.PostUpdate(1000, kStep60);
    EXPECT_EQ(pair.copy.Physics().m_sInput.cThrottle, 127);
    pair.copy.Physics().m_sInput.cThrottle = 0;
    pair.replica.PreUpdate(1001, kStep60);
    EXPECT_EQ(pair.copy.Physics().m_sInput.cThrottle, 127);
    // The owner's side leaves its own car's input alone.
    pair.driven.Physics().m_sInput.cThrottle = 5;
    pair.owner.PreUpdate(1001, kStep60);
    pair.owner.PostUpdate(1001, kStep60);
    EXPECT_EQ(pair.driven.Physics().m_sInput.cThrottle, 5);
}

// The race's graphics as a replica's drawn placement reaches them.
struct StoredPlacements : RaceConstruction::RaceGraphics {
    // The first three overrides do nothing; they are there because the interface needs them. Only
    // the matrix store records its calls.
    GraphicModule::IGraphicModule* FindModule(uint64_t) override { return nullptr; }
    bool DeleteModule(uint64_t) override { return false; }
    void CompleteConstruction() override {}
    bool StoreVehicleMatrix(CXR_BaseVehicle& vehicle, const ZUN::GMatrix& matrix) override
    {
        last = &vehicle;
        // The matrix is copied, so the tests can compare it after the caller's own has changed.
        stored = matrix;
        ++count;
        return true;
    }
    CXR_BaseVehicle* last = nullptr;
    ZUN::GMatrix stored = ZUN::GMatrix::IDENTITY;
    int count = 0;
};

TEST(SyncVehicleReplica, TheDrawnPlacementIsStoredForTheGraphicsFromTheBodysAtOnceThenEachFrame)
{
    StoredPlacements graphics;
    CXR_BaseVehicle vehicle(nullptr);
    Pair pair;
    pair.replica.SetGraphics(&graphics, &vehicle);
    ASSERT_EQ(graphics.count, 1) << "the body's placement at once";
    EXPECT_EQ(graphics.last, &vehicle);
    // The body's origin for the graphics: its position less the rotated centre-of-mass offset.
    const Physics::Vehicle& body = pair.copy.Physics();
    ZUN::GVector3 offset;
    // The body's position is its centre of mass, while the drawn matrix places the model's origin,
    // so the offset is turned by the body's rotation and subtracted.
    body.m_vCM.TransformNormal(offset, body.m_oReference.m_mRotation);
    EXPECT_NEAR(graphics.stored.m[3][0], body.m_oReference.m_vPos.x - offset.x, 1e-4f);
    EXPECT_NEAR(graphics.stored.m[3][2], body.m_oReference.m_vPos.z - offset.z, 1e-4f);

    pair.replica.PostUpdate(999, kStep60);
    EXPECT_EQ(graphics.count, 1) << "nothing to smooth before the first entry";
    pair.Deliver(1000, 1000);
    pair.replica.PostUpdate(1000, kStep60);
    // Delivering the entry stored nothing; the second placement comes from PostUpdate alone.
    ASSERT_EQ(graphics.count, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(graphics.stored.m[r][c], pair.replica.GetDisplayMatrix().m[r][c]);
    // The offset is worked out again because the applied entry may have turned the body since the
    // first one was taken.
    body.m_vCM.TransformNormal(offset, body.m_oReference.m_mRotation);
    EXPECT_NEAR(graphics.stored.m[3][2], 100.0f - offset.z, 0.02f) << "drawn where the owner's car is";
}

} // namespace

