// The stage and rally tables the results pages bind, on the sample installation's database:
// the trend arrows, the stage time texts, the rows under the super-rally rule and their
// time, the human players' rows, the rally table with the stage just run (also from the
// game's own results module, before the mode takes the stage into the rally) and the
// overview's columns.
#include "game/menu/controllers/DataViewFiller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/flow/modules/EventChainResultsCalculator.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/history/EventHistoryItems.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "libs/db/VehicleDamageConfig.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::Driver;
using ResultsTest::StageTime;
using ResultsTest::TableResults;

namespace {

// A rally of three stages as the game runs it: its standings are its starting field until
// the mode takes a stage in, its history holds each stage's results as they were driven.
class RunningRally : public GameData::EventContainer {
public:
    static constexpr int kStages = 3;
    // The history gets one slot per stage, all single stages. The standings take the four drivers
    // in the order A, B, C, D without any time, and that order is what the last test falls back
    // on. SetResults receives the address of a member, which is already constructed when this body
    // runs.
    RunningRally() : EventContainer(kStages)
    {
        GetHistory().AddSingleStageRow(GameData::kSingleStageContainerType.GetId(), kStages);
        for (int i = 0; i < kStages; ++i) SetEvent(i, GameData::kSingleStageContainerType);
        m_standings.CreateRallyItems(21);
        for (const char* d : {"A", "B", "C", "D"}) m_standings.AddResult(Driver(d), Driver(d).GetId());
        SetResults(&m_standings);
    }
    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return GameData::kRallyContainerType; }
    GameData::StandingsCalculator GetStandingsFunctor() const override { return &GameData::RallyStandings; }
    bool ResetRaceSetup() override { return true; }
    bool IsLastEvent() override { return false; }
    // The times go into the history alone and the standings are left as they were. This keeps the
    // rally in the state between the end of a stage and the moment the mode counts it.
    void Drive(int stage, const std::vector<StageTime>& rows)
    {
        ResultsTest::FillStage(GetHistory().GetSlot(stage)->GetResults(), rows);
    }
    // A driver still out on the stage: entered, no outcome yet.
    void StillOut(int stage, const char* driver)
    {
        GetHistory().GetSlot(stage)->GetResults().AddResult(Driver(driver), Driver(driver).GetId());
    }
    // The rally does not advance by itself here, so the test states which stage is current,
    // counted from zero.
    void Running(int stage) { m_iCurrentEvent = stage; }
    GameData::EventResult m_standings;
};

} // namespace

TEST(StandingsTables, TheTrendComparesTheDriversPlaceWithHisPlaceBeforeTheLatestRace)
{
    // The earlier table places A at 0, B at 1, C at 2 and D at 3, in the order they are added.
    GameData::EventResult before;
    ASSERT_TRUE(before.CreateRallyItems(8));
    for (const char* d : {"A", "B", "C", "D"}) ASSERT_TRUE(before.AddResult(Driver(d), Driver(d).GetId()));
    // The field now is a place counted from zero and is compared with the earlier one: C goes from
    // 2 to 0, which is up, and A from 0 to 1, which is down. NEW gets the up arrow even at 3, the
    // last place of the old table, so a missing driver ranks behind all four.
    const struct Case {
        const char* driver;
        size_t now;
        const char* trend;
    } cases[] = {
        {"C", 0, DataViewFiller::kTrendUp},   // two places gained
        {"A", 1, DataViewFiller::kTrendDown}, // one lost
        {"B", 1, DataViewFiller::kTrendSame},
        {"D", 3, DataViewFiller::kTrendSame},
        {"NEW", 3, DataViewFiller::kTrendUp}, // absent before: counts as coming from below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        EXPECT_STREQ(DataViewFiller::TrendArrow(&before, Driver(c.driver), c.now), c.trend);
        EXPECT_STREQ(DataViewFiller::TrendArrow(nullptr, Driver(c.driver), c.now), "") << "no earlier table";
    }
    // The literal texts are pinned here because the cases above compare constant with constant and
    // would pass whatever the constants held.
    EXPECT_STREQ(DataViewFiller::kTrendUp, "freccia_su");
    EXPECT_STREQ(DataViewFiller::kTrendDown, "freccia_giu");
}

TEST(StandingsTables, TheStageTimeTextHasUnpaddedMillisecondsAndStopsAt99Minutes)
{
    // The milliseconds are rounded: 61.0456 seconds leave 45.6 after 1 minute and 1 second,
    // written as 46. 6000 seconds would be 100 minutes, which no longer fits two digits, so this
    // and anything longer is held at 99:59:999.
    const struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {61.0456f, "01:01:46"}, {6000.0f, "99:59:999"}, {7000.0f, "99:59:999"}, {0.0f, "00:00:0"}, {125.5f, "02:05:500"},
    };
    for (const Case& c : cases) {
        ZUN::TString text;
        DataViewFiller::FormatStageTime(text, c.seconds);
        EXPECT_STREQ(text.c_str(), c.text) << c.seconds;
    }
}

TEST_F(EventSetupPages, SuperRallyRowsCountFromTheSlowestClassifiedTimeWithTheWreckPenalty)
{
    const DB::VehicleDamageConfig* damage = DB::GetDamageConfig();
    ASSERT_NE(damage, nullptr);
    const double penalty = double(damage->m_fWreckedVehiclePenalty);
    // A penalty of zero would make a wrecked driver's time equal to the slowest classified one,
    // and the checks below could not tell whether it was added.
    ASSERT_GT(penalty, 0.0);
    const ZUN::CObjectId single("SingleStageContainer");
    struct Case {
        const char* what;
        std::vector<StageTime> rows;
        double slowest;
        std::vector<int32_t> superRows; // then -1
    };
    // In the second case C is the slowest classified driver, so S1 is shown with 120 plus the
    // penalty and R with no time. In the first case nobody behind W is classified, so the wrecks
    // count from kNoSlowestTime. The rows expected under the rule are counted from zero in the
    // finished table.
    const Case cases[] = {
        {"every driver behind the winner retired or wrecked",
         {{"W", 100.0f}, {"S1", 0.0f, false, true}, {"S2", 0.0f, false, true}, {"R1", 0.0f, true}},
         DataViewFiller::kNoSlowestTime,
         {1, 2}},
        {"the slowest classified is the last one not retired nor wrecked",
         {{"W", 100.0f}, {"B", 110.0f}, {"C", 120.0f}, {"S1", 0.0f, false, true}, {"R", 0.0f, true}},
         120.0,
         {3}},
        {"a lone winner: no one else to read (the winner's time never counts)", {{"W", 100.0f}}, 3600.0, {}},
        {"five under the rule: only the first four rows are reported",
         {{"W", 100.0f}, {"S1", 0, false, true}, {"S2", 0, false, true}, {"S3", 0, false, true},
          {"S4", 0, false, true}, {"S5", 0, false, true}},
         DataViewFiller::kNoSlowestTime,
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableResults results;
        results.Stage("SingleStageContainer", c.rows);
        DataViewFiller filler;
        DataView::SpecialStageStandings standings;
        ASSERT_TRUE(filler.FillSpecialStageStandings(standings, results, choices, single));
        ASSERT_EQ(standings.Results.Result.Count(), c.rows.size());
        // The slowest time is read from the stage's own results and not from the filled table, so
        // the penalty just added to the wrecks cannot affect it.
        EXPECT_DOUBLE_EQ(DataViewFiller::SlowestClassifiedTime(results.containers["SingleStageContainer"].standings),
                         c.slowest);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(standings.Results.Result[i].Retired, c.rows[i].retired) << "row " << i;
            if (c.rows[i].retired) continue; // a retired driver's time is none
            // The sum is made in double and narrowed at the end. A wrecked driver gets slowest
            // plus penalty, a finisher keeps the time he drove.
            const float expected = c.rows[i].wrecked ? float(c.slowest + penalty) : c.rows[i].seconds;
            EXPECT_FLOAT_EQ(standings.Results.Result[i].RaceTime, expected) << "row " << i;
            EXPECT_EQ(standings.Results.Result[i].Position, int32_t(i + 1));
        }
        EXPECT_EQ(standings.StageNumber, 1) << "a lone stage";
        // The array starts at -1 because the search writes just the slots it has rows for. With
        // the rule hitting rows 1 and 2, the array ends as 1, 2, -1, -1.
        int32_t rows[4] = {-1, -1, -1, -1};
        filler.FindSuperRallyRows(rows, results, single);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(rows[k], k < c.superRows.size() ? c.superRows[k] : -1) << "slot " << k;
    }
    // Slots past those found keep what they held; without the array nothing happens.
    TableResults results;
    results.Stage("SingleStageContainer", {{"W", 100.0f}, {"S1", 0, false, true}});
    // Distinct values show which slots are written: the one wreck sets slot 0 to 1, while 8 in
    // slot 1 and 10 in slot 3 survive. A caller therefore has to fill the array before the call.
    int32_t rows[4] = {7, 8, 9, 10};
    DataViewFiller().FindSuperRallyRows(rows, results, single);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[1], 8);
    EXPECT_EQ(rows[3], 10);
    DataViewFiller().FindSuperRallyRows(nullptr, results, single);
}

TEST_F(EventSetupPages, AStageStillRunningIsShownRankedFinishersByTimeThenWrecksThenRetirements)
{
    // The stage's list keeps the order its drivers were entered in (the simulated field
    // first) until the stage ends; its tables are ranked all the same.
    TableResults results;
    // The entry order is R, A, S, B, P and the ranked order is P, B, A, S, R, so no driver but P's
    // neighbours could land right by accident of the list; every row has to be sorted.
    results.Stage("SingleStageContainer", {{"R", 0.0f, true},
                                           {"A", 307.4f},
                                           {"S", 0.0f, false, true},
                                           {"B", 302.5f},
                                           {"P", 8.3f}});
    const ZUN::CObjectId single("SingleStageContainer");
    DataView::SpecialStageStandings standings;
    ASSERT_TRUE(DataViewFiller().FillSpecialStageStandings(standings, results, choices, single));
    ASSERT_EQ(standings.Results.Result.Count(), 5u);
    const float expected[] = {8.3f, 302.5f, 307.4f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(standings.Results.Result[i].RaceTime, expected[i]) << "row " << i;
        EXPECT_FALSE(standings.Results.Result[i].Retired) << "row " << i;
        EXPECT_EQ(standings.Results.Result[i].Position, int32_t(i + 1));
    }
    EXPECT_FALSE(standings.Results.Result[3].Retired) << "the wreck after the finishers";
    EXPECT_TRUE(standings.Results.Result[4].Retired) << "the retirement last";
    int32_t rows[4] = {-1, -1, -1, -1};
    DataViewFiller().FindSuperRallyRows(rows, results, single);
    // S was entered at index 2 and is ranked at index 3. The search must answer with the ranked
    // position, or the page would mark the wrong driver.
    EXPECT_EQ(rows[0], 3) << "the wreck's row in the ranked table";
}

TEST_F(EventSetupPages, AHeadToHeadStageIsShownWithItsFasterDriverFirstWhoeverWasEnteredFirst)
{
    // The two cars of a super special stage side by side: the opponent is entered before
    // the player; the table ranks them by time, the winner first, whoever won.
    const ZUN::CObjectId superStage("SuperSingleStageContainer");
    // The opponent is entered first in all three cases. In the second he also wins, so entry order
    // and ranking agree; the other two need the rows swapped, once by time and once because a
    // retirement goes behind a finisher despite its time of 0.
    const struct Case {
        const char* what;
        std::vector<StageTime> entered;
        std::vector<float> shown; // the rows' times in order, -1 for a retirement
    } cases[] = {
        {"the player beat the opponent", {{"OPPONENT", 9.26f}, {"PLAYER", 8.32f}}, {8.32f, 9.26f}},
        {"the opponent beat the player", {{"OPPONENT", 60.6f}, {"PLAYER", 96.16f}}, {60.6f, 96.16f}},
        {"the opponent retired", {{"OPPONENT", 0.0f, true}, {"PLAYER", 8.32f}}, {8.32f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableResults results;
        results.Stage("SuperSingleStageContainer", c.entered);
        DataView::SpecialStageStandings standings;
        ASSERT_TRUE(DataViewFiller().FillSpecialStageStandings(standings, results, choices, superStage));
        ASSERT_EQ(standings.Results.Result.Count(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const DataView::BaseResultRow& row = standings.Results.Result[i];
            EXPECT_EQ(row.Position, int32_t(i + 1)) << "row " << i;
            // A retired driver has no time to show.
            EXPECT_EQ(row.Retired, c.shown[i] < 0.0f) << "row " << i;
            if (!row.Retired) EXPECT_FLOAT_EQ(row.RaceTime, c.shown[i]) << "row " << i;
        }
    }
}

// The stage a rally's stage results mark is the one just driven, whoever's turn of it it
// was: the rally's completed count then holds the stages before it.
TEST_F(EventSetupPages, ARallysStageResultsMarkTheStageJustDrivenInEveryPlayersTurn)
{
    // The expected stage number equals before in each case, whether the party is through with the
    // stage or not. Alone on the third stage, two stages lie behind, so the index counted from
    // zero is 2.
    const struct Case {
        const char* what;
        int32_t players;
        int32_t before; // the rally's stages before the one driven
        bool stageOver; // every player has driven it
    } cases[] = {
        {"alone, the first stage", 1, 0, true},
        {"alone, the third stage", 1, 2, true},
        {"a party's first player, the first stage", 2, 0, false},
        {"a party's first player, the second stage", 2, 1, false},
        {"a party's last player, the second stage", 2, 1, true},
        {"a party's first player, the last stage", 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableResults results;
        // The rally is given as many finished stages as lie before the current one, all with the
        // same times, since just their number matters here.
        std::vector<std::vector<StageTime>> run(size_t(c.before), {{"A", 60.0f}, {"B", 61.0f}});
        TableResults::Container& rally = results.Rally(3, run);
        // Both counters are set to the stages before the one driven, even where the stage is over.
        // A table that took the completed count as already including this stage would mark the one
        // before it.
        rally.completed = c.before;
        rally.pending = c.before;
        // The finished flag tells a party's earlier turn from its last one. The expected stage
        // number must not depend on it.
        results.Stage("SingleStageContainer", {{"A", 59.0f}, {"B", 62.0f}}).finished = c.stageOver;
        choices.players = c.players;
        DataView::SpecialStageStandings standings;
        ASSERT_TRUE(DataViewFiller().FillSpecialStageStandings(standings, results, choices,
                                                               ZUN::CObjectId("SingleStageContainer")));
        EXPECT_EQ(standings.StageNumber, 3);
        EXPECT_EQ(standings.CurrentStage.Number, c.before);
    }
}

TEST_F(EventSetupPages, AHumanPlayersRowIsHighlightedAndNumberedOnlyInAParty)
{
    class Party : public MenuTestChoices {
    public:
        // Just the driver in slot 0 counts as chosen by a human, so any other id is treated as a
        // computer driver.
        bool IsPilotChosen(const ZUN::CObjectId& driver) const override { return driver.IsEqual(drivers[0]); }
    } party;
    party.drivers[0] = ZUN::CObjectId("P0");
    // The two cases keep the default number for different reasons: alone no number is given at
    // all, and in a party the participant's id matches no player configuration.
    const struct Case {
        int32_t players;
        int32_t playerNumber;
    } cases[] = {{1, DataViewFiller::kNoPlayerNumber}, {2, DataViewFiller::kNoPlayerNumber}};
    for (const Case& c : cases) {
        party.players = c.players;
        DataView::BaseResultRow row;
        row.Pilot.Key = ZUN::CObjectId("P0");
        DataViewFiller().MarkPlayerRow(row, Driver("NOT_A_CONFIG"), party);
        EXPECT_EQ(row.State, DataView::HIGHLIGHTED);
        EXPECT_EQ(row.PlayerNumber, c.playerNumber) << "an unknown configuration keeps 4";
        // The same row is marked a second time with another driver, so the highlight from before
        // has to be taken back and not merely left unset.
        row.Pilot.Key = ZUN::CObjectId("AI");
        DataViewFiller().MarkPlayerRow(row, Driver("AI"), party);
        EXPECT_EQ(row.State, DataView::DEFAULT);
        EXPECT_EQ(row.PlayerNumber, DataViewFiller::kNoPlayerNumber);
    }
    // The party's second player: his configuration's number.
    const DB::PlayerConfig* second = DB::FindPlayerConfig(DB::GetPlayerConfigByNumber(1));
    ASSERT_NE(second, nullptr);
    party.players = 2;
    DataView::BaseResultRow row;
    row.Pilot.Key = ZUN::CObjectId("P0");
    // The pilot key decides the highlight and the participant id decides the number, so the two
    // are passed separately.
    DataViewFiller().MarkPlayerRow(row, ParticipantId(DB::GetPlayerConfigByNumber(1)), party);
    EXPECT_EQ(row.PlayerNumber, second->m_iNumber);
}

TEST_F(EventSetupPages, TheRallyTableShowsTheStageJustRunAndTheOverviewAColumnPerStage)
{
    const ZUN::CObjectId rallyId("RallyContainer");
    TableResults results;
    // Three stages run: C gains two places on the third, A falls back.
    TableResults::Container& rally = results.Rally(
        5, {{{"A", 60.0f}, {"B", 61.0f}, {"C", 62.0f}},
            {{"A", 60.0f}, {"B", 61.0f}, {"C", 62.0f}},
            {{"C", 50.0f}, {"B", 65.0f}, {"A", 69.0f, false, false, 5.0f}}});
    rally.completed = 2; // the third stage is the one just run
    choices.rally = ZUN::CObjectId("RALLY_SAMPLE");
    DataViewFiller filler;
    DataView::RallyStandings table;
    filler.FillRallyStandings(table, results, ZUN::CObjectId(), choices);
    EXPECT_EQ(table.CurrentStageNum, 2);
    ASSERT_EQ(table.Results.Result.Count(), 3u);
    // After two stages the order was A with 120, B with 122 and C with 124. Against that, C moves
    // from place 2 to 0, B stays at 1 and A drops from 0 to 2, which gives the three arrows.
    const struct Row {
        const char* trend;
        float stage;
        float rally;
        bool penalty;
    } rows[] = {{"freccia_su", 50.0f, 174.0f, false}, {"freccia_uguale", 65.0f, 187.0f, false},
                {"freccia_giu", 69.0f, 189.0f, true}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DataView::RallyStandingsRow& row = table.Results.Result[i];
        EXPECT_STREQ(row.DriverTrend, rows[i].trend);
        EXPECT_FLOAT_EQ(row.BaseInfo.RaceTime, rows[i].stage);
        EXPECT_FLOAT_EQ(row.RallyTime, rows[i].rally);
        EXPECT_EQ(row.HasPenalty, rows[i].penalty);
        EXPECT_EQ(row.BaseInfo.Position, int32_t(i + 1));
    }

    // For the overview all three stages count as completed, so it gets three columns and selects
    // the last of them, index 2, out of the five stages planned.
    rally.completed = 3;
    DataView::RallyStandingsOverview overview;
    filler.FillRallyStandingsOverview(overview, results, ZUN::CObjectId(), choices);
    EXPECT_EQ(overview.CurrentStage, 3);
    EXPECT_EQ(overview.SelectedStage, 2);
    EXPECT_EQ(overview.StageCount, 5);
    ASSERT_EQ(overview.Standings.Standing.Count(), 3u);
    EXPECT_STREQ(overview.Standings.Standing[0].Results.Result[0].DriverTrend, "") << "no table before the first";
    EXPECT_STREQ(overview.Standings.Standing[2].Results.Result[0].DriverTrend, "freccia_su");
    // The second column adds up the first two stages, where A leads with 60 + 60 = 120. Each
    // column thus shows the rally as it stood after its own stage.
    EXPECT_FLOAT_EQ(overview.Standings.Standing[1].Results.Result[0].RallyTime, 120.0f);
    // Filled again with fewer stages run: the columns follow.
    rally.completed = 0;
    // The same overview object is filled again, so the three old columns have to be removed. With
    // none completed the selected stage stays at 0 and does not become -1.
    filler.FillRallyStandingsOverview(overview, results, ZUN::CObjectId(), choices);
    EXPECT_EQ(overview.Standings.Standing.Count(), 0u);
    EXPECT_EQ(overview.SelectedStage, 0);
}

TEST_F(EventSetupPages, TheRallyTableCountsTheStageJustRunBeforeTheModeTakesItIn)
{
    // In the second case B leads with 61 + 50 = 111, ahead of D with 63 + 65 = 128 and A with 60 +
    // 70 = 130, while C retired and goes last. In the third B has no outcome yet, so the rows keep
    // the starting order A, B, C, D and the leader's rally time is 0, although the stage times
    // already driven are shown.
    const struct Case {
        const char* name;
        std::vector<std::vector<StageTime>> stages; // the last one is the stage just run
        const char* stillOut;                       // a driver of it without an outcome yet
        float stageTimes[4]; // the rows' times of the stage just run in order, -1 for none
        bool retired[4];
        float leaderTime;
    } cases[] = {
        {"out on the first stage: behind every time",
         {{{"A", 0.0f, true}, {"B", 62.0f}, {"C", 60.0f}, {"D", 61.0f}}},
         nullptr,
         {60.0f, 61.0f, 62.0f, -1.0f},
         {false, false, false, true},
         60.0f},
        {"the second stage counted over the first",
         {{{"A", 60.0f}, {"B", 61.0f}, {"C", 62.0f}, {"D", 63.0f}},
          {{"B", 50.0f}, {"A", 70.0f}, {"C", 0.0f, true}, {"D", 65.0f}}},
         nullptr,
         {50.0f, 65.0f, 70.0f, -1.0f},
         {false, false, false, true},
         111.0f},
        {"a driver still out: the rally's own standings",
         {{{"A", 60.0f}, {"C", 58.0f}, {"D", 59.0f}}},
         "B",
         {60.0f, -1.0f, 58.0f, 59.0f},
         {false, false, false, false},
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rally is declared before the results module that is given its address, so it is
        // still alive when the module is destroyed.
        RunningRally rally;
        for (size_t k = 0; k < c.stages.size(); ++k) rally.Drive(int(k), c.stages[k]);
        const int just = int(c.stages.size()) - 1;
        // The driver is added after the others have been filled in, to the same stage. His entry
        // without an outcome is what keeps the stage from being counted.
        if (c.stillOut) rally.StillOut(just, c.stillOut);
        rally.Running(just);
        InRaceResultsModule results;
        results.SetCalculator(std::make_unique<EventChainResultsCalculator>());
        results.SetCurrentEvent(&rally);
        // The results are built and then committed before any table is filled, with the
        // calculator, the event and the current stage all set beforehand.
        ASSERT_TRUE(results.BuildResults());
        results.CommitStagedResults();
        DataViewFiller filler;
        DataView::RallyStandings table;
        filler.FillRallyStandings(table, results, ZUN::CObjectId(), choices);
        EXPECT_EQ(table.CurrentStageNum, just);
        ASSERT_EQ(table.Results.Result.Count(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const DataView::RallyStandingsRow& row = table.Results.Result[i];
            EXPECT_FLOAT_EQ(row.BaseInfo.RaceTime, c.stageTimes[i]);
            EXPECT_EQ(row.BaseInfo.Position, int32_t(i + 1));
            // A stage time of -1 appears both for a retired driver and for one still out on the
            // stage. The retired flag is what tells them apart: B in the third case has -1 and is
            // not retired.
            EXPECT_EQ(row.BaseInfo.Retired, c.retired[i]);
        }
        EXPECT_FLOAT_EQ(table.Results.Result[0].RallyTime, c.leaderTime);
    }
}
