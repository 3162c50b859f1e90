// A track's top ten: the database's default records ranked with the player's own, which
// time takes a place, and how a run that ranks joins the player's table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/xmllib/XmlMng.h"

namespace trackrankingtest {

using GameStats::SingleTrackRecordStats;
using GameStats::TrackRecord;
using ZUN::CObjectId;

// The sample installation's database: "TRACK_TEST_DOWN" carries ten default records,
// 182.40 s to 194.55 s; "TRACK_TEST_UP" one.
class SampleRecords : public gamedatatest::SampleDatabaseTest {};

// Only name, car and time are filled in. The calls to FindRank pass 0 here because the time to
// rank is a separate argument, while Record takes the time from the entry itself.
TrackRecord Entry(const char16_t* name, float time, const char* car = "CAR_ARDENA_A1")
{
    TrackRecord r;
    r.SetPlayerName(name);
    r.UsedCar = CObjectId(car).Get64();
    r.RecordTime = time;
    return r;
}

// A table of the player's own with `n` entries, 100 s, 101 s, ...
SingleTrackRecordStats OwnTable(const char* track, int32_t n)
{
    // The count is zeroed before the loop and entry i goes into slot i, so the times rise with the
    // index: ten entries run from 100 s to 109 s.
    SingleTrackRecordStats table;
    table.Id = CObjectId(track).Get64();
    table.m_iRecordCount = 0;
    for (int32_t i = 0; i < n; ++i) table.InsertRecord(size_t(i), Entry(u"Own", 100.0f + float(i)));
    return table;
}

// Pins the fixture the ranking tests lean on: ten defaults already fill a top ten, so a run on
// this track has to push one out.
TEST_F(SampleRecords, TheSampleTrackCarriesTenDefaultRecords)
{
    const DB::TrackRecord* records = DB::FindTrackRecord(CObjectId("TRACK_TEST_DOWN"));
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->m_aItems.Count(), 10u);
}

TEST_F(SampleRecords, NineEntriesTakeASlowerTimeAtTenAndTenRefuseIt)
{
    const SingleTrackRecordStats nine = OwnTable("TRACK_OWN_ONLY", 9);
    int32_t rank = 0;
    EXPECT_TRUE(nine.FindRank(500.0f, rank, Entry(u"Me", 0.0f)));
    EXPECT_EQ(rank, 10);

    const SingleTrackRecordStats ten = OwnTable("TRACK_OWN_ONLY", 10);
    // A refusal still writes the rank: ten entries and the run make 11.
    EXPECT_FALSE(ten.FindRank(500.0f, rank, Entry(u"Me", 0.0f)));
    EXPECT_EQ(rank, 11) << "the ranking's size with the run";
    // 108.5 s lies behind the nine times 100 s to 108 s and ahead of 109 s, which gives place 10.
    EXPECT_TRUE(ten.FindRank(108.5f, rank, Entry(u"Me", 0.0f))) << "beats the tenth";
    EXPECT_EQ(rank, 10);
    EXPECT_TRUE(ten.FindRank(50.0f, rank, Entry(u"Me", 0.0f)));
    EXPECT_EQ(rank, 1);
}

TEST_F(SampleRecords, TenDatabaseRecordsRankAgainstAnEmptyOwnTable)
{
    SingleTrackRecordStats empty = OwnTable("TRACK_TEST_DOWN", 0);
    std::vector<TrackRecord> ranking;
    empty.GetRanking(ranking);
    ASSERT_EQ(ranking.size(), 10u);
    EXPECT_EQ(std::u16string(ranking[0].PlayerName), u"Aubert");
    EXPECT_FLOAT_EQ(ranking[9].RecordTime, 194.55f);

    int32_t rank = 0;
    EXPECT_FALSE(empty.FindRank(195.0f, rank, Entry(u"Me", 0.0f))) << "slower than the tenth default";
    // Six defaults are faster than 190 s, so the run is seventh and later stands at index 6 of the
    // ranking.
    EXPECT_TRUE(empty.FindRank(190.0f, rank, Entry(u"Me", 0.0f)));
    EXPECT_EQ(rank, 7);

    // The run joins the player's own table; the defaults and the run make the ranking.
    EXPECT_FALSE(empty.Record(Entry(u"Me", 195.0f)));
    // A refused run leaves the player's table as it was.
    EXPECT_EQ(empty.m_iRecordCount, 0);
    ASSERT_TRUE(empty.Record(Entry(u"Me", 190.0f)));
    // The count covers the player's own entries only. The ranking stays at ten, now nine defaults
    // and this run.
    EXPECT_EQ(empty.m_iRecordCount, 1);
    empty.GetRanking(ranking);
    ASSERT_EQ(ranking.size(), 10u);
    EXPECT_EQ(std::u16string(ranking[6].PlayerName), u"Me");
    EXPECT_EQ(std::u16string(ranking[9].PlayerName), u"Tanaka") << "the slowest default dropped out";
}

TEST_F(SampleRecords, AFullOwnTableKeepsTenInTimeOrderWhenARunRanks)
{
    SingleTrackRecordStats table = OwnTable("TRACK_OWN_ONLY", 10);
    // 100, 101, 102 and 103 s are faster than 103.5 s, so the run lands at index 4. The later
    // entries move down one slot and 109 s falls off the end.
    ASSERT_TRUE(table.Record(Entry(u"Me", 103.5f)));
    EXPECT_EQ(table.m_iRecordCount, 10);
    EXPECT_EQ(std::u16string(table.Records[4].PlayerName), u"Me");
    EXPECT_FLOAT_EQ(table.Records[9].RecordTime, 108.0f) << "the slowest made room";
    for (size_t i = 1; i < 10; ++i) EXPECT_LE(table.Records[i - 1].RecordTime, table.Records[i].RecordTime);

    GameStats::TracksRecordStats all;
    // Asking for a track that has no table yet yields one ready for use. The value array then has
    // the size kTrackRoom, not just one element.
    SingleTrackRecordStats* fresh = all.GetTrack(CObjectId("TRACK_NEW").Get64());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(all.TrackRecords.m_oValues.Count(), GameStats::TracksRecordStats::kTrackRoom);
    int32_t rank = 0;
    // Even 3000 s comes first, so whatever times a fresh table's slots hold do not count as
    // competitors.
    EXPECT_TRUE(fresh->FindRank(3000.0f, rank, Entry(u"Me", 0.0f))) << "a fresh table holds no real time";
    EXPECT_EQ(rank, 1);
}

} // namespace trackrankingtest
