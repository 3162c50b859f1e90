// The HUD's simple controllers over a small race: the count-down timer, the running lap
// time with its hold and freeze, the gear, autodrive and wrong-way read-outs and the rev
// needle, each checked on what its widget receives.
#include <gtest/gtest.h>

#include "HudRaceSupport.h"
#include "game/overprints/CurrentLapTimeController.h"
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/TimerController.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/CarAIComponent.h"

namespace {

// Records what a timer tells its observers. The event starts at -1 because the timer's end arrives
// as event 0, which a zero start could not tell from silence.
class ZeroLog : public IObject {
public:
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        ++count;
        lastEvent = event;
        lastArgument = int32_t(intptr_t(argument));
    }
    int count = 0;
    int32_t lastEvent = -1;
    int32_t lastArgument = 0;
};

TEST(TimerController, AFrameLongerThanTheCountShowsZeroNotifiesOnceAndStops)
{
    Widgets::Time time("TXT");
    TimerController timer;
    ZeroLog log;
    timer.AddObserver(&log);
    timer.SetWidget(&time);
    // Counts 3 seconds, hands 7 to the observers as the argument at the end, and hides the widget
    // at zero by the last flag.
    timer.StartWithEvent(3, 7, true, 5, true);
    // One frame runs half a second past the count: the remainder must stop at 0, not wrap or go
    // on.
    timer.Update(3.5f);
    EXPECT_EQ(timer.GetRemaining(), 0u);
    EXPECT_EQ(time.GetSeconds(), 0);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(time.IsVisible()) << "the hide flag hides it at zero";
    ASSERT_EQ(log.count, 1);
    EXPECT_EQ(log.lastEvent, 0);
    EXPECT_EQ(log.lastArgument, 7);
    timer.Update(3.5f);
    EXPECT_EQ(log.count, 1) << "a stopped timer reports its end once";
    // Started without an event it stops silently.
    timer.Start(1, true, 5);
    timer.Update(2.0f);
    EXPECT_EQ(log.count, 1);
    // The log is declared after the timer and so destroyed before it; it is taken off the list
    // while both are alive.
    timer.RemoveObserver(&log);
}

TEST(TimerController, RunningWithNothingLeftNeverTicks)
{
    Widgets::Time time("TXT");
    TimerController timer;
    ZeroLog log;
    timer.AddObserver(&log);
    timer.SetWidget(&time);
    timer.StartWithEvent(0, 3, true, 5, false);
    // Six seconds pass in four frames, yet a count that starts at 0 has no second to take away, so
    // the end is never reached: the timer goes on running and the observer hears nothing.
    for (int i = 0; i < 4; ++i) timer.Update(1.5f);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetRemaining(), 0u);
    EXPECT_EQ(log.count, 0);
    timer.RemoveObserver(&log);
}

TEST(TimerController, HalfASecondAfterAFractionOfAFifthTicksOnceAndLeavesSevenTenths)
{
    Widgets::Time time("TXT");
    TimerController timer;
    timer.SetWidget(&time);
    timer.Start(10, true, 5);
    timer.Update(0.8f); // 0.2 s to the next tick
    EXPECT_EQ(timer.GetRemaining(), 10u);
    EXPECT_NEAR(timer.GetFraction(), 0.2f, 1e-5f);
    // The first 0.2 s finish the running second and take the count from 10 to 9; the other 0.3 s
    // come off the next second and leave 0.7.
    timer.Update(0.5f);
    EXPECT_EQ(timer.GetRemaining(), 9u);
    EXPECT_NEAR(timer.GetFraction(), 0.7f, 1e-5f);
    EXPECT_EQ(time.GetSeconds(), 9);
    // Paused, it holds.
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    timer.Update(5.0f);
    EXPECT_EQ(timer.GetRemaining(), 9u);
}

// A lap time controller on car 0, with both the race time and the lap time at 30 s, so the first
// reading is 30 whichever of the two the controller takes. The race is declared first and so
// outlives the controller that targets its car.
struct LapTimeRig {
    LapTimeRig()
    {
        controller.SetWidget(&time);
        controller.SetTarget(race.Car(0));
        race.Results(0).fRaceTime = 30.0f;
        race.Results(0).fLapTime = 30.0f;
    }
    HudTest::HudRace race;
    Widgets::Time time{"TXT"};
    CurrentLapTimeController controller;
};

TEST(CurrentLapTimeController, ALapShowsThePreviousLapForFourSecondsThenRunsAgain)
{
    LapTimeRig r;
    r.controller.Update(0.1f);
    EXPECT_EQ(r.time.GetSeconds(), 30);
    r.race.Results(0).fPrevLapTime = 61.5f;
    r.race.SendEntry(RaceEvent_LapCompleted, 0);
    EXPECT_EQ(r.controller.GetMode(), CurrentLapTimeController::kHolding);
    // The new lap's time changes underneath the hold, so a reading of 1:01 proves that the held
    // lap is shown and not the running one.
    r.race.Results(0).fLapTime = 2.0f;
    // 39 frames of 0.1 s make 3.9 s, just inside the four-second hold. The three below bring it to
    // 4.2 s and end it, and one more update puts the running lap on the widget.
    for (int i = 0; i < 39; ++i) r.controller.Update(0.1f);
    EXPECT_EQ(r.time.GetMinutes(), 1) << "still the held 1:01.5";
    EXPECT_EQ(r.time.GetSeconds(), 1);
    for (int i = 0; i < 3; ++i) r.controller.Update(0.1f);
    EXPECT_EQ(r.controller.GetMode(), CurrentLapTimeController::kRunning);
    r.controller.Update(0.1f);
    EXPECT_EQ(r.time.GetMinutes(), 0);
    EXPECT_EQ(r.time.GetSeconds(), 2) << "the running lap again";
    // Another car's lap, or a disabled controller, holds nothing.
    r.race.SendEntry(RaceEvent_LapCompleted, 1);
    EXPECT_EQ(r.controller.GetMode(), CurrentLapTimeController::kRunning);
    r.controller.SetEnabled(false);
    r.race.SendEntry(RaceEvent_LapCompleted, 0);
    EXPECT_EQ(r.controller.GetMode(), CurrentLapTimeController::kRunning);
}

TEST(CurrentLapTimeController, TheRaceEndFreezesTheTimeUntilTheRaceIsSetBack)
{
    LapTimeRig r;
    r.controller.Update(0.1f);
    r.race.Send(RaceEvent_RaceEnded);
    r.controller.Update(0.1f);
    EXPECT_TRUE(r.controller.IsFrozen());
    // The lap time moves on behind the frozen clock: a reading of 30 means still frozen, and 45
    // means released.
    r.race.Results(0).fLapTime = 45.0f;
    r.controller.Update(0.1f);
    EXPECT_EQ(r.time.GetSeconds(), 30);
    r.race.Send(RaceEvent_StateChanged, 3);
    r.controller.Update(0.1f);
    EXPECT_EQ(r.time.GetSeconds(), 30) << "only a state change with 1 lifts it";
    r.race.Send(RaceEvent_StateChanged, 1);
    r.controller.Update(0.1f);
    EXPECT_EQ(r.time.GetSeconds(), 45);
}

// The finish within the four seconds a split is held: the clock stops on the participant's
// final time, the one the results give, not on the split.
TEST(CurrentLapTimeController, TheRaceEndingWhileASplitIsHeldStopsTheClockOnTheFinalTime)
{
    LapTimeRig r;
    r.controller.Update(0.1f);
    r.race.Results(0).fLapTime = 16.64f;
    r.race.SendPartial(0, 0);
    r.controller.Update(0.1f);
    ASSERT_EQ(r.controller.GetMode(), CurrentLapTimeController::kHolding);
    ASSERT_EQ(r.time.GetSeconds(), 16);
    // Both times get the final value before the race's end is sent, while the widget still shows
    // the split of 16.64 s.
    r.race.Results(0).fRaceTime = r.race.Results(0).fLapTime = 19.48f;
    r.race.Results(0).bFinish = true;
    r.race.Send(RaceEvent_RaceEnded);
    // Five seconds, longer than the four of the hold, so the final time must also stay once the
    // split's hold would have run out.
    for (int i = 0; i < 50; ++i) r.controller.Update(0.1f);
    EXPECT_TRUE(r.controller.IsFrozen());
    EXPECT_EQ(r.time.GetSeconds(), 19);
    EXPECT_EQ(r.time.GetMilliseconds(), 480);
}

TEST(CurrentLapTimeController, AHeldParticipantShowsNoTimeUnlessTheRaceTypeIsExactly18)
{
    const struct {
        int32_t raceType;
        bool holding;
        bool shown;
    } cases[] = {{0x12, true, true}, {0x10, true, false}, {0x13, true, false}, {0x02, true, false}, {0x10, false, true}};
    for (const auto& c : cases) {
        // A new rig for each row, so no mode or reading carries over from the row before.
        LapTimeRig r;
        // The start's count-down holds the cars; racing does not.
        r.race.rig.race.SetStateType(c.holding ? 2 : 3);
        r.race.rig.settings.RaceType = ERaceType(c.raceType);
        r.controller.Update(0.1f);
        EXPECT_EQ(r.time.GetSeconds() == 30, c.shown) << c.raceType << (c.holding ? " held" : "");
    }
}

TEST(GearController, ReverseReadsNUnlessReverseDisplayIsOn)
{
    HudTest::HudRace race;
    Widgets::Racing::Gear gear("GEAR");
    GearController controller;
    controller.SetWidget(&gear);
    controller.SetTarget(race.Car(0));
    Physics::Engine& engine = race.rig.Physics(0).GetEngine();
    const struct {
        int index;
        bool showReverse;
        const char* text;
    } cases[] = {{0, false, "N"}, {1, false, "N"}, {2, false, "1"}, {5, false, "4"}, {0, true, "R"}};
    for (const auto& c : cases) {
        controller.SetShowReverse(c.showReverse);
        engine.m_sData.iGear = c.index;
        controller.Update(0.02f);
        EXPECT_STREQ(gear.GetGearText(), c.text) << c.index;
    }
    // Unchanged values leave the widget alone.
    const uint32_t changes = gear.GetChangeCount();
    controller.Update(0.02f);
    EXPECT_EQ(gear.GetChangeCount(), changes);
}

TEST(AutodriveController, CountsFiveToOneWhileTheComputerDrives)
{
    HudTest::HudRace race;
    CXR_CarAIComponent ai;
    // The component lives on this test's stack and is destroyed before the race, so the slot is
    // set back to null at the end of the test.
    race.Car(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai);
    Widgets::Racing::Autodrive notice("AUTO");
    AutodriveController controller;
    controller.SetWidget(&notice);
    controller.SetTarget(race.Car(0));
    controller.SetNormalText(TextLib::TextEntry("OVERPRINT_AUDODRIVE", 0));
    race.rig.Physics(0).ClearStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
    race.rig.Physics(0).SetStateBits(CXR_PhysicsComponent::kStateAIDriven);
    std::vector<int> shown;
    for (float t = 0.0f; t < 5.0f; t += 1.0f) {
        ai.DelayedHandOver = true;
        ai.HandOverMark = 10.0f;
        // The time since the hand-over mark is 0.5, 1.5 and so on up to 4.5 s. Taken from five
        // seconds that leaves 4.5 down to 0.5, which the notice rounds up to 5, 4, 3, 2, 1.
        ai.RaceTime = 10.0f + t + 0.5f;
        controller.Update(0.5f);
        shown.push_back(notice.GetNumber());
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(notice.IsVisible());
    // The computer's bit is not cleared here: the player's bit alone must be enough to hide the
    // notice.
    race.rig.Physics(0).SetStateBits(CXR_PhysicsComponent::kStatePlayerDriven);
    controller.Update(0.5f);
    EXPECT_FALSE(notice.IsVisible()) << "the player drives again";
    race.Car(0)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
}

TEST(WrongWayController, TheWarningShowsFromLevelFourNotThree)
{
    // The car is turned round on a circuit and the play rules count the wrong way up.
    HudTest::HudRace race(1);
    RaceTest::Circuit c;
    c.Draw(race.rig.play->EditTrackSpline(0));
    race.rig.play->UpdateSplineRecords();
    race.rig.Place(0, c.At(50.0f), c.Heading(50.0f));
    race.rig.play->StartRace();
    Widgets::Racing::WrongWay warning("WW");
    WrongWayController controller;
    controller.SetWidget(&warning);
    controller.SetTarget(race.Car(0));
    const ZUN::GVector3 h = c.Heading(50.0f);
    std::vector<std::pair<int, bool>> seen;
    for (int i = 0; i < 5; ++i) {
        // The car is put back on the same point, facing backwards, before each step, so its own
        // movement in the step does not add up.
        race.rig.Place(0, c.At(50.0f), {-h.x, -h.y, -h.z});
        race.rig.Step();
        controller.Update(0.04f);
        seen.emplace_back(race.rig.plays[0].GetWrongWayCounter(), warning.IsVisible());
    }
    // The counter rises by one a step and stays at 4 on the fifth; the warning is still off at 3
    // and on at 4.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}, {4, true}, {4, true}}));
}

TEST(NeedleController, TheRatioGoesPastTheEndMarkUnclamped)
{
    HudTest::HudRace race;
    Widgets::Racing::Needle needle("NEEDLE");
    NeedleController controller;
    controller.SetWidget(&needle);
    controller.SetTarget(race.Car(0));
    Physics::Engine& engine = race.rig.Physics(0).GetEngine();
    const float idle = engine.GetProperties().fRpmIdle, top = engine.GetProperties().fRpmLimiter;
    // Half the span from idle to limiter is added above the limiter, then turned from revolutions
    // a minute into radians a second. With an idle of 1000 and a limiter of 7000 that is 10000,
    // and (10000 - 1000) / 6000 gives the expected ratio of 1.5. No source is set on the
    // controller, so this also checks that it reads the revs by default.
    engine.m_sData.fRps = (top + (top - idle) * 0.5f) / 9.549296f;
    controller.SetEnabled(false);
    controller.Update(0.02f);
    EXPECT_NEAR(needle.GetRatio(), 1.5f, 1e-3f) << "above the limiter, even while disabled";
    // Idle speed is the scale's start, so the ratio there is 0 and not idle divided by the
    // limiter.
    engine.m_sData.fRps = idle / 9.549296f;
    controller.Update(0.02f);
    EXPECT_NEAR(needle.GetRatio(), 0.0f, 1e-3f);
}

} // namespace
