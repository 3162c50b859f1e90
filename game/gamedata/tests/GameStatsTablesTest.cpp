// The player's statistics tables: claiming keyed entries, the summaries' resets, sums and
// derived values, the favourites and the hall of fame, over the shipped sample database.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/QELRallyStats.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/xmllib/XmlMng.h"

namespace {

using GameStats::GenericStats;
using GameStats::GlobalStats;
using GameStats::StatsArray;
using GameStats::TrackStats;
using ZUN::CObjectId;

// The tables key their entries by the 64-bit value of an id, so names are turned into it before
// they are compared or claimed.
uint64_t StatsId(const char* name) { return CObjectId(name).Get64(); }

// The sample installation's database for the tests that name its stages, cars and categories.
class SampleStatsDatabase : public gamedatatest::SampleDatabaseTest {};

TEST(StatsArray, ClaimsFromTheFrontUntilFullAndAFindStopsAtTheFirstFreeEntry)
{
    StatsArray<TrackStats> table;
    table.Init(3);
    EXPECT_EQ(table.m_oValues.Count(), 3u);
    for (uint64_t id : {11u, 12u, 13u}) ASSERT_NE(table.FindOrClaim(id, true), nullptr);
    EXPECT_EQ(table.m_iUsedElements, 3);
    EXPECT_EQ(table.FindOrClaim(14, true), nullptr) << "the fourth claim finds no room";
    // Id 12 was the second claim and is found in entry 1: claims fill the table from the front.
    // With false as second argument a missing id is not added.
    EXPECT_EQ(table.FindOrClaim(12, false), &table[1]);

    StatsArray<TrackStats> partial;
    partial.Init(3);
    partial.FindOrClaim(21, true);
    // An id sitting behind a free entry is not reached: the scan ends at the free entry.
    partial[2].Id = 23;
    EXPECT_EQ(partial.FindOrClaim(23, false), nullptr);
    // Still 1: the failed search claimed nothing, and the id written directly into entry 2 was not
    // counted either.
    EXPECT_EQ(partial.m_iUsedElements, 1);
    // The empty id marks a free entry as 0 does.
    partial[1].Id = CObjectId::kEmpty;
    // The claim takes entry 1, the first free one, and the id in entry 2 stays where it is.
    EXPECT_EQ(partial.FindOrClaim(22, true), &partial[1]);
    EXPECT_EQ(partial.m_iUsedElements, 2);

    partial.Reset();
    EXPECT_EQ(partial.m_iUsedElements, 0);
    EXPECT_EQ(partial.m_oValues.Count(), 3u) << "a reset keeps the storage";
    EXPECT_EQ(partial[2].Id, 0u);
}

TEST(StatsArray, AMergeAddsTheCountersOfPresentIdsAndClaimsTheMissingWhileThereIsRoom)
{
    StatsArray<TrackStats> mine, other;
    mine.Init(2);
    other.Init(3);
    *mine.FindOrClaim(1, true) = {1, 2, 1};
    *other.FindOrClaim(1, true) = {1, 3, 2};
    mine.MergeFrom(other);
    EXPECT_EQ(mine.m_iUsedElements, 1) << "an id already present is not claimed again";
    EXPECT_EQ(mine[0].RacedTimes, 5);
    EXPECT_EQ(mine[0].Won, 3);

    *other.FindOrClaim(2, true) = {2, 1, 0};
    *other.FindOrClaim(3, true) = {3, 4, 4};
    // A merge adds the counters again each time. Id 1 goes from 5 to 5 + 3 = 8 races although its
    // entry in the other table has not changed since the first merge.
    mine.MergeFrom(other);
    EXPECT_EQ(mine.m_iUsedElements, 2);
    EXPECT_EQ(mine[0].RacedTimes, 8);
    // Ids are taken in the other table's order, so 2 gets the last free entry and 3 finds none.
    EXPECT_EQ(mine[1].Id, 2u);
    EXPECT_EQ(mine.FindOrClaim(3, false), nullptr) << "the third id found the table full and was dropped";
}

TEST(StatsArray, AMergeLandsWhereAClaimWouldAndDistinctIdsCountOnce)
{
    // A loaded table with a hole: the merge claims the hole, as a claim would.
    StatsArray<TrackStats> loaded, other;
    loaded.Init(4);
    other.Init(4);
    // Written directly to leave entry 1 empty between two used ones, which claiming from the front
    // would never produce. The used count is set to 3, which takes in the hole.
    loaded[0] = {7, 1, 0};
    loaded[2] = {9, 1, 0};
    loaded.m_iUsedElements = 3;
    *other.FindOrClaim(9, true) = {9, 2, 1};
    *other.FindOrClaim(7, true) = {7, 3, 0};
    loaded.MergeFrom(other);
    // Id 7 is found before the hole, so its 1 and 3 races add up to 4.
    EXPECT_EQ(loaded[0].RacedTimes, 4);
    EXPECT_EQ(loaded[1].Id, 9u) << "9 sits behind the hole: the scan stopped there and claimed it";
    EXPECT_EQ(loaded[1].RacedTimes, 2);
    // The old entry of 9 keeps its single race, so the id now stands in the table twice. This is
    // why stages are counted by distinct id and not by entry.
    EXPECT_EQ(loaded[2].RacedTimes, 1);

    // The same id twice (an old save) is one stage.
    StatsArray<TrackStats> twice;
    twice.Init(300);
    for (uint64_t id = 1; id <= 280; ++id) *twice.FindOrClaim(id, true) = {id, 1, 0};
    // Entry 5 held id 6. Overwriting it with 1 repeats the first entry's id, so the 280 used
    // entries have 279 different ids.
    twice[5].Id = 1;
    // The condition picks the entries that count at all. Free entries have no races and drop out
    // here.
    const auto raced = [](const TrackStats& t) { return t.RacedTimes > 0; };
    EXPECT_EQ(twice.CountDistinct(raced), 279) << "past the stack index as well";
    StatsArray<TrackStats> small;
    small.Init(3);
    for (uint64_t id : {4u, 5u}) *small.FindOrClaim(id, true) = {id, 1, 0};
    small[1].Id = 4;
    EXPECT_EQ(small.CountDistinct(raced), 1);
}

TEST(StatsStreak, SuccessSuccessFailureSuccessReadsOneAndTwo)
{
    int32_t current = 0, best = 0;
    // The streak works on the two variables it is given, so the caller's own counters change. The
    // current run goes 1, 2, 0, 1, and the best stays at 2 when the failure ends the run.
    GameStats::StatsStreak streak{current, best};
    for (bool won : {true, true, false, true}) streak.Update(won);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(best, 2);
}

TEST(GenericStats, NothingRacedGivesNoVictoryShareAndNoFavourite)
{
    GenericStats stats;
    stats.Init();
    EXPECT_EQ(stats.Tracks.m_oValues.Count(), 142u);
    EXPECT_EQ(stats.Surfaces.m_oValues.Count(), 20u);
    EXPECT_EQ(stats.Vehicles.m_oValues.Count(), 26u);
    // With no races there is nothing to divide by. The share has to come out as 0 and not as the
    // result of dividing zero by zero.
    stats.Recompute();
    EXPECT_EQ(stats.StageVictoryPercentage, 0.0f);
    EXPECT_EQ(stats.RacedStages, 0);
    EXPECT_EQ(stats.FavouriteStage.m_uiFavoriteHash, 0u);
}

TEST_F(SampleStatsDatabase, AStageWonEveryTimeOfFiveBeatsAMoreRacedStageButSixOfSevenDoesNot)
{
    struct Case {
        int32_t upRaced, upWon, downRaced, downWon;
        const char* favourite;
    };
    // The ratio is won divided by raced in whole numbers, so it is 1 for a stage won every time
    // and 0 otherwise, and it counts from five races on. When no stage has such a ratio, the
    // number of races decides.
    const Case cases[] = {
        {7, 6, 3, 1, "TRACK_TEST_UP"},   // 6/7 is 0 in whole numbers: the most raced stage
        {7, 6, 5, 5, "TRACK_TEST_DOWN"}, // 5 of 5 wins by ratio though raced less
        {7, 7, 5, 5, "TRACK_TEST_UP"},   // both won every time: the first
        {9, 0, 4, 4, "TRACK_TEST_UP"},   // 4 races are too few for the ratio
        {7, 6, 9, 0, "TRACK_TEST_DOWN"}, // 6 of 7 is no ratio favourite: the more raced stage
    };
    for (const Case& c : cases) {
        // Each case starts with empty tables. TRACK_TEST_UP is claimed first and so stands in
        // front, which is what decides the case where both ratios are 1.
        GenericStats stats;
        stats.Init();
        *stats.Tracks.FindOrClaim(StatsId("TRACK_TEST_UP"), true) = {StatsId("TRACK_TEST_UP"), c.upRaced, c.upWon};
        *stats.Tracks.FindOrClaim(StatsId("TRACK_TEST_DOWN"), true) = {StatsId("TRACK_TEST_DOWN"), c.downRaced, c.downWon};
        stats.Recompute();
        EXPECT_EQ(stats.FavouriteStage.m_uiFavoriteHash, StatsId(c.favourite)) << c.upRaced << "/" << c.downRaced;
        EXPECT_EQ(stats.RacedStages, c.upRaced + c.downRaced);
        EXPECT_EQ(stats.WonStages, c.upWon + c.downWon);
        EXPECT_EQ(stats.DifferentRacedStages, 2);
        // The share is taken over all races together and not averaged per stage: 6 of 7 and 1 of 3
        // give 7 / 10 = 0.7.
        EXPECT_FLOAT_EQ(stats.StageVictoryPercentage, float(c.upWon + c.downWon) / float(c.upRaced + c.downRaced));
    }
}

TEST_F(SampleStatsDatabase, AFavouriteTheDatabaseLacksIsClearedAndTheCarIsTheLongestDriven)
{
    GenericStats stats;
    stats.Init();
    *stats.Tracks.FindOrClaim(StatsId("NO_SUCH_STAGE"), true) = {StatsId("NO_SUCH_STAGE"), 3, 0};
    // A valid favourite is set beforehand to show that it does not survive: the only raced stage
    // is unknown to the database, and the recomputation clears the hash.
    stats.FavouriteStage.m_uiFavoriteHash = StatsId("TRACK_TEST_UP");
    stats.Recompute();
    EXPECT_EQ(stats.FavouriteStage.m_uiFavoriteHash, 0u);

    GameStats::VehicleStats* a1 = stats.ClaimVehicle(CObjectId("CAR_ARDENA_A1"));
    GameStats::VehicleStats* b4 = stats.ClaimVehicle(CObjectId("CAR_BOREAL_B4"));
    ASSERT_TRUE(a1 && b4);
    // ClaimVehicle asks the database first and refuses an unknown car. FindOrClaim on the table
    // takes any id, as NO_SUCH_STAGE shows above.
    EXPECT_EQ(stats.ClaimVehicle(CObjectId("NO_SUCH_CAR")), nullptr);
    EXPECT_EQ(stats.ClaimVehicle(CObjectId("CAR_ARDENA_A1")), a1);
    a1->DistanceRun = 1500.7f;
    b4->DistanceRun = 2400.9f;
    stats.UpdateFavouriteCar();
    EXPECT_EQ(stats.FavouriteCar.m_uiFavoriteHash, StatsId("CAR_BOREAL_B4"));
    // The value is a whole number, so 2400.9 is cut to 2400 and not rounded up.
    EXPECT_EQ(stats.FavouriteCar.m_uiFavouritionValue, 2400);
}

TEST(GenericStats, AResetKeepingStreaksAndFavouritesStillEmptiesTotalsAndTables)
{
    GenericStats stats;
    stats.Init();
    stats.DistanceRun = 100;
    stats.CurrentStageWonInARow = 3;
    stats.FavouriteCar.m_uiFavoriteHash = 7;
    stats.Tracks.FindOrClaim(5, true);
    // True spares the streaks and the favourites only. Totals and tables are emptied either way,
    // so a caller can sum them afresh without losing what cannot be summed.
    stats.Reset(true);
    EXPECT_EQ(stats.DistanceRun, 0);
    EXPECT_EQ(stats.Tracks.m_iUsedElements, 0);
    EXPECT_EQ(stats.CurrentStageWonInARow, 3);
    EXPECT_EQ(stats.FavouriteCar.m_uiFavoriteHash, 7u);
    stats.Reset(false);
    EXPECT_EQ(stats.CurrentStageWonInARow, 0);
    EXPECT_EQ(stats.FavouriteCar.m_uiFavoriteHash, 0u);
}

TEST(GameStatsRallies, ARallyRacedInFewerThanFiveStagesNeverWinsByRatio)
{
    GameStats::EventExtendedStats stats;
    stats.Init();
    *stats.Rallies.FindOrClaim(1, true) = {1, 8, 2, 0};
    *stats.Rallies.FindOrClaim(2, true) = {2, 4, 1, 1};
    // Rally 2 was won in its only run but has 4 stages, one too few for the ratio, so rally 1 with
    // its 8 stages is chosen. The totals do not have this limit: 2 + 1 = 3 completed and 1 won.
    stats.Recompute();
    EXPECT_EQ(stats.RacedRallies, 3);
    EXPECT_EQ(stats.WonRallies, 1);
    EXPECT_EQ(stats.DifferentRacedRallies, 2);
    EXPECT_FLOAT_EQ(stats.RallyVictoryPercentage, 1.0f / 3.0f);
    // Neither rally is in the database: the most raced one is chosen and found missing.
    EXPECT_EQ(stats.FavouriteRally.m_uiFavoriteHash, 0u);
}

TEST_F(SampleStatsDatabase, CategoriesShareTheirStatisticsKeyAndTheHallOfFameSumsThem)
{
    GlobalStats half;
    half.Init(12, 16);
    half.ClaimCategoriesOfMode();
    ASSERT_EQ(half.CategoriesStats.m_iUsedElements, 3) << "QEL, SQEL and MX, in the database's order";
    EXPECT_EQ(half.CategoriesStats[0].Id, StatsId("QEL"));
    EXPECT_EQ(half.ClaimCategory(CObjectId("NO_SUCH_CATEGORY")), nullptr);
    // SQEL is the second category claimed, and the pointer returned leads to the table's own entry
    // and not to a copy.
    EXPECT_EQ(half.FindCategory(CObjectId("SQEL")), &half.CategoriesStats[1]);

    GameStats::CategoryStats& qel = half.CategoriesStats[0];
    GameStats::CategoryStats& sqel = half.CategoriesStats[1];
    // The seconds are chosen so that the order of cutting and adding matters. Cut per category,
    // 3659 and 61 give 3600 + 60 = 3660, while adding first would give 3720. The distances work
    // the same way: 1999 and 2500 give 3000 and not 4499.
    qel.General.RacedTime = 3659;
    sqel.General.RacedTime = 61;
    qel.General.DistanceRun = 1999;
    sqel.General.DistanceRun = 2500;
    qel.General.LongestJump = 12.0f;
    sqel.General.LongestJump = 30.0f;
    *qel.General.Tracks.FindOrClaim(StatsId("TRACK_TEST_UP"), true) = {StatsId("TRACK_TEST_UP"), 2, 1};
    *sqel.General.Tracks.FindOrClaim(StatsId("TRACK_TEST_UP"), true) = {StatsId("TRACK_TEST_UP"), 3, 1};
    EXPECT_EQ(half.GetTotalRacedTime(), 3660.0f) << "3,600 and 60 after cutting to whole minutes";
    EXPECT_EQ(half.GetTotalDistanceRun(), 3000.0f) << "1,000 and 2,000 after cutting to whole kilometres";

    half.HallOfFameStats.General.CurrentStageWonInARow = 4;
    // Run twice because the hall of fame is a sum of the categories. If the old sum were not
    // emptied first, the second round would give 7440.
    for (int twice = 0; twice < 2; ++twice) {
        half.RecomputeAll();
        EXPECT_EQ(half.HallOfFameStats.General.RacedTime, 3720) << "summed afresh each time";
    }
    // A record is the highest value among the categories and not their sum, which would be 42.
    EXPECT_EQ(half.HallOfFameStats.General.LongestJump, 30.0f);
    // Both categories raced the same stage, 2 and 3 times, so the merged table has one entry with
    // 5 races.
    EXPECT_EQ(half.HallOfFameStats.General.RacedStages, 5);
    EXPECT_EQ(half.HallOfFameStats.General.Tracks.m_iUsedElements, 1);
    EXPECT_EQ(half.HallOfFameStats.General.FavouriteStage.m_uiFavoriteHash, StatsId("TRACK_TEST_UP"));
    EXPECT_EQ(half.HallOfFameStats.General.CurrentStageWonInARow, 4) << "the hall of fame keeps its streaks";
}

TEST_F(SampleStatsDatabase, FinishedRalliesCountInTheActiveHalfWithTheirWinStreaks)
{
    GameStats::StatsContainer stats;
    stats.m_OfflineGameStats.Init(12, 16);
    stats.m_OnlineGameStats.Init(12, 16);
    stats.m_eStatsMode = GameStats::StatsMode::Online;
    // The rally statistics are not handed the container. They reach it through the registry, so it
    // has to be registered before the first rally is reported.
    dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
    QELRallyStats rallies;
    // The wins run 1, 2, 0, 1, which leaves a current streak of 1 and a best of 2.
    for (int32_t won : {1, 1, 0, 1}) rallies.OnRallyFinished({CObjectId("SQEL"), CObjectId("RALLY_A"), won});
    // An unknown category is passed over: the totals below stay at four rallies, three of them
    // won.
    rallies.OnRallyFinished({CObjectId("NO_SUCH_CATEGORY"), CObjectId("RALLY_A"), 1});
    // Unregistered before the checks, because a failing ASSERT would leave the test at once and
    // the registry would keep the address of a local object.
    dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());

    EXPECT_EQ(stats.m_OfflineGameStats.CategoriesStats.m_iUsedElements, 0) << "the online half is the current one";
    GameStats::CategoryStats* sqel = stats.m_OnlineGameStats.FindCategory(CObjectId("SQEL"));
    ASSERT_NE(sqel, nullptr);
    const GameStats::RallyStats& rally = sqel->SinglePlayerOnlyStats.Rallies[0];
    EXPECT_EQ(rally.CompletedRallies, 4);
    EXPECT_EQ(rally.RalliesWon, 3);
    EXPECT_EQ(sqel->SinglePlayerOnlyStats.CurrentRalliesWonInARow, 1);
    EXPECT_EQ(sqel->SinglePlayerOnlyStats.RalliesWonInARow, 2);
    EXPECT_EQ(sqel->SinglePlayerOnlyStats.WonRallies, 3);
    const GameStats::EventExtendedStats& hall = stats.m_OnlineGameStats.HallOfFameStats.SinglePlayerOnlyStats;
    // The hall of fame is up to date without a call to RecomputeAll here, so reporting a rally
    // refreshes it as well. 3 won of 4 gives the 0.75 below.
    EXPECT_EQ(hall.RacedRallies, 4);
    EXPECT_EQ(hall.RalliesWonInARow, 2);
    EXPECT_FLOAT_EQ(hall.RallyVictoryPercentage, 0.75f);
}

TEST(TrackRecord, ANewRecordHoldsAnHourAndANameKeepsEighteenCharacters)
{
    GameStats::TrackRecord record;
    EXPECT_EQ(record.RecordTime, 3600.0f);
    EXPECT_EQ(record.UsedCar, CObjectId::kEmpty);
    record.SetPlayerName(u"ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The field has 19 units, so 18 characters fit in front of the closing zero and the other
    // seven are dropped.
    EXPECT_EQ(std::u16string(record.PlayerName), u"ABCDEFGHIJKLMNOPQR");
    record.SetPlayerName(u"Al");
    EXPECT_EQ(record.PlayerName[1], u'l');
    // The longer name was there before. Without the padding its "C" would still stand at this
    // position.
    EXPECT_EQ(record.PlayerName[2], 0) << "a shorter name is padded with zeros";
    EXPECT_EQ(record.PlayerName[17], 0);
    // A null name is accepted and leaves an empty one.
    record.SetPlayerName(nullptr);
    EXPECT_EQ(record.PlayerName[0], 0);
}

TEST(RaceStats, ACopyTakesEveryReflectedMemberButNotTheStatisticBase)
{
    GameStats::RaceStats from;
    from.Pilot = 1;
    from.Track = 2;
    from.Vehicle = 3;
    from.TrackTime.SetPlayerName(u"Driver");
    from.TrackTime.RecordTime = 95.5f;
    from.Position = 4;
    from.RaceResultTime = 95.5f;
    from.LongestSkid = 12.0f;
    from.MaxVelocity = 140.0f;
    from.UsedRewind = 2;
    from.VehicleDamaged = true;
    GameStats::RaceStats to;
    to = from;
    EXPECT_EQ(to.Pilot, 1u);
    EXPECT_EQ(to.Vehicle, 3u);
    EXPECT_EQ(std::u16string(to.TrackTime.PlayerName), u"Driver");
    EXPECT_EQ(to.TrackTime.RecordTime, 95.5f);
    EXPECT_EQ(to.Position, 4);
    EXPECT_EQ(to.LongestSkid, 12.0f);
    EXPECT_EQ(to.MaxVelocity, 140.0f);
    EXPECT_EQ(to.UsedRewind, 2);
    EXPECT_TRUE(to.VehicleDamaged);
    to.Clear();
    EXPECT_EQ(to.Position, 0);
    // Clear goes back to the starting values, which for a record time is an hour and not zero.
    EXPECT_EQ(to.TrackTime.RecordTime, 3600.0f);
}

TEST(TrackRecordTable, AnInsertAtTheFrontMovesTheEntriesDownAndAFullTableIgnoresIt)
{
    GameStats::SingleTrackRecordStats table;
    EXPECT_EQ(table.m_iRecordCount, 10);
    EXPECT_EQ(table.Records[9].RecordTime, 3600.0f);
    GameStats::TrackRecord extra;
    extra.RecordTime = 1.0f;
    table.InsertRecord(0, extra);
    EXPECT_EQ(table.m_iRecordCount, 10) << "a table of ten ignores an insert";
    EXPECT_EQ(table.Records[0].RecordTime, 3600.0f);

    // DropLast takes the last entry off and returns how many remain, so the loop needs no body and
    // stops at three.
    while (table.DropLast() > 3) {
    }
    for (int i = 0; i < 3; ++i) table.Records[i].RecordTime = float(10 + i);
    GameStats::TrackRecord first;
    first.SetPlayerName(u"ABCDEFGHIJKLMNOPQRSTUVWXY");
    first.RecordTime = 9.0f;
    // The entries 10, 11 and 12 each move down one place and the new time of 9 takes the front.
    // The table does not sort by itself: the caller names the position.
    table.InsertRecord(0, first);
    EXPECT_EQ(table.m_iRecordCount, 4);
    EXPECT_EQ(table.Records[0].RecordTime, 9.0f);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(table.Records[i + 1].RecordTime, float(10 + i));
    EXPECT_EQ(std::u16string(table.Records[0].PlayerName), u"ABCDEFGHIJKLMNOPQR");

    while (table.DropLast() > 0) {
    }
    // The count stops at 0 and does not become negative, so a later insert still finds a valid
    // count.
    EXPECT_EQ(table.DropLast(), 0) << "an empty table stays empty";
}

} // namespace
