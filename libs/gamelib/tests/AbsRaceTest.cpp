// The race's rules, scenario by scenario: laps and best laps, limits and extra time,
// pause, the end and what listeners hear of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RaceTestSupport.h"
#include "libs/gamelib/UpdateScheduler.h"

namespace RaceTest {

// A race of n participants, initialised and started, with an event log attached.
struct Harness {
    // This only fills the settings. Init gets their address in Go and the race reads them from
    // there, so a scenario may still change them afterwards, as with BestLapTime or LapSync.
    explicit Harness(int n, uint32_t raceType = CAbsRaceSettings::kRaceTypeLaps)
    {
        FillSettings(settings, n);
        settings.RaceType = ERaceType(raceType);
        // Laps to run stay open unless a scenario fixes them.
        settings.m_fLapTargetTime = 1e6f;
    }
    // Members are destroyed in reverse order, so the log goes before the race; it is taken off the
    // observer list while both still exist.
    ~Harness() { race.RemoveObserver(&log); }
    void Go()
    {
        ASSERT_TRUE(race.Init(&settings));
        race.Start(0);
        race.AddObserver(&log);
        race.BeginRace();
    }
    CAbsVehicleResults& R(int i) { return *race.GetVData(i)->results; }
    // Sends the crossing event 100 with the lap number as its data. In a lap race lap 0 is the
    // first passage over the line and lap 1 ends the first full lap.
    void Cross(int i, int lap) { race.HandleVehicleEvent(race.GetVData(i), 100, uintptr_t(lap)); }
    // Advances the clock as the post-physics updater does.
    void Clock(int cycles)
    {
        for (int k = 0; k < cycles; ++k) {
            // The checks run before the step, so a limit reached by one cycle's step is met by the
            // checks of the next. Scenarios therefore clock int(limit / step) + 2 cycles, one for
            // the truncated division and one for this delay.
            race.CheckTimeLimit();
            race.CheckLapTarget();
            race.StepRaceClock();
        }
    }
    // Declared before the race and so destroyed after it, since the race's slot records point into
    // the participants' results held here.
    CAbsRaceSettings settings;
    TestRace race;
    EventLog log;
};

// The last two fields have defaults, so a row can leave them out; a row ending in "1, 0" runs one
// vehicle with race type 0, point-to-point.
struct Scenario {
    const char* name;
    std::function<void(Harness&)> run;
    int vehicles = 1;
    uint32_t raceType = CAbsRaceSettings::kRaceTypeLaps;
};

TEST(AbsRace, RaceRulesScenarios)
{
    const float step = GetRaceCycleLength();
    const Scenario scenarios[] = {
        {"first crossing of a lap race only starts the vehicle",
         [&](Harness& h) {
             h.race.SetLapsToRun(5);
             EXPECT_FALSE(h.race.GetVData(0)->started);
             h.Clock(10);
             h.Cross(0, 0);
             EXPECT_TRUE(h.race.GetVData(0)->started);
             EXPECT_EQ(h.R(0).iLap, 0);
             EXPECT_EQ(h.R(0).fLapTime, 0.0f);
             // The ten cycles before the first crossing must not count: the lap is expected to
             // take 25 steps, not 35.
             h.Clock(25);
             h.Cross(0, 1);
             EXPECT_EQ(h.R(0).iLap, 1);
             EXPECT_NEAR(h.R(0).fPrevLapTime, 25 * step, 1e-4);
             // A reference time of 0 cannot be beaten: a personal best, no record.
             EXPECT_EQ(h.log.Codes(), (std::vector<int>{206, 206, 231, 203}));
         }},
        {"point-to-point vehicles start started and count the first crossing",
         [&](Harness& h) {
             // No crossing 0 is sent here: the vehicle is already started, so its first crossing
             // completes lap 1 and 206 is logged once instead of twice.
             EXPECT_TRUE(h.race.GetVData(0)->started);
             h.Clock(3);
             h.Cross(0, 1);
             EXPECT_EQ(h.R(0).iLap, 1);
             EXPECT_EQ(h.log.Codes(), (std::vector<int>{206, 231, 203}));
         },
         1, 0},
        {"a 17th lap is counted but not kept in the histories",
         [&](Harness& h) {
             h.race.SetLapsToRun(100);
             h.Cross(0, 0);
             for (int lap = 1; lap <= 17; ++lap) {
                 // Lap n lasts n cycles, so each history entry has its own value and a shifted or
                 // overwritten entry shows.
                 h.Clock(lap);
                 h.Cross(0, lap);
             }
             EXPECT_EQ(h.R(0).iLap, 17);
             for (int k = 0; k < 16; ++k) EXPECT_NEAR(h.R(0).fLapTimeHistory[k], (k + 1) * step, 1e-4) << k;
             // The last race time kept is the sum of laps 1 to 16, 16 * 17 / 2 = 136 steps; lap 17
             // still shows in iLap and fPrevLapTime.
             EXPECT_NEAR(h.R(0).fLapRaceTimeHistory[15], 136 * step, 1e-3);
             EXPECT_NEAR(h.R(0).fPrevLapTime, 17 * step, 1e-4);
         }},
        {"lap record with no reference time",
         [&](Harness& h) {
             h.settings.BestLapTime = -1.0f;
             h.R(1).fBestLap = 100.0f;
             h.Cross(0, 0);
             h.Clock(10);
             h.Cross(0, 1);
             EXPECT_EQ(h.log.Count(210), 1);
         },
         2},
        {"lap record not beating the reference time of 80 s is not a record",
         [&](Harness& h) {
             h.settings.BestLapTime = 80.0f;
             h.Cross(0, 0);
             h.Clock(int(90.0f / step));
             h.Cross(0, 1);
             EXPECT_EQ(h.log.Count(231), 1) << "still a personal best";
             EXPECT_EQ(h.log.Count(210), 0);
         }},
        {"an equal best lap of another slot takes the record",
         [&](Harness& h) {
             h.settings.BestLapTime = -1.0f;
             h.Cross(0, 0);
             h.Clock(10);
             // Copies the lap time run so far into slot 1, so the crossing gives slot 0 exactly
             // the same best. A tie is not enough for slot 0 to raise 210.
             h.R(1).fBestLap = h.R(0).fLapTime;
             h.Cross(0, 1);
             ASSERT_EQ(h.R(0).fBestLap, h.R(1).fBestLap);
             EXPECT_EQ(h.log.Count(210), 0);
         },
         2},
        {"with lap sync a vehicle's time waits for its start",
         [&](Harness& h) {
             h.settings.LapSync = true;
             h.Clock(5);
             EXPECT_EQ(h.R(0).fRaceTime, 0.0f);
             h.Cross(0, 0);
             h.Clock(5);
             EXPECT_NEAR(h.R(0).fRaceTime, 5 * step, 1e-5);
         }},
        {"no extra time: the limit finishes everybody",
         [&](Harness& h) {
             h.race.SetTimeLimit(1.0f);
             h.Clock(int(1.0f / step) + 2);
             EXPECT_TRUE(h.R(0).bFinish);
             EXPECT_EQ(h.log.Count(234), 0);
             EXPECT_EQ(h.log.Count(201), 1);
             EXPECT_EQ(h.log.Count(200), 1) << "all finished: the race ended";
         }},
        {"30 s of extra time run after the limit",
         [&](Harness& h) {
             h.settings.MaxRaceExtraTime = 30.0f;
             h.race.SetTimeLimit(1.0f);
             h.Clock(int(1.0f / step) + 2);
             // The limit starts the extra time (234) instead of finishing the vehicle, and the
             // event carries its length in seconds, 30.
             ASSERT_EQ(h.log.Count(234), 1);
             EXPECT_FALSE(h.R(0).bFinish);
             for (auto& e : h.log.events) {
                 if (e.first == 234) {
                     EXPECT_EQ(e.second, 30u);
                 }
             }
             h.Clock(int(30.0f / step) + 2);
             EXPECT_TRUE(h.R(0).bFinish);
             EXPECT_EQ(h.log.Count(235), 1);
         }},
        {"race over is told once",
         [&](Harness& h) {
             h.race.SetPaused(true, CAbsRace::kPhaseOver);
             EXPECT_TRUE(h.race.IsOver());
             EXPECT_TRUE(h.race.IsOver());
             EXPECT_EQ(h.log.Count(229), 1);
         }},
        {"the race ends once, with 200, 246, 247, 220",
         [&](Harness& h) {
             h.race.SetLapsToRun(1);
             h.Cross(0, 0);
             h.Clock(3);
             h.Cross(0, 1);
             EXPECT_TRUE(h.R(0).bFinish);
             h.Clock(2);
             h.Clock(2);
             std::vector<int> tail;
             for (int c : h.log.Codes())
                 if (c >= 200 && c != 206 && c != 231 && c != 210) tail.push_back(c);
             EXPECT_EQ(tail, (std::vector<int>{201, 200, 246, 247, 220}));
         }},
        {"two pauses tell one pause",
         [&](Harness& h) {
             h.race.SetPaused(true, 1);
             h.race.SetPaused(true, 1);
             EXPECT_EQ(h.race.GetPhase(), 1);
             h.race.SetPaused(false, 0);
             EXPECT_EQ(h.log.Codes(), (std::vector<int>{218, 219}));
             EXPECT_EQ(h.race.GetPhase(), 0);
         }},
        {"laps to run are fixed once the lap target time is passed",
         [&](Harness& h) {
             h.settings.NumLaps = 2;
             h.settings.m_fLapTargetTime = 1.0f;
             h.Cross(0, 0);
             h.Clock(int(1.0f / step) + 2);
             // The target time passes with no lap completed; with NumLaps at 2 that fixes the laps
             // to run at 3.
             EXPECT_EQ(h.race.GetLapsToRun(), 3);
             EXPECT_EQ(h.log.Count(236), 1);
             h.Clock(5);
             EXPECT_EQ(h.log.Count(236), 1);
         }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Harness h(s.vehicles, s.raceType);
        h.Go();
        s.run(h);
    }
}

TEST(AbsRace, EndTellsObserversAfterTheEvents)
{
    Harness h(1);
    h.Go();
    LifeCycleLog early;
    SubscriberHelper<RaceLifeCycleEventsObserver> link(&early);
    ASSERT_TRUE(link.SetPublisher(h.race.GetLifeCycleEventsPublisher()));
    h.race.EndRaceNow();
    // No 201 comes before 200: ending the race this way does not finish the vehicle by an event of
    // its own.
    EXPECT_EQ(h.log.Codes(), (std::vector<int>{200, 246, 247, 220}));
    EXPECT_EQ(early.calls, (std::vector<std::string>{"Finished"})) << "joined after the begin: only what follows";
}

// The racing state entered again after the end (as a replay frame puts it back) neither
// restarts the clock nor clears a driven time, nor tells the observers of a new begin; a
// restart makes the next begin a real one again.
TEST(AbsRace, ABeginAfterTheEndKeepsTheDrivenTimes)
{
    const float step = GetRaceCycleLength();
    // Race type 0 starts both vehicles without a crossing, so their times run from the first
    // cycle.
    Harness h(2, 0);
    h.Go();
    h.Clock(100);
    h.race.FinishVehicleByIndex(0);
    const float driven = h.R(0).fRaceTime;
    // Finishing adds one cycle to the 100 clocked, which gives 101 steps. The ten cycles that
    // follow must not change this.
    EXPECT_NEAR(driven, 101 * step, 1e-3);
    h.Clock(10);
    h.race.EndRaceNow();
    const float clock = h.race.GetRaceClock();
    LifeCycleLog obs;
    SubscriberHelper<RaceLifeCycleEventsObserver> link(&obs);
    ASSERT_TRUE(link.SetPublisher(h.race.GetLifeCycleEventsPublisher()));
    h.race.BeginRace();
    h.Clock(25);
    const float other = h.R(1).fRaceTime;
    ASSERT_GT(other, 0.0f);
    h.race.BeginRace();
    EXPECT_EQ(h.R(0).fRaceTime, driven);
    EXPECT_TRUE(h.R(0).bFinish);
    EXPECT_EQ(h.R(1).fRaceTime, other);
    // The clock still runs after the end: it gains 25 steps on its value there, across two calls
    // of BeginRace.
    EXPECT_NEAR(h.race.GetRaceClock(), clock + 25 * step, 1e-3);
    // The first begin came before obs joined, so a "Begin" in its list could only stem from the
    // two later calls.
    EXPECT_TRUE(std::find(obs.calls.begin(), obs.calls.end(), "Begin") == obs.calls.end());

    h.race.Start(1);
    // Five cycles are clocked between Start and BeginRace, so the zeros expected below have to
    // come from the begin and not from Start alone.
    h.Clock(5);
    h.race.BeginRace();
    EXPECT_EQ(h.R(0).fRaceTime, 0.0f);
    EXPECT_EQ(h.race.GetRaceClock(), 0.0f);
    EXPECT_EQ(std::count(obs.calls.begin(), obs.calls.end(), "Begin"), 1);
}

TEST(AbsRace, ObserversFollowTheLifeCycle)
{
    Harness h(1);
    LifeCycleLog obs;
    SubscriberHelper<RaceLifeCycleEventsObserver> link(&obs);
    // Joined before Go, so "Begin" is heard; the Init and Start in Go add no call of their own.
    ASSERT_TRUE(link.SetPublisher(h.race.GetLifeCycleEventsPublisher()));
    h.Go();
    h.Clock(1);
    h.race.SetPaused(true, 1);
    h.race.SetPaused(false, 0);
    h.race.Restart(true);
    EXPECT_EQ(obs.calls, (std::vector<std::string>{"Begin", "Step", "Paused", "Resumed", "Restart", "FlowRestarted"}));

    TestRace quiet;
    quiet.SetPaused(true, 1); // no observers: nothing happens beyond the state
    EXPECT_TRUE(quiet.IsPaused());
}

TEST(AbsRace, InitRefusesParticipantsItCannotSeat)
{
    struct Case {
        int listed, asked;
        bool ok;
    };
    // Asking for more than are listed is refused (3 and 4, 21 and 22), as is a negative number
    // although two are listed; an empty race is accepted.
    for (const Case& c : {Case{3, 3, true}, Case{3, 4, false}, Case{0, 0, true}, Case{21, 21, true},
                          Case{21, 22, false}, Case{2, -1, false}}) {
        CAbsRaceSettings s;
        FillSettings(s, c.listed);
        s.NumVehicles = c.asked;
        TestRace race;
        EXPECT_EQ(race.Init(&s), c.ok) << c.listed << " listed, " << c.asked << " asked";
        EXPECT_EQ(race.GetVData(0) != nullptr, c.ok && c.asked > 0);
    }
}

TEST(AbsRace, SlotRecordsCopyTheParticipantAndFindHumans)
{
    CAbsRaceSettings s;
    FillSettings(s, 3, 0);
    s.Partecipant[1]->Flags = CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagRemote;
    s.Partecipant[2]->Flags = CVehicleCfg::kFlagHuman | CVehicleCfg::kFlagSpecial;
    TestRace race;
    ASSERT_TRUE(race.Init(&s));
    // Slot 2, the special human, is found as the first human although IsLocalPlayer is false for
    // it, so the two questions are not the same.
    EXPECT_EQ(race.GetHumanVData(0), race.GetVData(2)) << "remote humans are not local";
    EXPECT_FALSE(race.GetVData(2)->IsLocalPlayer());
    EXPECT_EQ(race.GetHumanVData(1), nullptr);
    EXPECT_EQ(race.GetVData(1)->results, &s.Partecipant[1]->Results);
    race.FixedStep();
    EXPECT_EQ(race.steppedVehicles, 3);
}

TEST(AbsRace, TimingModeFollowsRaceTypeAndGhost)
{
    struct Case {
        uint32_t raceType;
        bool ghost;
        int mode;
    };
    // The ghost matters for race type 1 alone, turning mode 1 into 3; type 0 keeps mode 0.
    for (const Case& c : {Case{0, false, 0}, Case{0, true, 0}, Case{1, false, 1}, Case{1, true, 3}}) {
        CAbsRaceSettings s;
        s.RaceType = ERaceType(c.raceType);
        s.Ghost = c.ghost;
        TestRace race;
        ASSERT_TRUE(race.Init(&s));
        EXPECT_EQ(race.GetTimingMode(), c.mode);
    }
}

TEST(AbsRace, PhaseRowsGateTheScheduledUpdates)
{
    Harness h(1);
    h.Go();
    EXPECT_TRUE(h.race.GetPhaseSwitch(CAbsRace::kPhaseRunning, CAbsRace::kSwitchScheduled));
    EXPECT_FALSE(h.race.GetPhaseSwitch(CAbsRace::kPhasePaused, CAbsRace::kSwitchScheduled));
    EXPECT_TRUE(h.race.GetPhaseSwitch(CAbsRace::kPhaseOver, CAbsRace::kSwitchFrameClock));
    h.race.RunScheduledUpdates();
    EXPECT_EQ(h.race.GetSchedulerTick(), 1u);
    h.race.ForcePause();
    EXPECT_TRUE(h.log.events.empty()) << "a forced pause tells nobody";
    // The first call ran in the running phase and brought the tick to 1. Now the paused row has
    // the scheduled switch off, so the tick stays at 1.
    h.race.RunScheduledUpdates();
    EXPECT_EQ(h.race.GetSchedulerTick(), 1u);
}

} // namespace RaceTest
