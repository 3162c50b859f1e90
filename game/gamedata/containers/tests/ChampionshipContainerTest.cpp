// Championships on the sample game: the calendar and its bounds, the rallies' stages
// handed down (from the calendar or the database), the roster in every rally's result,
// the points standings over whole rallies, and a championship without rallies.
#include "game/gamedata/containers/ChampionshipContainer.h"

#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "game/gamedata/containers/EventDebugSwitches.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::ChampionshipContainer;
using GameData::EventContainer;
using GameData::RaceEvent;
using GameData::RallyContainer;

namespace {

// A second track beside kPointToPoint, so that tests can tell one stage or rally from another by
// its track.
const ZUN::CObjectId kChampDown("TRACK_TEST_DOWN");

// A constant clock reading, so whatever the championship derives from the counter is the same on
// each run.
bool ChampCounter(int64_t* count)
{
    *count = 4242;
    return true;
}

class ChampionshipGame : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        ZUN::SetPerformanceCounterSource(&ChampCounter);
        // A single rally container is added, although some tests play two rallies; they run one
        // after the other.
        pool.AddContainers(GameData::kRallyContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
        // PointsOf casts the entries of standings to ChampItemResults, which relies on this call
        // having created them.
        ASSERT_TRUE(standings.CreateChampItems(21));
    }
    // The championship is reset before the counter source and the sample game it ran on are taken
    // away.
    void TearDown() override
    {
        champ.Reset();
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }
    // With a null config the championship takes its rallies from the database by
    // choice.m_oChampionshipKey, so a test must set that key before calling Start.
    void Start(GameData::EventConfig* config)
    {
        Wire(champ, &standings);
        champ.SetPool(&pool);
        champ.SetEventConfig(config);
    }
    // Goes through AddStage, so the item's count keeps step with its stages and the limit of seven
    // applies. An empty list gives a rally with no stages.
    static ChampionshipContainer::RallyItem Rally(const char* rally, std::initializer_list<ZUN::CObjectId> stages)
    {
        ChampionshipContainer::RallyItem item;
        item.Rally = ZUN::CObjectId(rally);
        for (const ZUN::CObjectId& s : stages) item.AddStage(s);
        return item;
    }
    // FindInChain is asked for the rally type, which is what makes the downcast valid. Callers
    // check for null, the answer when no rally is in progress.
    RallyContainer* CurrentRally() { return static_cast<RallyContainer*>(champ.FindInChain(GameData::kRallyContainerType)); }
    // The stage in progress gets these times: Aubert (player 0), Laine, Morgan, Virta.
    void DriveStage(const float times[4])
    {
        RallyContainer* rally = CurrentRally();
        // A failed ASSERT returns from this helper but not from the test that called it.
        ASSERT_NE(rally, nullptr);
        GameData::EventResult& r = rally->GetHistory().GetSlot(rally->GetCurrentEvent())->GetResults();
        // Runs parallel to drivers below: index 0 pairs the player's configuration with Aubert,
        // while the others stand under their driver ids. That fits one-player games; with two
        // players Laine would stand under Player(1).
        const ParticipantId who[] = {Player(0), ParticipantId(kLaine), ParticipantId(kMorgan), ParticipantId(kVirta)};
        const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan, kVirta};
        for (int32_t i = 0; i < 4; ++i) {
            CAbsVehicleResults v;
            v.fRaceTime = times[i];
            v.bFinish = true;
            r.AddResult(who[i], drivers[i]);
            r.SetResult(who[i], drivers[i], v, false);
        }
    }
    // Answers -1 for a participant without an entry, so a missing driver is not mistaken for one
    // with zero points.
    int32_t PointsOf(const ParticipantId& p) const
    {
        const auto* item = static_cast<const GameData::ChampItemResults*>(standings.FindResult(p));
        return item ? item->GetPoints() : -1;
    }

    GameData::EventPool pool;
    ChampionshipContainer champ;
    GameData::EventResult standings;
    RaceEvent* race = nullptr;
};

} // namespace

TEST_F(ChampionshipGame, TheCalendarHoldsFourteenRalliesAndSevenStagesEach)
{
    ChampionshipContainer::Config config;
    // Rallies.Count() is the size of the storage, 14 even when the calendar is empty; config.Count
    // is the number of rallies entered.
    EXPECT_EQ(config.Rallies.Count(), 14u);
    for (int32_t i = 0; i < 14; ++i) EXPECT_TRUE(config.AddRally(Rally("RALLY_SAMPLE", {kPointToPoint})));
    EXPECT_FALSE(config.AddRally(Rally("ONE_TOO_MANY", {kPointToPoint}))) << "a fifteenth rally is refused";
    EXPECT_EQ(config.Count, 14);
    EXPECT_EQ(config.Rallies.Count(), 14u) << "nothing written past the calendar";
    // Valid indexes run from 0 to 13, and one past the end answers null.
    EXPECT_EQ(config.GetRallyItem(14), nullptr);
    config.ClearRallies();
    EXPECT_EQ(config.Count, 0);
    // Clearing blanks the entries but keeps them, so index 0 can still be read.
    EXPECT_TRUE(config.GetRallyItem(0)->Rally.IsEmpty());

    ChampionshipContainer::RallyItem item;
    for (int32_t i = 0; i < 9; ++i) item.AddStage(kPointToPoint);
    EXPECT_EQ(item.Count, 7) << "stages past seven are left out";
    EXPECT_TRUE(item.GetStage(6).IsEqual(kPointToPoint));
    // Seven stages occupy indexes 0 to 6; asking for index 7 gives an empty id instead of reading
    // past the list.
    EXPECT_TRUE(item.GetStage(7).IsEmpty());
}

TEST_F(ChampionshipGame, ARallyItemListingNineStagesGivesTheRallySeven)
{
    ChampionshipContainer::Config config;
    ChampionshipContainer::RallyItem item = Rally("RALLY_SAMPLE", {});
    // Written as a loaded calendar may hold it: nine entries and a count of nine.
    item.Stages.Clear();
    // PushBack goes around the limit in AddStage. Even indexes get kPointToPoint and odd ones
    // kChampDown, so stage 1 can be recognised further down.
    for (int32_t i = 0; i < 9; ++i) item.Stages.PushBack(i % 2 ? kChampDown : kPointToPoint);
    item.Count = 9;
    // The calendar accepts the overlong item as it is; the cut to seven shows only in the config
    // made for the rally.
    ASSERT_TRUE(config.AddRally(item));
    Start(&config);
    EXPECT_EQ(champ.StartNextRace(&race), EventContainer::kNoRace) << "the first call plans";
    EXPECT_EQ(champ.StartNextRace(&race), EventContainer::kNoRace) << "the rally plans its stages";
    RallyContainer* rally = CurrentRally();
    ASSERT_NE(rally, nullptr);
    // The rally is pointed at the championship's own RallyConfig, not at the calendar item, so it
    // sees the shortened list.
    EXPECT_EQ(rally->GetEventConfig(), &champ.RallyConfig);
    EXPECT_EQ(champ.RallyConfig.StageCount, 7);
    EXPECT_EQ(rally->GetStageCount(), 7u);
    EXPECT_TRUE(rally->GetStage(1).IsEqual(kChampDown));
    EXPECT_TRUE(choice.m_oRallyKey.EqualsName("RALLY_SAMPLE"));
}

TEST_F(ChampionshipGame, WithoutConfigTheRallyReadsTheDatabaseItself)
{
    choice.m_oChampionshipKey = ZUN::CObjectId("QEL_CHAMP");
    Start(nullptr);
    // The calendar is known straight after Start, before the first StartNextRace.
    EXPECT_EQ(champ.GetRallyCount(), 2u);
    EXPECT_TRUE(champ.GetRally(0).EqualsName("RALLY_SAMPLE"));
    EXPECT_TRUE(champ.GetRally(1).EqualsName("RALLY_SAMPLE_COAST"));
    champ.StartNextRace(&race);
    champ.StartNextRace(&race);
    RallyContainer* rally = CurrentRally();
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->GetEventConfig(), nullptr) << "the rally is left to the database";
    EXPECT_EQ(champ.RallyConfig.StageCount, 3) << "prepared from the database rally all the same";
    EXPECT_EQ(rally->GetStageCount(), 3u);
    EXPECT_TRUE(rally->GetStage(2).IsEqual(kChampDown));
}

TEST_F(ChampionshipGame, PlayersDriversStandUnderTheirPlayerConfigurations)
{
    // Set before Start, because the number of players decides whose drivers are entered under a
    // configuration.
    SetPlayers(2);
    ChampionshipContainer::Config config;
    config.AddRally(Rally("RALLY_SAMPLE", {kPointToPoint}));
    config.AddRally(Rally("RALLY_SAMPLE", {kChampDown}));
    Start(&config);
    // One call is enough to fill the results of both rallies, including the second, which has not
    // started.
    champ.StartNextRace(&race);
    for (int32_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const GameData::EventResult& result = champ.GetHistory().GetSlot(r)->GetResults();
        // A player's entry replaces his driver's instead of adding to it: two players plus Morgan
        // and Virta make four, not six.
        ASSERT_EQ(result.GetCount(), 4u);
        ASSERT_NE(result.FindResult(Player(1)), nullptr);
        EXPECT_TRUE(result.FindResult(Player(1))->GetGameObjHash().IsEqual(kLaine));
        EXPECT_EQ(result.FindResult(ParticipantId(kLaine)), nullptr) << "not under his driver id";
        EXPECT_NE(result.FindResult(Player(0)), nullptr);
        EXPECT_NE(result.FindResult(ParticipantId(kMorgan)), nullptr) << "a computer driver under his own id";
        EXPECT_EQ(result.FindResult(ParticipantId(kAubert)), nullptr);
    }
}

TEST_F(ChampionshipGame, OnlyPlayersInPlayTakeTheirConfigurations)
{
    // One player: the second slot still names Laine from an earlier game.
    ChampionshipContainer::Config config;
    config.AddRally(Rally("RALLY_SAMPLE", {kPointToPoint}));
    Start(&config);
    champ.StartNextRace(&race);
    const GameData::EventResult& result = champ.GetHistory().GetSlot(0)->GetResults();
    // With one player in play Laine is a computer driver, so he is found under his own id.
    EXPECT_NE(result.FindResult(ParticipantId(kLaine)), nullptr);
    EXPECT_EQ(result.FindResult(Player(1)), nullptr);
}

TEST_F(ChampionshipGame, RalliesAddPointsAndTheStandingsRankThem)
{
    ChampionshipContainer::Config config;
    config.AddRally(Rally("RALLY_SAMPLE", {kPointToPoint}));
    config.AddRally(Rally("RALLY_SAMPLE", {kChampDown}));
    Start(&config);
    champ.StartNextRace(&race);
    champ.StartNextRace(&race);
    // Three calls lead to the first race: the championship plans, the rally plans its stages, then
    // the stage is ready.
    ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady);
    const float first[] = {100, 90, 110, 120}; // Aubert 100, Laine 90: Laine, Aubert, Morgan, Virta
    DriveStage(first);
    champ.EndRace(); // the stage
    champ.EndRace(); // the rally
    EXPECT_EQ(champ.GetNextEvent(), 1);
    // A rally win is worth 25 points and second place 18, credited as soon as the rally has ended.
    EXPECT_EQ(PointsOf(ParticipantId(kLaine)), 25);
    EXPECT_EQ(PointsOf(Player(0)), 18);
    // The second rally needs two calls instead of three, as the championship has already planned
    // its calendar.
    champ.StartNextRace(&race);
    ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady);
    EXPECT_TRUE(choice.m_oTrackKey.IsEqual(kChampDown));
    const float second[] = {80, 85, 95, 120}; // Aubert, Laine, Morgan, Virta
    DriveStage(second);
    champ.EndRace();
    champ.EndRace();
    // The first two calls end the stage and the rally; this third one ends the championship, since
    // no rally is left.
    EXPECT_EQ(champ.EndRace(), EventContainer::kRaceEndProcessed);
    EXPECT_TRUE(champ.IsEnded());
    // Aubert and Laine on 43 points with a win and a second place each: Laine won first.
    EXPECT_EQ(PointsOf(Player(0)), 43);
    // Laine has 25 + 18 and Aubert 18 + 25, so points alone cannot separate them.
    EXPECT_EQ(PointsOf(ParticipantId(kLaine)), 43);
    const ParticipantId order[] = {ParticipantId(kLaine), Player(0), ParticipantId(kMorgan), ParticipantId(kVirta)};
    ASSERT_EQ(standings.GetCount(), 4u);
    // Reads the standings by index, so it checks the sorted order itself, with the tie settled in
    // Laine's favour.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(standings.GetResult(i)->GetParticipant().IsEqual(order[i])) << i;
}

TEST_F(ChampionshipGame, AChampionshipWithoutRalliesEndsAtTheNextEndRace)
{
    // A key that matches no championship leaves the calendar empty, and with a null config nothing
    // else supplies rallies.
    choice.m_oChampionshipKey = ZUN::CObjectId("NO_SUCH_CHAMPIONSHIP");
    Start(nullptr);
    EXPECT_EQ(champ.StartNextRace(&race), EventContainer::kNoRace);
    EXPECT_EQ(champ.StartNextRace(&race), EventContainer::kNoRace) << "no rally to start";
    EXPECT_EQ(champ.GetEventInProgress(), nullptr);
    // With no child in progress, a single EndRace is enough to end the championship.
    EXPECT_EQ(champ.EndRace(), EventContainer::kRaceEndProcessed);
    EXPECT_TRUE(champ.IsEnded());
}

#ifndef NDEBUG
TEST_F(ChampionshipGame, WithTheChampionshipSwitchPlayerZeroWinsAfterTheCurrentRally)
{
    // The switches are one shared instance that outlives the test, so they are cleared at the
    // start and again once the championship has ended.
    GameData::EventDebugSwitches& switches = GameData::EventDebugSwitches::GetInstance();
    switches.Clear();
    ChampionshipContainer::Config config;
    config.AddRally(Rally("RALLY_SAMPLE", {kPointToPoint}));
    config.AddRally(Rally("RALLY_SAMPLE", {kChampDown}));
    Start(&config);
    champ.StartNextRace(&race);
    champ.StartNextRace(&race);
    ASSERT_EQ(champ.StartNextRace(&race), EventContainer::kRaceReady);
    // Turned on once the race is ready, so planning and starting the rally run as usual and the
    // switch acts on the ending alone.
    switches.ToggleChampionshipWin();
    EXPECT_TRUE(champ.IsLastEvent()) << "always, while the switch is on";
    // By time the order is Laine, Morgan, Virta, Aubert, so a player in first place can come from
    // the switch alone.
    const float times[] = {130, 90, 110, 120}; // the player last
    DriveStage(times);
    champ.EndRace();
    champ.EndRace();
    // -1 means no event is left to run, although the calendar still holds a second rally.
    EXPECT_EQ(champ.GetNextEvent(), -1);
    EXPECT_EQ(champ.EndRace(), EventContainer::kRaceEndProcessed);
    // Cleared before the remaining checks. Between the toggle and this line the test body uses
    // EXPECT and no ASSERT, so a failed check cannot leave the switch on for later tests; keep it
    // that way when adding checks.
    switches.Clear();
    EXPECT_TRUE(champ.IsEnded()) << "after the first of two rallies";
    EXPECT_EQ(PointsOf(Player(0)), ChampionshipContainer::kDebugWinPoints);
    EXPECT_EQ(standings.FindResultIndex(Player(0)), 0);
    EXPECT_EQ(standings.FindResultIndex(ParticipantId(kLaine)), 1) << "the others keep their order";
    // Laine keeps the 25 points of his rally win; the switch lifts the player above him without
    // taking anything away.
    EXPECT_EQ(PointsOf(ParticipantId(kLaine)), 25);
}
#endif
