// The replay and rewind modules over the recording controller: where jumps of whole
// seconds land around key frames, playback speeds from the control's travel, the rewind's
// speed easing, and the recorded controls of the player's car.
#include <gtest/gtest.h>

#include "game/flow/race/ControllerVehicleReplay.h"
#include "game/flow/race/ReplayModule.h"
#include "game/flow/race/RewindModule.h"
#include "game/flow/race/VCR.h"
#include "game/flow/tests/RaceStepTestSupport.h"
#include "game/race/replay/ReplayController.h"
#include "game/race/replay/RewindModeLogic.h"
#include "game/race/replay/StateBuffer.h"
#include "platform/engine/MemInputStream.h"
#include "platform/engine/VectorOutputStream.h"

namespace ReplayModulesTest {

using RaceStepTest::ScriptedRace;

TEST(ReplayModule, JumpsLandJustAfterAKeyFrameAndOneFurtherWithinItsFirstQuarter)
{
    ASSERT_EQ(ReplayModule::FramesPerSecond(), 25u) << "a frame is a 0.04 s step";
    struct Case {
        uint32_t from, seconds, target;
    };
    // The target is the start of the block of 10 plus one: 23 gives 21. If the start frame is less
    // than 2 frames past that point, it goes one block further: 102 is 1 past 101 and gives 91, 21
    // gives 11. The result never drops below 1.
    const Case back[] = {
        {130, 5, 1},   // 125 frames back: frame 5, before the first key frame
        {102, 0, 91},  // 101 is within a quarter after 100: one key frame further
        {100, 0, 101}, // on a key frame the difference wraps: no further
        {23, 0, 21},   {21, 0, 11}, {20, 0, 21}, {1, 0, 1}, {30, 1, 1},
    };
    for (const Case& c : back)
        EXPECT_EQ(ReplayModule::SkipBackTarget(c.from, c.seconds * 25, 10), c.target) << c.from << " back " << c.seconds;
    // Forward jumps are first held to the last frame, 200, then land one past a key frame.
    EXPECT_EQ(ReplayModule::SkipForwardTarget(50, 1000, 10, 200), 201u) << "past the end: the last whole block";
    // 50 + 25 = 75 goes up to key frame 80 and lands on 81, where a jump back would go down.
    EXPECT_EQ(ReplayModule::SkipForwardTarget(50, 25, 10, 200), 81u);
}

TEST(ReplayModule, AJumpBackFromFrameZeroDoesNothing)
{
    RaceStepTest::DiskOnly noInstallation;
    ScriptedRace race;
    VCR vcr(&race);
    ReplayModule replay(&vcr, nullptr);
    ASSERT_EQ(replay.GetPlaybackFrame(), 0u) << "no replay";
    replay.SkipBack(5);
    // A jump that is carried out pauses the race and freezes its display, so both flags still
    // being clear shows that SkipBack returned early.
    EXPECT_FALSE(race.IsPaused()) << "not even paused";
    EXPECT_FALSE(race.IsFrozenDisplay());
}

// A race with 150 recorded frames, shared by the tests below. Members are destroyed in reverse
// order, so the two modules go before the VCR they point to, and the VCR before the race and the
// frame counter whose addresses it was given.
struct Recorded : ::testing::Test {
    void SetUp() override
    {
        vcr = std::make_unique<VCR>(&race, RaceStepTest::MakeSettings(&frame, 10));
        // A fatal failure here ends SetUp, and the test body is then skipped, so no test runs on a
        // missing replay.
        ASSERT_NE(vcr->GetReplayLogic(), nullptr) << vcr->GetError();
        replay = std::make_unique<ReplayModule>(vcr.get(), nullptr);
        rewind = std::make_unique<RewindModule>(vcr.get(), nullptr);
        race.NotifyCountdownStarted();
        // 150 steps of 0.04 s make 6 seconds of race, or 15 blocks of 10 frames.
        for (int i = 0; i < 150; ++i) Frame();
        ASSERT_EQ(vcr->GetLastFrame(), 150u);
    }
    void Frame()
    {
        // The number is stored before the update so that each recorded frame carries its own
        // number; playback can then be checked by reading the value back.
        frame = vcr->GetPlaybackFrame();
        vcr->Update(0.0f, 0.04f);
    }
    ScriptedRace race;
    uint32_t frame = 0;
    std::unique_ptr<VCR> vcr;
    std::unique_ptr<ReplayModule> replay;
    std::unique_ptr<RewindModule> rewind;
};

TEST_F(Recorded, AJumpBackPausesTheReplayAndShowsTheFrameItLandsOn)
{
    EXPECT_EQ(replay->GetActions(), nullptr);
    EXPECT_FALSE(replay->GetActionsError().empty());
    replay->StartReplay();
    EXPECT_TRUE(replay->IsInPlaybackMode());
    EXPECT_TRUE(replay->IsPlaying());
    for (int i = 0; i < 60; ++i) Frame();
    const uint32_t at = replay->GetPlaybackFrame();
    // From 41 on, a second back reaches at least frame 16 and so lands on 11 or later, clear of
    // the clamp at frame 1.
    ASSERT_GT(at, 40u);
    replay->SkipBack(1);
    EXPECT_FALSE(replay->IsPlaying());
    EXPECT_TRUE(race.IsPaused());
    EXPECT_TRUE(race.IsFrozenDisplay()) << "a paused replay holds the display";
    // The frame sought is shown; the replay stands at the one after it.
    EXPECT_EQ(replay->GetPlaybackFrame(), ReplayModule::SkipBackTarget(at, 25, 10) + 1);
    // Frame() has not run since the jump, so this value was written by the jump itself.
    EXPECT_EQ(frame, ReplayModule::SkipBackTarget(at, 25, 10)) << "the race shows the frame landed on";
    // Zero seconds is still a jump, since it snaps to a key frame; Play() then has to lift both
    // the pause and the frozen display.
    replay->SkipBack(0);
    replay->Play();
    EXPECT_TRUE(replay->IsPlaying());
    EXPECT_FALSE(race.IsFrozenDisplay());
}

TEST_F(Recorded, ThePlaybackSpeedFollowsTheControlsTravel)
{
    replay->StartReplay();
    // Half travel is normal speed and full travel 1.5 times. No travel gives 0.02 rather than 0,
    // and the factor is positive for backward play too.
    replay->PlayForward(0.5f);
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 1.0f);
    replay->PlayBackward(0.0f);
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 0.02f);
    EXPECT_TRUE(vcr->IsBusy());
    replay->PlayForward(1.0f);
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 1.5f);
    replay->Play();
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 1.0f);
}

TEST_F(Recorded, TheReplayEndsAtItsLastFrameAndPausesWithoutLooping)
{
    vcr->StartReplay(true, false);
    // The limit of 400 turns a replay that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 400 && !vcr->IsReplayFinished(); ++i) Frame();
    EXPECT_TRUE(vcr->IsReplayFinished());
    EXPECT_TRUE(race.IsPaused());
    // No leftover time is carried past the end.
    EXPECT_EQ(vcr->GetAccumulator(), 0.0f);
}

TEST_F(Recorded, ARewindWindsBackAndEndingItEasesTheSpeedBackToNormal)
{
    EXPECT_TRUE(rewind->HasRecordedData());
    rewind->StartRewind();
    EXPECT_TRUE(rewind->IsRewinding());
    EXPECT_EQ(rewind->GetCurrentSpeed(), 0.0f);
    rewind->SetTargetSpeed(-0.5f, 0.8f);
    // Both calls are needed: Frame() steps the VCR, while the module's own Update moves the speed
    // towards its target. Together they cover 1.2 s.
    for (int i = 0; i < 30; ++i) {
        Frame();
        rewind->Update(0.0f, 0.04f);
    }
    EXPECT_TRUE(vcr->IsBusy()) << "rewinding the recorded race";
    // The rewind keeps its own position, apart from the replay's, which stays one past the last
    // recorded frame, 150.
    EXPECT_LT(vcr->GetRewindLogic()->GetCurrentFrame(), 140u);
    EXPECT_EQ(vcr->GetPlaybackFrame(), 151u) << "the replay waits at the live frame";
    rewind->SetSpeedImmediate(0.5f);
    // Only the module is updated here, so the speed changes without the VCR being stepped.
    for (int i = 0; i < 20; ++i) rewind->Update(0.0f, 0.04f);
    EXPECT_EQ(rewind->GetCurrentSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 0.02f) << "a standstill is the slowest speed";
    EXPECT_TRUE(race.IsPaused());
    rewind->StopRewind();
    // A speed of 0.5 is the half travel that gives the normal time factor of 1.
    EXPECT_FLOAT_EQ(rewind->GetTargetSpeed(), 0.5f);
    EXPECT_TRUE(rewind->IsSpeedChanging());
    int frames = 0;
    // The bound of 50 keeps an easing that never settles from hanging the test.
    while (rewind->IsSpeedChanging() && frames < 50) {
        rewind->Update(0.0f, 0.04f);
        ++frames;
        EXPECT_FALSE(race.IsPaused());
    }
    EXPECT_GT(frames, 1) << "eased, not jumped";
    // Exact equality holds because the easing ends on the target itself, not merely near it.
    EXPECT_EQ(rewind->GetCurrentSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(vcr->GetTimeFactor(), 1.0f);
    // 0.505 is only 0.005 away from the current 0.5.
    rewind->SetTargetSpeed(0.505f, 0.8f);
    EXPECT_FALSE(rewind->IsSpeedChanging()) << "within 0.01 is no change";
}

TEST(ControllerState, PacksThreeAmountsWithFlagsAndRestoresTwoBytesAsZero)
{
    // The first six bytes are three pairs of amount and flag. Each pair packs into one byte, the
    // amount in the low seven bits and the flag in the top one: 0x7F with 1 gives 0xFF, 0x12 with
    // 0 stays 0x12. Bytes 6 and 8 are kept whole; 7 and 9 are not stored.
    ControllerRecord record{{0xFF, 1, 0x12, 0, 0x7F, 1, 0xAB, 0xCD, 0x34, 0xEF}};
    ControllerState state;
    state.Capture(record);
    const uint8_t packed[5] = {0xFF, 0x12, 0xFF, 0xAB, 0x34};
    EXPECT_EQ(0, std::memcmp(state.data, packed, 5));
    ZUN::VectorOutputStream out;
    ASSERT_TRUE(state.Write(out));
    EXPECT_EQ(out.GetBytes(), std::vector<uint8_t>(packed, packed + 5));
    ControllerRecord back;
    // The filler proves that Restore writes the zeros itself instead of leaving those bytes alone.
    std::memset(back.bytes, 0x55, sizeof back.bytes);
    state.Restore(back);
    // The first amount went in as 0xFF and comes back as 0x7F, as its top bit gave way to the
    // flag.
    const uint8_t restored[10] = {0x7F, 1, 0x12, 0, 0x7F, 1, 0xAB, 0, 0x34, 0};
    EXPECT_EQ(0, std::memcmp(back.bytes, restored, 10));

    ControllerState read;
    std::string why;
    // One byte short of a full state: the read must fail and give a reason.
    ZUN::MemInputStream in(out.GetBytes().data(), 4);
    EXPECT_FALSE(read.Read(in, why));
    EXPECT_FALSE(why.empty());
    ZUN::MemInputStream whole(out.GetBytes().data(), 5);
    ASSERT_TRUE(read.Read(whole, why)) << why;
    EXPECT_TRUE(read.Equals(state));
    // A single bit in the last byte shows that the comparison covers the whole state.
    read.data[4] ^= 1;
    EXPECT_TRUE(read.NotEquals(state));
}

TEST(ControllerVehicleReplay, ControlsAreNeverBlended)
{
    ControllerRecord record{{10, 0, 20, 0, 30, 0, 0, 0, 0, 0}};
    ControllerVehicleReplay recordable;
    recordable.BindRecord(&record);
    std::unique_ptr<Replay::StateBuffer> buffer(recordable.CreateStateBuffer(4));
    ASSERT_NE(buffer, nullptr);
    ControllerState a, b;
    recordable.Capture(a);
    // The bound record is read at the moment of each capture, so a holds 10 and b holds 90.
    record.bytes[0] = 90;
    recordable.Capture(b);
    // Blending would give about 89 here. The earlier state is kept whole until the fraction
    // reaches 1, and Interpolate writes its result into the bound record.
    recordable.Interpolate(&a, &b, 0.99f, true);
    EXPECT_EQ(record.bytes[0], 10);
    recordable.Interpolate(&a, &b, 1.0f, true);
    EXPECT_EQ(record.bytes[0], 90);
    EXPECT_EQ(recordable.GetClassId(), ZUN::Hash64("ControllerVehicleReplay"));
}

} // namespace ReplayModulesTest
