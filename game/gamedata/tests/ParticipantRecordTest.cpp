// Participant records with two ids, built in place and kept in a growable array, and the
// search of the online championship's result rows by participant key.
#include "game/gamedata/online/OLChampionshipResultRow.h"
#include "game/gamedata/results/ParticipantRecord.h"
#include "libs/genericlib/GrowableArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

using ZUN::CObjectId;

// Room for one record, filled with a pattern that no field of a constructed record keeps.
struct Slot {
    // A field that ConstructDefault failed to write would still hold this pattern and fail the
    // comparison, where zeroed memory could hide it.
    Slot() { std::memset(bytes, 0xAB, sizeof(bytes)); }
    ParticipantRecord* Get() { return reinterpret_cast<ParticipantRecord*>(bytes); }
    // These are plain bytes with the record's size and alignment, so no constructor or destructor
    // of the record runs by itself; a test that builds a record here must also destroy it.
    alignas(ParticipantRecord) unsigned char bytes[sizeof(ParticipantRecord)];
};

ParticipantRecord Record(uint64_t who, uint64_t guid, uint64_t first, uint64_t second)
{
    ParticipantRecord r;
    // A guid other than 0 decides the participant and `who` is then ignored; with guid 0 the
    // participant is the object id made from `who`.
    r.participant = guid ? ParticipantId::ConstructFromGuid(guid) : ParticipantId(CObjectId::FromHash(who));
    r.firstId = CObjectId::FromHash(first);
    r.secondId = CObjectId::FromHash(second);
    return r;
}

TEST(ParticipantRecord, TheDefaultHoldsTheEmptyIdEverywhereAndNoCustomId)
{
    Slot slot;
    ParticipantRecord::ConstructDefault(slot.Get());
    const ParticipantRecord& r = *slot.Get();
    EXPECT_TRUE(r.participant.GetId().IsEmpty());
    EXPECT_EQ(r.participant.GetCustomGuid(), 0u);
    for (const CObjectId* id : {&r.firstId, &r.secondId}) {
        EXPECT_EQ(id->Low(), 0x32C2B49Du);
        EXPECT_EQ(id->High(), 0x33FF64F1u);
    }
    // The slot knows nothing of the record in it, so the destructor is called by hand.
    r.~ParticipantRecord();
    ParticipantRecord::ConstructDefault(nullptr); // nothing to build: no crash
}

TEST(ParticipantRecord, ACopyTakesTheParticipantAndBothIds)
{
    // One source is known by its object id and the other by its guid, so both kinds of participant
    // pass through the copy.
    const ParticipantRecord sources[] = {Record(0x1111, 0, 0x2222, 0x3333), Record(0, 0x77, 0x4444, 0x5555)};
    for (const ParticipantRecord& source : sources) {
        Slot slot;
        ParticipantRecord* copy = ParticipantRecord::ConstructCopy(slot.Get(), source);
        // Asserted because the lines below read through the returned pointer.
        ASSERT_EQ(copy, slot.Get()) << "returns the destination";
        EXPECT_EQ(copy->participant.GetId().Get64(), source.participant.GetId().Get64());
        EXPECT_EQ(copy->participant.GetCustomGuid(), source.participant.GetCustomGuid());
        EXPECT_TRUE(copy->participant.IsEqual(source.participant));
        EXPECT_EQ(copy->firstId.Get64(), source.firstId.Get64());
        EXPECT_EQ(copy->secondId.Get64(), source.secondId.Get64());
        // Get64 returns only the two hash words, so a copy that lost the third word would pass the
        // comparisons above; comparing the whole object catches it.
        EXPECT_EQ(std::memcmp(&copy->firstId, &source.firstId, sizeof(CObjectId)), 0) << "all three words";
        copy->~ParticipantRecord();
    }
    EXPECT_EQ(ParticipantRecord::ConstructCopy(nullptr, sources[0]), nullptr);
}

TEST(ParticipantRecord, AnInsertMovesTheLaterRecordsUpAndAFullArrayGrowsToSixteen)
{
    ZUN::CGrowableArray<ParticipantRecord> records;
    // Record i gets participant hash i + 1 and i for both other ids, so the three records have
    // hashes 1, 2, 3 and second ids 0, 1, 2.
    for (uint64_t i = 0; i < 3; ++i) ASSERT_NE(records.PushBack(Record(i + 1, 0, i, i)), nullptr);
    EXPECT_EQ(records.Capacity(), 16u);
    // The participants must now read 1, guid 0x99, 2, 3: the first stays in place and the later
    // two each move up by one.
    ASSERT_NE(records.InsertAt(1, Record(0, 0x99, 7, 8)), nullptr);
    ASSERT_EQ(records.Count(), 4u);
    EXPECT_EQ(records[0].participant.GetId().Get64(), 1u);
    EXPECT_EQ(records[1].participant.GetCustomGuid(), 0x99u);
    EXPECT_EQ(records[2].participant.GetId().Get64(), 2u);
    EXPECT_EQ(records[3].participant.GetId().Get64(), 3u);
    // The last record was pushed with i = 2, so its second id shows that the whole record moved
    // and not just its participant.
    EXPECT_EQ(records[3].secondId.Get64(), 2u);
}

TEST(FindParticipantResultRow, FindsTheFirstRowWithTheTypeAndHashOrReturnsTheEnd)
{
    using GameData::OLChampionshipResultRow;
    const OLChampionshipResultRow rows[] = {
        {0x10, 0x20, 1}, // the hash of the third row with another type
        {0x10, 0x21, 2}, // another high word
        {0x10, 0x20, 2}, {0x10, 0x20, 2}, {0x11, 0x20, 2},
    };
    // One past the last row, which is also what the search returns when nothing matches; less
    // `rows` this gives index 5.
    const OLChampionshipResultRow* end = rows + 5;
    struct Case {
        uint32_t low, high;
        uint8_t type;
        long index; // 5: none
    };
    // For 0x10, 0x20, type 2 the search passes row 0 (type 1) and row 1 (high word 0x21) and stops
    // at row 2, although row 3 matches too. Swapping the words to 0x20, 0x10 finds nothing, and
    // 0x11, 0x20 with type 1 finds nothing because row 4 has type 2.
    const Case cases[] = {
        {0x10, 0x20, 2, 2}, {0x10, 0x20, 1, 0}, {0x10, 0x21, 2, 1}, {0x11, 0x20, 2, 4},
        {0x10, 0x20, 3, 5}, {0x20, 0x10, 2, 5}, {0x11, 0x20, 1, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameData::FindParticipantResultRow(rows, end, c.low, c.high, c.type) - rows, c.index)
            << c.low << " " << c.high << " " << int(c.type);
    EXPECT_EQ(GameData::FindParticipantResultRow(rows + 2, rows + 2, 0x10, 0x20, 2), rows + 2) << "empty range";
    // Starting one past the first match finds the next equal row, so the search looks only from
    // its first argument on.
    EXPECT_EQ(GameData::FindParticipantResultRow(rows + 3, end, 0x10, 0x20, 2), rows + 3);
}

} // namespace
