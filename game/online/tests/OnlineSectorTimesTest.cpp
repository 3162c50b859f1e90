// The sector times page against a race's rows: the sector in focus and its moves, each
// sector ranked by its own duration, a car stopped after a split, the small tables and the
// full list around the local player or a spectator, and going on as the stage page does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OL_SectorsResultsController.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/onlinelib/OnlineManagerBase.h"

// Named: the test sources share one unity file.
namespace SectorTimesTest {

// Every fired label is kept in order, so comparing the whole vector catches a label fired twice as
// well as one that was not fired.
struct Labels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

// A race's rows, each with its cumulative split times (0: not passed) and total (0: none).
struct Race {
    // Splits after the fourth are dropped, and those not given keep the default SectorTime. A
    // total of 0 makes a car still on the stage: not finished, 500 short of the end. The returned
    // reference holds only until the next Add, because a growing vector may move its rows.
    GameData::OLSingleStageItemResult& Add(uint64_t id, std::vector<float> splits, float total, bool local = false)
    {
        rows.emplace_back();
        GameData::OLSingleStageItemResult& row = rows.back();
        row.GetPlayer().m_uiPlayerId = id;
        const std::u16string name = u"P" + std::u16string(1, char16_t(u'A' + id));
        row.GetPlayer().SetName(name.c_str());
        row.GetPlayer().m_bIsLocal = local;
        GameData::SectorTime times[4];
        for (size_t i = 0; i < splits.size() && i < 4; ++i) times[i] = GameData::SectorTime(splits[i]);
        row.GetLapResults().SetTimes(times, 4, total);
        row.GetLapResults().SetDistanceToEnd(total > 0.0f ? 0.0f : 500.0f);
        row.SetFinished(total > 0.0f);
        return row;
    }
    // `n` finished participants, the one of index `local` (-1: none) local, each second
    // apart in every sector.
    void Field(int n, int local)
    {
        for (int i = 0; i < n; ++i) {
            const float f = float(i);
            // For index 2 the splits are 12, 24, 36, 48 and the total 60, so each of the five
            // sectors lasts 12 seconds. The order is therefore the same in all sectors, and the
            // place is the index plus 1.
            Add(uint64_t(i + 1), {10 + f, 20 + 2 * f, 30 + 3 * f, 40 + 4 * f}, 50 + 5 * f, i == local);
        }
    }
    OL_SectorsResultsController::Links Links()
    {
        OL_SectorsResultsController::Links links;
        // The page gets pointers into the race's own rows, at most as many as it has room for, so
        // the race has to outlive the page. Rows added later are seen only when the page calls
        // this link again.
        links.rows = [this](const GameData::OLSingleStageItemResult** out, size_t room) {
            size_t n = 0;
            for (auto& row : rows)
                if (n < room) out[n++] = &row;
            return n;
        };
        return links;
    }
    std::vector<GameData::OLSingleStageItemResult> rows;
    ZUN::CXR_MetadataRegistryContext registry;
};

std::vector<int32_t> Places(const DataView::OLBaseResultRowList& list)
{
    std::vector<int32_t> places;
    for (const auto& row : list.Result) places.push_back(row.Position);
    return places;
}

std::vector<uint64_t> Keys(const DataView::OLBaseResultRowList& list)
{
    std::vector<uint64_t> keys;
    for (const auto& row : list.Result) keys.push_back(row.PlayerKey);
    return keys;
}

TEST(OnlineSectorTimes, ThePageOpensOnTheFinishAndMovesWithinTheFiveSectors)
{
    Race race;
    race.Field(3, 0);
    OL_SectorsResultsController page(nullptr, &race.registry, nullptr, nullptr, race.Links());
    EXPECT_EQ(page.GetCurrentSector(), 4);
    EXPECT_EQ(page.GetStandings().TotalsSector, 4);
    // The steps run on one page, each from where the one before left it. The ends hold: NEXT at 4
    // stays at 4, PREV at 0 stays at 0. A SET out of range lands on 4, the finish, for -1 as well
    // as for 7.
    struct Step {
        const char* event;
        int32_t value;
        int32_t sector;
    } steps[] = {
        {"NEXT_SECTOR", 0, 4}, {"PREV_SECTOR", 0, 3}, {"SET_SECTOR", 7, 4}, {"SET_SECTOR", 0, 0},
        {"PREV_SECTOR", 0, 0}, {"SET_SECTOR", -1, 4}, {"SET_SECTOR", 1, 1}, {"NEXT_SECTOR", 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.event << " " << s.value);
        page.HandleEvent(s.event, ZUN::GVariant::FromInt(s.value));
        EXPECT_EQ(page.GetCurrentSector(), s.sector);
        EXPECT_EQ(page.GetStandings().TotalsSector, s.sector) << "the full list follows";
    }
}

TEST(OnlineSectorTimes, EachSectorIsRankedByItsOwnDurationAndAStoppedCarHasNoLaterTimes)
{
    Race race;
    // A is ahead at split 2 (24 against 25) but B ran the second sector faster (13 against 14).
    race.Add(1, {10, 24, 34, 44}, 54);
    race.Add(2, {12, 25, 36, 47}, 58);
    // The local player stopped after split 2.
    race.Add(3, {11, 26}, 0.0f, true);
    OL_SectorsResultsController page(nullptr, &race.registry, nullptr, nullptr, race.Links());
    page.HandleEvent("SET_SECTOR", ZUN::GVariant::FromInt(1));
    const DataView::OLSectorsStandings& s = page.GetStandings();
    // Second sectors from the splits: 24 - 10 = 14 for player 1, 25 - 12 = 13 for player 2, 26 -
    // 11 = 15 for player 3. Ranking by the cumulative split would put player 1 first.
    EXPECT_EQ(Keys(s.CurrentSectorTotals), (std::vector<uint64_t>{2, 1, 3}));
    EXPECT_FLOAT_EQ(s.CurrentSectorTotals.Result[0].RaceTime, 13.0f) << "the sector's own duration";
    // First sectors of 10, 11 and 12 make the local player second, so leader and local fill the
    // small table, and player 2, who is third, is left out.
    EXPECT_EQ(Keys(s.Sector1), (std::vector<uint64_t>{1, 3}));
    // Sectors past his last split still list the local player, with time 0 and at place 3 behind
    // both finishers: the 0 is not ranked as the fastest time.
    for (const DataView::OLBaseResultRowList* list : {&s.Sector3, &s.Sector4, &s.Sector5}) {
        ASSERT_EQ(list->Result.Count(), 2u);
        const DataView::OLBaseResultRow& local = list->Result[1];
        EXPECT_TRUE(local.IsLocalPlayer);
        EXPECT_TRUE(local.DidNotFinish);
        EXPECT_FLOAT_EQ(local.RaceTime, 0.0f);
        EXPECT_EQ(local.Position, 3);
    }
    EXPECT_FALSE(s.Sector2.Result[1].DidNotFinish) << "his second sector has its time";
}

TEST(OnlineSectorTimes, TheTablesHoldTheLeadersAndTheLocalPlayerOrASpectatorsLeaderOnly)
{
    // The local value is an index, so 11 is place 12. A local leader gets the runner-up beside
    // him, which keeps two rows. A spectator (-1) has no row of his own, and his full list stops
    // at 15 of the 16 cars.
    struct Case {
        int local;
        std::vector<int32_t> small;
        size_t fullRows;
    } cases[] = {
        {11, {1, 12}, 16},
        {0, {1, 2}, 16},
        {1, {1, 2}, 16},
        {-1, {1}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        Race race;
        race.Field(16, c.local);
        OL_SectorsResultsController page(nullptr, &race.registry, nullptr, nullptr, race.Links());
        const DataView::OLSectorsStandings& s = page.GetStandings();
        for (const DataView::OLBaseResultRowList* list : {&s.Sector1, &s.Sector2, &s.Sector3, &s.Sector4, &s.Sector5})
            EXPECT_EQ(Places(*list), c.small);
        EXPECT_EQ(s.CurrentSectorTotals.Result.Count(), c.fullRows);
        EXPECT_EQ(s.CurrentSectorTotals.Result[0].Position, 1);
    }
}

TEST(OnlineSectorTimes, SplitTimesRefreshThePageAndItGoesOnAsTheStagePage)
{
    Race race;
    race.Field(2, 0);
    struct RaceSource : IObject {
        void Pass() { Notify(OL_RaceResultsControllerBase::kEventSplitPassed, 0); }
    } source;
    ONLINE::OnlineManagerBase manager;
    manager.SetStatsWrittenResult(1);
    OL_SectorsResultsController::Links links = race.Links();
    links.race = &source;
    links.manager = &manager;
    links.match.mode = 102;
    Labels labels;
    OL_SectorsResultsController page(nullptr, &race.registry, &labels, nullptr, links);
    race.Add(3, {5}, 0.0f);
    // The new car's first split of 5 beats 10, yet the page still shows the rows it read when it
    // was built. It takes the split event to make it read them again.
    EXPECT_EQ(page.GetStandings().Sector1.Result[0].PlayerKey, 1u);
    source.Pass();
    EXPECT_EQ(page.GetStandings().Sector1.Result[0].PlayerKey, 3u) << "the new split time is read";
    EXPECT_EQ(page.GetProceedStarts(), 1);
    page.HandleEvent("CONFIRM", ZUN::GVariant());
    EXPECT_EQ(labels.fired, std::vector<std::string>{"PROCEED"}) << "the rally's first stage";
}

} // namespace SectorTimesTest
