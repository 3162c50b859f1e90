/*
 * Runs a whole race flow in fixed steps and checks when its states change, what they announce and
 * what the world's clock and lamps show. The fixture owns the configurations of a count-down, a
 * racing and a finished state, and an event log that observes the race. A test first edits the
 * configurations, then calls StartRace, then advances with Step, which also counts the steps so
 * that times can be compared in seconds. The online tests also set the global CurrentRace and the
 * race's agreed start by hand. Times are compared with about a step of tolerance, because a state
 * can only change on a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "RaceFlowTestSupport.h"
#include "game/race/FinishedRaceState.h"
#include "game/race/GameRaceState.h"
#include "game/race/OLBeforeSemaphoreRaceState.h"
#include "game/race/OLSemaphoreRaceState.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Random.h"
#include "libs/genericlib/MetadataRegistryContext.h"

using namespace RaceFlowTest;

// "SemaphoreCounting" with five steps, "Game" then "Finished", as the sample set has them.
struct CountdownFixture : ::testing::Test {
    void SetUp() override
    {
        set.m_aConfigs.Resize(1);
        set.m_aConfigs[0].Mode = ZUN::CObjectId("Test");
        // The same mode name as in the configuration set, so the race finds this entry and its
        // flow.
        settings.GameMode = ZUN::CObjectId("Test");
        countdown.Name = ZUN::CObjectId("SemaphoreCounting");
        countdown.m_oldState = ERaceState_SemaphoreCounting;
        countdown.State.Resize(5);
        for (auto& s : countdown.State) s.Duration = 1.0f;
        // An index, not a count: steps 0 to 3 run for a second each, and reaching step 4 starts
        // the race.
        countdown.StartRaceState = 4;
        game.Name = ZUN::CObjectId("Game");
        game.m_oldState = ERaceState_RaceStarted;
        game.NextState = ZUN::CObjectId("Finished");
        finished.Name = ZUN::CObjectId("Finished");
        finished.m_oldState = ERaceState_RaceFinished;
        finished.TimeBeforeResults = 2.0f;
        auto& fsm = set.m_aConfigs[0].FSM;
        fsm.InitialState = ZUN::CObjectId("SemaphoreCounting");
        // The flow holds the addresses of the fixture's members, so a test can still change
        // durations and steps up to StartRace.
        fsm.State.PushBack(&countdown);
        fsm.State.PushBack(&game);
        fsm.State.PushBack(&finished);
    }
    void TearDown() override
    {
        // The race goes first, while the configuration set it was started from is still
        // registered. The two globals outlive the test, so they are cleared as well.
        race.reset();
        RaceSequences::SetCurrent(nullptr);
        RaceConfigManager::GetInstance()->SetConfigSet(nullptr);
    }
    // The online count-down in place of the offline one: six steps of a second, the race
    // starting on the last.
    void UseOnlineCountdown()
    {
        online.Name = ZUN::CObjectId("SemaphoreCounting");
        online.m_oldState = ERaceState_SemaphoreCounting;
        online.State.Resize(6);
        for (auto& s : online.State) s.Duration = 1.0f;
        online.StartRaceState = 5;
        // Replaces the first entry, where SetUp put the offline count-down, under the same name.
        // Call it before StartRace.
        set.m_aConfigs[0].FSM.State[0] = &online;
    }
    void StartRace()
    {
        RaceConfigManager::GetInstance()->SetConfigSet(&set);
        race = std::make_unique<FlowRace>();
        // Observes before Init, so events sent while the race is set up or its flow restarted are
        // logged too.
        race->AddObserver(&events);
        ASSERT_TRUE(race->Init(&settings));
        race->RestartFlow();
    }
    // One fixed step as the scheduler runs it: the flow before physics, the time after.
    void Step()
    {
        race->PrePhysicsUpdate();
        race->VehiclesPostPhysicsStep(GetRaceCycleLength());
        ++steps;
    }
    // Steps until n more count-down events have come (or a bound); the step of each.
    std::vector<int> StepsOfCountdownEvents(size_t n, int bound = 400)
    {
        std::vector<int> at;
        // The bound is compared with the fixture's running step count, not with the steps made in
        // this call, so a late call has fewer left. On reaching it the result is shorter than n,
        // which is why callers check its size first.
        while (steps < bound && at.size() < n) {
            const size_t before = events.DataOf(RaceEvent_CountdownStep).size();
            Step();
            if (events.DataOf(RaceEvent_CountdownStep).size() > before) at.push_back(steps);
        }
        return at;
    }
    // Only meaningful after StartRace. The online count-down is reached through this type as well.
    SemaphoreRaceState* Countdown() { return static_cast<SemaphoreRaceState*>(race->GetSemaphoreState()); }

    RaceConfSet set;
    SemaphoreRaceState::Config countdown;
    OLSemaphoreRaceState::Config online;
    GameRaceState::Config game;
    FinishedRaceState::Config finished;
    CAbsRaceSettings settings;
    std::unique_ptr<FlowRace> race;
    EventLog events;
    int steps = 0;
};


// The events carry the number of the step being entered, so the first step, 0, is not announced
// and the list is 1 to 4.
TEST_F(CountdownFixture, StepsOfOneSecondCountToTheStartAndHandOverToGame)
{
    StartRace();
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_SemaphoreCounting);
    std::vector<int> stepAt;
    int gameAt = -1;
    while (steps < 200 && gameAt < 0) {
        const size_t before = events.DataOf(RaceEvent_CountdownStep).size();
        Step();
        if (events.DataOf(RaceEvent_CountdownStep).size() > before) stepAt.push_back(steps);
        if (race->GetCurrentStateType() == ERaceState_RaceStarted) gameAt = steps;
    }
    EXPECT_EQ(events.DataOf(RaceEvent_CountdownStep), (std::vector<uintptr_t>{1, 2, 3, 4}));
    ASSERT_EQ(stepAt.size(), 4u);
    // Steps in one second, rounded, because the cycle length is a float and its inverse need not
    // come out whole.
    const int perSecond = int(std::lround(1.0f / GetRaceCycleLength()));
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(stepAt[i], perSecond * int(i + 1), 1) << i;
    for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(stepAt[i] - stepAt[i - 1], perSecond, 1) << i;
    // The race starts in the very step that announces step 4, not one later.
    EXPECT_EQ(gameAt, stepAt[3]);
    EXPECT_TRUE(race->IsClockRunning());
}

// Starting at step 1 with the start at 4 leaves steps 1, 2 and 3, so there are three durations:
// 2.5, 1 and 1. The start's number counts from the initial step: 4 - 1 = 3.
TEST_F(CountdownFixture, StepDurationsAreTheConfiguredOnesBeforeTheStart)
{
    countdown.State[1].Duration = 2.5f;
    countdown.InitialState = 1;
    StartRace();
    ZUN::CGrowableArray<float> durations;
    Countdown()->GetStepDurations(durations);
    ASSERT_EQ(durations.Count(), 3u);
    EXPECT_FLOAT_EQ(durations[0], 2.5f);
    EXPECT_FLOAT_EQ(durations[2], 1.0f);
    EXPECT_EQ(Countdown()->GetStartStepNumber(), 3);
}

TEST_F(CountdownFixture, ARandomStepLastsBetweenItsBoundsOnlyAfterAnAdvance)
{
    // Each step gets random bounds, the first included, to show that the step the count-down
    // begins on does not use them.
    for (auto& s : countdown.State) {
        s.MinRandomDuration = 1.0f;
        s.MaxRandomDuration = 3.0f;
    }
    countdown.State[0].Duration = 0.5f;
    // Far outside the bounds of 1 to 3 seconds, so a step that used its fixed length would be
    // noticed.
    countdown.State[1].Duration = 10.0f;
    StartRace();
    const std::vector<int> stepAt = StepsOfCountdownEvents(2);
    ASSERT_EQ(stepAt.size(), 2u);
    const float cycle = GetRaceCycleLength();
    // The first step lasts its "Duration"; the next one a random length, not its 10 s.
    EXPECT_NEAR(stepAt[0] * cycle, 0.5f, cycle * 1.5f);
    const float second = (stepAt[1] - stepAt[0]) * cycle;
    EXPECT_GE(second, 1.0f - cycle);
    EXPECT_LT(second, 3.0f + cycle);
    // The same seed gives the same length again: the race's own seed is only copied.
    uint32_t seed = race->humanSeed;
    // The length is the minimum plus a unit random times the range: 1 + u * (3 - 1). Drawing from
    // a copy of the seed gives the same u.
    EXPECT_NEAR(second, 1.0f + RandomUnitFloat(&seed) * 2.0f, cycle * 1.5f);
    EXPECT_EQ(race->humanSeed, 12345u);
}

// The fixed 4 seconds lie above the random maximum of 3, so the measured length can only come from
// the step's duration.
TEST_F(CountdownFixture, WithoutAHumanARandomStepLastsItsDuration)
{
    countdown.State[1].MaxRandomDuration = 3.0f;
    countdown.State[1].Duration = 4.0f;
    StartRace();
    race->hasHuman = false;
    const std::vector<int> stepAt = StepsOfCountdownEvents(2);
    ASSERT_EQ(stepAt.size(), 2u);
    EXPECT_NEAR((stepAt[1] - stepAt[0]) * GetRaceCycleLength(), 4.0f, GetRaceCycleLength() * 1.5f);
}

// A minimum of 5 seconds with no maximum must change nothing. Steps 0 and 1 still last a second
// each, so the second event comes after about two seconds; a minimum that counted would hold it
// back to five or more.
TEST_F(CountdownFixture, AStepOnlyTheMaximumMakesRandomLastsItsDuration)
{
    countdown.State[0].MinRandomDuration = 5.0f; // first step: never random
    countdown.State[1].MinRandomDuration = 5.0f; // no maximum: no effect
    StartRace();
    int advancedAt = -1;
    while (steps < 200 && advancedAt < 0) {
        Step();
        if (events.DataOf(RaceEvent_CountdownStep).size() == 2) advancedAt = steps;
    }
    const int perSecond = int(std::lround(1.0f / GetRaceCycleLength()));
    EXPECT_NEAR(advancedAt, 2 * perSecond, 1);
}

// Steps 0 to 3 last four seconds in all, and the clock runs just those from 12:00:56 to 12:01:00,
// where the race starts. The sixth step lies behind the start step.
TEST_F(CountdownFixture, TheClockShowsTheStartMinuteCountingUpOffline)
{
    RecordingSequences sequences;
    RaceSequences::SetCurrent(&sequences);
    countdown.State.Resize(6); // six steps of 1 s: 6 s in all
    countdown.State[5].Duration = 1.0f;
    StartRace();
    EXPECT_TRUE(Countdown()->IsClockPresent());
    EXPECT_EQ(sequences.Clock(), "12:00:56");
    EXPECT_EQ(sequences.started.at(0), HashName64("ChronoLightsHideAll"));
    EXPECT_EQ(sequences.started.at(1), HashName64("ChronoLightsShow1"));
    std::vector<std::string> shown;
    while (steps < 200 && race->GetCurrentStateType() != ERaceState_RaceStarted) {
        Step();
        // Only changes are kept, since the clock is read on each step and shows the same second
        // many times.
        if (shown.empty() || shown.back() != sequences.Clock()) shown.push_back(sequences.Clock());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"12:00:56", "12:00:57", "12:00:58", "12:00:59", "12:01:00"}));
    // The lamps 2 to 5 for steps 1 to 4, then all hidden at the start.
    int lamps = 0;
    // Counts how many lamp sequences were started. The check is a lower bound, because a lamp may
    // be started more than once.
    for (uint64_t h : sequences.started)
        for (const char* n : {"ChronoLightsShow2", "ChronoLightsShow3", "ChronoLightsShow4", "ChronoLightsShow5"})
            lamps += h == HashName64(n);
    EXPECT_GE(lamps, 4);
    EXPECT_EQ(sequences.started.back(), HashName64("ChronoLightsHideAll"));
}

// With the world's lights missing, no clock variable may be written, and no sequence may follow
// the single one that was started.
TEST_F(CountdownFixture, WithoutTheWorldsLightsTheClockIsAbsent)
{
    RecordingSequences sequences;
    sequences.present = false;
    RaceSequences::SetCurrent(&sequences);
    StartRace();
    EXPECT_FALSE(Countdown()->IsClockPresent());
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_TRUE(sequences.variables.empty());
    EXPECT_EQ(sequences.started.size(), 1u);
}

// The race starts at one minute past the hour, so time 0 shows 12:01:00. Seconds are cut, not
// rounded: 59.9 shows 59. 3540 seconds are 59 minutes, which with the first make a full hour:
// 13:00:00. Hour 23 goes on to 24 rather than 0.
TEST_F(CountdownFixture, RacingClockCarriesMinutesAndHoursWithoutWrapping)
{
    struct Case {
        int hour;
        float time;
        const char* shown;
    } cases[] = {{12, 0.0f, "12:01:00"}, {12, 59.9f, "12:01:59"}, {12, 60.0f, "12:02:00"},
                 {12, 3540.0f, "13:00:00"}, {23, 3600.0f, "24:01:00"}};
    for (const Case& c : cases) {
        int h, m, s;
        GameRaceState::ClockTime(c.hour, c.time, h, m, s);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
        EXPECT_STREQ(text, c.shown) << c.time;
    }
}

TEST_F(CountdownFixture, TheEndedRaceFinishesAndAsksForResultsOncePerEntry)
{
    StartRace();
    while (steps < 300 && race->GetCurrentStateType() != ERaceState_RaceStarted) Step();
    // Racing goes on by itself for a while, which shows that the finish below comes from EndRace
    // and not from time passing.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_RaceStarted);
    race->EndRace(0);
    Step();
    ASSERT_EQ(race->GetCurrentStateType(), ERaceState_RaceFinished);
    const int finishedAt = steps;
    int resultsAt = -1;
    while (steps < finishedAt + 200 && resultsAt < 0) {
        Step();
        if (!events.DataOf(RaceEvent_ResultsRequested).empty()) resultsAt = steps;
    }
    const int perSecond = int(std::lround(1.0f / GetRaceCycleLength()));
    // The results are asked for two seconds after the finish, the configured wait, and the 100
    // further steps must not ask again.
    EXPECT_NEAR(resultsAt - finishedAt, 2 * perSecond, 1);
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(events.DataOf(RaceEvent_ResultsRequested).size(), 1u);

    // Entered again: asks again after its wait.
    race->ChangeRaceState(ZUN::CObjectId("Game"));
    race->ChangeRaceState(ZUN::CObjectId("Finished"));
    // The full wait runs again from the new entry, with two steps to spare for rounding.
    for (int i = 0; i < 2 * perSecond + 2; ++i) Step();
    EXPECT_EQ(events.DataOf(RaceEvent_ResultsRequested).size(), 2u);
}

// The waiting state hands over on the first step. Restarting the flow enters the same state of the
// same race again, and this time the step leaves it waiting.
TEST_F(CountdownFixture, OnlineWaitingSwitchesOnceInItsLife)
{
    OLBeforeSemaphoreRaceState::Config before;
    before.Name = ZUN::CObjectId("Before");
    before.m_oldState = ERaceState_BeforeSemaphore;
    set.m_aConfigs[0].FSM.State.PushBack(&before);
    set.m_aConfigs[0].FSM.InitialState = ZUN::CObjectId("Before");
    StartRace();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_BeforeSemaphore);
    Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_SemaphoreCounting);
    race->RestartFlow();
    Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_BeforeSemaphore);
}

TEST(SemaphoreConfig, StepsThatCannotRunAreNamed)
{
    // The initial step may equal the start step, as in 5, 4, 4. Refused are an index outside the
    // steps (5 of 5, or -1), a start before the initial step (2, then 1), and a list with no
    // steps.
    struct Case {
        int steps, initial, start;
        bool ok;
    } cases[] = {{5, 0, 4, true}, {5, 4, 4, true}, {5, 5, 5, false}, {5, -1, 2, false},
                 {5, 2, 1, false}, {5, 0, 5, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SemaphoreRaceState::Config config;
        config.State.Resize(size_t(c.steps));
        config.InitialState = c.initial;
        config.StartRaceState = c.start;
        EXPECT_EQ(config.CheckSteps().empty(), c.ok) << c.steps << " " << c.initial << " " << c.start;
    }
}

// The online count-down keeps to the start the machines agreed: on its first step until
// they have agreed one, then each step ends when the later steps leave just the time to the
// agreed start (five steps of a second before the start step: step 0 while more than 4 s are
// left, step 4 in the last second), whatever the race's first step was.
TEST_F(CountdownFixture, OnlineTheStepsWaitForTheAgreedStartAndEndAtIt)
{
    UseOnlineCountdown();
    StartRace();
    // The online count-down asks the global race for the agreed start, so it has to be set here
    // and cleared at the end.
    CurrentRace = race.get();
    race->startAwaited = true;
    // 200 steps are far more than one second, so a first step that ran on its own duration would
    // have ended.
    for (int i = 0; i < 200; ++i) Step();
    EXPECT_EQ(Countdown()->GetCurrentStep(), 0) << "no start agreed: the first step waits";
    EXPECT_TRUE(events.DataOf(RaceEvent_CountdownStep).empty());

    // Agreed 6.5 s ahead; the race's steps count the time down.
    race->startAwaited = false;
    race->agreedStart = true;
    const float cycle = GetRaceCycleLength();
    const struct {
        float left;
        int step;
    } cases[] = {{6.5f, 0}, {4.2f, 0}, {3.8f, 1}, {2.5f, 2}, {1.5f, 3}, {0.6f, 4}, {0.1f, 4}};
    race->toAgreedStart = 6.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // The time left is lowered before the step, so the state already sees the new value. At
        // 4.2 seconds the four later steps still fit and step 0 holds; at 3.8 they no longer do,
        // and step 1 has begun.
        while (race->toAgreedStart > c.left) {
            race->toAgreedStart -= cycle;
            Step();
        }
        EXPECT_EQ(Countdown()->GetCurrentStep(), c.step);
        EXPECT_EQ(race->GetCurrentStateType(), ERaceState_SemaphoreCounting);
    }
    // Each step told once, in order.
    const auto told = events.DataOf(RaceEvent_CountdownStep);
    EXPECT_EQ(told, (std::vector<uintptr_t>{1, 2, 3, 4}));
    // The start comes at the agreed moment.
    race->toAgreedStart = 0.0f;
    race->onlineStart = true;
    Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_RaceStarted);

    // A machine whose steps ran ahead of the agreed start holds its step until the time
    // the later steps leave comes.
    race->onlineStart = false;
    race->ChangeRaceState(ZUN::CObjectId("SemaphoreCounting"));
    race->agreedStart = false;
    // With neither a start agreed nor one awaited, the steps run on their own durations: 3.5
    // seconds after entry is the middle of step 3.
    for (int i = 0; i < int(3.5f / cycle); ++i) Step();
    ASSERT_EQ(Countdown()->GetCurrentStep(), 3) << "run from the state's entry";
    race->agreedStart = true;
    // Three seconds are left and 0.8 run off, leaving 2.2. That belongs to step 2, which the
    // count-down has already passed, so it holds step 3 instead of going back.
    race->toAgreedStart = 3.0f;
    for (int i = 0; i < int(0.8f / cycle); ++i) {
        race->toAgreedStart -= cycle;
        Step();
    }
    EXPECT_EQ(Countdown()->GetCurrentStep(), 3) << "neither back to step 2 nor on to step 4";
    while (race->toAgreedStart > 0.5f) {
        race->toAgreedStart -= cycle;
        Step();
    }
    EXPECT_EQ(Countdown()->GetCurrentStep(), 4) << "the last second's step";
    CurrentRace = nullptr;
}

// Here five seconds come before the start step, so the clock begins at 12:00:55. Lamp 2 lights at
// step 2, where the offline count-down lights it at step 1.
TEST_F(CountdownFixture, OnlineTheClockStartsASecondLowerAndTheLampsAStepLater)
{
    UseOnlineCountdown();
    RecordingSequences sequences;
    RaceSequences::SetCurrent(&sequences);
    StartRace();
    CurrentRace = race.get();
    EXPECT_EQ(sequences.Clock(), "12:00:55");
    const uint64_t show2 = HashName64("ChronoLightsShow2");
    int show2At = -1;
    // Notes the step the count-down was on when lamp 2 was first started, and stops there.
    for (int i = 0; i < 200 && show2At < 0; ++i) {
        Step();
        for (uint64_t h : sequences.started)
            if (h == show2) show2At = Countdown()->GetCurrentStep();
    }
    EXPECT_EQ(show2At, 2);
    // The last step repeats until the online race reports the start moment.
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_SemaphoreCounting);
    race->onlineStart = true;
    Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_RaceStarted);
    // Without a current race the start moment counts as come.
    CurrentRace = nullptr;
    race->onlineStart = false;
    // Entered afresh, the count-down has all its steps ahead of it, yet a single step starts the
    // race.
    race->ChangeRaceState(ZUN::CObjectId("SemaphoreCounting"));
    Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_RaceStarted);
}

TEST_F(CountdownFixture, ResumingPutsTheCountdownBackToTheSavedMoment)
{
    RecordingSequences sequences;
    RaceSequences::SetCurrent(&sequences);
    StartRace();
    for (int i = 0; i < 10; ++i) Step();
    // Leaves the count-down first, so ResumeAt has to bring the state back and not only set its
    // values.
    race->ChangeRaceState(ZUN::CObjectId("Game"));
    sequences.started.clear();
    // The clock value is in seconds of the day: 12 * 3600 + 58 is 12:00:58, two seconds after the
    // clock's first 12:00:56, as fits step 2.
    Countdown()->ResumeAt(0.5f, 2, 12 * 3600 + 58);
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_SemaphoreCounting);
    EXPECT_EQ(Countdown()->GetCurrentStep(), 2);
    EXPECT_NEAR(Countdown()->GetRemaining(), 0.5f, 1e-5f);
    EXPECT_EQ(Countdown()->GetClockSeconds(), 12u * 3600 + 58);
    // After the count-down's own restart: the lamps up to the saved step again, then the
    // tick shows the saved step's own lamp.
    ASSERT_GE(sequences.started.size(), 4u);
    // Only the last four starts are compared, because the count-down's restart puts its own before
    // them. Step 2 has lamp 3, so lamps 1 and 2 come first.
    const std::vector<uint64_t> tail(sequences.started.end() - 4, sequences.started.end());
    EXPECT_EQ(tail, (std::vector<uint64_t>{HashName64("ChronoLightsHideAll"), HashName64("ChronoLightsShow1"),
                                           HashName64("ChronoLightsShow2"), HashName64("ChronoLightsShow3")}));
}

// The race is ended through its over phase instead of EndRace, and the racing state must react to
// it in the next step. With no wait, the results still come one step after the finish, not in the
// same one.
TEST_F(CountdownFixture, TheRaceOverEventEndsTheRacingStateToo)
{
    finished.TimeBeforeResults = 0.0f;
    StartRace();
    while (steps < 300 && race->GetCurrentStateType() != ERaceState_RaceStarted) Step();
    race->SetPaused(true, CAbsRace::kPhaseOver);
    ASSERT_TRUE(race->IsOver());
    Step();
    EXPECT_EQ(race->GetCurrentStateType(), ERaceState_RaceFinished);
    // A wait of 0: the results are asked for as soon as time has moved past the finish.
    EXPECT_TRUE(events.DataOf(RaceEvent_ResultsRequested).empty());
    Step();
    EXPECT_EQ(events.DataOf(RaceEvent_ResultsRequested).size(), 1u);
}

TEST_F(CountdownFixture, TheRacePublishesItsFlowConfiguration)
{
    StartRace();
    const ZUN::RegistryBinding* b = GetGlobalMetadataRegistry()->Find("Race.FSM");
    ASSERT_NE(b, nullptr);
    // The registry must lead to the very configuration object in the set, not to a copy of it.
    EXPECT_EQ(b->pObject, &set.m_aConfigs[0].FSM);
    // Destroying the race must withdraw the entry, so it is looked up anew and the old binding is
    // not touched again.
    race.reset();
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Race.FSM"), nullptr);
}
