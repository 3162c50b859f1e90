// The race's stepping: frame time gathered into fixed steps with the left-over fraction
// handed on, the time factor, a paused offline race and a frozen online one, the online
// race's simulation once per schedule cycle, and the recording controller's speeds.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/race/FixedStepController.h"
#include "game/flow/race/OnlineStepController.h"
#include "game/flow/race/VCR.h"
#include "game/flow/tests/RaceStepTestSupport.h"
#include "libs/gamelib/UpdateScheduler.h"

namespace RaceStepTest {

struct Handoff {
    float fraction;
    bool stepped;
};

class WatchedStepper : public FixedStepController {
public:
    using FixedStepController::FixedStepController;
    // Keeps each hand-off in order, so a test can tell both what was passed on and whether an
    // update made the call at all.
    void Interpolate(float fraction, bool stepped) override { handoffs.push_back({fraction, stepped}); }
    std::vector<Handoff> handoffs;
};

TEST(FixedStepController, FramesBecomeWholeStepsAndTheRestAFraction)
{
    // The numbers below rest on this step: a step runs once 0.95 of it, 0.038, has been gathered.
    ASSERT_FLOAT_EQ(GetRaceCycleLength(), 0.04f) << "the default step before any schedule is read";
    struct Case {
        float accumulated; // before the frame
        float frame;
        int steps;
        float fraction;
    };
    // In the fourth case 0.038 is exactly the threshold, so one step runs and the 0.002 it lacks
    // is dropped. In the fifth 0.0376 falls short, and 0.0376 / 0.04 is handed on as 0.94.
    const Case cases[] = {
        {0.0f, 0.039f, 1, 0.0f},   // 0.039 >= 0.038: the borrowed 0.001 is forgotten
        {0.0f, 0.037f, 0, 0.925f}, // short of 0.95 of a step
        {0.0f, 0.1f, 2, 0.5f},     // 0.1, then 0.06, leaving 0.02
        {0.04f * 0.95f, 0.0f, 1, 0.0f},
        {0.04f * 0.94f, 0.0f, 0, 0.94f},
        {0.04f * 2.5f, 0.0f, 2, 0.5f},
    };
    for (const Case& c : cases) {
        ScriptedRace race;
        WatchedStepper stepper(&race);
        stepper.SetAccumulator(c.accumulated);
        // The first argument differs from each frame time in the table, so the check on lastDt
        // shows that the second one reaches the race as its frame time.
        stepper.Update(3.0f, c.frame);
        SCOPED_TRACE(testing::Message() << "accumulated " << c.accumulated << ", frame " << c.frame);
        EXPECT_EQ(race.fixedSteps, c.steps);
        EXPECT_EQ(race.scheduled, c.steps);
        ASSERT_EQ(stepper.handoffs.size(), 1u);
        EXPECT_NEAR(stepper.handoffs[0].fraction, c.fraction, 1e-5f);
        EXPECT_EQ(stepper.handoffs[0].stepped, c.steps > 0);
        // A step taken early would leave a negative rest, such as 0.039 - 0.04 = -0.001. It must
        // be raised to zero, or the next frame would have to pay it back.
        EXPECT_GE(stepper.GetAccumulator(), 0.0f);
        EXPECT_EQ(race.updates, 1) << "the race's frame update once a frame";
        // The race is told the time its steps covered, not the frame's length: a frame of 0.1 with
        // two steps reports 0.08.
        EXPECT_NEAR(race.lastSimulated, 0.04f * float(c.steps), 1e-6f);
        EXPECT_FLOAT_EQ(race.lastDt, c.frame);
    }
}

TEST(FixedStepController, TheTimeFactorScalesTheTimeGathered)
{
    ScriptedRace race;
    WatchedStepper stepper(&race);
    // Half speed turns a frame of 0.04 into 0.02, which is below 0.038, so the first update only
    // gathers.
    stepper.SetTimeFactorUnclamped(0.5f);
    stepper.Update(0.0f, 0.04f);
    EXPECT_FLOAT_EQ(stepper.GetAccumulator(), 0.02f);
    EXPECT_EQ(race.fixedSteps, 0);
    stepper.Update(0.0f, 0.04f);
    EXPECT_EQ(race.fixedSteps, 1) << "two half-speed frames make one step";
    // The earlier step used up the gathered time. The doubled frame now gives 0.08, which is two
    // steps, so the total goes from one to three.
    race.adjust = 2.0f;
    stepper.SetTimeFactorUnclamped(1.0f);
    stepper.Update(0.0f, 0.04f);
    EXPECT_EQ(race.fixedSteps, 3) << "the race's adjusted frame time is what gathers";
}

TEST(FixedStepController, APausedRaceGathersNothingAndStillGetsItsFrameUpdate)
{
    ScriptedRace race;
    WatchedStepper stepper(&race);
    // Starts above zero so that the check can tell a paused accumulator that is kept from one that
    // is cleared. If the frame of 0.5 were gathered, it would run a dozen steps.
    stepper.SetAccumulator(0.02f);
    race.SetPaused(true, 1);
    stepper.Update(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(stepper.GetAccumulator(), 0.02f);
    EXPECT_EQ(race.fixedSteps, 0);
    EXPECT_TRUE(stepper.handoffs.empty()) << "no interpolation while paused";
    EXPECT_EQ(race.updates, 1);
    EXPECT_EQ(race.lastSimulated, 0.0f);
}

TEST(FixedStepController, ALongFrameIsSteppedOutInOneCall)
{
    ScriptedRace race;
    FixedStepController stepper(&race);
    // 4.0 / 0.04 is 100 steps, and no limit per call may cut them short. Repeated subtraction can
    // leave a rounding remainder, so the rest is only checked to be less than another step needs.
    stepper.Update(0.0f, 4.0f);
    EXPECT_EQ(race.fixedSteps, 100);
    EXPECT_LT(stepper.GetAccumulator(), 0.04f * 0.95f);
}

TEST(OnlineStepController, AFrozenRaceGathersNothingButUpdatesItsFrame)
{
    ScriptedRace race;
    OnlineStepController stepper(&race);
    race.SetPaused(true, 1);
    stepper.Update(0.0f, 0.1f);
    EXPECT_EQ(race.fixedSteps, 2) << "no pause test online";
    race.frozenOnline = true;
    // The first update left 0.02 gathered. Freezing must discard that rest as well as ignore the
    // new frames, so the accumulator is exactly zero, while the frame updates go on from one to
    // six.
    for (int i = 0; i < 5; ++i) stepper.Update(0.0f, 0.1f);
    EXPECT_EQ(stepper.GetAccumulator(), 0.0f);
    EXPECT_EQ(race.fixedSteps, 2);
    EXPECT_EQ(race.updates, 6);
    EXPECT_EQ(race.lastSimulated, 0.0f);
    // With the factor applied, the frame of 0.04 would gather just 0.02 and run no step. The third
    // step therefore shows that the online controller ignores it.
    stepper.SetTimeFactorUnclamped(0.5f);
    race.frozenOnline = false;
    stepper.Update(0.0f, 0.04f);
    EXPECT_EQ(race.fixedSteps, 3) << "no time factor online";
}

TEST(OnlineStepController, FourSlotsRunTheRaceStepOnceInFour)
{
    UpdateScheduler scheduler;
    // The schedule runs at 100 and its updater at 25, so a full cycle has 100 / 25 = 4 slots. Both
    // frequencies must be set before the schedule is built.
    scheduler.Frequency = 100;
    scheduler.Updater.PushBack(MemNew<PrePhysicsUpdater>());
    scheduler.Updater[0]->Frequency = 25;
    ASSERT_TRUE(scheduler.BuildSchedule()) << scheduler.GetRefusal();
    ASSERT_EQ(scheduler.GetSlotCount(), 4);
    ScriptedRace race;
    race.SetScheduler(&scheduler);
    OnlineStepController stepper(&race);
    std::vector<int> ran;
    for (int i = 0; i < 8; ++i) {
        // The count before each step turns the running total into what this step alone did. The
        // race's scheduled update moves the tick on, so eight steps pass through two cycles of
        // four slots.
        const int before = race.fixedSteps;
        bool complete = false;
        stepper.Step(complete);
        EXPECT_TRUE(complete);
        ran.push_back(race.fixedSteps - before);
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(race.scheduled, 8) << "the schedule's updaters every step";
}

TEST(VCR, TheTimeFactorIsClampedAndTheControlCurveMeetsNormalSpeedAtHalfTravel)
{
    struct Case {
        float set, stored;
    };
    ScriptedRace race;
    // The recordable made by MakeSettings keeps this variable's address, so it is declared before
    // the controller and outlives it.
    uint32_t frame = 0;
    VCR vcr(&race, MakeSettings(&frame));
    ASSERT_TRUE(vcr.GetReplayLogic()) << vcr.GetError();
    // The stored factor is held between 0.02 and 1.5, so zero or a negative value still leaves the
    // race moving slowly instead of stopping or reversing it.
    for (const Case& c : {Case{3.0f, 1.5f}, Case{0.0f, 0.02f}, Case{-1.0f, 0.02f}, Case{0.7f, 0.7f}}) {
        vcr.SetTimeFactor(c.set);
        EXPECT_FLOAT_EQ(vcr.GetTimeFactor(), c.stored) << c.set;
    }
    vcr.ResetTimeFactor();
    EXPECT_EQ(vcr.GetTimeFactor(), 1.0f);
    struct Curve {
        float x, speed;
    };
    // The expected speeds fit 2.5x - x * x with x held to at most 1: 0.25 gives 0.625 - 0.0625 =
    // 0.5625, and 2.0 is treated as 1.0 and gives 1.5.
    for (const Curve& c : {Curve{0.5f, 1.0f}, Curve{1.0f, 1.5f}, Curve{0.0f, 0.0f}, Curve{2.0f, 1.5f}, Curve{0.25f, 0.5625f}})
        EXPECT_FLOAT_EQ(VCR::TimeFactorFromControl(c.x), c.speed) << c.x;
}

TEST(VCR, WithoutSettingsTheRaceStepsLiveAndTheReasonIsKept)
{
    // Must be in place before the controller is built, so that its search for settings finds no
    // installation and fails the same way on any machine.
    DiskOnly noInstallation;
    ScriptedRace race;
    VCR vcr(&race, nullptr);
    EXPECT_EQ(vcr.GetReplayLogic(), nullptr);
    EXPECT_NE(vcr.GetError().find("ReplaySettings"), std::string::npos) << vcr.GetError();
    // Even without replay logic the controller has to step the race: 0.08 is two steps of 0.04.
    vcr.Update(0.0f, 0.08f);
    EXPECT_EQ(race.fixedSteps, 2);
    EXPECT_EQ(race.scheduled, 2);
}

// The recording controller over the modes: frames are recorded as the race is driven, and
// a rewind shows earlier frames in place of race steps.
TEST(VCR, TheCountdownStartsTheRecordingAndEachStepRecordsAFrame)
{
    ScriptedRace race;
    uint32_t frame = 0;
    VCR vcr(&race, MakeSettings(&frame));
    ASSERT_TRUE(vcr.GetReplayLogic()) << vcr.GetError();
    EXPECT_TRUE(vcr.GetModeWord() & 0x2) << "armed";
    // These two steps are driven but not recorded, which is why the race ends with 32 steps while
    // the last recorded frame is 30.
    vcr.Update(0.0f, 0.08f);
    EXPECT_EQ(vcr.GetLastFrame(), 0u) << "nothing is recorded before the count-down";
    race.NotifyCountdownStarted();
    EXPECT_TRUE(vcr.IsRecording());
    for (int i = 0; i < 30; ++i) {
        // A capture reads this variable, so it is set to the controller's current frame before
        // each update. Each 0.04 update then runs one step and records one frame.
        frame = vcr.GetPlaybackFrame();
        vcr.Update(0.0f, 0.04f);
    }
    EXPECT_EQ(vcr.GetLastFrame(), 30u);
    EXPECT_EQ(race.fixedSteps, 32);
    EXPECT_EQ(race.scheduled, 32);
    EXPECT_FALSE(vcr.IsBusy());
    // The request is ignored while recording, so the playback frame stays at 31, one past the last
    // recorded frame, instead of going to 3.
    vcr.Seek(3);
    EXPECT_EQ(vcr.GetPlaybackFrame(), 31u) << "no seek while recording";
}

} // namespace RaceStepTest
