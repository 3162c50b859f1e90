// The profile's online memory: the last uploaded ghost time per stage and the driver chosen
// per online category, with their stored form; and the rally statistics a finished rally
// counts into the player's statistics.
#include <gtest/gtest.h>

#include <vector>

#include "game/gamedata/online/PlayerCustomData.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/QELRallyStats.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/SerializerTable.h"
#include "platform/engine/Hash.h"

namespace {

using GameData::LastUploadRecord;
using GameData::OlSelectedDrivers;
using GameData::PlayerUploadedRecords;
using ZUN::CObjectId;

// A lookup that finds no entry builds its answer from the requested stage id and 3600 seconds, and
// leaves the table alone. Unused entries have stage id 0, which is how the test sees that nothing
// was written.
TEST(PlayerUploadedRecords, AStageNeverUploadedAnswersAnHourAndAddsNothing)
{
    PlayerUploadedRecords records;
    ASSERT_EQ(records.Records.Count(), 142u);
    const LastUploadRecord none = records.GetRecord(77);
    EXPECT_EQ(none.TrackID, 77u);
    EXPECT_EQ(none.Time, 3600.0f);
    EXPECT_EQ(records.Records[0].TrackID, 0u) << "the answer was not stored";

    // Stage 10 takes entry 0 and stage 20 entry 1. The second call for 10 finds entry 0 and
    // overwrites it, so stage 30 takes entry 2 and entry 3 stays unused.
    records.SetRecord(10, 80.0f);
    records.SetRecord(20, 90.0f);
    records.SetRecord(10, 75.0f);
    records.SetRecord(30, 60.0f);
    EXPECT_EQ(records.Records[0].TrackID, 10u);
    EXPECT_EQ(records.Records[0].Time, 75.0f) << "one record per stage, the later time";
    EXPECT_EQ(records.Records[1].TrackID, 20u);
    EXPECT_EQ(records.Records[2].TrackID, 30u);
    EXPECT_EQ(records.Records[3].TrackID, 0u);
    EXPECT_EQ(records.GetRecord(20).Time, 90.0f);
}

TEST(PlayerUploadedRecords, AFullTableKeepsItsRecordsAndIgnoresANewStage)
{
    PlayerUploadedRecords records;
    // Ids start at 1 because 0 is the id of an unused entry. The 142 calls fill the table exactly,
    // each stage with its own number as its time.
    for (uint64_t track = 1; track <= 142; ++track) records.SetRecord(track, float(track));
    // There is no entry left for a new stage, so the call is dropped without evicting another
    // record, and the lookup falls back to the one-hour answer.
    records.SetRecord(500, 1.0f);
    EXPECT_EQ(records.GetRecord(500).Time, 3600.0f);
    // Updating the last entry proves that a full table still searches its existing records before
    // it gives up.
    records.SetRecord(142, 5.0f);
    EXPECT_EQ(records.GetRecord(142).Time, 5.0f) << "the existing records keep working";
    EXPECT_EQ(records.Records.Count(), 142u);
}

TEST(OlSelectedDrivers, ACategoryNeverSetAnswersTheEmptyDriverAndSixteenFillTheTable)
{
    OlSelectedDrivers drivers;
    ASSERT_EQ(drivers.DriversArray.Count(), 16u);
    EXPECT_TRUE(drivers.GetDriver(CObjectId("QEL")).IsEmpty());
    drivers.SetDriver(CObjectId("QEL"), CObjectId("DRIVER_A"));
    drivers.SetDriver(CObjectId("SQEL"), CObjectId("DRIVER_B"));
    // Setting a category again replaces its driver in place, so SQEL keeps index 1 below.
    drivers.SetDriver(CObjectId("QEL"), CObjectId("DRIVER_C"));
    EXPECT_EQ(drivers.GetDriver(CObjectId("QEL")), CObjectId("DRIVER_C"));
    EXPECT_EQ(drivers.DriversArray[1].Category, CObjectId("SQEL"));
    // QEL and SQEL already hold two of the 16 entries, which leaves 14. Hashes 1000 to 1013 fill
    // them, and the loop's last six, 1014 to 1019, find no room.
    for (int i = 0; i < 20; ++i) drivers.SetDriver(CObjectId::FromHash(1000 + i), CObjectId("DRIVER_D"));
    EXPECT_EQ(drivers.GetDriver(CObjectId::FromHash(1013)), CObjectId("DRIVER_D"));
    EXPECT_TRUE(drivers.GetDriver(CObjectId::FromHash(1014)).IsEmpty()) << "no seventeenth category";
    EXPECT_EQ(drivers.GetDriver(CObjectId("SQEL")), CObjectId("DRIVER_B"));
}

// The stored image of one upload record: the codec's frame, then "Root" with the stage id
// and the time.
TEST(PlayerCustomDataSave, AnUploadRecordsImageIsPinnedAndReadsBack)
{
    SaveSystem::SerializerTable table;
    GameData::RegisterSaveSerializers(table);
    SaveSystem::BinaryObjectCodec codec(table);
    // The eight bytes all differ, so the image shows their order: they are stored as 08 07 06 05
    // 04 03 02 01.
    LastUploadRecord record(0x0102030405060708ull);
    // 95.5 has an exact float form, 0x42BF0000, stored as 00 00 BF 42. The value read back can
    // therefore be compared without a tolerance.
    record.Time = 95.5f;
    // The buffer must have its full size before Write runs. Here that is 48 bytes: 20 for the
    // frame, 4 for the root id, 12 for the stage id with its count, 8 for the time with its count
    // and 4 for the check word.
    std::vector<uint8_t> bytes(codec.ComputeSize(LastUploadRecord::GetMetaClass(), &record));
    ASSERT_EQ(codec.Write(LastUploadRecord::GetMetaClass(), &record, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    // Frame ("BS", 0, "L" and four empty words), the root's id 1, then each member as its
    // count and its little-endian value, and the root's check word.
    const std::vector<uint8_t> pinned = {
        0x42, 0x53, 0x00, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x08, 0x07, 0x06, 0x05,
        0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBF, 0x42, 0x62, 0xD5, 0x74, 0x04};
    EXPECT_EQ(bytes, pinned);

    // Reading goes into a fresh record, so matching values can only come from the image.
    LastUploadRecord loaded;
    ASSERT_EQ(codec.Read(LastUploadRecord::GetMetaClass(), &loaded, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    EXPECT_EQ(loaded.TrackID, record.TrackID);
    EXPECT_EQ(loaded.Time, 95.5f);

    // The whole profile part: 16 driver tuples stored and read back.
    GameData::OLCustomData custom;
    custom.OlSelectedDrivers.SetDriver(CObjectId("QEL"), CObjectId("DRIVER_A"));
    std::vector<uint8_t> image(codec.ComputeSize(GameData::OLCustomData::GetMetaClass(), &custom));
    ASSERT_EQ(codec.Write(GameData::OLCustomData::GetMetaClass(), &custom, image.data(), image.size()), 0u);
    // The image is too long to list byte by byte, so its size and a hash of its bytes are pinned
    // instead. A change in member order, width or count shows up here.
    EXPECT_EQ(image.size(), 812u);
    EXPECT_EQ(ZUN::Hash64(reinterpret_cast<const char*>(image.data()), image.size()), 0x7A24CB9C57A2B06Full);
    GameData::OLCustomData back;
    ASSERT_EQ(codec.Read(GameData::OLCustomData::GetMetaClass(), &back, image.data(), image.size()), 0u);
    EXPECT_EQ(back.OlSelectedDrivers.GetDriver(CObjectId("QEL")), CObjectId("DRIVER_A"));
    // Losing one byte at the end is enough for Read to return a nonzero code, so callers have to
    // check the result before they use the object.
    image.pop_back();
    EXPECT_NE(codec.Read(GameData::OLCustomData::GetMetaClass(), &back, image.data(), image.size()), 0u)
        << "a cut image is refused";
}

// Ties the registration to a scope. The destructor body runs before the stats member is destroyed,
// also when a test returns early, so the registry is not left with a pointer to a dead container.
struct RegisteredContainer {
    RegisteredContainer()
    {
        // Both halves get their capacity before the container is registered, so whoever finds it
        // in the registry can use it at once.
        stats.m_OfflineGameStats.Init(4, 4);
        stats.m_OnlineGameStats.Init(4, 4);
        dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
    }
    ~RegisteredContainer() { dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass()); }
    GameStats::StatsContainer stats;
};

TEST(QELRallyStats, WithoutAContainerOrAKnownCategoryAFinishedRallyCountsNothing)
{
    QELRallyStats rallies;
    rallies.OnRallyFinished({CObjectId("QEL"), CObjectId("RALLY"), 1}); // nothing registered: no crash
    // The container is declared here and not at the top, because the call above has to run while
    // it is still unregistered.
    RegisteredContainer registered;
    rallies.OnRallyFinished({CObjectId("QEL"), CObjectId("RALLY"), 1}); // no database: no category
    // A category entry would have been added if the rally had counted, so zero used elements shows
    // that the call stopped before touching the category statistics. The winning streak is checked
    // separately, as it lives outside them.
    EXPECT_EQ(registered.stats.m_OfflineGameStats.CategoriesStats.m_iUsedElements, 0);
    EXPECT_EQ(registered.stats.m_OfflineGameStats.HallOfFameStats.SinglePlayerOnlyStats.RalliesWonInARow, 0);
}

} // namespace
