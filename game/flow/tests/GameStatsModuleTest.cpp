// The game statistics module over the sample database: a race folded under the player's
// category and announced to the achievements, the last run's place among its track's
// records, the online block switched on, a category event and the race's end.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/flow/modules/GameStatsModule.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/db/Database.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/Unlockable.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/db/tests/EventCounterAchievement.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace game_stats_module_test {

using ZUN::CObjectId;

using dbtest::EventCounter;

class GameStats_Module : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample's database is read as text.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        ZUN::SetInstallRoot("/");
        const std::string files = containerstest::SampleFiles();
        DB::Database* db = DB::LoadGameDatabase((files + "Data/DB/").c_str(), files.c_str());
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        ASSERT_NE(db, nullptr);
        for (const DB::LoadFailure& f : db->GetLoadFailures()) ADD_FAILURE() << f.file << ": " << f.reason;
        for (const char* event : {"STATISTICS_UPDATED", "ON_END_RACE"})
            db->m_Achievements.Add(MemNew<EventCounter>(event, &heard[event]));
        stats.m_OfflineGameStats.Init(12, 64);
        stats.m_OnlineGameStats.Init(8, 64);
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
        dblib::GetGameStatsRegistry()->Register("GameStats::TracksRecordStats", &records,
                                                GameStats::TracksRecordStats::GetMetaClass());
    }
    void TearDown() override
    {
        dblib::GetGameStatsRegistry()->Unregister(&records, GameStats::TracksRecordStats::GetMetaClass());
        dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
        DB::DestroyDatabase();
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(m_options);
    }
    // A finished run of the sample's downhill stage, whose ten default records run from
    // 182.40 s to 194.55 s.
    void Finished(int32_t position, float time)
    {
        GameStats::RaceStats& race = stats.Race;
        race.Clear();
        race.Track = CObjectId("TRACK_TEST_DOWN").Get64();
        race.Vehicle = CObjectId("CAR_ARDENA_A1").Get64();
        race.Pilot = containerstest::kAubert.Get64();
        race.PlayerFinished = true;
        race.HasCrossedFinishLine = true;
        race.Position = position;
        race.RacedTime = time;
        race.TrackTime.UsedCar = race.Vehicle;
        race.TrackTime.RecordTime = time;
    }
    GameStats::CategoryStats* Qel(GameStats::GlobalStats& block) { return block.FindCategory(CObjectId("QEL")); }
    // The stage's races counted in the block's category.
    int32_t Raced(GameStats::GlobalStats& block)
    {
        GameStats::CategoryStats* qel = Qel(block);
        const GameStats::TrackStats* track = qel ? qel->General.Tracks.FindOrClaim(CObjectId("TRACK_TEST_DOWN").Get64(), false) : nullptr;
        return track ? track->RacedTimes : 0;
    }

    uint32_t m_options = 0;
    std::map<std::string, int> heard;
    GameStats::StatsContainer stats;
    GameStats::TracksRecordStats records;
    QELRaceObserver observer;
    QELRallyStats rallies;
    GameStatsModule module{&observer, &rallies, &stats};
};

TEST_F(GameStats_Module, ARaceFoldsUnderItsCategoryIsAnnouncedAndTakesItsPlaceAmongTheTracksRecords)
{
    int32_t rank = -5;
    EXPECT_FALSE(module.GetLastRaceRecordRank(rank)) << "no race has a table yet";
    EXPECT_EQ(rank, 0);

    Finished(1, 185.0f);
    module.UpdateRaceStats(CObjectId("QEL"), nullptr);
    EXPECT_GT(heard["STATISTICS_UPDATED"], 0);
    EXPECT_EQ(Raced(stats.m_OfflineGameStats), 1);
    // Beaten only by 182.40 and 183.75: third, found by its name, car and time although the
    // table now holds it.
    ASSERT_TRUE(module.GetLastRaceRecordRank(rank));
    EXPECT_EQ(rank, 3);

    // The tenth place of a full ranking holds (193.20 drops out: the run above already took
    // 194.55's place); one slower than every record takes none.
    struct Case {
        float time;
        bool ranks;
        int32_t rank;
    };
    const Case cases[] = {{193.0f, true, 10}, {199.0f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Finished(2, c.time);
        const int before = heard["STATISTICS_UPDATED"];
        module.UpdateRaceStats(CObjectId("QEL"), nullptr);
        EXPECT_GT(heard["STATISTICS_UPDATED"], before);
        EXPECT_EQ(module.GetLastRaceRecordRank(rank), c.ranks);
        EXPECT_EQ(rank, c.rank);
    }
    EXPECT_EQ(Raced(stats.m_OfflineGameStats), 3);

    // A run retired from, however short its time, takes no place.
    Finished(1, 20.0f);
    stats.Race.PlayerFinished = false;
    rank = -5;
    EXPECT_FALSE(module.GetLastRaceRecordRank(rank));
    EXPECT_EQ(rank, 0);
}

TEST_F(GameStats_Module, RecordingSwitchedOnFillsTheOnlineBlockAndACategoryEventCountsThere)
{
    module.SetStatsRecording(true);
    EXPECT_EQ(stats.m_eStatsMode, GameStats::StatsMode::Online);
    Finished(1, 185.0f);
    module.UpdateRaceStats(CObjectId("QEL"), nullptr);
    EXPECT_EQ(Raced(stats.m_OnlineGameStats), 1);
    EXPECT_EQ(Qel(stats.m_OfflineGameStats), nullptr) << "the offline block never saw the category";

    GameStats::CategoryEventRecord won{CObjectId("QEL"), 1, 25};
    EXPECT_TRUE(module.RecordCategoryRace(won));
    EXPECT_TRUE(module.RecordCategoryRace(GameStats::CategoryEventRecord{CObjectId("QEL"), 2, 10}));
    const GameStats::EventExtendedStats& events = Qel(stats.m_OnlineGameStats)->SinglePlayerOnlyStats;
    EXPECT_EQ(events.CompletedChamps, 2);
    EXPECT_EQ(events.ChampsWon, 1);
    EXPECT_EQ(events.ChampsPoints, 35);
    EXPECT_FALSE(module.RecordCategoryRace(GameStats::CategoryEventRecord{CObjectId("NO_SUCH_CATEGORY"), 1, 25}));

    module.SetStatsRecording(false);
    EXPECT_EQ(stats.m_eStatsMode, GameStats::StatsMode::Offline);
}

TEST_F(GameStats_Module, TheRacesEndIsAnnouncedAndWithoutPartsNothingIsTouched)
{
    module.EndRaceStats(1, true);
    EXPECT_GT(heard["ON_END_RACE"], 0);
    EXPECT_EQ(heard["STATISTICS_UPDATED"], 0);

    // A module given nothing still announces, and changes no statistics.
    GameStatsModule bare(nullptr, nullptr, nullptr);
    Finished(1, 185.0f);
    bare.UpdateRaceStats(CObjectId("QEL"), nullptr);
    bare.RallyEnded(QELRallyStats::RallyResult{CObjectId("QEL"), CObjectId("RALLY_TEST"), 1});
    bare.SetStatsRecording(true);
    EXPECT_GT(heard["STATISTICS_UPDATED"], 0);
    EXPECT_EQ(stats.m_eStatsMode, GameStats::StatsMode::Offline);
    EXPECT_EQ(Qel(stats.m_OfflineGameStats), nullptr);
    EXPECT_FALSE(bare.RecordCategoryRace(GameStats::CategoryEventRecord{CObjectId("QEL"), 1, 25}));
}

} // namespace game_stats_module_test
