// A race folded into the player's statistics over the sample database: what a finished race
// counts, what an unfinished one, an online one and an academy one leave alone, which block
// takes it, and the favourite category and car of the block.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"

namespace racestatstest {

using GameStats::CategoryStats;
using GameStats::RaceOutcome;
using GameStats::StatsContainer;
using ZUN::CObjectId;

// The statistics keep ids as plain 64-bit hashes while most calls take a CObjectId. This turns a
// name into the stored form, so a field such as m_uiFavoriteHash can be compared directly with
// Id("QEL").
uint64_t Id(const char* name) { return CObjectId(name).Get64(); }

// Each test gets a fresh container with both blocks initialised, and a separate record store that
// is handed to UpdateRaceStatistics() by pointer. The usual order is Finished(), then changes to
// single race fields, then UpdateRaceStatistics(), because Finished() clears the race and would
// undo earlier changes.
class RaceStatistics : public gamedatatest::SampleDatabaseTest {
protected:
    void SetUp() override
    {
        SampleDatabaseTest::SetUp();
        // A fatal failure in the base SetUp() only returns from that function, so without this
        // check the set-up would go on after it.
        if (HasFatalFailure()) return;
        stats = std::make_unique<StatsContainer>();
        // Both blocks are made ready, so a test can tell the block that took a race from the one
        // that was left alone.
        stats->m_OfflineGameStats.Init(12, 64);
        stats->m_OnlineGameStats.Init(8, 64);
    }
    void TearDown() override
    {
        // The container goes before the base class tears down its part, the reverse of SetUp().
        stats.reset();
        SampleDatabaseTest::TearDown();
    }

    // A finished run of the sample rally's downhill stage in the given time and place.
    void Finished(int32_t position, float time, const char* car = "CAR_ARDENA_A1")
    {
        GameStats::RaceStats& race = stats->Race;
        // Clearing first keeps values of an earlier race in the same test, such as a Position of
        // -1, out of this one.
        race.Clear();
        race.Track = Id("TRACK_TEST_DOWN");
        race.Vehicle = Id(car);
        race.Pilot = Id("PILOT_AUBERT");
        // Both flags are needed for an offline race to count. The tests switch one of them off
        // after this call to get a race that does not.
        race.PlayerFinished = true;
        race.HasCrossedFinishLine = true;
        race.Position = position;
        // The fractions are deliberate test values: the counters are expected to read 190 and
        // 5400, so rounding to 191 or 5401 would be noticed.
        race.RacedTime = 190.7f;
        race.DistanceRun = 5400.9f;
        race.LongestJump = 12.5f;
        race.GreenSectors = 3;
        race.TrackTime.UsedCar = Id(car);
        // This time decides the place in the ranking, while the time counter uses RacedTime. A run
        // with 150.0 here still adds 190 seconds.
        race.TrackTime.RecordTime = time;
    }
    // Gives null while the block has no entry for the category, which the tests use to show that a
    // block was not touched.
    CategoryStats* Qel(GameStats::GlobalStats& block) { return block.FindCategory(CObjectId("QEL")); }

    std::unique_ptr<StatsContainer> stats;
    GameStats::TracksRecordStats records;
};

TEST_F(RaceStatistics, TheLastRunFindsItsOwnPlaceAmongTheRecordsItJoined)
{
    // 194.0 s takes the tenth place of the sample's ten default records; afterwards the race's
    // own run, by its name, car and time, is the one at that place.
    Finished(3, 194.0f);
    // The first flag is true in the online calls, the second is false where the player has no car,
    // and the name ends up in TrackTime.PlayerName.
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{false, true, u"Me"}, &records);
    EXPECT_EQ(std::u16string(stats->Race.TrackTime.PlayerName), u"Me");
    GameStats::SingleTrackRecordStats* table = records.GetTrack(Id("TRACK_TEST_DOWN"));
    ASSERT_NE(table, nullptr);
    int32_t rank = 0;
    // Passing the run itself as the third argument asks for the place of that very record, not for
    // the place a time alone would get. Ranks start at 1, so the last of ten is 10.
    EXPECT_TRUE(table->FindRank(stats->Race.TrackTime.RecordTime, rank, stats->Race.TrackTime));
    EXPECT_EQ(rank, 10);
}

TEST_F(RaceStatistics, AFinishedWinCountsInTheCategoryItsTablesAndTheTrackRecords)
{
    Finished(1, 185.0f);
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{false, true, u"Me"}, &records);
    CategoryStats* qel = Qel(stats->m_OfflineGameStats);
    ASSERT_NE(qel, nullptr);
    EXPECT_EQ(qel->General.RacedTime, 190);
    EXPECT_EQ(qel->General.DistanceRun, 5400);
    EXPECT_EQ(qel->General.GreenSectors, 3);
    EXPECT_FLOAT_EQ(qel->General.LongestJump, 12.5f);
    EXPECT_EQ(qel->General.Tracks.FindOrClaim(Id("TRACK_TEST_DOWN"), false)->Won, 1);
    EXPECT_EQ(qel->General.CurrentStageWonInARow, 1);
    EXPECT_EQ(stats->m_OfflineGameStats.HallOfFameStats.General.CurrentStageWonInARow, 1);
    EXPECT_EQ(qel->General.CurrentStageInARowWithoutDamage, 1);
    const GameStats::PilotStats* pilot = stats->m_OfflineGameStats.Pilots.FindOrClaim(Id("PILOT_AUBERT"), false);
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->Won, 1);
    EXPECT_EQ(pilot->m_CategoryID, Id("QEL"));
    // The rally is looked up from the stage, so the keys of the rally and surface entries come
    // from the database and not from names repeated here.
    const DB::Rally* sampleRally = DB::FindRallyOfStage(CObjectId("TRACK_TEST_DOWN"));
    ASSERT_NE(sampleRally, nullptr);
    const GameStats::RallyStats* rally =
        qel->SinglePlayerOnlyStats.Rallies.FindOrClaim(sampleRally->GetId().Get64(), false);
    ASSERT_NE(rally, nullptr);
    EXPECT_EQ(rally->StagesRacedOnRally, 1);
    const GameStats::SurfaceStats* surface =
        qel->General.Surfaces.FindOrClaim(CObjectId(sampleRally->m_szSurface.c_str()).Get64(), false);
    ASSERT_NE(surface, nullptr) << "the rally's surface";
    EXPECT_EQ(surface->WonTimes, 1);
    EXPECT_EQ(stats->m_OfflineGameStats.FavouriteCategory.m_uiFavoriteHash, Id("QEL"));
    EXPECT_EQ(stats->m_OfflineGameStats.HallOfFameStats.General.FavouriteCar.m_uiFavoriteHash, Id("CAR_ARDENA_A1"));

    // The run beat all but two of the sample's default records: it is the player's first own
    // record, third of the ranking.
    GameStats::SingleTrackRecordStats* table = records.GetTrack(Id("TRACK_TEST_DOWN"));
    ASSERT_NE(table, nullptr);
    int32_t rank = 0;
    // In the first test 194.0 s came tenth, so the ninth default is no slower than that. The new
    // run at 185.0 s pushes this ninth down to tenth, and 194.9 s no longer finds a place.
    EXPECT_FALSE(table->FindRank(194.9f, rank)) << "the default tenth is gone, the ranking is full";
    std::vector<GameStats::TrackRecord> ranking;
    table->GetRanking(ranking);
    // The ranking is indexed from 0, so index 2 is the third place.
    EXPECT_EQ(std::u16string(ranking[2].PlayerName), u"Me");

    // A loss breaks the win streak and keeps the no-damage one.
    Finished(2, 199.0f);
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{false, true, u"Me"}, &records);
    // The pointer from before the second update is read again without a new lookup, so an entry
    // has to stay at its address between races.
    EXPECT_EQ(qel->General.CurrentStageWonInARow, 0);
    // This is the best streak: it stays at 1 while the current one falls to 0.
    EXPECT_EQ(qel->General.StageWonInARow, 1);
    EXPECT_EQ(qel->General.CurrentStageInARowWithoutDamage, 2);
}

TEST_F(RaceStatistics, UnfinishedAcademyAndUnknownCategoryRacesCountNothing)
{
    Finished(1, 185.0f);
    stats->Race.PlayerFinished = false;
    // A default outcome is enough for a finished offline race to count, so here only the cleared
    // PlayerFinished holds the race back.
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{}, &records);
    // Finished() had set place 1; the update takes it away from a race that was not finished.
    EXPECT_EQ(stats->Race.Position, -1);
    ASSERT_NE(Qel(stats->m_OfflineGameStats), nullptr) << "the category's entry is claimed";
    EXPECT_EQ(Qel(stats->m_OfflineGameStats)->General.RacedTime, 0);
    EXPECT_EQ(records.TrackRecords.m_oValues.Count(), 0u) << "no record table touched";

    Finished(1, 185.0f);
    stats->m_oAchievementStats.m_uiModeHash = ZUN::Hash64("Academy");
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{}, &records);
    EXPECT_EQ(Qel(stats->m_OfflineGameStats)->General.RacedTime, 0);
    EXPECT_EQ(records.TrackRecords.m_oValues.Count(), 0u);
    // Academy mode would also block the next race, and the unknown category would then prove
    // nothing.
    stats->m_oAchievementStats.m_uiModeHash = 0;

    Finished(1, 185.0f);
    stats->UpdateRaceStatistics(CObjectId("NO_SUCH_CATEGORY"), RaceOutcome{}, &records);
    // The one entry is the "QEL" claimed by the first race above; an unknown category claims none.
    EXPECT_EQ(stats->m_OfflineGameStats.CategoriesStats.GetUsedCount(), 1u);
    EXPECT_EQ(Qel(stats->m_OfflineGameStats)->General.RacedTime, 0);

    // Finished but the line never crossed (an offline race): nothing counts.
    Finished(1, 185.0f);
    stats->Race.HasCrossedFinishLine = false;
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{}, &records);
    EXPECT_EQ(Qel(stats->m_OfflineGameStats)->General.RacedTime, 0);
}

TEST_F(RaceStatistics, ACategoryEventCountsInTheActiveBlocksCategory)
{
    struct Case {
        int32_t outcome;
        int32_t value;
        int32_t events, wins, points;
    };
    // The cases build on each other in one block, so their order matters: points run 30, 30 + 12 =
    // 42, 42 + 0 = 42. Only outcome 1 adds a win, but every case adds an event.
    for (const Case& c : {Case{1, 30, 1, 1, 30}, Case{2, 12, 2, 1, 42}, Case{0, 0, 3, 1, 42}}) {
        EXPECT_TRUE(stats->RecordCategoryEvent({CObjectId("QEL"), c.outcome, c.value}));
        CategoryStats* qel = Qel(stats->m_OfflineGameStats);
        ASSERT_NE(qel, nullptr);
        EXPECT_EQ(qel->SinglePlayerOnlyStats.CompletedChamps, c.events) << c.outcome;
        EXPECT_EQ(qel->SinglePlayerOnlyStats.ChampsWon, c.wins) << c.outcome;
        EXPECT_EQ(qel->SinglePlayerOnlyStats.ChampsPoints, c.points) << c.outcome;
    }
    EXPECT_EQ(Qel(stats->m_OnlineGameStats), nullptr) << "only the active block counts";
    EXPECT_FALSE(stats->RecordCategoryEvent({CObjectId("NO_SUCH_CATEGORY"), 1, 10}));
    EXPECT_EQ(stats->m_OfflineGameStats.CategoriesStats.GetUsedCount(), 1u);
    // Online play fills the online block.
    stats->m_eStatsMode = GameStats::StatsMode::Online;
    EXPECT_TRUE(stats->RecordCategoryEvent({CObjectId("QEL"), 1, 5}));
    ASSERT_NE(Qel(stats->m_OnlineGameStats), nullptr);
    EXPECT_EQ(Qel(stats->m_OnlineGameStats)->SinglePlayerOnlyStats.ChampsWon, 1);
    EXPECT_EQ(Qel(stats->m_OfflineGameStats)->SinglePlayerOnlyStats.ChampsWon, 1);
}

TEST_F(RaceStatistics, OnlineRacesGoToTheOnlineBlockAndNeverReachTheRecords)
{
    stats->m_eStatsMode = GameStats::StatsMode::Online;
    // Offline, 185.0 s already came third, so 150.0 s would surely enter the ranking. An empty
    // record store therefore shows that the time was never entered.
    Finished(1, 150.0f);
    stats->Race.HasCrossedFinishLine = false;
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{true, true, u"Me"}, &records);
    ASSERT_NE(Qel(stats->m_OnlineGameStats), nullptr);
    EXPECT_EQ(Qel(stats->m_OnlineGameStats)->General.RacedTime, 190) << "online counts without the line";
    EXPECT_EQ(Qel(stats->m_OfflineGameStats), nullptr);
    EXPECT_EQ(records.TrackRecords.m_oValues.Count(), 0u);

    // Without a car of the player: no counters, and no place.
    Finished(1, 150.0f);
    stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{true, false, u"Me"}, &records);
    EXPECT_EQ(stats->Race.Position, -1);
    // The 190 is left from the first race; a second counted race would make it 380.
    EXPECT_EQ(Qel(stats->m_OnlineGameStats)->General.RacedTime, 190);
    EXPECT_EQ(Qel(stats->m_OnlineGameStats)->General.CurrentStageWonInARow, 0);
}

TEST_F(RaceStatistics, TheFavouriteCategoryFollowsTheStagesRacedInItsCars)
{
    Finished(3, 200.0f, "CAR_ARDENA_S2"); // a car of "SQEL", counted under it
    stats->UpdateRaceStatistics(CObjectId("SQEL"), RaceOutcome{}, &records);
    EXPECT_EQ(stats->m_OfflineGameStats.FavouriteCategory.m_uiFavoriteHash, Id("SQEL"));
    for (int i = 0; i < 2; ++i) {
        Finished(3, 200.0f, "CAR_BOREAL_B4");
        stats->UpdateRaceStatistics(CObjectId("QEL"), RaceOutcome{}, &records);
    }
    // Two races under "QEL" now stand against one under "SQEL", so the favourite changes.
    EXPECT_EQ(stats->m_OfflineGameStats.FavouriteCategory.m_uiFavoriteHash, Id("QEL"));
    EXPECT_EQ(stats->m_OfflineGameStats.HallOfFameStats.General.FavouriteCar.m_uiFavoriteHash, Id("CAR_BOREAL_B4"));
    // The value matches the distance summed before the fraction is cut: 2 x 5400.9 = 10801.8,
    // which gives 10801. Cutting each race first would give 10800.
    EXPECT_EQ(stats->m_OfflineGameStats.HallOfFameStats.General.FavouriteCar.m_uiFavouritionValue, 10801);
}

} // namespace racestatstest
