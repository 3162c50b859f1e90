// Rallies on the sample game: the stages planned (kinds and seeds), driven one after the
// other with their standings, the rest simulated once the players are out, the super
// special stage opponents, the standings' tie-breaks, and a rally read from the database.
#include "game/gamedata/containers/RallyContainer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ContainerTestSupport.h"
#include "game/gamedata/containers/EventDebugSwitches.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/StageRecords.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::EventContainer;
using GameData::RaceEvent;
using GameData::RallyContainer;

namespace {

const ZUN::CObjectId kRallyDown("TRACK_TEST_DOWN");

// The counter the containers draw from, as the test sets it.
int64_t s_rallyCounter = 0;
bool FixedRallyCounter(int64_t* count)
{
    *count = s_rallyCounter;
    return true;
}

class RallyGame : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        ZUN::SetPerformanceCounterSource(&FixedRallyCounter);
        s_rallyCounter = 123456789;
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
        ASSERT_TRUE(rallyResults.CreateRallyItems(21));
        rally.SetPool(&pool);
    }
    void TearDown() override
    {
        rally.Reset();
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }
    void Plan(std::initializer_list<ZUN::CObjectId> stages)
    {
        config.ClearStages();
        int32_t i = 0;
        for (const ZUN::CObjectId& s : stages) config.Stages[i++] = s;
        config.StageCount = i;
        Wire(rally, &rallyResults);
        rally.SetPool(&pool);
        rally.SetEventConfig(&config);
    }
    // The class of container the rally planned for the stage.
    const ZUN::CObjectId* KindOf(int32_t stage) const
    {
        const auto& type = rally.GetHistory().GetItemTypeDescriptor(stage);
        return rally.GetHistory().FindRowOfItemClass(type.GetId());
    }
    GameData::EventResult& StageResults(int32_t stage) { return rally.GetHistory().GetSlot(stage)->GetResults(); }
    // Writes the stage's outcome: the player's time (negative: he retires) and each
    // computer driver's.
    void Drive(int32_t stage, float playerTime, const float computerTimes[3])
    {
        GameData::EventResult& r = StageResults(stage);
        auto put = [&](const ParticipantId& p, const ZUN::CObjectId& driver, float time) {
            CAbsVehicleResults v;
            v.fRaceTime = time > 0 ? time : 0.0f;
            v.bFinish = time > 0;
            r.AddResult(p, driver);
            r.SetResult(p, driver, v, false);
        };
        put(Player(0), kAubert, playerTime);
        const ZUN::CObjectId others[] = {kLaine, kMorgan, kVirta};
        for (int32_t i = 0; i < 3; ++i) put(ParticipantId(others[i]), others[i], computerTimes[i]);
    }
    // Starts the next stage; true when a race is ready.
    bool StartStage() { return rally.StartNextRace(&race) == EventContainer::kRaceReady; }
    const GameData::RallyItemResults& Standing(uint32_t position) const
    {
        return *static_cast<const GameData::RallyItemResults*>(rallyResults.GetResult(position));
    }

    GameData::EventPool pool;
    RallyContainer rally;
    RallyContainer::Config config;
    GameData::EventResult rallyResults;
    RaceEvent* race = nullptr;
};

float RallyStageTime(const GameData::EventResult& stage, const ParticipantId& p)
{
    const auto* item = static_cast<const GameData::SingleStageItemResults*>(stage.FindResult(p));
    return item ? item->GetLapResults().GetTotalLapTime() : -1.0f;
}

} // namespace

TEST_F(RallyGame, StageKindsFollowTheTracksAndThePowerStageRule)
{
    struct Case {
        const char* title;
        int32_t stages;
        const char* category;
        int32_t powerStage; // -1 when none
    } cases[] = {
        {"four stages end before the power stage", 4, "QEL", -1},
        {"six stages with a category that allows it", 6, "QEL", 5},
        {"seven stages: only the sixth", 7, "QEL", 5},
        {"a category without power stages", 6, "NO_SUCH_CATEGORY", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        rally.Reset();
        config.ClearStages();
        for (int32_t i = 0; i < c.stages; ++i) config.Stages[i] = i == 1 ? kLapTrack : kPointToPoint;
        config.StageCount = c.stages;
        choice.m_oTeamCategoryKey = ZUN::CObjectId(c.category);
        Wire(rally, &rallyResults);
        rally.SetPool(&pool);
        rally.SetEventConfig(&config);
        EXPECT_EQ(rally.StartNextRace(&race), EventContainer::kNoRace) << "the first call plans";
        EXPECT_EQ(rally.GetNextEvent(), 0);
        EXPECT_EQ(rally.GetEventCount(), uint32_t(c.stages));
        for (int32_t i = 0; i < c.stages; ++i) {
            SCOPED_TRACE(i);
            const ZUN::CObjectId* kind = KindOf(i);
            ASSERT_NE(kind, nullptr);
            const ZUN::TypeDescriptor& expected = i == 1                ? GameData::kSuperSingleStageContainerType
                                                  : i == c.powerStage ? GameData::kPowerStageContainerType
                                                                      : GameData::kSingleStageContainerType;
            EXPECT_TRUE(kind->IsEqual(expected.GetId()));
        }
    }
}

TEST_F(RallyGame, StageSeedsDifferAndFollowTheCounter)
{
    Plan({kPointToPoint, kRallyDown, kPointToPoint});
    int64_t frequency = 0;
    ASSERT_TRUE(ZUN::QueryPerformanceFrequency(&frequency));
    s_rallyCounter = frequency * 3 + frequency / 2; // 3.5 s
    rally.StartNextRace(&race);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(uint32_t(rally.GetHistory().GetSlot(i)->GetRandomSeed()), uint32_t(uint64_t(i + 1) * 3500000u));
}

TEST_F(RallyGame, StagesRunInOrderAndTheStandingsAddThemUp)
{
    Plan({kPointToPoint, kRallyDown});
    rally.StartNextRace(&race);
    const float first[] = {100, 95, 110}, second[] = {100, 120, 80};
    ASSERT_TRUE(StartStage());
    EXPECT_TRUE(choice.m_oTrackKey.IsEqual(kPointToPoint)) << "the stage's track is handed on";
    Drive(0, 90, first);
    rally.EndRace();
    EXPECT_EQ(rally.GetNextEvent(), 1);
    EXPECT_FALSE(rally.IsEnded());
    ASSERT_EQ(rallyResults.GetCount(), 4u) << "seeded from the first stage";
    EXPECT_TRUE(Standing(0).GetParticipant().IsEqual(Player(0)));
    ASSERT_TRUE(StartStage());
    EXPECT_TRUE(choice.m_oTrackKey.IsEqual(kRallyDown));
    auto* stage = static_cast<GameData::BaseStageContainer*>(rally.FindInChain(GameData::kBaseStageContainerType));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetOldResults(), &StageResults(0)) << "the second stage sees the first";
    Drive(1, 100, second);
    rally.EndRace();
    EXPECT_FALSE(rally.IsEnded());
    EXPECT_EQ(rally.EndRace(), EventContainer::kRaceEndProcessed) << "the last stage ends the rally";
    EXPECT_TRUE(rally.IsEnded());
    // Totals: Aubert 190, Laine 200, Morgan 215, Virta 190 (after Aubert on equal terms).
    const ZUN::CObjectId order[] = {kAubert, kVirta, kLaine, kMorgan};
    const float totals[] = {190, 190, 200, 215};
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Standing(i).GetGameObjHash().IsEqual(order[i]));
        EXPECT_FLOAT_EQ(Standing(i).GetTotalTime(), totals[i]);
    }
}

TEST_F(RallyGame, TheOnlyPlayerRetiringLeavesTheRestSimulated)
{
    Plan({kPointToPoint, kRallyDown, kPointToPoint, kRallyDown, kPointToPoint});
    rally.StartNextRace(&race);
    const float times[] = {100, 95, 110};
    for (int32_t s = 0; s < 2; ++s) {
        ASSERT_TRUE(StartStage());
        Drive(s, 90, times);
        rally.EndRace();
        EXPECT_EQ(rally.GetNextEvent(), s + 1);
    }
    ASSERT_TRUE(StartStage());
    Drive(2, -1, times);
    rally.EndRace();
    EXPECT_TRUE(rally.RetiredPlayers[0]);
    EXPECT_EQ(rally.GetNextEvent(), -1) << "nothing more to drive";
    EXPECT_FALSE(rally.IsEnded());
    EXPECT_EQ(rally.StartNextRace(&race), EventContainer::kNoRace);
    auto retiredIn = [&](int32_t s, const ParticipantId& p) {
        const auto* item = static_cast<const GameData::SingleStageItemResults*>(StageResults(s).FindResult(p));
        return item && item->IsRetired();
    };
    const ParticipantId field[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan), ParticipantId(kVirta)};
    for (int32_t s = 2; s < 5; ++s) {
        SCOPED_TRACE(s);
        const GameData::EventResult& r = StageResults(s);
        ASSERT_EQ(r.GetCount(), 4u) << "every participant has a result";
        EXPECT_TRUE(retiredIn(s, Player(0))) << "a player out of the rally drives no more";
        bool anyFinished = false;
        for (uint32_t i = 0; i < 4; ++i) {
            const auto* item = static_cast<const GameData::SingleStageItemResults*>(r.GetResult(i));
            if (!item->IsRetired()) {
                anyFinished = true;
                EXPECT_GT(item->GetLapResults().GetTotalLapTime(), 0.0f) << "a simulated time";
            }
            if (i > 0) {
                const auto* above = static_cast<const GameData::SingleStageItemResults*>(r.GetResult(i - 1));
                EXPECT_FALSE(above->IsRetired() && !item->IsRetired()) << "the stage is ranked";
            }
        }
        if (s == 2) {
            EXPECT_TRUE(anyFinished);
        }
        for (const ParticipantId& p : field) {
            if (retiredIn(s - 1, p)) {
                EXPECT_TRUE(retiredIn(s, p)) << "a retirement carries forward";
            }
        }
    }
    EXPECT_EQ(rally.EndRace(), EventContainer::kRaceEndProcessed);
    EXPECT_TRUE(rally.IsEnded());
    ASSERT_EQ(rallyResults.GetCount(), 4u);
    // The first stage each one retired in; 5 for none.
    auto outAt = [&](const ParticipantId& p) {
        for (int32_t s = 0; s < 5; ++s)
            if (retiredIn(s, p)) return s;
        return 5;
    };
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GameData::RallyItemResults& item = Standing(i);
        EXPECT_EQ(item.IsRetired(), outAt(item.GetParticipant()) < 5);
        if (!item.IsRetired()) {
            float sum = 0;
            for (int32_t s = 0; s < 5; ++s) sum += RallyStageTime(StageResults(s), item.GetParticipant());
            EXPECT_NEAR(item.GetTotalTime(), sum, 0.01f) << "every stage counts";
        }
        if (i == 0) continue;
        const GameData::RallyItemResults& above = Standing(i - 1);
        if (!above.IsRetired() && !item.IsRetired()) {
            EXPECT_LE(above.GetTotalTime(), item.GetTotalTime());
        }
        EXPECT_FALSE(above.IsRetired() && !item.IsRetired()) << "retirements last";
        if (above.IsRetired() && item.IsRetired()) {
            EXPECT_GE(outAt(above.GetParticipant()), outAt(item.GetParticipant())) << "the later retirement first";
        }
    }
}

TEST_F(RallyGame, FirstStageOpponentsAreDistinctRosterDriversNotPlayers)
{
    SetPlayers(2);
    for (int64_t counter : {int64_t(0), int64_t(1), int64_t(77777), int64_t(0x7FFFFFFF)}) {
        SCOPED_TRACE(counter);
        rally.Reset();
        choice.SetOpponent(0, ZUN::CObjectId());
        choice.SetOpponent(1, ZUN::CObjectId());
        Plan({kLapTrack, kPointToPoint});
        s_rallyCounter = counter;
        rally.StartNextRace(&race);
        rally.StartNextRace(&race);
        // Candidates in roster order: Morgan, Virta; the first player takes the drawn one.
        const uint32_t r = ((uint32_t(counter) * 214013u + 2531011u) >> 16) & 0x7FFFu;
        const ZUN::CObjectId candidates[] = {kMorgan, kVirta};
        EXPECT_TRUE(choice.m_aoOpponent[0].IsEqual(candidates[r % 2]));
        EXPECT_TRUE(choice.m_aoOpponent[1].IsEqual(candidates[1 - r % 2]));
    }
}

TEST_F(RallyGame, SinglePlayerMeetsHisNeighbourInTheStandings)
{
    struct Case {
        const char* title;
        float player;
        float others[3]; // Laine, Morgan, Virta; negative: retired
        const ZUN::CObjectId* opponent; // null: none
    } cases[] = {
        {"leader meets the second", 80, {90, 100, 110}, &kLaine},
        {"second (odd) meets the leader", 95, {90, 100, 110}, &kLaine},
        {"third meets the fourth", 105, {90, 100, 110}, &kVirta},
        {"last meets the one above", 120, {90, 100, 110}, &kVirta},
        {"third whose follower retired meets the one above", 105, {90, 100, -1}, &kMorgan},
        {"leader whose follower retired meets nobody", 80, {-1, -1, -1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        rally.Reset();
        Plan({kPointToPoint, kLapTrack});
        choice.SetOpponent(0, ZUN::CObjectId("STALE"));
        rally.StartNextRace(&race);
        ASSERT_TRUE(StartStage());
        Drive(0, c.player, c.others);
        rally.EndRace();
        ASSERT_EQ(rally.StartNextRace(&race), EventContainer::kRaceReady);
        ASSERT_NE(race, nullptr);
        for (const RaceEvent::Driver& d : race->drivers) EXPECT_FALSE(d.DriverId.IsEmpty()) << "no nameless driver";
        for (const RaceEvent::Car& car : race->vehicles) EXPECT_FALSE(car.Config->Pilot.IsEmpty()) << "no nameless car";
        if (c.opponent) {
            EXPECT_TRUE(choice.m_aoOpponent[0].IsEqual(*c.opponent));
        } else {
            EXPECT_TRUE(choice.m_aoOpponent[0].IsEmpty()) << "cleared, nobody set";
        }
    }
}

TEST_F(RallyGame, SeveralPlayersMeetTheLowestPlacedDriversStillIn)
{
    SetPlayers(2);
    Plan({kPointToPoint, kLapTrack});
    rally.StartNextRace(&race);
    ASSERT_TRUE(StartStage());
    // The two players' turns, then the computer drivers: Morgan 100, Virta 110.
    GameData::EventResult& r = StageResults(0);
    auto put = [&](const ParticipantId& p, const ZUN::CObjectId& driver, float time) {
        CAbsVehicleResults v;
        v.fRaceTime = time;
        v.bFinish = true;
        r.AddResult(p, driver);
        r.SetResult(p, driver, v, false);
    };
    put(Player(0), kAubert, 90);
    put(Player(1), kLaine, 95);
    put(ParticipantId(kMorgan), kMorgan, 100);
    put(ParticipantId(kVirta), kVirta, 110);
    rally.EndRace();
    rally.EndRace();
    rally.StartNextRace(&race);
    EXPECT_TRUE(choice.m_aoOpponent[0].IsEqual(kVirta)) << "the lowest placed";
    EXPECT_TRUE(choice.m_aoOpponent[1].IsEqual(kMorgan)) << "the lowest placed not taken";
}

TEST_F(RallyGame, StandingsTieBreaksAndRetirements)
{
    GameData::EventHistory history(2);
    ASSERT_TRUE(history.AddSingleStageRow(GameData::kSingleStageContainerType.GetId(), 2));
    history.SetHistoryItem(0, GameData::kSingleStageContainerType.GetId());
    history.SetHistoryItem(1, GameData::kSingleStageContainerType.GetId());
    const ZUN::CObjectId comA("COMPUTER_A"), comB("COMPUTER_B"), earlyOut("OUT_EARLY"), lateOut("OUT_LATE");
    struct Entry {
        ParticipantId who;
        ZUN::CObjectId driver;
        float stage1, stage2; // negative: retired there
    } entries[] = {
        {ParticipantId(earlyOut), earlyOut, -1, -1}, {ParticipantId(comB), comB, 50, 50},
        {Player(1), kLaine, 50, 50},                 {ParticipantId(lateOut), lateOut, 40, -1},
        {ParticipantId(comA), comA, 50, 50},         {Player(0), kAubert, 50, 50},
    };
    for (int32_t s = 0; s < 2; ++s) {
        GameData::EventResult& r = history.GetSlot(s)->GetResults();
        for (const Entry& e : entries) {
            CAbsVehicleResults v;
            const float t = s == 0 ? e.stage1 : e.stage2;
            v.fRaceTime = t > 0 ? t : 0.0f;
            v.bFinish = t > 0;
            r.AddResult(e.who, e.driver);
            r.SetResult(e.who, e.driver, v, false);
        }
    }
    GameData::HistoryItems items;
    history.GetHistoryItems(items);
    GameData::EventResult standings;
    ASSERT_TRUE(standings.CreateRallyItems(21));
    ASSERT_TRUE(GameData::RallyStandings(items, 1, standings));
    const ZUN::CObjectId& firstComputer = comA.IsLess(comB) ? comA : comB;
    const ZUN::CObjectId& secondComputer = comA.IsLess(comB) ? comB : comA;
    const ZUN::CObjectId order[] = {kAubert, kLaine, firstComputer, secondComputer, lateOut, earlyOut};
    ASSERT_EQ(standings.GetCount(), 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(standings.GetResult(i)->GetGameObjHash().IsEqual(order[i]));
    }
    // Counting only the first stage: the late retirement is still in and leads.
    ASSERT_TRUE(GameData::RallyStandings(items, 0, standings));
    EXPECT_TRUE(standings.GetResult(0)->GetGameObjHash().IsEqual(lateOut));
    EXPECT_TRUE(standings.GetResult(5)->GetGameObjHash().IsEqual(earlyOut));
}

TEST_F(RallyGame, WithoutConfigTheRallyComesFromTheDatabase)
{
    // The sample rally: UP, the super special SSS, DOWN.
    struct Case {
        int32_t maxStages;
        uint32_t count;
        const ZUN::CObjectId* stages[3];
    } cases[] = {
        {6, 3, {&kPointToPoint, &kLapTrack, &kRallyDown}},
        {1, 2, {&kPointToPoint, &kLapTrack, nullptr}},
        {0, 1, {&kLapTrack, nullptr, nullptr}},
    };
    choice.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE");
    Wire(rally, &rallyResults);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxStages);
        choice.SetMaxNumStages(c.maxStages);
        EXPECT_EQ(rally.GetStageCount(), c.count);
        for (int32_t i = 0; i < int32_t(c.count); ++i) EXPECT_TRUE(rally.GetStage(i).IsEqual(*c.stages[i]));
    }
    choice.m_oRallyKey = ZUN::CObjectId("NO_SUCH_RALLY");
    EXPECT_EQ(rally.GetStageCount(), 0u);
    EXPECT_TRUE(rally.GetStage(0).IsEqual(ZUN::CObjectId()));
}

TEST_F(RallyGame, FactoryMakesRalliesAndResetForgetsRetirements)
{
    GameData::EventFactory* factory = GameData::EventFactory::GetInstance();
    factory->RegisterContainerClasses();
    EventContainer* made = factory->Create(GameData::StructIdOf(GameData::kRallyContainerType));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetTypeDescriptor().IsA(GameData::kRallyContainerType));
    EXPECT_EQ(static_cast<RallyContainer*>(made)->m_iPowerStageIndex, 5);
    MemDeleteObject(made);
    rally.RetiredPlayers[2] = true;
    rally.Reset();
    EXPECT_FALSE(rally.RetiredPlayers[2]);
}

TEST_F(RallyGame, EveryPlayerStartsWithTheFirstStagesSetUp)
{
    // The sample stages name no set-up of their own: give the first one the tarmac set-up.
    auto* first = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint));
    ASSERT_NE(first, nullptr);
    const DB::IIdealSettings* tarmac = DB::FindIdealSettings(ZUN::CObjectId("SETUP_TARMAC"));
    ASSERT_NE(tarmac, nullptr);
    ASSERT_GT(tarmac->GetSettingCount(), 0u);
    for (int32_t i = 0; i < 4; ++i) choice.GetPreset(i)->Initialize(ZUN::CObjectId("OLD_PRESET"));

    Plan({kRallyDown, kPointToPoint});
    rally.StartNextRace(&race);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(choice.GetPreset(i)->GetId().EqualsName("OLD_PRESET")) << "a first stage without set-up changes nothing";

    rally.Reset();
    first->m_oIdealPreset = ZUN::CObjectId("SETUP_TARMAC");
    Plan({kPointToPoint, kRallyDown});
    rally.StartNextRace(&race);
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const GameData::DynamicPreset* preset = choice.GetPreset(i);
        EXPECT_TRUE(preset->GetId().IsEqual(tarmac->GetId())) << "every slot, in play or not";
        ASSERT_EQ(preset->GetSettingCount(), tarmac->GetSettingCount());
        for (size_t k = 0; k < tarmac->GetSettingCount(); ++k)
            EXPECT_EQ(preset->GetSetting(k)->GetValue(), tarmac->GetSetting(k)->GetValue());
    }
}

TEST_F(RallyGame, DebugSwitchesTurnOnInDebugBuildsOnly)
{
    GameData::EventDebugSwitches& switches = GameData::EventDebugSwitches::GetInstance();
    switches.Clear();
#ifdef NDEBUG
    EXPECT_EQ(switches.ToggleRallyWin(), nullptr);
    EXPECT_EQ(switches.ToggleChampionshipWin(), nullptr);
    EXPECT_FALSE(switches.IsRallyWinOn());
    EXPECT_FALSE(switches.IsChampionshipWinOn());
#else
    EXPECT_STREQ(switches.ToggleRallyWin(), "Now you win all remaining stages when you retire from a rally\n");
    EXPECT_TRUE(switches.IsRallyWinOn());
    EXPECT_STREQ(switches.ToggleRallyWin(), "Now you DON'T win all remaining stages when you retire from a rally\n");
    EXPECT_FALSE(switches.IsRallyWinOn());
    EXPECT_STREQ(switches.ToggleChampionshipWin(), "Now you win the championship when you retire from a rally\n");
    EXPECT_TRUE(switches.IsChampionshipWinOn());
    EXPECT_FALSE(switches.IsRallyWinOn()) << "each command its own switch";
    EXPECT_STREQ(switches.ToggleChampionshipWin(), "Now you DON'T win the championship when you retire from a rally\n");
    EXPECT_FALSE(switches.IsChampionshipWinOn());
#endif
    switches.Clear();
}

#ifndef NDEBUG
TEST_F(RallyGame, WithTheRallySwitchTheFirstStageEndsTheRallyWon)
{
    GameData::EventDebugSwitches& switches = GameData::EventDebugSwitches::GetInstance();
    switches.Clear();
    switches.ToggleRallyWin();
    Plan({kPointToPoint, kRallyDown, kPointToPoint});
    rally.StartNextRace(&race);
    ASSERT_TRUE(StartStage());
    const float computers[] = {50, 60, 70};
    Drive(0, 80.0f, computers); // the player finishes the first stage last
    rally.EndRace();
    switches.Clear();
    EXPECT_TRUE(rally.RetiredPlayers[0]);
    EXPECT_EQ(rally.GetNextEvent(), -1) << "the rest is simulated at once";
    for (int32_t s = 1; s < 3; ++s) {
        SCOPED_TRACE(s);
        const auto* mine = static_cast<const GameData::SingleStageItemResults*>(StageResults(s).FindResult(Player(0)));
        ASSERT_NE(mine, nullptr);
        CAbsVehicleResults drive;
        mine->WriteVehicleResults(drive);
        EXPECT_TRUE(drive.bFinish);
        EXPECT_FLOAT_EQ(drive.fRaceTime, 10.0f);
        EXPECT_EQ(StageResults(s).FindResultIndex(Player(0)), 0) << "ten seconds win the stage";
    }
}
#endif

TEST_F(RallyGame, TheFirstOpponentDrawStopsWhenTheCandidatesRunOut)
{
    // The sample roster's four drivers: with three players one candidate is left, with
    // four none.
    for (int32_t players : {3, 4}) {
        SCOPED_TRACE(players);
        SetPlayers(players);
        rally.Reset();
        for (int32_t i = 0; i < 4; ++i) choice.SetOpponent(i, ZUN::CObjectId());
        Plan({kLapTrack, kPointToPoint});
        rally.StartNextRace(&race);
        rally.StartNextRace(&race);
        EXPECT_TRUE(choice.m_aoOpponent[0].IsEqual(players == 3 ? kVirta : ZUN::CObjectId()));
        for (int32_t i = 1; i < 4; ++i) EXPECT_TRUE(choice.m_aoOpponent[i].IsEmpty()) << i;
    }
}

TEST_F(RallyGame, ATreeOfLinkedContainersReadsBackOntoAGameOfTheSameShapeAndRunsOn)
{
    Plan({kPointToPoint, kRallyDown});
    rally.StartNextRace(&race);
    ASSERT_TRUE(StartStage());
    auto* stage = static_cast<GameData::BaseStageContainer*>(rally.GetEventInProgress());
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->GetResults(), &StageResults(0));

    // A second game of the same shape, as a game mode that loads builds it.
    GameData::PlayerChoice choice2;
    RallyContainer::Config config2;
    GameData::EventResult rallyResults2;
    ASSERT_TRUE(rallyResults2.CreateRallyItems(21));
    GameData::EventPool pool2;
    pool2.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
    pool2.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
    pool2.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
    RallyContainer rally2;
    using Part = TreeStream::Part;
    TreeStream stream;
    // What a rally game mode owns, in the order it writes it.
    auto tree = [](GameData::PlayerChoice& c, RallyContainer::Config& cfg, GameData::EventResult& r,
                   GameData::EventPool& p, RallyContainer& root) {
        return std::vector<Part>{{"PlayerChoice", GameData::PlayerChoice::GetMetaClass(), &c},
                                 {"EventConfig", RallyContainer::Config::GetMetaClass(), &cfg},
                                 {"Results", GameData::EventResult::GetMetaClass(), &r},
                                 {"Pool", GameData::EventPool::GetMetaClass(), &p},
                                 {"Root", RallyContainer::GetMetaClass(), &root}};
    };
    const std::vector<uint8_t> bytes = stream.Save(tree(choice, config, rallyResults, pool, rally));
    ASSERT_TRUE(stream.Load(tree(choice2, config2, rallyResults2, pool2, rally2), bytes));

    // Every link lands on the second game's own objects.
    auto* stage2 = static_cast<GameData::BaseStageContainer*>(rally2.GetEventInProgress());
    ASSERT_NE(stage2, nullptr);
    const GameData::EventPool::EventContainerItemList* lent =
        pool2.FindList(stage->GetTypeDescriptor().GetId());
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(lent->Events[0].Container, stage2) << "the child in progress is the pool's lent one";
    EXPECT_TRUE(lent->Events[0].Used);
    EXPECT_EQ(stage2->GetParentEvent(), &rally2);
    EXPECT_EQ(stage2->GetPool(), &pool2);
    EXPECT_EQ(stage2->GetPlayerChoice(), &choice2);
    EXPECT_EQ(stage2->GetResults(), &rally2.GetHistory().GetSlot(0)->GetResults()) << "a result the rally's history holds";
    EXPECT_EQ(rally2.GetParentEvent(), nullptr);
    EXPECT_EQ(rally2.GetPool(), &pool2);
    EXPECT_EQ(rally2.GetResults(), &rallyResults2);
    EXPECT_EQ(rally2.GetEventConfig(), &config2);
    EXPECT_EQ(rally2.GetPlayerChoice(), &choice2);
    EXPECT_EQ(rally2.GetOptions(), nullptr) << "options are the game's, given again after a load";
    EXPECT_EQ(stream.Save(tree(choice2, config2, rallyResults2, pool2, rally2)), bytes);

    // Both games run on alike: the interrupted stage is prepared again and ended.
    GameData::Options options2;
    GameData::RaceOptions raceOptions2;
    rally.RebindAfterLoad(&raceOptions, &options);
    rally2.RebindAfterLoad(&raceOptions2, &options2);
    EXPECT_EQ(rally2.GetOptions(), &options2);
    EXPECT_EQ(stage2->GetRaceOptions(), &raceOptions2);
    RaceEvent* race2 = nullptr;
    ASSERT_EQ(rally.StartNextRace(&race), EventContainer::kRaceReady);
    ASSERT_EQ(rally2.StartNextRace(&race2), EventContainer::kRaceReady);
    EXPECT_NE(race2, race);
    rally.EndRace();
    rally2.EndRace();
    EXPECT_EQ(rally2.GetNextEvent(), 1);
    EXPECT_EQ(rally2.GetEventInProgress(), nullptr);
    EXPECT_EQ(stream.Save(tree(choice2, config2, rallyResults2, pool2, rally2)),
              stream.Save(tree(choice, config, rallyResults, pool, rally)));
}

// When every player is out, the rest of the rally is simulated from the stage just driven:
// what was driven in it stays (finished times and retirements, the computer drivers' too),
// and only the drivers still out on it get a time.
TEST_F(RallyGame, AllPlayersOutKeepsWhatTheStageJustDrivenHolds)
{
    constexpr float kStillOut = 0.5f; // no outcome yet: the record is there, without a time
    struct Case {
        const char* what;
        float laine, morgan, virta; // > 1: a time; -1: retired; kStillOut
    } cases[] = {
        {"the player retires alone", 95, 110, 100},
        {"a computer driver retires with him", -1, 110, 100},
        {"drivers still out on the stage", 95, kStillOut, kStillOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rally.Reset();
        Plan({kPointToPoint, kRallyDown, kPointToPoint});
        rally.StartNextRace(&race);
        ASSERT_TRUE(StartStage());
        GameData::EventResult& r = StageResults(0);
        auto put = [&](const ParticipantId& p, const ZUN::CObjectId& driver, float time) {
            r.AddResult(p, driver);
            if (time == kStillOut) return;
            CAbsVehicleResults v;
            v.fRaceTime = time > 0 ? time : 0.0f;
            v.bFinish = time > 0;
            r.SetResult(p, driver, v, false);
        };
        put(Player(0), kAubert, -1);
        put(ParticipantId(kLaine), kLaine, c.laine);
        put(ParticipantId(kMorgan), kMorgan, c.morgan);
        put(ParticipantId(kVirta), kVirta, c.virta);
        rally.EndRace();
        ASSERT_EQ(rally.GetNextEvent(), -1);
        const std::pair<ParticipantId, float> field[] = {
            {ParticipantId(kLaine), c.laine}, {ParticipantId(kMorgan), c.morgan}, {ParticipantId(kVirta), c.virta}};
        for (const auto& [p, time] : field) {
            const auto* item = static_cast<const GameData::SingleStageItemResults*>(StageResults(0).FindResult(p));
            ASSERT_NE(item, nullptr);
            if (time < 0) {
                EXPECT_TRUE(item->IsRetired()) << "a retirement stays";
            } else if (time == kStillOut) {
                EXPECT_FALSE(item->IsRetired());
                EXPECT_GT(item->GetLapResults().GetTotalLapTime(), 0.0f) << "a driver still out gets a time";
            } else {
                EXPECT_FALSE(item->IsRetired());
                EXPECT_NEAR(item->GetLapResults().GetTotalLapTime(), time, 0.01f) << "a finished time stays";
            }
        }
        const auto* player = static_cast<const GameData::SingleStageItemResults*>(StageResults(0).FindResult(Player(0)));
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->IsRetired());
        // A retired computer driver cannot win the rally.
        if (c.laine < 0) {
            EXPECT_EQ(rally.EndRace(), EventContainer::kRaceEndProcessed);
            for (uint32_t i = 0; i < rallyResults.GetCount(); ++i)
                if (Standing(i).GetParticipant() == ParticipantId(kLaine)) EXPECT_TRUE(Standing(i).IsRetired());
            EXPECT_FALSE(Standing(0).GetParticipant() == ParticipantId(kLaine));
        }
    }
}
