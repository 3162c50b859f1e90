// The championship's table on the sample installation's database: points and trends after
// a rally, the power-stage place of the rally just run, the points gained, the official or
// custom calendar's title, and no restart or replay on its page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/menu/controllers/ChampionshipOverview.h"
#include "game/menu/controllers/ChampionshipOverviewController.h"
#include "game/menu/controllers/ChampionshipStandingsController.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::Driver;
using ResultsTest::TableResults;

namespace {

// Three drivers of the sample roster.
const char* const kA = "PILOT_AUBERT";
const char* const kB = "PILOT_LAINE";
const char* const kC = "PILOT_MORGAN";

// Championship results of their own items: drivers with their points in order.
bool SetPoints(GameData::EventResult& out, const std::vector<std::pair<std::string, int32_t>>& rows)
{
    out.Clear(false);
    for (const auto& [d, p] : rows) {
        out.AddResult(Driver(d), Driver(d).GetId());
        static_cast<GameData::ChampItemResults*>(out.FindResult(Driver(d)))->SetPoints(p);
    }
    return true;
}

// Championship results: drivers with their points in order.
void Points(GameData::EventResult& out, const std::vector<std::pair<std::string, int32_t>>& rows)
{
    out.CreateChampItems(21);
    SetPoints(out, rows);
}

// A championship after its second rally: the standings before and after it, and the rally's
// results with its power-stage places.
class Championship : public TableResults {
public:
    Championship()
    {
        Container& c = containers["ChampionshipContainer"];
        c.completed = 1;
        c.raceCount = 3;
        Points(c.standings, {{kB, 25}, {kA, 20}, {kC, 7}});
        Points(before, {{kA, 10}, {kC, 7}, {kB, 5}});
        rally.CreateRallyItems(21);
        for (const char* d : {kB, kA}) rally.AddResult(Driver(d), Driver(d).GetId());
        static_cast<GameData::RallyItemResults*>(rally.FindResult(Driver(kA)))->SetPowerStagePosition(1);
        static_cast<GameData::RallyItemResults*>(rally.FindResult(Driver(kB)))->SetPowerStagePosition(2);
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId&, GameData::EventResult& out, int32_t,
                               const GameData::HistoryItems*) const override
    {
        return out.CopyFrom(before);
    }
    bool GetRaceResults(const ZUN::CObjectId&, GameData::EventResult& out, int32_t race, bool) const override
    {
        return race == 1 && out.CopyFrom(rally);
    }
    GameData::EventResult before, rally;
};

// Choices on the official calendar or another.
class StandingsCalendar : public MenuTestChoices {
public:
    ZUN::CObjectId GetTeamCategoryKey() const override { return ZUN::CObjectId("QEL"); }
    ZUN::CObjectId GetCurrentRosterKey() const override { return ZUN::CObjectId("ROSTER_QEL"); }
    bool GetRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out) const override
    {
        for (const char* r : rallies) out.PushBack(ZUN::CObjectId(r));
        return true;
    }
    std::vector<const char*> rallies;
};

// The championship's second rally whose last stage has just been run, as the page finds it in
// the race: the mode takes the rally into the championship only once the race is left, so the
// championship's standings are still those after its first rally, and the rally's item in the
// championship's history still holds its standings from before that stage.
class SecondRallyJustRun : public TableResults {
public:
    SecondRallyJustRun()
    {
        Container& champ = containers["ChampionshipContainer"];
        champ.completed = 1;
        champ.raceCount = 2;
        Points(champ.standings, {{kB, 25}, {kA, 20}, {kC, 7}});
        Container& rally = Rally(3, {{{kB, 60.0f}, {kA, 61.0f}}, {{kA, 50.0f}, {kB, 55.0f}}, {{kA, 50.0f}, {kB, 55.0f}}});
        rally.completed = 2;
        for (const char* d : {kB, kA, kC}) first.GetResults().AddResult(Driver(d), Driver(d).GetId());
        for (const char* d : {kB, kA}) second.GetResults().AddResult(Driver(d), Driver(d).GetId());
    }
    GameData::EventHistoryItem* GetRaceResultObject(const ZUN::CObjectId& id, int32_t race, bool ignoreRange) const override
    {
        if (id.EqualsName("ChampionshipContainer")) {
            if (race == 0) return const_cast<GameData::RallyHistoryItem*>(&first);
            return race == 1 && (ignoreRange || containers.at("ChampionshipContainer").completed >= 1)
                       ? const_cast<GameData::RallyHistoryItem*>(&second)
                       : nullptr;
        }
        const Container& rally = containers.at("RallyContainer");
        return race >= 0 && size_t(race) < rally.races.size() && (ignoreRange || race <= rally.completed)
                   ? rally.races[size_t(race)]
                   : nullptr;
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId& id, GameData::EventResult& out, int32_t race,
                               const GameData::HistoryItems* races) const override
    {
        if (id.EqualsName("RallyContainer")) {
            // The rally ranked over its stages up to that one: the player ahead after the last.
            rallyRankedTo = race;
            out.Clear(false);
            for (const char* d : {kA, kB}) out.AddResult(Driver(d), Driver(d).GetId());
            return true;
        }
        if (!races) return SetPoints(out, {{kB, 25}, {kA, 20}, {kC, 7}});
        // Over the history given: what stands in each rally's place.
        championshipRankedTo = race;
        slots.clear();
        for (const GameData::EventHistoryItem* item : *races) slots.push_back(item);
        const GameData::ItemResults* lead =
            races->Count() > 1 && (*races)[1] ? (*races)[1]->GetResults().GetResult(0) : nullptr;
        secondRallyLeader = lead ? lead->GetParticipant() : ParticipantId();
        return SetPoints(out, {{kA, 45}, {kB, 43}, {kC, 7}});
    }
    GameData::RallyHistoryItem first, second;
    mutable int32_t rallyRankedTo = -1;
    mutable int32_t championshipRankedTo = -1;
    mutable std::vector<const GameData::EventHistoryItem*> slots;
    mutable ParticipantId secondRallyLeader;
};

// A championship of three rallies, two of them behind it, as the career's hub builds its
// results afresh from the career: nothing committed, the build staging the rally it ran last
// (its second).
class TwoOfThreeRalliesRun : public TableResults {
public:
    TwoOfThreeRalliesRun()
    {
        Container& c = containers["ChampionshipContainer"];
        c.completed = 0;
        c.pending = 1;
        c.raceCount = 3;
        Points(c.standings, {{kB, 25}, {kA, 20}, {kC, 7}});
        Points(after[0], {{kA, 10}, {kC, 7}, {kB, 5}});
        Points(after[1], {{kB, 25}, {kA, 20}, {kC, 7}});
    }
    bool ComputeStandingsAfter(const ZUN::CObjectId&, GameData::EventResult& out, int32_t race,
                               const GameData::HistoryItems*) const override
    {
        return race >= 0 && race < 2 && out.CopyFrom(after[size_t(race)]);
    }
    GameData::EventResult after[2];
};

} // namespace

TEST_F(EventSetupPages, TheChampionshipTableShowsPointsTrendsAndThePowerStagePlaceOfTheRallyJustRun)
{
    Championship results;
    StandingsCalendar calendar;
    calendar.rallies = {"RALLY_SAMPLE", "RALLY_SAMPLE_COAST"};
    CMacroController mode;
    mode.RegisterModule(&calendar);
    mode.RegisterModule(&results);
    ChampionshipStandingsController page(nullptr, &registry, &flow, &mode);
    EXPECT_FALSE(page.IsRestartEnabled());
    EXPECT_FALSE(page.IsReplayEnabled());
    const DataView::ChampionshipStandings& table = page.GetStandings();
    EXPECT_EQ(table.CurrentRallyID, 1);
    EXPECT_EQ(table.NumRallies, 3);
    EXPECT_TRUE(table.EventName.HasId(ZUN::CObjectId("CHAMP_EVENT_TITLE_OFFICIAL")));
    ASSERT_EQ(table.Results.Result.Count(), 3u);
    const struct Row {
        int32_t score;
        const char* trend;
        int32_t powerStage;
    } rows[] = {{25, "freccia_su", 1}, {20, "freccia_giu", 0}, {7, "freccia_giu", -1}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.Results.Result[i].Score, rows[i].score);
        EXPECT_STREQ(table.Results.Result[i].DriverGlobalTrend, rows[i].trend);
        EXPECT_EQ(table.Results.Result[i].PowerStagePosition, rows[i].powerStage) << "the winner of it reads 0";
    }
    EXPECT_NE(registry.Find("Controller"), nullptr);

    // The same rallies in another order, or others: a calendar of the player's own.
    calendar.rallies = {"RALLY_SAMPLE_COAST", "RALLY_SAMPLE"};
    DataView::ChampionshipStandings custom;
    DataViewFiller().FillChampionshipStandings(custom, results, ZUN::CObjectId(), calendar, nullptr);
    EXPECT_TRUE(custom.EventName.HasId(ZUN::CObjectId("CHAMP_EVENT_TITLE_CUSTOM")));

    // The points gained since the standings before: 25 now, 5 before.
    DataView::ChampionshipStandingsRow gain;
    DataViewFiller().FillChampionshipGainRow(gain, ZUN::CObjectId(), ZUN::CObjectId(),
                                             results.containers["ChampionshipContainer"].standings, &results.before, 0);
    EXPECT_EQ(gain.Score, 20);
}

TEST_F(EventSetupPages, TheOverviewHasAColumnPerRallyWithThePointsOfEachAndTheCountedTotal)
{
    Championship results;
    StandingsCalendar calendar;
    calendar.rallies = {"RALLY_SAMPLE"};
    CMacroController mode;
    mode.RegisterModule(&calendar);
    mode.RegisterModule(&results);
    ChampionshipOverviewController page(nullptr, &registry, &flow, &mode);
    page.OnActivate();
    const auto& rows = page.GetStandings().Results.Standing;
    ASSERT_EQ(rows.Count(), 3u);
    // The first rally's table gives the rows; the one running adds its points, not counted.
    const struct Row {
        const char* driver;
        int32_t first, second, total;
    } expected[] = {{kA, 10, 10, 10}, {kC, 7, 0, 7}, {kB, 5, 20, 5}};
    for (size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(expected[r].driver);
        const DataView::ChampionshipOverviewRow& row = rows[r];
        EXPECT_EQ(row.DriverInfo.Position, int32_t(r + 1));
        EXPECT_TRUE(row.DriverInfo.Pilot.Key.EqualsName(expected[r].driver));
        ASSERT_EQ(row.Columns.Column.Count(), ChampionshipOverview::kColumns);
        EXPECT_EQ(row.Columns.Column[0].Point.Point, expected[r].first);
        EXPECT_EQ(row.Columns.Column[1].Point.Point, expected[r].second);
        EXPECT_EQ(row.TotalPoints, expected[r].total);
        EXPECT_TRUE(row.Columns.Column[0].Point.HasRaced);
        EXPECT_FALSE(row.Columns.Column[1].Point.HasRaced);
        EXPECT_TRUE(row.Columns.Column[2].Point.IsIncluded) << "the championship's third rally";
        EXPECT_FALSE(row.Columns.Column[3].Point.IsIncluded) << "past its rallies";
        EXPECT_STRNE(row.Columns.Column[0].RallyFlag, "") << "the calendar's first rally's flag";
        EXPECT_STREQ(row.Columns.Column[1].RallyFlag, "") << "past the calendar";
    }
    // Its back goes back to where it was opened from; nothing else leaves it.
    page.SendEvent("CONFIRM", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_TRUE(flow.labels.empty());
    page.SendEvent("BACK", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"BACK"});
}

TEST_F(EventSetupPages, AfterTheRallysLastStageTheTableCountsTheRallyJustRunRankedWithThatStage)
{
    SecondRallyJustRun results;
    StandingsCalendar calendar;
    calendar.rallies = {"RALLY_SAMPLE", "RALLY_SAMPLE_COAST"};
    DataView::ChampionshipStandings table;
    DataViewFiller().FillChampionshipStandings(table, results, ZUN::CObjectId(), calendar, nullptr);
    EXPECT_EQ(results.rallyRankedTo, 2) << "the rally ranked through the stage just run";
    EXPECT_EQ(results.championshipRankedTo, 1) << "the championship counted through the rally just run";
    ASSERT_EQ(results.slots.size(), 2u);
    EXPECT_EQ(results.slots[0], &results.first) << "the first rally as the championship keeps it";
    EXPECT_NE(results.slots[1], &results.second) << "the second rally's standings stand in for its stale item";
    EXPECT_TRUE(results.secondRallyLeader == Driver(kA)) << "the rally's winner once the last stage counts";
    EXPECT_EQ(table.CurrentRallyID, 1);
    ASSERT_EQ(table.Results.Result.Count(), 3u);
    const struct Row {
        int32_t score;
        const char* trend;
    } rows[] = {{45, "freccia_su"}, {43, "freccia_giu"}, {7, ""}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table.Results.Result[i].Score, rows[i].score);
        if (*rows[i].trend) EXPECT_STREQ(table.Results.Result[i].DriverGlobalTrend, rows[i].trend);
    }
    EXPECT_EQ(results.second.GetResults().GetResult(0)->GetParticipant(), Driver(kB)) << "the mode's item left as it was";

    // Before the rally's last stage, or with the rally over (the mode has counted it), the
    // table is the championship's standings as they are.
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        SecondRallyJustRun earlier;
        if (over) earlier.containers["RallyContainer"].finished = true;
        else earlier.containers["RallyContainer"].completed = 1;
        DataView::ChampionshipStandings plain;
        DataViewFiller().FillChampionshipStandings(plain, earlier, ZUN::CObjectId(), calendar, nullptr);
        EXPECT_EQ(earlier.championshipRankedTo, -1);
        ASSERT_EQ(plain.Results.Result.Count(), 3u);
        EXPECT_EQ(plain.Results.Result[0].Score, 25);
        EXPECT_EQ(plain.Results.Result[1].Score, 20);
    }
}

TEST_F(EventSetupPages, TheHubsOverviewOfARunningChampionshipCountsEveryRallyBehindIt)
{
    TwoOfThreeRalliesRun results;
    StandingsCalendar calendar;
    const ZUN::CGrowableArray<ZUN::CObjectId> rallies = [] {
        ZUN::CGrowableArray<ZUN::CObjectId> list;
        for (const char* r : {"RALLY_SAMPLE", "RALLY_SAMPLE_COAST", "RALLY_SAMPLE"}) list.PushBack(ZUN::CObjectId(r));
        return list;
    }();
    ZUN::CGrowableArray<DataView::ChampionshipOverviewRow> rows;
    ChampionshipOverview::BuildRows(rows, results, ZUN::CObjectId("ROSTER_QEL"), calendar, &rallies, nullptr);
    ASSERT_EQ(rows.Count(), 3u);
    // Each rally's points what it added; the rows in the standings' order after both.
    const struct Row {
        const char* driver;
        int32_t first, second, total;
    } expected[] = {{kB, 5, 20, 25}, {kA, 10, 10, 20}, {kC, 7, 0, 7}};
    for (size_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(expected[r].driver);
        const DataView::ChampionshipOverviewRow& row = rows[r];
        EXPECT_EQ(row.DriverInfo.Position, int32_t(r + 1));
        EXPECT_TRUE(row.DriverInfo.Pilot.Key.EqualsName(expected[r].driver));
        ASSERT_EQ(row.Columns.Column.Count(), ChampionshipOverview::kColumns);
        EXPECT_EQ(row.Columns.Column[0].Point.Point, expected[r].first);
        EXPECT_EQ(row.Columns.Column[1].Point.Point, expected[r].second);
        EXPECT_EQ(row.TotalPoints, expected[r].total);
        for (size_t i = 0; i < ChampionshipOverview::kColumns; ++i) {
            EXPECT_EQ(row.Columns.Column[i].Point.HasRaced, i < 2) << "column " << i;
            EXPECT_EQ(row.Columns.Column[i].Point.IsIncluded, i < 3) << "column " << i;
        }
        EXPECT_EQ(row.Columns.Column[2].Point.Point, 0) << "the rally still ahead";
        EXPECT_STRNE(row.Columns.Column[2].RallyFlag, "") << "the calendar's third rally's flag";
    }
}
