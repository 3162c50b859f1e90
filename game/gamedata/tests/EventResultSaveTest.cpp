// An event result's stored form: the counts, then each slot's reference and record, in
// the save format's bytes; loading puts the records back in their slots, and a short or
// damaged save leaves the result as it was.
#include <gtest/gtest.h>

#include <vector>

#include "game/gamedata/reflection/SaveSerializers.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/ExpectedImage.h"

using GameData::ChampItemResults;
using GameData::EventResult;
using ::ParticipantId;
using SaveSystem::BufferStream;

namespace {

// One racer is built from a name and the other from a guid, so the save has to carry both parts of
// a participant, Id and CustomGuid.
const ParticipantId kRacerA(ZUN::CObjectId("SAVE_RACER_A"));
const ParticipantId kRacerB = ParticipantId::ConstructFromGuid(0x0102030405060708ull);
const ZUN::CObjectId kDriverA("SAVE_DRIVER_A");
const ZUN::CObjectId kDriverB("SAVE_DRIVER_B");

// What a champ result holds, to compare before and after a load.
struct ChampState {
    // Ids and points are kept in slot order, so two results with the same racers in different
    // places compare unequal.
    std::vector<uint64_t> ids;
    std::vector<int32_t> points;
    uint32_t cache = 0;
    bool operator==(const ChampState&) const = default;
};

ChampState ChampStateOf(const EventResult& r)
{
    ChampState s;
    for (uint32_t i = 0; i < r.GetCount(); ++i) {
        const auto* item = static_cast<const ChampItemResults*>(r.GetResult(i));
        // Folds the two parts of the participant into one number, so a change in either one shows.
        s.ids.push_back(item->GetParticipant().GetId().Get64() ^ item->GetParticipant().GetCustomGuid());
        s.points.push_back(item->GetPoints());
    }
    // The cache count belongs to the state too: a load that lost or doubled a spare record would
    // otherwise pass unseen.
    s.cache = r.GetCacheCount();
    return s;
}

// One entry: the reference, then the record with its own part before the shared one.
// Object ids count up per stream in the order the objects are met.
void ChampEntry(SaveSystem::ExpectedImage& e, uint32_t id, int32_t points, const ParticipantId& participant,
                const ZUN::CObjectId& driver, bool isStatic)
{
    // The same id is written twice, first as the slot's reference and then at the head of the
    // record it refers to.
    e.Value<uint32_t>("ItemResult", id);
    e.Begin("ItemResult", id);
    e.Count(1);
    e.Value<int32_t>("Points", points);
    e.Count(1);
    // The record and its three inner objects use up four ids, id to id + 3. The next entry
    // therefore starts four higher, which gives 2, 6 and 10 in the test below.
    e.Begin("ParticipantHash", id + 1);
    e.Count(1);
    e.Begin("Id", id + 2);
    e.Value<uint64_t>("ObjectIdHash", participant.GetId().Get64());
    e.End();
    e.Count(1);
    e.Value<uint64_t>("CustomGuid", participant.GetCustomGuid());
    e.End();
    e.Count(1);
    e.Begin("GameObjHash", id + 3);
    e.Value<uint64_t>("ObjectIdHash", driver.Get64());
    e.End();
    e.Count(1);
    e.Value<uint8_t>("Static", isStatic ? 1 : 0);
    e.End();
}

} // namespace

// The shared result has a pool of three with two records used, so a save holds both kinds: results
// and a spare. The streams of Save and Load work through the same table.
struct EventResultSave : ::testing::Test {
    SaveSystem::SerializerTable table;
    EventResult champ;

    void SetUp() override
    {
        // The table has to be filled before the first stream uses it.
        GameData::RegisterSaveSerializers(table);
        ASSERT_TRUE(champ.CreateChampItems(3));
        ASSERT_TRUE(champ.AddResult(kRacerA, kDriverA));
        ASSERT_TRUE(champ.AddResult(kRacerB, kDriverB));
        static_cast<ChampItemResults*>(champ.GetResult(0))->SetPoints(10);
        static_cast<ChampItemResults*>(champ.GetResult(1))->SetPoints(7);
        // Only the second record is static, so a flag that lands in the wrong slot is noticed.
        champ.GetResult(1)->SetStatic(true);
    }

    std::vector<uint8_t> Save(EventResult& result)
    {
        // Two passes: the first has no buffer and only adds up the size, the second writes into a
        // buffer of exactly that size. Ending at any other position would mean that the passes
        // disagree on the layout.
        BufferStream count(table, BufferStream::kModeCount, nullptr, 0);
        count.SerializeObject("Root", EventResult::GetMetaClass(), &result);
        std::vector<uint8_t> bytes(count.GetTotal());
        BufferStream write(table, BufferStream::kModeWrite, bytes.data(), bytes.size());
        write.SerializeObject("Root", EventResult::GetMetaClass(), &result);
        EXPECT_FALSE(write.HasFailed());
        EXPECT_EQ(write.GetPosition(), bytes.size());
        return bytes;
    }

    // Takes the bytes by value because the stream wants a pointer to writable data; the caller's
    // copy stays as it was for later comparison.
    bool Load(EventResult& result, std::vector<uint8_t> bytes)
    {
        BufferStream read(table, BufferStream::kModeRead, bytes.data(), bytes.size());
        read.SerializeObject("Root", EventResult::GetMetaClass(), &result);
        return !read.HasFailed();
    }
};

TEST_F(EventResultSave, WritesCountsThenResultsThenCacheInTheFormatsBytes)
{
    SaveSystem::ExpectedImage e;
    // The result itself takes id 1, so the first record gets 2.
    e.Begin("Root", 1);
    e.Value<uint32_t>("ResultCount", 2);
    e.Value<uint32_t>("CacheCount", 1);
    ChampEntry(e, 2, 10, kRacerA, kDriverA, false);
    ChampEntry(e, 6, 7, kRacerB, kDriverB, true);
    // The spare record is written like the others, with zero points and an empty participant and
    // driver.
    ChampEntry(e, 10, 0, ParticipantId(), ZUN::CObjectId(), false);
    e.End();
    const std::vector<uint8_t> saved = Save(champ);
    // The sizes are compared first because the loop below indexes both buffers with one counter.
    ASSERT_EQ(saved.size(), e.bytes.size());
    for (size_t i = 0; i < saved.size(); ++i) ASSERT_EQ(saved[i], e.bytes[i]) << "byte " << i;
    // Spot-check the literal values, not only their agreement with the builder.
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + 4), 2u);
    // Each item up to here is four bytes: the root's opening word at 0, the counts at 4 and 8, the
    // first reference at 12, the record's opening word at 16, a count at 20 and the points at 24.
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + 8), 1u);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + 24), 10u) << "the first record's points";
}

TEST_F(EventResultSave, LoadPutsEveryRecordBackInItsSlot)
{
    std::vector<uint8_t> bytes = Save(champ);
    EventResult loaded;
    ASSERT_TRUE(loaded.CreateChampItems(3));
    // The target starts with a racer who is not in the save, so the load has to replace what is
    // there and not add to it.
    ASSERT_TRUE(loaded.AddResult(ParticipantId(ZUN::CObjectId("OTHER")), kDriverB));
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(ChampStateOf(loaded), ChampStateOf(champ));
    EXPECT_TRUE(loaded.GetResult(1)->IsStatic());
    EXPECT_EQ(loaded.GetResult(1)->GetGameObjHash(), kDriverB);
    // Looking the racer up by id has to work after a load as well, not just reading by slot.
    EXPECT_EQ(loaded.FindResultIndex(kRacerB), 1);
    EXPECT_EQ(Save(loaded), bytes) << "saved again, the same bytes";

    // Check mode runs the same walk over the object but reports through IsVerifyOk whether it
    // agrees with the buffer.
    BufferStream check(table, BufferStream::kModeCheck, bytes.data(), bytes.size());
    check.SerializeObject("Root", EventResult::GetMetaClass(), &loaded);
    EXPECT_TRUE(check.IsVerifyOk());
}

TEST_F(EventResultSave, ShortSaveLeavesTheResultAsItWas)
{
    std::vector<uint8_t> bytes = Save(champ);
    EventResult target;
    ASSERT_TRUE(target.CreateChampItems(3));
    ASSERT_TRUE(target.AddResult(ParticipantId(ZUN::CObjectId("KEPT")), kDriverA));
    // A racer and points that the save does not hold, so a single record taken over from it would
    // change the state.
    static_cast<ChampItemResults*>(target.GetResult(0))->SetPoints(99);
    const ChampState before = ChampStateOf(target);
    // Cuts the save at each possible length, from nothing to one byte short. With just the closing
    // word missing, the records have all been read and the target still may not change. A load
    // must therefore hold its records back until that word has been checked.
    for (size_t len = 0; len < bytes.size(); ++len) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(len));
        EXPECT_FALSE(Load(target, cut)) << "length " << len;
        // Also without only the last four bytes, the check word that closes the result.
        ASSERT_EQ(ChampStateOf(target), before) << "length " << len;
        BufferStream check(table, BufferStream::kModeCheck, cut.data(), cut.size());
        check.SerializeObject("Root", EventResult::GetMetaClass(), &target);
        EXPECT_FALSE(check.IsVerifyOk()) << "length " << len;
    }
}

TEST_F(EventResultSave, DamagedSavesFailAndChangeNothing)
{
    const std::vector<uint8_t> bytes = Save(champ);
    // Each case overwrites four bytes at an offset. Offset 4 is the result count: 3 there plus the
    // 1 spare asks for 4 records from a pool of 3. 0xFFFFFFFF plus 1 wraps to 0 in 32 bits, so a
    // check on the plain sum would let it through. Offset 12 is the first slot's reference, where
    // 0 names no object.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"more records than the pool holds", 4, 3},
        {"counts that overflow when added", 4, 0xFFFFFFFFu},
        {"a slot saved without a record", 12, 0},
        {"another check word closing the result", bytes.size() - 4, 0x5EED5EEDu},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so the damage does not pile up.
        std::vector<uint8_t> damaged = bytes;
        ZUN::StoreLittleEndian<uint32_t>(damaged.data() + c.offset, c.value);
        EventResult target;
        ASSERT_TRUE(target.CreateChampItems(3));
        ASSERT_TRUE(target.AddResult(kRacerB, kDriverA));
        const ChampState before = ChampStateOf(target);
        EXPECT_FALSE(Load(target, damaged)) << c.what;
        EXPECT_EQ(ChampStateOf(target), before) << c.what;
    }
}

TEST_F(EventResultSave, LoadedStageRecordKeepsFourSectors)
{
    EventResult stage;
    ASSERT_TRUE(stage.CreateSingleStageItems(2));
    ASSERT_TRUE(stage.AddResult(kRacerA, kDriverA));
    auto* record = static_cast<GameData::SingleStageItemResults*>(stage.GetResult(0));
    // The setter accepts 6, so the record in memory and its save both carry a number above the 4
    // that a load keeps.
    ASSERT_TRUE(record->GetLapResults().SetNumSectors(6)) << "as a save edited by hand holds";
    std::vector<uint8_t> bytes = Save(stage);

    EventResult loaded;
    ASSERT_TRUE(loaded.CreateSingleStageItems(2));
    // Too many sectors do not make the load fail: the record comes back with its racer, and the
    // number is cut to 4.
    ASSERT_TRUE(Load(loaded, bytes));
    ASSERT_EQ(loaded.GetCount(), 1u);
    const auto* back = static_cast<const GameData::SingleStageItemResults*>(loaded.GetResult(0));
    EXPECT_TRUE(back->GetParticipant().IsEqual(kRacerA));
    EXPECT_EQ(back->GetLapResults().GetNumSectors(), 4u);
    // Sectors count from 0, so 3 is the last valid index and 4 gives null.
    EXPECT_EQ(back->GetLapResults().GetSector(4), nullptr);
}
