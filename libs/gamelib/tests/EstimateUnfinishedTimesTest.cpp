// The results given at the race's end to the vehicles still running, and the controller
// feedback the vehicle manager hands to the play components.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RaceTestSupport.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/UpdateScheduler.h"

namespace RaceTest {
namespace {

// Two humans (with race times 90 and 100, no play component) ahead of the computer's
// vehicle whose estimate each case looks at.
struct EstimateRace {
    // Builds a three-vehicle race in which only vehicle 2 can be estimated, since it is the only
    // one given a play component. The settings are filled before Init, which takes their address;
    // the tests go on changing the same object afterwards to steer the estimate. A test that needs
    // other values overwrites them between construction and the call to EstimateUnfinishedTimes.
    explicit EstimateRace(int laps = 3)
    {
        FillSettings(settings, 3);
        settings.Partecipant[1]->Flags = CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
        settings.NumLaps = laps;
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        manager = race.GetVehicleManager();
        settings.Partecipant[0]->Results.fRaceTime = 90.0f;
        // The later of the two human times is the clock the estimate starts from, so with these
        // values it counts from 100, not 90 and not the vehicle's own race time.
        settings.Partecipant[1]->Results.fRaceTime = 100.0f;
        CXR_PlayManager::SplineRecord& line = manager->GetPlayManager()->GetSpline(0);
        line.length = 1000.0f;
        // Closed, the line counts as a full 1000 m lap, 100 s at 10 m/s. Left open it would give a
        // lap length of 800 m and every expected time below would change.
        line.closed = true;
        play.m_iVehicleIndex = 2;
        manager->GetVehicle(2)->SetPlayComponent(&play);
        race.AddObserver(&log);
    }
    // The log is declared after the race and so is destroyed before it; taking it off here keeps
    // the race from holding a dead observer while it is torn down.
    ~EstimateRace() { race.RemoveObserver(&log); }
    CAbsVehicleResults& Results() { return settings.Partecipant[2]->Results; }
    CXR_PhysicsComponent& Physics() { return *manager->GetVehicle(2)->GetPhysicsComponent(); }

    CAbsRaceSettings settings;
    TestRace race;
    CXR_BaseVehicleManager* manager = nullptr;
    CXR_PlayComponent play;
    EventLog log;
};

TEST(EstimateUnfinishedTimes, TableOfCases)
{
    // The defaults are the "running" case, and each row names only what differs from it.
    // Designated initialisers have to follow the declaration order, so a new field's place here
    // decides where rows may name it.
    struct Case {
        const char* name;
        float speed = 10.0f;
        float toFinish = 500.0f;
        int lap = 1;
        int laps = 3;
        bool finished = false;
        bool resultIn = false;
        bool wreck = false;
        bool noCompletion = false;
        float scale = 1.0f;
        // Expected:
        bool estimated = true;
        float raceTime = 0.0f;
        int lapAfter = 0;
        float lastLapTime = 0.0f;
    };
    std::vector<Case> cases;
    auto add = [&](Case c) { cases.push_back(c); };
    // 50 s to the end of this lap (20 s into it), then one more lap of 1000 m at 10 m/s.
    add({.name = "running", .raceTime = 250.0f, .lapAfter = 3, .lastLapTime = 100.0f});
    add({.name = "standing", .speed = 0.0f, .estimated = false});
    add({.name = "reversing", .speed = -3.0f, .estimated = false});
    add({.name = "finished", .finished = true, .estimated = false});
    // Still rolling here, but its result came from the machine that raced it.
    add({.name = "result in", .resultIn = true, .estimated = false});
    add({.name = "wrecked", .wreck = true, .estimated = false});
    // A negative distance counts as nothing left to drive: the current lap ends at once at 100 s,
    // and the one remaining lap of 100 s makes 200.
    add({.name = "past the end", .toFinish = -5.0f, .raceTime = 200.0f, .lapAfter = 3, .lastLapTime = 100.0f});
    // Only the lap under way is finished: 100 + 50 = 150 s, with 20 + 50 = 70 s for that lap, and
    // the counter stops at 2 of 3.
    add({.name = "no completion", .noCompletion = true, .raceTime = 150.0f, .lapAfter = 2, .lastLapTime = 70.0f});
    // The scale multiplies the speed to 20 m/s: 25 s to the end of this lap and 50 s for the next,
    // so 100 + 25 + 50 = 175.
    add({.name = "scaled", .scale = 2.0f, .raceTime = 175.0f, .lapAfter = 3, .lastLapTime = 50.0f});
    // Lap indices start at 0, so index 2 is the last of three and no full lap is added after it.
    add({.name = "last lap", .lap = 2, .raceTime = 150.0f, .lapAfter = 3, .lastLapTime = 70.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EstimateRace r(c.laps);
        r.race.SetSpeedScale(c.scale);
        r.settings.m_bNoLapCompletion = c.noCompletion;
        r.play.SetCurrentSpeed(c.speed);
        r.play.SetDistanceToFinish(c.toFinish);
        CAbsVehicleResults& res = r.Results();
        res.iLap = c.lap;
        res.fLapTime = 20.0f;
        // Differs from the humans' 100 s on purpose: a result built on the vehicle's own clock
        // would come out 20 s short.
        res.fRaceTime = 80.0f;
        res.fBestLap = 99.0f;
        res.iPos = 2;
        res.bWreck = c.wreck;
        res.bFinish = c.resultIn;
        if (c.finished) r.Physics().SetStateBits(CXR_PhysicsComponent::kStateFinished);
        r.manager->EstimateUnfinishedTimes();
        if (!c.estimated) {
            // A vehicle that gets no estimate keeps its results as they were, raises no event and
            // has no recorded finish, which reads as -1.
            EXPECT_EQ(res.fRaceTime, 80.0f);
            EXPECT_EQ(res.iLap, c.lap);
            EXPECT_EQ(res.bFinish, c.resultIn);
            EXPECT_EQ(r.log.Count(RaceEvent_VehicleFinished), 0);
            EXPECT_EQ(r.manager->GetPlayManager()->GetRecordedFinish(2), -1);
            continue;
        }
        EXPECT_FLOAT_EQ(res.fRaceTime, c.raceTime);
        EXPECT_EQ(res.iLap, c.lapAfter);
        EXPECT_FLOAT_EQ(res.fLapTime, c.lastLapTime);
        EXPECT_TRUE(res.bFinish);
        // The lap it was on, finished at its speed.
        const float toGo = std::max(0.0f, c.toFinish) / (c.speed * c.scale);
        EXPECT_FLOAT_EQ(res.fLapTimeHistory[c.lap], 20.0f + toGo);
        EXPECT_FLOAT_EQ(res.fLapRaceTimeHistory[c.lap], 100.0f + toGo) << "the last human's clock";
        // With a further lap to go, the lap under way replaces the best time of 99 s. On lap index
        // 2 the 70 s lap is expected to leave 99 in place.
        EXPECT_FLOAT_EQ(res.fBestLap, c.lap < 2 ? 20.0f + toGo : 99.0f);
        // This history holds the race time at the end of each lap, so its last booked entry equals
        // the final race time.
        EXPECT_FLOAT_EQ(res.fLapRaceTimeHistory[c.lapAfter - 1], c.raceTime);
        EXPECT_EQ(r.log.Count(RaceEvent_VehicleFinished), 1);
        // Fatal, because the next check indexes the list; it also shows that the estimate raises
        // no other event.
        ASSERT_EQ(r.log.events.size(), 1u);
        EXPECT_EQ(r.log.events[0].second, uintptr_t(r.race.GetVData(2)));
        EXPECT_EQ(r.manager->GetPlayManager()->GetRecordedFinish(2), 2);
        EXPECT_TRUE(r.Physics().IsRaceFinished());
        // The humans have no play component and keep their results.
        EXPECT_FALSE(r.settings.Partecipant[0]->Results.bFinish);
        EXPECT_FALSE(r.settings.Partecipant[1]->Results.bFinish);
    }
}

// With the human flags cleared, the 90 and 100 s still in the results are ignored. The manager's
// clock stands at 4 s after one step, and 30 m at 10 m/s adds 3 s, giving 7.
TEST(EstimateUnfinishedTimes, WithoutHumansTheManagersClockIsTheReference)
{
    EstimateRace r(1);
    for (int i = 0; i < 2; ++i) r.settings.Partecipant[size_t(i)]->Flags = 0;
    r.manager->PostPhysicsStep(4.0f);
    r.play.SetCurrentSpeed(10.0f);
    r.play.SetDistanceToFinish(30.0f);
    r.Results().iLap = 0;
    r.manager->EstimateUnfinishedTimes();
    EXPECT_FLOAT_EQ(r.Results().fRaceTime, 7.0f);
    EXPECT_EQ(r.Results().iLap, 1);
    EXPECT_FLOAT_EQ(r.Results().fLapTimeHistory[0], 3.0f);
}

TEST(EstimateUnfinishedTimes, KeepsNoHistoryPastTheSixteenthLap)
{
    EstimateRace r(40);
    r.play.SetCurrentSpeed(10.0f);
    r.play.SetDistanceToFinish(100.0f);
    CAbsVehicleResults& res = r.Results();
    res.iLap = 15;
    res.fLapTime = 5.0f;
    res.fPenaltyTime = 7.0f;
    // The -1 marks show which entries get written: only index 15 may change, although 24 more laps
    // are counted.
    for (int i = 0; i < 16; ++i) res.fLapRaceTimeHistory[i] = -1.0f;
    r.manager->EstimateUnfinishedTimes();
    EXPECT_EQ(res.iLap, 40) << "every lap is still counted and timed";
    // The lap under way ends at 100 + 10 = 110 s; laps 16 to 39 then add 24 times 100 s, giving
    // 2510. The 7 s penalty is not part of the sum.
    EXPECT_FLOAT_EQ(res.fRaceTime, 110.0f + 24 * 100.0f);
    EXPECT_FLOAT_EQ(res.fLapTimeHistory[15], 15.0f);
    EXPECT_FLOAT_EQ(res.fLapRaceTimeHistory[15], 110.0f);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(res.fLapRaceTimeHistory[i], -1.0f) << i;
    EXPECT_EQ(res.fPenaltyTime, 7.0f);

    // Already beyond the histories before the estimate.
    for (int lap : {16, 17}) {
        EstimateRace q(20);
        q.play.SetCurrentSpeed(10.0f);
        q.play.SetDistanceToFinish(100.0f);
        // A copy taken before the estimate, with the lap already set, so that both histories can
        // be compared byte for byte afterwards.
        CAbsVehicleResults before = q.Results();
        before.iLap = lap;
        q.Results() = before;
        q.manager->EstimateUnfinishedTimes();
        EXPECT_EQ(std::memcmp(q.Results().fLapTimeHistory, before.fLapTimeHistory, sizeof before.fLapTimeHistory), 0);
        EXPECT_EQ(std::memcmp(q.Results().fLapRaceTimeHistory, before.fLapRaceTimeHistory,
                              sizeof before.fLapRaceTimeHistory),
                  0);
        EXPECT_EQ(q.Results().iLap, 20) << lap;
    }

    // A lap counter below 0 writes nothing before the histories; the laps after it are kept.
    EstimateRace q(2);
    q.play.SetCurrentSpeed(10.0f);
    q.play.SetDistanceToFinish(100.0f);
    q.Results().iLap = -1;
    q.Results().fBestPartialTime[3] = 3.0f;
    q.Results().fLapTime = 1.0f;
    q.manager->EstimateUnfinishedTimes();
    EXPECT_EQ(q.Results().fBestPartialTime[3], 3.0f);
    EXPECT_EQ(q.Results().iLap, 2);
    // The 11 s of lap -1 (1 s driven, 10 s to go) are stored nowhere; laps 0 and 1 each get a full
    // 100 s.
    EXPECT_FLOAT_EQ(q.Results().fLapTimeHistory[0], 100.0f);
    EXPECT_FLOAT_EQ(q.Results().fLapTimeHistory[1], 100.0f);
}

// Observers must hear of the vehicle's finish before the race's end, so that its result is already
// in when the end is announced. A second EndRace finds the vehicle finished and leaves its times
// alone.
TEST(EstimateUnfinishedTimes, TheRacesEndEstimatesFirstAndOnce)
{
    EstimateRace r;
    r.play.SetCurrentSpeed(10.0f);
    r.play.SetDistanceToFinish(500.0f);
    r.Results().iLap = 1;
    r.race.EndRace(0);
    std::vector<int> codes = r.log.Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], RaceEvent_VehicleFinished);
    EXPECT_EQ(codes[1], RaceEvent_RaceEnded);
    const CAbsVehicleResults first = r.Results();
    r.race.EndRace(0);
    EXPECT_EQ(r.log.Count(RaceEvent_VehicleFinished), 1) << "a finished vehicle is not estimated again";
    EXPECT_EQ(r.Results().iLap, first.iLap);
    EXPECT_EQ(r.Results().fRaceTime, first.fRaceTime);
}

TEST(EstimateUnfinishedTimes, TheEstimateStandsWhileTheClockRunsOn)
{
    // The race's clock keeps running after its end (the finish line and end pages play on
    // it): the time given to a vehicle still running is its result, as booked at the end.
    EstimateRace r(1);
    r.race.BeginRace();
    r.settings.Partecipant[0]->Results.fRaceTime = 9.0f;
    r.settings.Partecipant[1]->Results.fRaceTime = 9.0f;
    r.play.SetCurrentSpeed(10.0f);
    r.play.SetDistanceToFinish(3.0f);
    r.Results().iLap = 0;
    r.race.EndRace(0);
    const CAbsVehicleResults booked = r.Results();
    ASSERT_TRUE(booked.bFinish);
    // The humans' 9 s plus 3 m at 10 m/s.
    EXPECT_FLOAT_EQ(booked.fRaceTime, 9.3f);
    EXPECT_TRUE(booked.bOut) << "out of the timing, as a vehicle that crossed the line";
    for (int k = 0; k < 10; ++k) r.race.StepRaceClock();
    EXPECT_GT(r.race.GetRaceClock(), 0.0f) << "the clock did run";
    // Compared exactly, not within a tolerance: ten clock steps must not touch the booked times at
    // all.
    EXPECT_EQ(r.Results().fRaceTime, booked.fRaceTime);
    EXPECT_EQ(r.Results().fLapTime, booked.fLapTime);
}

// Counts what reaches it.
class FeedbackPlay : public CXR_PlayComponent {
public:
    void UpdateRumble(ZUN::CInputManager* input, int controller, float dt) override
    {
        // std::to_string prints a float with six decimals, hence "0.500000" in the expected lists.
        // The input manager is not used, so the tests can pass null.
        calls.push_back("update " + std::to_string(controller) + " " + std::to_string(dt));
    }
    void StopRumble(ZUN::CInputManager* input, int controller, float dt) override
    {
        calls.push_back("stop " + std::to_string(controller) + " " + std::to_string(dt));
    }
    std::vector<std::string> calls;
};

TEST(VehicleForceFeedback, ReachesThePlayComponentOfThatVehicleOnly)
{
    EstimateRace r;
    FeedbackPlay play;
    r.manager->GetVehicle(1)->SetPlayComponent(&play);
    r.manager->UpdateForceFeedback(1, nullptr, 2, 0.5f);
    r.manager->StopForceFeedback(1, nullptr, 2, 0.0f);
    // No play component, and no vehicle at all.
    r.manager->UpdateForceFeedback(0, nullptr, 0, 0.5f);
    // Indices past the last vehicle and below 0 are ignored, as is a vehicle without a play
    // component.
    r.manager->UpdateForceFeedback(7, nullptr, 0, 0.5f);
    r.manager->StopForceFeedback(-1, nullptr, 0, 0.0f);
    EXPECT_EQ(play.calls, (std::vector<std::string>{"update 2 0.500000", "stop 2 0.000000"}));
    // SetPlayComponent also links the component back to its vehicle.
    EXPECT_EQ(play.Owner, r.manager->GetVehicle(1));
}

TEST(VehicleForceFeedback, TheRaceFeedsSlotsWithAControllerAndStopsWhileFrozen)
{
    // The play components outlive the race, which stops their feedback as it goes.
    FeedbackPlay withController, withoutController;
    EstimateRace r;
    r.manager->GetVehicle(0)->SetPlayComponent(&withController);
    r.manager->GetVehicle(1)->SetPlayComponent(&withoutController);
    // Only vehicle 0 gets a controller, so vehicle 1's component must stay silent although it is
    // attached in the same way.
    r.race.GetVData(0)->controller = 1;
    r.race.Update(0, 0.016f, 0.0f);
    r.race.SetFrozen(true);
    r.race.Update(0, 0.016f, 0.0f);
    // The running update passes on the length of a race cycle, not the 0.016 s frame time given to
    // Update; the frozen one sends a single stop with a zero time step.
    EXPECT_EQ(withController.calls,
              (std::vector<std::string>{"update 1 " + std::to_string(GetRaceCycleLength()), "stop 1 0.000000"}));
    EXPECT_TRUE(withoutController.calls.empty());
}

// The lap length is 0 without a line, 800 m for an open line of 1000 m and the whole 1000 m once
// the line is closed.
TEST(PlayManager, LapLengthOfTheRacingLine)
{
    CXR_PlayManager m;
    EXPECT_EQ(m.GetLapLength(), 0.0f) << "no line yet";
    m.GetSpline(0).length = 1000.0f;
    EXPECT_EQ(m.GetLapLength(), 800.0f) << "a stage leaves its run-out";
    m.GetSpline(0).closed = true;
    EXPECT_EQ(m.GetLapLength(), 1000.0f);
}

} // namespace
} // namespace RaceTest
