// The championship's table on the sample installation's database: points and trends after
// a rally, the power-stage place of the rally just run, the points gained, the official or
// custom calendar's title, and no restart or replay on its page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventSetupTestSupport.h"
#include "ResultsTestModules.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/menu/controllers/ChampionshipStandingsController.h"

using EventSetupTest::EventSetupPages;
using ResultsTest::Driver;
using ResultsTest::TableResults;

namespace {

// Championship results: drivers with their points in order.
void Points(GameData::EventResult& out, const std::vector<std::pair<std::string, int32_t>>& rows)
{
    out.CreateChampItems(21);
    out.Clear(false);
    for (const auto& [d, p] : rows) {
        out.AddResult(Driver(d), Driver(d).GetId());
        static_cast<GameData::ChampItemResults*>(out.FindResult(Driver(d)))->SetPoints(p);
    }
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
        Points(c.standings, {{"B", 25}, {"A", 20}, {"C", 7}});
        Points(before, {{"A", 10}, {"C", 7}, {"B", 5}});
        rally.CreateRallyItems(21);
        for (const char* d : {"B", "A"}) rally.AddResult(Driver(d), Driver(d).GetId());
        static_cast<GameData::RallyItemResults*>(rally.FindResult(Driver("A")))->SetPowerStagePosition(1);
        static_cast<GameData::RallyItemResults*>(rally.FindResult(Driver("B")))->SetPowerStagePosition(2);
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
class Calendar : public MenuTestChoices {
public:
    ZUN::CObjectId GetTeamCategoryKey() const override { return ZUN::CObjectId("QEL"); }
    bool GetRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out) const override
    {
        for (const char* r : rallies) out.PushBack(ZUN::CObjectId(r));
        return true;
    }
    std::vector<const char*> rallies;
};

} // namespace

TEST_F(EventSetupPages, TheChampionshipTableShowsPointsTrendsAndThePowerStagePlaceOfTheRallyJustRun)
{
    Championship results;
    Calendar calendar;
    calendar.rallies = {"RALLY_SAMPLE"};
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
    calendar.rallies = {"RALLY_SAMPLE", "RALLY_COAST"};
    DataView::ChampionshipStandings custom;
    DataViewFiller().FillChampionshipStandings(custom, results, ZUN::CObjectId(), calendar, nullptr);
    EXPECT_TRUE(custom.EventName.HasId(ZUN::CObjectId("CHAMP_EVENT_TITLE_CUSTOM")));

    // The points gained since the standings before: 25 now, 5 before.
    DataView::ChampionshipStandingsRow gain;
    DataViewFiller().FillChampionshipGainRow(gain, ZUN::CObjectId(), ZUN::CObjectId(),
                                             results.containers["ChampionshipContainer"].standings, &results.before, 0);
    EXPECT_EQ(gain.Score, 20);
}
