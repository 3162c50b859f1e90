// The points a report may give each result: every gain the result can earn at once, from a
// small ranks table; and a report's points held to its result's bounds.
#include "platform/onlineservice/ResultPoints.h"

#include <gtest/gtest.h>

using namespace OnlineService;

namespace {

ResultPoints::RankTables Ranks()
{
    ResultPoints::RankTables t;
    t.stagePoints = {2, 4, 6, 20};          // the winner of four: 20; a placed player: 6 at most
    t.rallyPoints = {4, 8, 12, 100};
    t.championshipPoints = {8, 16, 24, 200};
    t.superSpecialPoints = {5, 15};
    t.gapPoints = {10, 40};
    t.greenSectorPoints = {5, 20};
    t.stagesMultipliers = {0.5f, 1.5f};     // 100 x 1.5 = 150
    t.ralliesMultipliers = {0.5f, 1.0f};    // 200 x 1.0 = 200
    t.levelThresholds = {100, 250, 500, 50, 150};
    t.disconnectionPoints = -40;
    t.disconnectionMinPoints = -10;
    t.specialOpponentBonus = 7;
    t.participationBonus = 3;
    return t;
}

} // namespace

TEST(ResultPoints, EachResultTakesEveryGainItCanEarnAtOnce)
{
    const auto bounds = ResultPoints::Of(Ranks());
    // Position 20, gap 40, special opponent 7, the championship's end 200, green sectors 20,
    // the widest level 250.
    EXPECT_EQ(bounds.at(StatisticsTables::kResultFirst).high, 20 + 40 + 7 + 200 + 20 + 250);
    // No gap, and no winner's entry of the position tables: 6 (the stage table's
    // second-best entry) is the most.
    EXPECT_EQ(bounds.at(StatisticsTables::kResultPlaced).high, 6 + 7 + 200 + 20 + 250);
    // Unfinished: the consolation and the green sectors, or the super special stage's win.
    EXPECT_EQ(bounds.at(StatisticsTables::kResultDisconnected).high, 3 + 20 + 250);
    // Ten unfinished-race records charged four times the larger loss each.
    for (int32_t result : {0, 2, 4}) EXPECT_EQ(bounds.at(result).low, 10 * 4 * -40) << result;
}

TEST(ResultPoints, AReportsPointsStayWithinItsResultsBounds)
{
    constexpr uint32_t kPoints = 2, kTime = 44;
    StatisticsTables tables;
    StatisticsTables::Description d;
    d.playerTable = "PLAYERS";
    d.keyNames = {{kPoints, "KEY_POINTS_ALL"}, {kTime, "KEY_RACING_TIME_ALL"}};
    d.pointsOfResult = ResultPoints::Of(Ranks());
    tables.SetDescription(d);
    const int64_t first = d.pointsOfResult.at(0).high, placed = d.pointsOfResult.at(2).high;
    struct Case {
        int32_t result;
        int64_t points;
        bool taken;
    } cases[] = {
        {0, first, true},       {0, first + 1, false},  {2, placed, true},   {2, first, false},
        {4, 0, true},           {3, 0, true},           {1, 0, false},       {5, 0, false},
        {0, -1600, true},       {0, -1601, false},
    };
    for (const Case& c : cases) {
        CompetitionReport r;
        r.playerCount = 1;
        CompetitionPlayer p;
        p.profileId = 9;
        p.result = c.result;
        p.values = {{kPoints, CompetitionValue::kInt64, uint64_t(c.points), ""}, {kTime, CompetitionValue::kInt32, 95, ""}};
        r.players.push_back(p);
        StatisticsTables::Changes changes;
        std::string error;
        EXPECT_EQ(tables.Plan(r, 9, changes, error), c.taken) << c.result << " " << c.points << ": " << error;
        if (!c.taken) continue;
        EXPECT_EQ(changes.result, c.result == 3 ? 4 : c.result);
        EXPECT_EQ(changes.raceTime, 95);
    }
}
