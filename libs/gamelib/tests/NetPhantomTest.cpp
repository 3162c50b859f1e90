// Online phantoms: the packed state and the five-record packet (bits against an independent
// writer, 707 bits), what the reader refuses, and how a slot replays, merges and smooths
// the states it receives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NetWireBits.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/phantom/PhantomObject.h"
#include "libs/cameralib/behaviours/DistanceDamper.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/NetPhantomPacket.h"
#include "libs/gamelib/NetPhantomTable.h"
#include "libs/gamelib/SyncPhantom.h"
#include "libs/network/base/HalfFloat.h"

namespace {

// Only z, tick, distance and rotation vary between the tests' states; x and y stay at 1 and 2.
NetPhantomState State(uint32_t tick, float z, float distance = 100.0f, ZUN::GQuaternion q = ZUN::GQuaternion::IDENTITY)
{
    NetPhantomState s;
    s.position = {1.0f, 2.0f, z};
    s.rotation = q;
    s.tick = tick;
    s.distance = distance;
    return s;
}

// A quaternion holds half the angle: AboutY(1.0) gives y = sin 0.5 = 0.479 and w = cos 0.5 =
// 0.878.
ZUN::GQuaternion AboutY(float angle) { return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)}; }

// No turn has no axis of its own, so the packer has to choose one; a unit x axis keeps the record
// valid. 0x3C00 is 1.0 as a half float.
TEST(NetPackedState, TheIdentityPacksToAxisXAndAngleZero)
{
    NetPackedState r;
    PackNetPhantomState(State(7, 3.0f), r);
    EXPECT_EQ(r.axis[0], 0x3C00);
    EXPECT_EQ(r.axis[1], 0);
    EXPECT_EQ(r.axis[2], 0);
    EXPECT_EQ(r.angle, 0);
    EXPECT_EQ(r.tick, 7u);
    NetPhantomState back;
    UnpackNetPhantomState(r, back);
    EXPECT_EQ(back.rotation.w, 1.0f);
    EXPECT_EQ(back.rotation.x, 0.0f);
}

TEST(NetPackedState, ARotationComesBackWithinHalfPrecision)
{
    NetPackedState r;
    PackNetPhantomState(State(1, 0.0f, 55.5f, AboutY(1.0f)), r);
    EXPECT_EQ(r.axis[1], 0x3C00);
    EXPECT_EQ(r.angle, NET::FloatToHalf(1.0f));
    NetPhantomState back;
    UnpackNetPhantomState(r, back);
    EXPECT_NEAR(back.rotation.y, std::sin(0.5f), 1e-3f);
    EXPECT_NEAR(back.rotation.w, std::cos(0.5f), 1e-3f);
    // Exact on purpose: 55.5 fits a half float without rounding, unlike the sine and cosine above.
    EXPECT_EQ(back.distance, 55.5f);
    // All three axis parts 0 cannot be normalised; the reader must give the identity and not
    // divide by a zero length.
    r.axis[0] = r.axis[1] = r.axis[2] = 0;
    UnpackNetPhantomState(r, back);
    EXPECT_EQ(back.rotation.w, 1.0f) << "a zero axis is no rotation";
}

// Five states at ticks 1000 to 1016. The steps between them, 0.5 in x and 3.3 in z, stay well
// inside the 25 either way that a delta record can carry.
void Records(NetPackedState (&r)[5])
{
    for (int k = 0; k < 5; ++k) {
        NetPhantomState s = State(1000 + 4 * uint32_t(k), 50.0f + 3.3f * float(k), 900.0f - 3.3f * float(k), AboutY(0.1f * float(k)));
        s.position.x = -12.25f + 0.5f * float(k);
        PackNetPhantomState(s, r[k]);
    }
}

// The header takes 20 + 20 + 3 = 43 bits, the first record 72 + 48 + 16 + 20 + 16 = 172, and each
// of the four delta records 39 + 48 + 16 + 4 + 16 = 123. Together 43 + 172 + 492 = 707.
TEST(NetPhantomPacket, BitsFollowTheLayoutIn707Bits)
{
    NetPackedState r[5];
    Records(r);
    NetWire::Bits w;
    w.Value(1000, 20);
    w.Value(0xFFFFF, 20);
    w.Value(5, 3);
    const float lo[3] = {-20000.0f, -10000.0f, -20000.0f}, hi[3] = {20000.0f, 10000.0f, 20000.0f};
    const float p0[3] = {r[0].position.x, r[0].position.y, r[0].position.z};
    // The first position is sent whole over the full range of the track, 24 bits an axis; the
    // later ones lean on it.
    for (int i = 0; i < 3; ++i) w.Quantised(p0[i], lo[i], hi[i], 24);
    for (uint16_t a : r[0].axis) w.Value(a, 16);
    w.Value(r[0].angle, 16);
    w.Value(r[0].tick, 20);
    w.Value(r[0].distance, 16);
    for (int k = 1; k < 5; ++k) {
        // The differences are taken between the states as packed, not as a reader would rebuild
        // them, so rounding errors may add up along the packet.
        const float d[3] = {r[k].position.x - r[k - 1].position.x, r[k].position.y - r[k - 1].position.y,
                            r[k].position.z - r[k - 1].position.z};
        for (float v : d) w.Quantised(v, -25.0f, 25.0f, 13);
        for (uint16_t a : r[k].axis) w.Value(a, 16);
        w.Value(r[k].angle, 16);
        // Only the low four bits of the tick's step are sent: 4 here. A gap of 16 would arrive as
        // 0, so states must lie at most 15 ticks apart.
        w.Value((r[k].tick - r[k - 1].tick) & 0xF, 4);
        w.Value(r[k].distance, 16);
    }
    ASSERT_EQ(w.bits.size(), 707u);

    NET::BitStream s;
    NetPhantomPacket::Write(s, 1000, r, 5);
    EXPECT_EQ(s.GetBitLength(), 707u);
    const std::string bytes(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
    EXPECT_EQ(NetWire::Hex(bytes), NetWire::Hex(w.Bytes()));
    // Pinned: tick 1000 (0x003E8) in 20 bits, then 0xFFFFF and the count 5.
    EXPECT_EQ(NetWire::Hex(bytes.substr(0, 5)), "e8030fffff");
    // The two 20-bit fields fill exactly five bytes, so the count is the top three bits of the
    // sixth.
    EXPECT_EQ(uint8_t(bytes[5]) >> 5, 5);
}

TEST(NetPhantomPacket, ReadsBackEveryStateWithinItsQuantisation)
{
    NetPackedState r[5];
    Records(r);
    NET::BitStream s;
    NetPhantomPacket::Write(s, 1000, r, 5);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    uint32_t tick = 0;
    NetPhantomState states[5];
    ASSERT_EQ(NetPhantomPacket::Read(in, tick, states), 5);
    EXPECT_EQ(tick, 1000u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(states[k].tick, 1000u + 4 * uint32_t(k));
        // The bound leaves room for errors that add up: a 24-bit step over 40000 is about 0.0024
        // and a 13-bit step over 50 about 0.0061. With half a step lost at each rounding, the
        // fifth state is off by about 0.013 at most.
        EXPECT_NEAR(states[k].position.z, r[k].position.z, 0.03f);
        EXPECT_NEAR(states[k].position.x, r[k].position.x, 0.03f);
        // Compared with the half float and not with the original: 896.7, for one, has no exact
        // half.
        EXPECT_EQ(states[k].distance, NET::HalfToFloat(r[k].distance));
    }
}

// The reader's results differ in meaning: 0 is a valid packet with nothing usable in it, and -1 a
// packet refused as a whole.
TEST(NetPhantomPacket, EmptyRecordsAreSkippedAndBadPacketsRefusedWhole)
{
    NetPackedState r[5];
    Records(r);
    r[0].tick = NetPackedState::kEmptyTick;
    {
        NET::BitStream s;
        NetPhantomPacket::Write(s, 5, r, 1);
        NET::BitStream in(s.GetData(), s.GetByteLength());
        uint32_t tick;
        NetPhantomState states[5];
        EXPECT_EQ(NetPhantomPacket::Read(in, tick, states), 0);
    }
    Records(r);
    NET::BitStream good;
    NetPhantomPacket::Write(good, 1000, r, 5);
    const std::string bytes(reinterpret_cast<const char*>(good.GetData()), good.GetByteLength());
    auto readOf = [](const std::string& b) {
        NET::BitStream in(b.data(), uint32_t(b.size()));
        uint32_t tick;
        NetPhantomState states[5];
        return NetPhantomPacket::Read(in, tick, states);
    };
    // 707 bits take 89 bytes; 87 bytes hold 696 bits, so the last record runs out of data.
    EXPECT_EQ(readOf(bytes.substr(0, bytes.size() - 2)), -1) << "short";
    EXPECT_EQ(readOf(""), -1);
    std::string count = bytes;
    // Setting the top three bits makes the count 7, more than the five records a packet may hold.
    count[5] = char(uint8_t(count[5]) | 0xE0); // count 7
    EXPECT_EQ(readOf(count), -1);
    std::string zero = bytes;
    zero[5] = char(uint8_t(zero[5]) & 0x1F); // count 0
    EXPECT_EQ(readOf(zero), -1);
    NetPackedState nan[5];
    Records(nan);
    // 0x7FFF is not a number as a half float. It sits in the third record, yet the two good ones
    // before it are not handed out either.
    nan[2].angle = 0x7FFF;
    NET::BitStream s;
    NetPhantomPacket::Write(s, 1000, nan, 5);
    EXPECT_EQ(readOf(std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength())), -1);
}

// A slot holding states at the given ticks (z = tick, distance = 1000 - tick).
struct SlotRig {
    // Results and phantom are declared before the slot that points at them, so they are destroyed
    // after it.
    CAbsVehicleResults results;
    PhantomObject phantom;
    NetPhantomSlot slot;
    explicit SlotRig(std::initializer_list<uint32_t> ticks)
    {
        // This setup leaves the slot without states, as the rig with no ticks shows; the merge at
        // tick 0 then fills it with the given ones.
        slot.Setup({}, &phantom, &results, 0.0f, 0);
        std::vector<NetPhantomState> s;
        for (uint32_t t : ticks) s.push_back(State(t, float(t), 1000.0f - float(t)));
        slot.MergeStates(s.data(), int(s.size()), 0);
    }
    std::vector<uint32_t> Ticks() const
    {
        std::vector<uint32_t> t;
        for (int i = 0; i < slot.GetCount(); ++i) t.push_back(slot.GetHeldState(i).tick);
        return t;
    }
};

TEST(NetPhantomSlot, ReplaysTheStatesAroundTheTick)
{
    struct Case {
        const char* what;
        std::initializer_list<uint32_t> held;
        uint32_t tick;
        float z;
        std::vector<uint32_t> after;
    };
    // At tick 15 between 10 and 20 the replay is half way, so z is 15. With 10, 20, 30 and 40
    // held, tick 35 lies between the last two and gives z 35, although only the state at 10 is
    // dropped in that call.
    const Case cases[] = {
        {"one state holds its pose; its tick follows", {10}, 25, 10.0f, {25}},
        {"between two states", {10, 20}, 15, 15.0f, {10, 20}},
        {"a tick equal to the next state's starts its segment", {10, 20, 30}, 20, 20.0f, {20, 30}},
        {"before the first state: its pose (u clamped)", {10, 20}, 4, 10.0f, {10, 20}},
        {"past every state: the newest held, its tick following", {10, 20}, 40, 20.0f, {40}},
        {"one old state dropped per call", {10, 20, 30, 40}, 35, 35.0f, {20, 30, 40}},
    };
    for (const Case& c : cases) {
        // A fresh slot for each case, because GetStateAt changes what is held: it drops old states
        // and moves the tick of a lone one.
        SlotRig rig(c.held);
        NetPhantomState out;
        ASSERT_TRUE(rig.slot.GetStateAt(c.tick, out)) << c.what;
        EXPECT_FLOAT_EQ(out.position.z, c.z) << c.what;
        EXPECT_EQ(rig.Ticks(), c.after) << c.what;
    }
    SlotRig empty({});
    // With nothing held the call fails and must leave the caller's state as it was.
    NetPhantomState untouched = State(3, 3.0f);
    EXPECT_FALSE(empty.slot.GetStateAt(5, untouched));
    EXPECT_EQ(untouched.tick, 3u);
}

TEST(NetPhantomSlot, HeldStateTakesTheResultsDistanceAndTheShortWayRound)
{
    SlotRig rig({10});
    // The held state itself carries 990, so 321 can only have come from the results.
    rig.results.fRealDistanceFromEnd = 321.0f;
    NetPhantomState out;
    rig.slot.GetStateAt(11, out);
    EXPECT_EQ(out.distance, 321.0f);

    // q and -q: the later one negated, so half way is the rotation itself, not a half turn.
    CAbsVehicleResults results;
    NetPhantomSlot slot;
    slot.Setup({}, nullptr, &results, 0.0f, 0);
    ZUN::GQuaternion q = AboutY(0.4f);
    ZUN::GQuaternion minus{-q.x, -q.y, -q.z, -q.w};
    NetPhantomState two[2] = {State(0, 0.0f, 0.0f, q), State(10, 0.0f, 0.0f, minus)};
    slot.MergeStates(two, 2, 0);
    NetPhantomState half;
    slot.GetStateAt(5, half);
    // Compared without the sign, since q and -q are the same rotation and either may come out.
    EXPECT_NEAR(std::fabs(half.rotation.y), std::fabs(q.y), 1e-5f);
    EXPECT_NEAR(std::fabs(half.rotation.w), std::fabs(q.w), 1e-5f);
}

TEST(NetPhantomSlot, MergeKeepsTheFutureAndIgnoresThePast)
{
    struct Case {
        const char* what;
        std::initializer_list<uint32_t> held;
        std::vector<uint32_t> incoming;
        uint32_t tick;
        std::vector<uint32_t> after;
    };
    // The replay's tick decides who wins an overlap. With 10, 20 and 30 held and 25, 29 and 33
    // arriving, tick 15 lets 30 go for the new states. Tick 22 is already between 20 and 30, so 30
    // stays and only 33, which lies beyond it, is added.
    const Case cases[] = {
        {"a packet entirely in the past changes nothing", {10, 20, 30}, {12, 14, 15}, 15, {10, 20, 30}},
        {"past every held state the buffer is replaced", {10, 20}, {25, 29, 33}, 22, {25, 29, 33}},
        {"newer states are appended", {10, 20}, {24, 28}, 12, {10, 20, 24, 28}},
        {"held states overlapping the packet give way", {10, 20, 30}, {25, 29, 33}, 15, {10, 20, 25, 29, 33}},
        {"unless the tick is past them", {10, 20, 30}, {25, 29, 33}, 22, {10, 20, 30, 33}},
        {"more than ten: the newest held give way", {1, 2, 3, 4, 5, 6, 7, 8}, {9, 11, 13}, 1, {1, 2, 3, 4, 5, 6, 7, 9, 11, 13}},
        {"the empty slot takes them", {}, {5, 6}, 0, {5, 6}},
        {"ticks that do not rise are dropped", {}, {5, 5, 4, 6}, 0, {5, 6}},
    };
    for (const Case& c : cases) {
        SlotRig rig(c.held);
        std::vector<NetPhantomState> in;
        for (uint32_t t : c.incoming) in.push_back(State(t, float(t)));
        // The capacity case has eight held and three arriving, eleven in all: the held state at 8
        // goes, and the incoming ones all stay.
        rig.slot.MergeStates(in.data(), int(in.size()), c.tick);
        EXPECT_EQ(rig.Ticks(), c.after) << c.what;
    }
}

// Finishing freezes the results at once, but the phantom goes on moving for a second so that it
// does not stop dead on the line.
TEST(NetPhantomSlot, UpdatesMoveThePhantomAndWriteTheResultsUntilASecondAfterTheFinish)
{
    SlotRig rig({0, 100});
    rig.results.bFinish = false;
    // Fifty updates of 0.04 s are two seconds. The target is then at z 50 with 950 left to go; the
    // damped values lag behind, so z is below 50 and the distance above 950.
    for (uint32_t t = 1; t <= 50; ++t) rig.slot.Update(t, 0.04f);
    const float z = rig.phantom.GetPosition().z;
    EXPECT_GT(z, 5.0f);
    EXPECT_LT(z, 50.0f) << "the damper trails the target";
    EXPECT_GT(rig.results.fRealDistanceFromEnd, 950.0f);
    EXPECT_LT(rig.results.fRealDistanceFromEnd, 1000.0f);

    rig.results.bFinish = true;
    const float written = rig.results.fRealDistanceFromEnd;
    for (uint32_t t = 51; t <= 75; ++t) rig.slot.Update(t, 0.04f); // 1.0 s
    const float moved = rig.phantom.GetPosition().z;
    EXPECT_GT(moved, z) << "still moving for a second";
    EXPECT_EQ(rig.results.fRealDistanceFromEnd, written) << "a finished participant's results stay";
    // Fifteen more updates go well past the second, so it does not matter on which side of 1.0 the
    // sum of 25 steps of 0.04 was rounded.
    for (uint32_t t = 76; t <= 90; ++t) rig.slot.Update(t, 0.04f);
    EXPECT_EQ(rig.phantom.GetPosition().z, moved + (rig.phantom.GetPosition().z - moved));
    const float stopped = rig.phantom.GetPosition().z;
    rig.slot.Update(91, 0.04f);
    EXPECT_EQ(rig.phantom.GetPosition().z, stopped) << "stopped after one second";
    EXPECT_GT(rig.slot.GetFinishedTime(), 1.0f);
}

// The timer counts milliseconds. Two spans of 1.5 s exceed the two seconds, yet the phantom stays
// hidden because the second notice set the timer back to 2000; 500 are then left, and 0.6 s ends
// them.
TEST(NetPhantomTable, HidingLastsTwoSecondsAndRestartsWhenRepeated)
{
    NetPhantomTable table;
    CAbsVehicleResults local, remote;
    ASSERT_TRUE(table.SetupSlot(0, {1}, false, &local, 500.0f));
    ASSERT_TRUE(table.SetupSlot(1, {2}, true, &remote, 500.0f));
    // A slot set up without a phantom still exists and counts as in use; it just has none to show
    // or hide.
    EXPECT_EQ(table.GetSlot(0)->GetPhantom(), nullptr);
    // A slot set up through the table starts full, with ten states at the given distance, so there
    // is something to replay before the first packet.
    EXPECT_EQ(table.GetSlot(1)->GetCount(), 10);
    EXPECT_EQ(table.GetSlot(1)->GetHeldState(9).distance, 500.0f);
    EXPECT_FALSE(table.HidePhantom(2)) << "beyond the slots in use";
    EXPECT_FALSE(table.HidePhantom(-1));
    PhantomObject* p = table.GetSlot(1)->GetPhantom();
    ASSERT_TRUE(table.HidePhantom(1));
    EXPECT_FALSE(p->IsVisible());
    table.GetSlot(1)->TickHideTimer(1.5f);
    EXPECT_FALSE(p->IsVisible());
    table.HidePhantom(1);
    EXPECT_EQ(table.GetSlot(1)->GetHideTimer(), 2000);
    table.GetSlot(1)->TickHideTimer(1.5f);
    EXPECT_FALSE(p->IsVisible()) << "the second notice restarted the 2 s";
    table.GetSlot(1)->TickHideTimer(0.6f);
    EXPECT_TRUE(p->IsVisible());
    // The last tick overshoots by 0.1 s; the timer stops at 0 and does not go negative.
    EXPECT_EQ(table.GetSlot(1)->GetHideTimer(), 0);
}

// Each slot takes the grid entry of its own index, so slot 1 stands on the second marker.
TEST(NetPhantomTable, ResetToGridPutsPhantomsOnTheirEntriesFacingAlong)
{
    NetPhantomTable table;
    CAbsVehicleResults a, b;
    table.SetupSlot(0, {1}, true, &a, 0.0f);
    table.SetupSlot(1, {2}, true, &b, 0.0f);
    MarkerSection grid;
    grid.Point.PushBack(Marker{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}});
    grid.Point.PushBack(Marker{{5.0f, 1.0f, 10.0f}, {1.0f, 0.0f, 0.0f}});
    table.ResetToGrid(grid, false, {0.0f, 0.5f, 0.0f}, 1234.0f);
    const NetPhantomSlot& s = *table.GetSlot(1);
    EXPECT_NEAR(s.GetPhantom()->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(s.GetPhantom()->GetPosition().y, 0.5f, 1e-5f);
    // Facing +x: the body's forward (+z) turned a quarter about y.
    ZUN::GMatrix m;
    D3DXMatrixRotationQuaternion(&m, &s.GetPhantom()->GetRotation());
    // Row 2 of a Direct3D rotation matrix is where the body's +z ends up; its x part being 1 means
    // the car faces +x.
    EXPECT_NEAR(m.m[2][0], 1.0f, 1e-5f);
    for (int i = 0; i < s.GetCount(); ++i) {
        // The old states are replaced by ticks counted from 0, so none from before the reset can
        // be replayed.
        EXPECT_EQ(s.GetHeldState(i).tick, uint32_t(i));
        EXPECT_EQ(s.GetHeldState(i).distance, 1234.0f);
    }
    // The damped distance jumps straight to the new value; otherwise it would glide there from the
    // old one.
    EXPECT_EQ(s.GetDampedDistance(), 1234.0f);
}

TEST(DistanceDamper, FollowsCriticallyAndRunsBackwardsWithTheSameLaw)
{
    DistanceDamper d;
    d.Reset(0.0f);
    // 200 steps of 0.02 s are four seconds, long enough to settle on the target.
    for (int i = 0; i < 200; ++i) d.Step(0.02f, 10.0f, 0.0f);
    EXPECT_NEAR(d.GetPosition(), 10.0f, 0.05f);
    EXPECT_LE(d.GetPosition(), 10.0f + 1e-3f) << "critically damped: no overshoot";

    // From rest a step back mirrors a step forward: the same position, the opposite velocity;
    // the weights and the target speed are what they were (the next steps agree).
    DistanceDamper forward, backward;
    forward.Reset(1.0f);
    backward.Reset(1.0f);
    forward.Step(0.1f, 5.0f, 0.0f);
    backward.Step(-0.1f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(backward.GetPosition(), forward.GetPosition());
    EXPECT_FLOAT_EQ(backward.GetVelocity(), -forward.GetVelocity());
    EXPECT_GT(forward.GetVelocity(), 0.0f);
    // After one step each, the two dampers have opposite velocities, so equal positions after the
    // second step show that the backward one carried its own state on correctly.
    backward.Step(-0.1f, 5.0f, 0.0f);
    forward.Step(0.1f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(backward.GetPosition(), forward.GetPosition());
}

// The interval is the tick gap between predicted states. A short frame of 0.001 s would ask for
// more than 15 steps and is held at 15, the most a four-bit field carries. A frame time of 0 gives
// the same 4 as 0.04 s, with no division by zero.
TEST(PredictionSchedule, IntervalIsAQuarterOfTheWindowInSteps)
{
    EXPECT_EQ(PredictionSchedule::IntervalFor(0.04f), 4);
    EXPECT_EQ(PredictionSchedule::IntervalFor(1.0f / 60.0f), 11);
    EXPECT_EQ(PredictionSchedule::IntervalFor(0.001f), 15) << "the delta records carry 4 bits";
    EXPECT_EQ(PredictionSchedule::IntervalFor(0.0f), 4);
}

} // namespace
