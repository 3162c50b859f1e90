// Ghost recordings: the frame buffer's cursor rules, writing and playing, swapping the best
// run, capturing a car's pose and pedals, and reading the stored form back in every version.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "PhantomTestCar.h"
#include "PhantomTestSupport.h"
#include "game/phantom/PhantomStateFactory.h"
#include "game/phantom/SimpleFrameBuffer.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"

namespace VehicleReplayTest {

using PhantomTest::At;
using PhantomTest::Read;
using PhantomTest::Recording;
using PhantomTest::Stored;

// Seek answers true when it fails. A slot can be reached when its index is at most the frame count
// and also below the capacity, so an empty buffer of three takes 0 but not 1, and a full one
// refuses 3.
TEST(FrameBuffer, SeekReachesTheSlotAfterTheLastFrameOnlyWhileThereIsRoom)
{
    replay::SimpleFrameBuffer<SinglePlayerGhostState> buffer;
    buffer.SetCapacity(3);
    EXPECT_FALSE(buffer.Seek(0)) << "an empty buffer with room: the first slot";
    EXPECT_TRUE(buffer.Seek(1));
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_FALSE(buffer.Seek(i));
        // Writing at the slot just after the last frame is what adds a frame, which lets the next
        // turn of the loop seek one further.
        buffer.WriteSlot().extra = float(i);
    }
    EXPECT_EQ(buffer.GetCount(), 3u);
    EXPECT_TRUE(buffer.Seek(3)) << "full: no slot after the last frame";
    EXPECT_EQ(buffer.GetPosition(), 2u) << "a failed seek leaves the cursor";
    // Going back to a stored frame and writing there overwrites it in place; the count grows only
    // at the write position.
    EXPECT_FALSE(buffer.Seek(0));
    EXPECT_EQ(buffer.Current().extra, 0.0f);
    buffer.WriteSlot().extra = 9.0f;
    EXPECT_EQ(buffer.GetCount(), 3u) << "writing a stored frame again does not add one";

    replay::SimpleFrameBuffer<SinglePlayerGhostState> roomy;
    roomy.SetCapacity(4);
    roomy.WriteSlot();
    EXPECT_FALSE(roomy.Seek(1)) << "one frame of four: the write position";
    EXPECT_TRUE(roomy.Seek(2));
}

// The first call fixes the storage. Later calls can lower the capacity but not raise it past that
// first size, and the elements do not move, so a pointer into the buffer outlives a change of
// capacity.
TEST(FrameBuffer, StorageIsMadeOnceAlignedAndNeverGrown)
{
    replay::SimpleFrameBuffer<SinglePlayerGhostState> buffer;
    buffer.SetCapacity(8);
    const SinglePlayerGhostState* storage = &buffer.At(0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(storage) % 32, 0u);
    // Read before any frame is written: the slots hold constructed states, with the identity
    // rotation, from the moment the storage is made.
    EXPECT_EQ(storage->rotation.w, 1.0f) << "every element constructed";
    buffer.SetCapacity(16);
    EXPECT_EQ(buffer.GetCapacity(), 8u) << "no more room than the first call made";
    EXPECT_EQ(&buffer.At(0), storage);
    buffer.SetCapacity(5);
    EXPECT_EQ(buffer.GetCapacity(), 5u);
    EXPECT_EQ(&buffer.At(0), storage);
}

// Callers write through WriteSlot and read Current without asking for room first, so both must
// give a usable state even when the buffer has no storage. The write is accepted but counts as no
// frame.
TEST(FrameBuffer, AnUnsizedBufferHoldsNothingAndStillAnswers)
{
    replay::SimpleFrameBuffer<SinglePlayerGhostState> buffer;
    EXPECT_TRUE(buffer.Seek(0)) << "no room";
    buffer.WriteSlot().extra = 1.0f;
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_EQ(buffer.Current().rotation.w, 1.0f);
    Recording recording;
    // True from Step means there was nothing to write or play.
    EXPECT_TRUE(recording.Step());
    recording.Rewind(true);
    EXPECT_FALSE(recording.IsPlaying());
    EXPECT_NE(Read(recording, Stored(4, 30, {At(1, 2, 3)})), "") << "one frame for no room";
}

// Like Seek, Move answers true on failure and then leaves the cursor alone. With three frames in
// room for four, position 3 is the write position and can be reached, while 4 is past the
// capacity.
TEST(FrameBuffer, MoveBelowTheFirstFrameFails)
{
    replay::SimpleFrameBuffer<SinglePlayerGhostState> buffer;
    buffer.SetCapacity(4);
    for (int i = 0; i < 3; ++i) {
        buffer.WriteSlot();
        buffer.Move(1);
    }
    ASSERT_FALSE(buffer.Seek(1));
    // From 1 this would land on -1. The cursor is unsigned, so the check has to come before the
    // step, or it would wrap to a huge position.
    EXPECT_TRUE(buffer.Move(-2));
    EXPECT_EQ(buffer.GetPosition(), 1u);
    EXPECT_FALSE(buffer.Move(-1));
    EXPECT_EQ(buffer.GetPosition(), 0u);
    EXPECT_FALSE(buffer.Move(3)) << "the write position";
    EXPECT_TRUE(buffer.Move(1));
    buffer.Clear();
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_EQ(buffer.GetPosition(), 0u);
}

using PhantomTest::Car;

// A pedal counts as pressed only strictly above 0.1, which is why the throttle gets 0.11 and the
// main brake exactly 0.1.
TEST(GhostState, CaptureTakesTheBodyOriginAndThePedalsAboveATenth)
{
    Car car;
    ASSERT_NE(car.handler, nullptr);
    // The vehicle's position is that of its centre of mass, and the pose wants the body origin.
    // The offset (0, 0.5, 1) is turned with the car, so its forward metre lies along world x: (10,
    // 2, -4) less (1, 0.5, 0) gives (9, 1.5, -4).
    car.Place({10.0f, 2.0f, -4.0f});
    Physics::InputHandler::DriverActions& actions = *car.handler->Actions;
    actions.Throttle = 0.11f;
    actions.MainBrake = 0.1f;
    actions.SecondaryBrake = 1.0f;
    SinglePlayerGhostState pose;
    pose.extra = 3.5f;
    pose.Capture(car.vehicle);
    // The centre of mass lies 0.5 up and 1 forward of the body origin; forward is world x.
    EXPECT_NEAR(pose.position.x, 9.0f, 1e-5f);
    EXPECT_NEAR(pose.position.y, 1.5f, 1e-5f);
    EXPECT_NEAR(pose.position.z, -4.0f, 1e-5f);
    EXPECT_TRUE(pose.rotation.Equals(car.vehicle.m_oReference.m_qOrientation));
    EXPECT_TRUE(pose.throttleOn);
    EXPECT_FALSE(pose.mainBrakeOn) << "0.1 is not above 0.1";
    EXPECT_TRUE(pose.secondaryBrakeOn);
    EXPECT_EQ(pose.extra, 3.5f) << "a car without a third detachable part leaves extra as it was";

    // Unlike Capture, Reset also clears the extra value, which stood at 3.5 until here.
    pose.Reset();
    EXPECT_FALSE(pose.throttleOn || pose.mainBrakeOn || pose.secondaryBrakeOn);
    EXPECT_EQ(pose.extra, 0.0f);
    EXPECT_TRUE(pose.rotation.Equals(ZUN::GQuaternion::IDENTITY));
    EXPECT_EQ(pose.position, ZUN::GVector3::ZERO);
}

// The weight is the share of the way from the first state to the second: 0.25 of (4, -2, 8) is (1,
// -0.5, 2). Pedals and extra are not blended, so the second state's throttle and its 1.0 must not
// appear in the result.
TEST(GhostState, BlendMovesThePoseAlongTheShortestArcAndKeepsThePedals)
{
    SinglePlayerGhostState a, b, out;
    a.position = {0.0f, 0.0f, 0.0f};
    b.position = {4.0f, -2.0f, 8.0f};
    const float h = std::sqrt(0.5f);
    b.rotation = {0.0f, h, 0.0f, h}; // a quarter turn about up
    b.throttleOn = true;
    b.extra = 1.0f;
    out.Blend(0.25f, a, b);
    EXPECT_EQ(out.position, (ZUN::GVector3{1.0f, -0.5f, 2.0f}));
    // A quarter of the quarter turn: 22.5 degrees about up, half of it in the quaternion.
    EXPECT_NEAR(out.rotation.y, std::sin(3.14159265f / 16.0f), 1e-5f);
    EXPECT_NEAR(out.rotation.w, std::cos(3.14159265f / 16.0f), 1e-5f);
    EXPECT_FALSE(out.throttleOn);
    EXPECT_EQ(out.extra, 0.0f);

    // The factory hands over ownership through the base type; the object goes back through
    // MemDeleteObject, not plain delete.
    SinglePlayerGhostStateFactory factory;
    Phantom::State* made = factory.Create();
    ASSERT_NE(dynamic_cast<SinglePlayerGhostState*>(made), nullptr);
    MemDeleteObject(made);
}

TEST(GhostState, TheOnlineKindCapturesTheVelocityAndBlendsThePoseAlike)
{
    Car car;
    car.Place({1.0f, 2.0f, 3.0f});
    car.vehicle.m_oReference.m_vSpeed = {4.0f, 0.0f, -9.0f};
    NetPhantomStateFactory factory;
    Phantom::State* made = factory.Create();
    auto* net = dynamic_cast<NetPhantomState*>(made);
    ASSERT_NE(net, nullptr);
    // Filled in beforehand to show that Capture sets both back to zero, where the single-player
    // kind would leave its extra value alone.
    net->tick = 7;
    net->distance = 5.0f;
    net->Capture(car.vehicle);
    EXPECT_EQ(net->tick, 0u);
    EXPECT_EQ(net->distance, 0.0f);
    // Given a value once more, so that the Reset further down has something to clear.
    net->tick = 7;
    // The car is turned a quarter, yet the velocity comes out just as it was set, so it is kept in
    // world axes and not in the car's own.
    EXPECT_EQ(net->velocity, (ZUN::GVector3{4.0f, 0.0f, -9.0f}));
    SinglePlayerGhostState single;
    // The same car captured by the other kind must give exactly the same position, so both have to
    // take off the centre of mass in the same way.
    single.Capture(car.vehicle);
    EXPECT_EQ(net->position, single.position);
    net->Reset();
    EXPECT_EQ(net->tick, 0u);
    EXPECT_EQ(net->position, ZUN::GVector3::ZERO);
    MemDeleteObject(made);
}

TEST(VehicleReplay, WritingCapturesEachStepAndAFullBufferStopsIt)
{
    Car car;
    car.Place({0.0f, 0.0f, 0.0f});
    // With no offset the body origin equals the vehicle's position, so frame i must hold x = i
    // exactly.
    car.vehicle.m_vCM = ZUN::GVector3::ZERO;
    CAbsVehicleResults live;
    Recording recording;
    recording.SetCapacity(3);
    EXPECT_FALSE(recording.StartWriting(0, true)) << "a rate of 0 gives frames no moment";
    EXPECT_FALSE(recording.IsWriting());
    // The answer tells whether the rate was usable, not whether writing began: without a car it is
    // true and the recording still does not write. Callers that need to know ask IsWriting.
    ASSERT_TRUE(recording.StartWriting(10, true));
    EXPECT_FALSE(recording.IsWriting()) << "no car bound";
    recording.BindVehicle(&car.vehicle, &live);
    ASSERT_TRUE(recording.StartWriting(10, true));
    ASSERT_TRUE(recording.IsWriting());
    // Each step stores the pose and also copies the live results, so the recording ends with the
    // race time of its last frame, 2. The third step fills the buffer and stops writing by itself,
    // yet still answers false because it did store a frame.
    for (int i = 0; i < 3; ++i) {
        car.vehicle.m_oReference.m_vPos.x = float(i);
        live.fRaceTime = float(i);
        EXPECT_FALSE(recording.Step()) << i;
    }
    EXPECT_FALSE(recording.IsWriting()) << "the last slot written: writing stops";
    EXPECT_TRUE(recording.Step());
    EXPECT_EQ(recording.GetCount(), 3u);
    EXPECT_EQ(recording.GetBuffer().At(2).position.x, 2.0f) << "the last frame is not written again";
    EXPECT_EQ(recording.GetResults().fRaceTime, 2.0f);
    // Duration is the frame count over the rate, 3 / 10, not the 0.2 between the first frame and
    // the last.
    EXPECT_FLOAT_EQ(recording.GetDuration(), 0.3f);

    // Playing starts on frame 0, and two steps lead to frames 1 and 2 at 0.1 and 0.2 seconds. The
    // third finds no frame ahead, answers true and ends playing.
    recording.Rewind(true);
    EXPECT_TRUE(recording.IsPlaying());
    EXPECT_EQ(recording.GetTime(), 0.0f);
    EXPECT_FALSE(recording.Step());
    EXPECT_FLOAT_EQ(recording.GetTime(), 0.1f);
    EXPECT_FALSE(recording.Step());
    EXPECT_EQ(recording.Current().position.x, 2.0f);
    EXPECT_TRUE(recording.Step()) << "at the last frame playing ends";
    EXPECT_FALSE(recording.IsPlaying());
}

TEST(VehicleReplay, RewindPlaysOnlyWhileAFrameFollowsTheCursor)
{
    Car car;
    struct Case {
        int frames;
        bool playing;
    };
    // Playing needs a frame to move on to, so a single frame is not enough. The room for four is
    // larger than any case here, so writing is still on when Rewind is called and it is Rewind
    // that stops it.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        Recording recording;
        recording.SetCapacity(4);
        recording.BindVehicle(&car.vehicle, nullptr);
        recording.StartWriting(30, true);
        for (int i = 0; i < c.frames; ++i) recording.Step();
        EXPECT_TRUE(recording.IsWriting());
        recording.Rewind(true);
        EXPECT_FALSE(recording.IsWriting()) << "rewinding stops writing";
        EXPECT_EQ(recording.IsPlaying(), c.playing) << c.frames << " frames";
    }
}

// The storage itself changes hands, shown by the frame address turning up in the other recording,
// so no frames are copied. The rate has to go with the frames because their times depend on it;
// the version stays with the recording object.
TEST(VehicleReplay, SwapExchangesFramesResultsAndRatesButNotVersions)
{
    Recording best, current;
    best.SetCapacity(8);
    current.SetCapacity(8);
    CAbsVehicleResults slow;
    slow.fRaceTime = 90.0f;
    CAbsVehicleResults fast;
    fast.fRaceTime = 60.0f;
    ASSERT_EQ(Read(best, Stored(3, 30, {At(1, 0, 0), At(2, 0, 0)}, slow)), "");
    ASSERT_EQ(Read(current, Stored(4, 60, {At(7, 0, 0)}, fast)), "");
    const SinglePlayerGhostState* bestFrames = &best.GetBuffer().At(0);
    best.Swap(current);
    EXPECT_EQ(&current.GetBuffer().At(0), bestFrames);
    EXPECT_EQ(best.GetCount(), 1u);
    EXPECT_EQ(best.GetBuffer().At(0).position.x, 7.0f);
    EXPECT_EQ(best.GetResults().fRaceTime, 60.0f);
    EXPECT_EQ(best.GetRate(), 60u);
    EXPECT_EQ(current.GetRate(), 30u);
    EXPECT_EQ(current.GetResults().fRaceTime, 90.0f);
    EXPECT_EQ(best.GetVersion(), 3u);
    EXPECT_EQ(current.GetVersion(), 4u);
}

GhostRecord::Sample Posed(float x, float qx, float qy, float qz, float qw, bool s0, bool s1, bool s2, float extra)
{
    // The three coordinates differ in sign or size, so a reader that mixed up the axes would be
    // caught.
    GhostRecord::Sample s = At(x, -x, 2.0f * x);
    s.rotation[0] = qx;
    s.rotation[1] = qy;
    s.rotation[2] = qz;
    s.rotation[3] = qw;
    s.states[0] = s0;
    s.states[1] = s1;
    s.states[2] = s2;
    s.extra = extra;
    return s;
}

TEST(VehicleReplayStoredForm, WriterThenReaderRoundTripsBothLayouts)
{
    // Both rotations have length 1 (0.36 + 0.64), which version 4 relies on: it rebuilds w as the
    // root of 1 less the squares of the others, here 0.8. The second has a negative w, to show
    // that the sign survives.
    const std::vector<GhostRecord::Sample> samples = {Posed(1.0f, 0.0f, 0.6f, 0.0f, 0.8f, true, false, true, 0.25f),
                                                      Posed(2.0f, 0.0f, 0.0f, 0.6f, -0.8f, false, true, false, -3.0f)};
    CAbsVehicleResults results;
    results.iLap = 2;
    results.fRaceTime = 75.5f;
    // Lap times of 1 to 16 make the running sums easy to check: 1 + 2 + 3 + 4 is 10 for the fourth
    // lap, and the sixteen together give 136.
    for (int i = 0; i < 16; ++i) results.fLapTimeHistory[i] = float(i + 1);
    results.fRealDistanceFromEnd = 321.0f;
    results.iNOfZeroBurnOuts = -2;
    results.bWreck = true;
    results.eWreckReason = EXR_WR_BIKE_DAMAGED;
    for (uint32_t version : {3u, 4u}) {
        Recording recording;
        recording.SetCapacity(10);
        ASSERT_EQ(Read(recording, Stored(version, 60, samples, results)), "") << version;
        EXPECT_EQ(recording.GetVersion(), version);
        EXPECT_EQ(recording.GetRate(), 60u);
        ASSERT_EQ(recording.GetCount(), 2u);
        EXPECT_EQ(recording.GetPosition(), 0u);
        EXPECT_FALSE(recording.IsPlaying());
        for (uint32_t i = 0; i < 2; ++i) {
            const SinglePlayerGhostState& s = recording.GetBuffer().At(i);
            const GhostRecord::Sample& w = samples[i];
            EXPECT_EQ(s.position, (ZUN::GVector3{w.position[0], w.position[1], w.position[2]}));
            EXPECT_EQ(s.rotation.x, w.rotation[0]);
            EXPECT_EQ(s.rotation.y, w.rotation[1]);
            EXPECT_EQ(s.rotation.z, w.rotation[2]);
            EXPECT_NEAR(s.rotation.w, w.rotation[3], 1e-6f) << "rebuilt from x, y, z in version 4";
            EXPECT_EQ(s.throttleOn, w.states[0]);
            EXPECT_EQ(s.mainBrakeOn, w.states[1]);
            EXPECT_EQ(s.secondaryBrakeOn, w.states[2]);
            EXPECT_EQ(s.extra, version >= 4 ? w.extra : 0.0f) << "version 3 stores no extra";
        }
        const CAbsVehicleResults& r = recording.GetResults();
        EXPECT_EQ(r.iLap, 2);
        EXPECT_EQ(r.fRaceTime, 75.5f);
        EXPECT_EQ(r.fRealDistanceFromEnd, 321.0f);
        EXPECT_EQ(r.iNOfZeroBurnOuts, -2);
        EXPECT_TRUE(r.bWreck);
        EXPECT_EQ(r.eWreckReason, EXR_WR_BIKE_DAMAGED);
        EXPECT_EQ(r.fLapRaceTimeHistory[3], 10.0f) << "running sums of the lap times";
        EXPECT_EQ(r.fLapRaceTimeHistory[15], 136.0f);
        // The recording the writer would write again is the same stream.
        std::vector<GhostRecord::Sample> again;
        for (uint32_t i = 0; i < 2; ++i) again.push_back(replay::ToSample(recording.GetBuffer().At(i)));
        // Compares bytes, so nothing the format stores may shift on a second pass. In version 3
        // the extra value came back as 0 instead of 0.25, which makes no difference here because
        // that layout does not store it.
        EXPECT_EQ(Stored(version, 60, again, r), Stored(version, 60, samples, results)) << version;
    }
}

// Version 1 has neither field, version 2 brings the lap history and version 3 the real distance.
// What a version lacks reads as 0 in place of the 50 or 99 handed to the writer, and the top speed
// must come through in each of them.
TEST(VehicleReplayStoredForm, OlderResultsBlocksLackTheLapHistoryAndTheRealDistance)
{
    CAbsVehicleResults results;
    results.fLapTimeHistory[0] = 50.0f;
    results.fRealDistanceFromEnd = 99.0f;
    results.fMaxSpeed = 44.0f;
    struct Case {
        uint32_t version;
        float lap;
        float real;
    };
    for (const Case c : {Case{1, 0.0f, 0.0f}, Case{2, 50.0f, 0.0f}, Case{3, 50.0f, 99.0f}}) {
        Recording recording;
        recording.SetCapacity(2);
        ASSERT_EQ(Read(recording, Stored(c.version, 30, {At(0, 0, 0)}, results)), "") << c.version;
        EXPECT_EQ(recording.GetResults().fLapTimeHistory[0], c.lap) << c.version;
        // The race time at the end of a lap is summed from the lap times, so it too is 0 where the
        // history is absent.
        EXPECT_EQ(recording.GetResults().fLapRaceTimeHistory[0], c.lap) << c.version;
        EXPECT_EQ(recording.GetResults().fRealDistanceFromEnd, c.real) << c.version;
        EXPECT_EQ(recording.GetResults().fMaxSpeed, 44.0f) << c.version;
    }
}

// The bytes of one version-4 frame after its header and results block.
std::vector<uint8_t> OneFrame(uint32_t version, float x, float y, float z, float w, uint8_t flags)
{
    GhostRecord::Sample s = Posed(0.0f, x, y, z, w, false, false, false, 0.0f);
    std::vector<uint8_t> bytes = Stored(version, 30, {s});
    // Returns the whole stream with one byte replaced. The flags byte is the last one in version
    // 3; in version 4 the four bytes of the extra value come after it, hence the fifth from the
    // end.
    bytes[bytes.size() - (version >= 4 ? 5 : 1)] = flags;
    return bytes;
}

// With 0.8 and 0.8 the squares add up to 1.28, and the root of 1 - 1.28 would be NaN, so w becomes
// 0 and still takes the sign of bit 3. Version 3 keeps even a w of 2.5, with no scaling to unit
// length.
TEST(VehicleReplayStoredForm, WIsRebuiltFromItsSignBitInVersion4AndStoredBefore)
{
    struct Case {
        uint32_t version;
        float x, y, z, w;
        uint8_t flags;
        float expectedW;
    };
    const Case cases[] = {
        {4, 0.0f, 0.6f, 0.0f, 0.8f, 0x00, 0.8f},
        {4, 0.0f, 0.6f, 0.0f, 0.8f, 0x08, -0.8f},   // bit 3: negative
        {4, 0.8f, 0.8f, 0.0f, 0.0f, 0x00, 0.0f},    // x² + y² + z² above 1
        {4, 0.8f, 0.8f, 0.0f, 0.0f, 0x08, -0.0f},
        {3, 0.0f, 0.6f, 0.0f, 2.5f, 0x08, 2.5f},    // kept as stored, bit 3 ignored
    };
    for (const Case& c : cases) {
        Recording recording;
        recording.SetCapacity(1);
        ASSERT_EQ(Read(recording, OneFrame(c.version, c.x, c.y, c.z, c.w, c.flags)), "");
        const float w = recording.GetBuffer().At(0).rotation.w;
        EXPECT_NEAR(w, c.expectedW, 1e-6f) << c.version << " " << int(c.flags);
        // The near comparison cannot tell 0 from -0, so the sign bit is compared separately.
        EXPECT_EQ(std::signbit(w), std::signbit(c.expectedW)) << c.version << " " << int(c.flags);
        // Bit 3 must not be taken for a pedal.
        EXPECT_FALSE(recording.GetBuffer().At(0).throttleOn);
    }
}

// A recording holding two frames, version 3 at 20 a second, with a race time of 42.
struct Held {
    // The buffer is exactly full with two frames, which sets the room that the refused streams are
    // measured against. Rewinding starts playback, so that a refusal can also be shown not to stop
    // it.
    Held()
    {
        recording.SetCapacity(2);
        CAbsVehicleResults r;
        r.fRaceTime = 42.0f;
        EXPECT_EQ(Read(recording, Stored(3, 20, {At(5, 0, 0), At(6, 0, 0)}, r)), "");
        recording.Rewind(true);
    }
    void ExpectUnchanged(const char* label) const
    {
        EXPECT_EQ(recording.GetVersion(), 3u) << label;
        EXPECT_EQ(recording.GetRate(), 20u) << label;
        EXPECT_EQ(recording.GetResults().fRaceTime, 42.0f) << label;
        // Fatal, because the next check reads the second frame; it leaves only this function, and
        // the test goes on with its next case.
        ASSERT_EQ(recording.GetCount(), 2u) << label;
        EXPECT_EQ(recording.GetBuffer().At(1).position.x, 6.0f) << label;
        EXPECT_TRUE(recording.IsPlaying()) << label;
    }
    Recording recording;
};

// A reader has to check the whole stream before it changes the recording: several of these streams
// fail only inside the last frame, when version, rate and results have already been read.
TEST(VehicleReplayStoredForm, ARefusedStreamNamesItsReasonAndKeepsTheRecording)
{
    const std::vector<uint8_t> good = Stored(4, 30, {At(1, 1, 1)});
    // The stream holds one frame, so the frame starts one sample's length before the end, and the
    // four bytes just before that are the frame count.
    const size_t frameStart = good.size() - GhostRecord::kSampleBytes;
    auto withRate = [&](uint32_t rate) {
        std::vector<uint8_t> b = good;
        // The rate lies at bytes 4 to 7, lowest byte first, right after the version. The highest
        // rate taken is 60: the cases try 61, and other tests read 60.
        for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(rate >> (8 * i));
        return b;
    };
    auto withCount = [&](uint32_t count) {
        std::vector<uint8_t> b = good;
        // The count is also stored lowest byte first. A count of 2 fits the room, so that stream
        // gets past the room check and fails only when the bytes run out.
        for (int i = 0; i < 4; ++i) b[frameStart - 4 + i] = uint8_t(count >> (8 * i));
        return b;
    };
    auto withFloatAt = [&](size_t offset, float value) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[offset], &value, 4);
        return b;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "header"},
        {"rate 0", withRate(0), "rate of 0"},
        {"rate 61", withRate(61), "rate of 61"},
        {"three frames for room of two", Stored(4, 30, {At(1, 0, 0), At(2, 0, 0), At(3, 0, 0)}), "3 frames for room of 2"},
        {"a count beyond the bytes", withCount(2), "ends inside a float"},
        {"a NaN position", withFloatAt(frameStart + 4, nan), "not a finite number"},
        {"an infinite extra", withFloatAt(good.size() - 4, inf), "not a finite number"},
        {"a NaN race time", withFloatAt(12, nan), "not a finite number"},
        {"cut in the results", std::vector<uint8_t>(good.begin(), good.begin() + 100), "ends inside a float"},
        {"cut in the counters", std::vector<uint8_t>(good.begin(), good.begin() + 160), "results block"},
        {"cut before the count", std::vector<uint8_t>(good.begin(), good.begin() + long(frameStart) - 2), "frame count"},
        {"cut in the flags", std::vector<uint8_t>(good.begin(), good.begin() + long(frameStart) + 24), "inside a sample"},
    };
    for (const Case& c : cases) {
        // A new recording for each case, so that damage done by one stream cannot hide or cause a
        // failure in the next. Besides its reason, each refusal must name the offset where reading
        // stopped.
        Held held;
        const std::string error = Read(held.recording, c.bytes);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
        EXPECT_NE(error.find("offset"), std::string::npos) << c.label;
        held.ExpectUnchanged(c.label);
    }
}

// A stream without frames is valid, not a refusal: it replaces rate and results and drops the two
// frames held before. The duration is then 0 frames over 60.
TEST(VehicleReplayStoredForm, NoFramesReadsHeaderAndResultsAndEmptiesTheRecording)
{
    Held held;
    CAbsVehicleResults r;
    r.fRaceTime = 7.0f;
    ASSERT_EQ(Read(held.recording, Stored(4, 60, {}, r)), "");
    EXPECT_EQ(held.recording.GetCount(), 0u);
    EXPECT_EQ(held.recording.GetRate(), 60u);
    EXPECT_EQ(held.recording.GetResults().fRaceTime, 7.0f);
    EXPECT_EQ(held.recording.GetDuration(), 0.0f);
}

// Writes the fuzz target's seeds again: writer output of versions 3 and 4 and cut copies.
TEST(VehicleReplayStoredForm, FuzzSeedsAreWriterOutput)
{
    const std::filesystem::path folder = std::filesystem::path(QEL_PHANTOM_FUZZ_CORPUS) / "ghost_record";
    CAbsVehicleResults r;
    r.fRaceTime = 61.25f;
    r.fLapTimeHistory[0] = 61.25f;
    // The second sample has a negative w and both brakes on, so the seeds also cover the sign bit
    // of version 4.
    const std::vector<GhostRecord::Sample> samples = {Posed(1.0f, 0.0f, 0.6f, 0.0f, 0.8f, true, false, false, 0.5f),
                                                      Posed(2.0f, 0.0f, 0.6f, 0.0f, -0.8f, false, true, true, 1.0f)};
    struct Seed {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<uint8_t> v3 = Stored(3, 30, samples, r), v4 = Stored(4, 60, samples, r);
    // Taking 7 bytes off version 4 removes the extra value, the flags and two bytes of the last
    // rotation float, so the cut falls inside a number. The version 3 copy ends at byte 60, within
    // the results block.
    const Seed seeds[] = {{"v3_two_frames.bin", v3},
                          {"v4_two_frames.bin", v4},
                          {"v4_cut_in_frame.bin", std::vector<uint8_t>(v4.begin(), v4.end() - 7)},
                          {"v3_cut_in_results.bin", std::vector<uint8_t>(v3.begin(), v3.begin() + 60)}};
    for (const Seed& s : seeds) {
        const std::filesystem::path path = folder / s.name;
        // Writes only when the variable is set; the comparison below runs either way. The
        // temporary stream closes at the end of the statement, so the file is complete when it is
        // opened for reading. A seed that cannot be opened reads as empty and fails the
        // comparison, as does a change in the writer's layout.
        if (std::getenv("QEL_WRITE_SEEDS")) std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(s.bytes.data()), std::streamsize(s.bytes.size()));
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, s.bytes) << s.name << ": run with QEL_WRITE_SEEDS=1 to write the seeds again";
    }
}

} // namespace VehicleReplayTest
