// The online player's statistics module: a request answered by the service's row (or at once
// when nothing can read it), the row taken whole or only its place after a recent race, the
// row pushed into the game's online statistics and its ranks handed to the achievements.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/flow/modules/PlayerStatsFetcher.h"
#include "game/flow/modules/PlayerStatsModule.h"
#include "libs/network/statistics/StatsRequests.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/ExperienceGain.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/StageRecords.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/tests/EventCounterAchievement.h"
#include "libs/genericlib/Memory.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"

namespace player_stats_module_test {

// Records who was asked for and reports `answer` as whether a read has started. It delivers no row
// itself: a test ends the wait by calling TakeFetchedRow or FetchFailed, which lets it look at the
// module in between.
struct Fetches : PlayerStatsModule::IFetcher {
    bool Fetch(uint64_t profileId) override
    {
        asked.push_back(profileId);
        return answer;
    }
    std::vector<uint64_t> asked;
    bool answer = true;
};

// Keeps the events in order, so a test can check both which ones came and that no other did.
struct Heard : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
    std::vector<int32_t> events;
};

// Builds a row as the service would deliver it, marked valid. It leaves the name and profile id
// unset, so a test can see the module fill them in.
GameData::OLPlayerShortStats Row(int32_t points, uint32_t position, uint32_t racingTime)
{
    GameData::OLPlayerShortStats row;
    row.GetOrAddStat("OverallPoints").SetInt(points);
    row.SetStatUInt32("OverallPosition", position);
    row.SetStatUInt32("RACING_TIME", racingTime);
    row.m_bValid = true;
    return row;
}

class PlayerStats : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This id is the one LoadPlayerStats asks the fetcher for.
        manager.SetLocalProfile("Ann", 0x1234);
        module.SetFetcher(&fetches);
        module.AddObserver(&heard);
    }
    // `heard` is declared after `module` and is destroyed before it, so it is taken off the
    // module's list while both still exist.
    void TearDown() override { module.RemoveObserver(&heard); }

    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    GameData::OLPlayerShortStats local;
    // Works on `local` through its address, which is why the tests can read the module's results
    // there.
    PlayerStatsModule module{&local, &manager};
    Fetches fetches;
    Heard heard;
};

TEST_F(PlayerStats, TheOwnRowIsAskedForOnceAndTakenWithTheProfilesNameWhenItArrives)
{
    EXPECT_EQ(&module.GetStats(), &local) << "the row the game data keeps";
    module.LoadPlayerStats();
    EXPECT_EQ(fetches.asked, std::vector<uint64_t>{0x1234});
    EXPECT_FALSE(module.IsPlayerStatsLoaded()) << "the login waits for the row";
    // Handed over by hand in place of the fetcher; this call ends the wait and sends the single
    // event.
    module.TakeFetchedRow(Row(420, 17, 3600));
    EXPECT_TRUE(module.IsPlayerStatsLoaded());
    EXPECT_EQ(heard.events, std::vector<int32_t>{PlayerStatsModule::kEventStatsLoaded});
    EXPECT_EQ(int32_t(local.GetStatValue("OverallPoints")), 420) << "a row no race was added to lately is taken whole";
    EXPECT_EQ(local.GetStatValue("RACING_TIME"), 3600u);
    EXPECT_EQ(local.GetName(), u"Ann");
    EXPECT_EQ(local.m_uiProfileId, 0x1234u);
    EXPECT_NE(local.m_uiFetchTime, 0u);

    // Loaded: another profile's request asks for nothing.
    module.RequestStats(0x99);
    EXPECT_EQ(fetches.asked.size(), 1u);
}

TEST_F(PlayerStats, AfterARecentRaceOnlyTheLeaderboardPlaceOfTheServicesRowIsTaken)
{
    local = Row(500, 40, 4000);
    // Without this mark the row below would be taken whole, as in the test before. With it 500
    // points and 4000 seconds stay, and only the place changes, from 40 to 17.
    local.MarkUpdated();
    module.LoadPlayerStats();
    module.TakeFetchedRow(Row(420, 17, 3600)); // the service has not seen the last race yet
    EXPECT_EQ(int32_t(local.GetStatValue("OverallPoints")), 500);
    EXPECT_EQ(local.GetStatValue("RACING_TIME"), 4000u);
    EXPECT_EQ(local.GetStatValue("OverallPosition"), 17u);
}

// A race written to the service is added to the row at once: its gains (a penalty taken
// off) to the overall points, the class's to the category's column, and the row is marked
// merged, so the service's older row does not take it back.
TEST_F(PlayerStats, ARaceWrittenIsAddedToTheRowAtOnce)
{
    local = Row(100, 40, 4000);
    DB::Category qel;
    qel.m_oId = ZUN::CObjectId("QEL");
    DB::ExperienceGainList gains;
    gains.m_pMatchCategory = &qel;
    // The gains sum to 30 + 12 - 5 = 37, which takes the overall points from 100 to 137.
    for (int32_t points : {30, 12, -5}) {
        DB::ExperienceGain gain;
        gain.m_iPoints = points;
        gains.Add(gain);
    }
    module.MergeRace(gains, &qel, false);
    EXPECT_EQ(int32_t(local.GetStatValue("OverallPoints")), 137);
    // The column's name is the category's id followed by "Points".
    EXPECT_EQ(int32_t(local.GetStatValue("QELPoints")), 37);
    EXPECT_EQ(int32_t(local.GetStatValue("SSS_POINTS")), 0);
    EXPECT_FALSE(local.NeedsRefresh()) << "merged just now";
    // The same 37 points again, now flagged as a super special stage race and without a category:
    // the overall points go from 137 to 174.
    module.MergeRace(gains, nullptr, true);
    EXPECT_EQ(int32_t(local.GetStatValue("OverallPoints")), 174);
    EXPECT_EQ(int32_t(local.GetStatValue("QELPoints")), 37) << "a super special stage race counts in its own column";
}

TEST_F(PlayerStats, NothingWaitsForARowNoneCanRead)
{
    // Fetch now returns false, which means that no read has started and no answer will follow.
    fetches.answer = false;
    module.LoadPlayerStats();
    EXPECT_TRUE(module.IsPlayerStatsLoaded()) << "no read started: the player goes on with his row";
    module.SetFetcher(nullptr);
    module.LoadPlayerStats();
    EXPECT_TRUE(module.IsPlayerStatsLoaded());
    module.SetFetcher(&fetches);
    fetches.answer = true;
    // The module counted as loaded a moment ago; a read that does start puts it back to waiting.
    module.LoadPlayerStats();
    ASSERT_FALSE(module.IsPlayerStatsLoaded());
    module.FetchFailed();
    EXPECT_TRUE(module.IsPlayerStatsLoaded()) << "a failed read does not hold the login";
    EXPECT_TRUE(heard.events.empty()) << "no row arrived";
    PlayerStatsModule own;
    EXPECT_FALSE(own.GetStats().m_bValid) << "without the game data's row the module keeps its own";
}

// The login's read through the online manager's statistics queue: the service's row of the
// profile, or the read's failure, ends the wait; a row of another player is no answer.
TEST_F(PlayerStats, TheManagersStatisticsReadAnswersTheModuleWithTheProfilesRowOrItsFailure)
{
    // Plays the service's reply to the queued read. A success carries a set with one row for
    // `player`; a failure carries an error code and no set at all.
    auto answer = [&](bool succeeded, uint64_t player) {
        NET::StatsResultSet set;
        NET::StatsResultRow& row = set.AddRow();
        row.m_uiPlayerId = player;
        row.m_iRank = 9;
        row.m_sName = u"Ann";
        // The first column holds 777 and the others 11 to 26, so a value read from the wrong
        // column would not pass for the overall points.
        for (int32_t c = 0; c < 17; ++c) {
            row.m_aValues.emplace_back();
            row.m_aValues.back().SetInt32(c == 0 ? 777 : 10 + c);
        }
        manager.GetStatsHelper().OnStatsResult(succeeded ? 0 : 1, succeeded ? &set : nullptr, succeeded);
    };
    // The third case succeeds but names player 0x4321 while 0x1234 was asked for, so its row must
    // leave the module's row untouched at 0.
    struct Case {
        bool succeeded;
        uint64_t player;
        uint32_t points; // the module's row afterwards
    } const cases[] = {{true, 0x1234, 777}, {false, 0x1234, 0}, {true, 0x4321, 0}};
    bool wasOpen = false; // the reads live in the online pool
    // The heap may be open already; `wasOpen` keeps that, and the end of the test closes the heap
    // only if it was opened here.
    ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &wasOpen));
    for (const Case& c : cases) {
        // Cleared for each case, or the 777 of the first would still stand in the two that expect
        // 0.
        local = GameData::OLPlayerShortStats();
        PlayerStatsModule reading{&local, &manager};
        // The module and the fetcher refer to each other: the fetcher is built on the module and
        // then set as its reader. Declared second, it is destroyed first.
        PlayerStatsFetcher fetcher{reading, &manager};
        reading.SetFetcher(&fetcher);
        reading.LoadPlayerStats();
        ASSERT_TRUE(fetcher.IsWaiting()) << "the read is queued on the manager";
        ASSERT_FALSE(reading.IsPlayerStatsLoaded());
        answer(c.succeeded, c.player);
        EXPECT_FALSE(fetcher.IsWaiting());
        EXPECT_TRUE(reading.IsPlayerStatsLoaded()) << "the login goes on whatever the answer";
        EXPECT_EQ(local.GetStatValue("OverallPoints"), c.points);
        // The points also tell whether a row was taken: the place is the reply's rank 9 with it,
        // and 0 otherwise.
        EXPECT_EQ(local.GetStatValue("OverallPosition"), c.points ? 9u : 0u);
    }
    PlayerStatsModule offline;
    PlayerStatsFetcher none{offline, nullptr};
    EXPECT_FALSE(none.Fetch(0x1234)) << "without a manager nothing is read";
    if (!wasOpen) DestroyLockedHeap();
}

// The row in the game's statistics and its ranks with the achievements.
class PlayerStatsRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each counter writes to its own entry of `heard`. Adding further entries to a std::map
        // does not move the earlier ones, so the addresses stay good.
        for (const char* event : {"OL_NEW_RANK", "OL_NEW_SSS_RANK", "OL_TIME_SPENT"})
            db.Get().m_Achievements.Add(MemNew<dbtest::EventCounter>(event, &heard[event]));
        // Selects the block that the module's values go into; the test checks that the offline one
        // stays at 0.
        stats.m_eStatsMode = GameStats::StatsMode::Online;
        // The registry keeps the address of a fixture member, so TearDown has to unregister it
        // with the same class.
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
        // Ten normal levels every 100 points make the tenth rank the second rank level; the
        // super special levels are two.
        std::string ranks = "<OnlineRanks><Mode value=\"normal\"><Category key=\"HallOfFame\">";
        // The levels lie at 100, 200 and so on up to 1200 points.
        for (int i = 1; i <= 12; ++i) ranks += "<Level experiencePoints=\"" + std::to_string(100 * i) + "\"/>";
        ranks += "</Category></Mode><Mode value=\"sss\"><Category key=\"HallOfFame\"><Level experiencePoints=\"50\"/>"
                 "<Level experiencePoints=\"90\"/></Category></Mode>"
                 "<RankList><Rank entry=\"R_ROOKIE\" row=\"0\" icon=\"a\"/><Rank entry=\"R_PRO\" row=\"1\" icon=\"b\"/>"
                 "</RankList></OnlineRanks>";
        dbtest::XmlText doc("ranks.xml", ranks);
        ASSERT_NE(doc.Root(), nullptr);
        // The rank table belongs to the whole process, so it is kept here and put back in TearDown
        // for the tests that follow.
        saved = DB::GetOnlineConfig().m_Ranks;
        // Emptied before reading, so that no earlier rank can mix with the ones above.
        DB::GetOnlineConfig().m_Ranks = DB::OnlineRanks();
        DB::GetOnlineConfig().m_Ranks.Read(doc.Root());
    }
    void TearDown() override
    {
        DB::GetOnlineConfig().m_Ranks = saved;
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    }

    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    std::map<std::string, int> heard;
    GameStats::StatsContainer stats;
    DB::OnlineRanks saved;
};

TEST_F(PlayerStatsRecords, ALoggedInPlayersRowGoesIntoTheOnlineStatisticsAndHisRanksToTheAchievements)
{
    GameData::OLPlayerShortStats row = Row(1150, 3, 5400);
    // 60 points pass the first super special level at 50 but not the second at 90.
    row.GetOrAddStat("SSS_POINTS").SetInt(60);
    for (const auto& [name, value] : std::map<std::string, uint32_t>{{"DISTANCE", 81234}, {"GREEN_SECTORS", 12},
                                                                    {"STAGES_RACED", 30}, {"SSS_RACED", 4},
                                                                    {"STAGES_WON", 9}, {"SSS_WON", 1},
                                                                    {"HIGHEST_JUMP", 250}, {"LONGEST_JUMP", 4125}})
        row.SetStatUInt32(name, value);
    PlayerStatsModule module{&row};
    // No fetch comes first: the row is already filled and valid, and the end of the login is what
    // pushes it out.
    module.OnLoginComplete();

    // A reference, so the checks after the second login see the current values and not a copy.
    const GameStats::GenericStats& online = stats.m_OnlineGameStats.HallOfFameStats.General;
    EXPECT_EQ(online.DistanceRun, 81234);
    EXPECT_EQ(online.RacedTime, 5400);
    EXPECT_EQ(online.GreenSectors, 12);
    EXPECT_EQ(online.RacedStages, 30);
    EXPECT_EQ(online.RacedSSStages, 4);
    EXPECT_EQ(online.WonStages, 9);
    EXPECT_EQ(online.WonSSStages, 1);
    // 250 / 100 = 2.5, and 4125 / 100 = 41.25 for the longest jump.
    EXPECT_FLOAT_EQ(online.HighestJump, 2.5f) << "the row keeps centimetres";
    EXPECT_FLOAT_EQ(online.LongestJump, 41.25f);
    EXPECT_EQ(stats.m_OfflineGameStats.HallOfFameStats.General.DistanceRun, 0) << "only the active block";

    // Rank levels count from 0. 1150 points pass eleven of the normal levels, which is beyond the
    // tenth, so this is the second rank level.
    EXPECT_EQ(stats.m_oAchievementStats.m_iOnlineRankLevel, 1);
    EXPECT_EQ(stats.m_oAchievementStats.m_iOnlineSSSRankLevel, 0);
    EXPECT_EQ(stats.m_oAchievementStats.m_iOnlineSecondsRaced, 5400);
    // Comparing the whole map also shows that each event came exactly once.
    EXPECT_EQ(heard, (std::map<std::string, int>{{"OL_NEW_RANK", 1}, {"OL_NEW_SSS_RANK", 1}, {"OL_TIME_SPENT", 1}}));

    // A row the service never confirmed neither overwrites the statistics nor gives ranks.
    row.m_bValid = false;
    // The distance and the rank level are both set to 0 so that a push would show: the distance
    // would drop from 81234 and the level would go back to 1.
    row.SetStatUInt32("DISTANCE", 0);
    stats.m_oAchievementStats.m_iOnlineRankLevel = 0;
    module.OnLoginComplete();
    EXPECT_EQ(online.DistanceRun, 81234);
    EXPECT_EQ(stats.m_oAchievementStats.m_iOnlineRankLevel, 0);
    EXPECT_EQ(heard["OL_NEW_RANK"], 1);
}

} // namespace player_stats_module_test
