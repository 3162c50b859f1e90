// The save stream: the bytes it writes for each kind of member, the size it counts, what it
// reads back, and how a short, damaged or foreign buffer is refused.
#include "libs/savesystem/BufferStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/ExpectedImage.h"
#include "libs/savesystem/tests/StreamRecords.h"
#include "platform/engine/Hash.h"

using SaveSystem::BufferStream;
using namespace StreamRecords;

namespace {

// The body of a Split under a member name: its id, its two fields, its check word.
void SplitBody(SaveSystem::ExpectedImage& e, const char* member, uint32_t id, float time, int32_t position)
{
    // The body comes to 24 bytes: the id, a count and a value for each of the two fields, and the
    // check word, four bytes apiece. The offsets worked out by hand in the tests below count on
    // that size.
    e.Begin(member, id);
    e.Count(1);
    e.Float("Time", time);
    e.Count(1);
    e.Value<int32_t>("Position", position);
    e.End();
}

// Runs two passes over one object. The first has no buffer and adds up sizes; the vector is then
// made exactly that long, so a count that is too small shows as a failed write and one too large
// as a position short of the end. Each pass has its own stream because ids are numbered per
// stream: the images expected below start at id 1 although the count pass has already met the same
// objects.
std::vector<uint8_t> Write(SaveSystem::SerializerTable& table, const ZUN::Metadata::Class* cls, void* object,
                           size_t* counted = nullptr)
{
    BufferStream count(table, BufferStream::kModeCount, nullptr, 0);
    count.SerializeObject("Root", cls, object);
    std::vector<uint8_t> out(count.GetTotal());
    BufferStream write(table, BufferStream::kModeWrite, out.data(), out.size());
    write.SerializeObject("Root", cls, object);
    EXPECT_FALSE(write.HasFailed());
    EXPECT_EQ(write.GetPosition(), out.size()) << "the count pass gives the size the write fills";
    if (counted) *counted = count.GetTotal();
    return out;
}

} // namespace

// Leader and Second point at the same Split, which lets the tests see its body written once and
// the later mention stored as a bare id. The times are halves and quarters, which a float holds
// exactly, so they can be compared with EXPECT_EQ.
struct StageFixture : ::testing::Test {
    SaveSystem::SerializerTable table;
    Split leader{12.5f, 1};
    Stage stage;

    void SetUp() override
    {
        stage.m_bNight = true;
        // Two different bytes, so a swapped byte order cannot pass.
        stage.m_sLaps = 0x0203;
        stage.m_hWeather = 0x1122334455667788ull;
        // Seven bytes take the terminator along. The eighth stays as the Stage began, and the
        // expected image counts on it being zero.
        std::memcpy(stage.m_szName, "Brumel", 7);
        stage.m_Best = {61.25f, 3};
        stage.m_aSplits.PushBack(Split{20.0f, 4});
        stage.m_aSplits.PushBack(Split{40.5f, 2});
        stage.m_pLeader = &leader;
        stage.m_pSecond = &leader;
        stage.m_aFixed[0] = -1;
        stage.m_aFixed[1] = 7;
    }

    // Builds the image in member order, which is also the order in which ids are handed out: Root
    // 1, Best 2, the two Splits 3 and 4, Leader 5. The whole comes to 177 bytes. Moving or adding
    // a member of Stage shifts the offsets that later tests compute from either end.
    std::vector<uint8_t> ExpectedStage()
    {
        SaveSystem::ExpectedImage e;
        e.Begin("Root", 1);
        e.Count(1);
        e.Value<uint8_t>("Night", 1);
        e.Count(1);
        e.Value<uint16_t>("Laps", 0x0203, 4); // two bytes and two of padding
        e.Count(1);
        e.Value<uint64_t>("Weather", 0x1122334455667788ull);
        e.Count(1);
        // A text is one element of eight bytes, hence the count of 1 before it and not 8.
        e.Fold("Name", 8);
        // The length is passed because a string built from the literal alone would stop at the
        // first zero and lose the last two bytes of the field.
        for (char c : std::string("Brumel\0\0", 8)) e.bytes.push_back(uint8_t(c));
        e.Count(1);
        SplitBody(e, "Best", 2, 61.25f, 3);
        e.Count(2);
        SplitBody(e, "Splits", 3, 20.0f, 4);
        SplitBody(e, "Splits", 4, 40.5f, 2);
        e.Count(1);
        e.Value<uint32_t>("Leader", 5); // the reference, then the body
        SplitBody(e, "Leader", 5, 12.5f, 1);
        e.Count(1);
        e.Value<uint32_t>("Second", 5); // already written: the reference alone
        e.Count(2);
        e.Value<int32_t>("Fixed", -1);
        e.Value<int32_t>("Fixed", 7);
        e.End();
        return e.bytes;
    }
};

TEST(BufferStream, ObjectWithoutSavedMembersIsItsIdAndCheckWord)
{
    SaveSystem::SerializerTable table;
    Empty empty;
    size_t counted = 0;
    std::vector<uint8_t> bytes = Write(table, Empty::GetMetaClass(), &empty, &counted);
    EXPECT_EQ(counted, 8u);
    // The check word of an object without fields is the hash of its member name alone.
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(bytes.size(), 8u);
    // Only the id is compared with this vector, 1 with its low byte first; the check word is
    // compared with the hash on its own.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 4, expected.begin()));
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(bytes.data() + 4), ZUN::Hash32("Root"));
}

TEST_F(StageFixture, WritesEveryKindOfMemberInTheFormatsBytes)
{
    EXPECT_EQ(Write(table, Stage::GetMetaClass(), &stage), ExpectedStage());
}

// Reading does not create objects for pointer slots, so the loaded Stage must bring a Split for
// the stored Leader body to land in. Both slots name the same one, as both stored references carry
// id 5.
TEST_F(StageFixture, ReadsBackWhatItWrote)
{
    std::vector<uint8_t> bytes = Write(table, Stage::GetMetaClass(), &stage);
    Split target;
    Stage loaded;
    loaded.m_pLeader = &target;
    loaded.m_pSecond = &target;
    BufferStream read(table, BufferStream::kModeRead, bytes.data(), bytes.size());
    read.SerializeObject("Root", Stage::GetMetaClass(), &loaded);
    ASSERT_FALSE(read.HasFailed());
    EXPECT_EQ(read.GetPosition(), bytes.size());
    EXPECT_TRUE(loaded.m_bNight);
    EXPECT_EQ(loaded.m_sLaps, 0x0203);
    EXPECT_EQ(loaded.m_hWeather, 0x1122334455667788ull);
    EXPECT_STREQ(loaded.m_szName, "Brumel");
    EXPECT_EQ(loaded.m_Best.m_fTime, 61.25f);
    EXPECT_EQ(loaded.m_Best.m_iPosition, 3);
    ASSERT_EQ(loaded.m_aSplits.Count(), 2u) << "a growable member takes the stored length";
    EXPECT_EQ(loaded.m_aSplits[1].m_fTime, 40.5f);
    EXPECT_EQ(target.m_fTime, 12.5f);
    EXPECT_EQ(loaded.m_pLeader, &target) << "the slot keeps its object";
    EXPECT_EQ(loaded.m_aFixed[0], -1);
    EXPECT_EQ(loaded.m_aFixed[1], 7);
}

// Cuts the 177-byte image at each length from 0 to 176, so the end falls inside every id, count,
// value and check word in turn. At length 0 the vector is empty and its data() may be null. The
// targets are made anew each round because a failed read can leave some members already filled.
TEST_F(StageFixture, ShortBufferFailsAtEveryLengthWithoutReadingPastIt)
{
    std::vector<uint8_t> bytes = Write(table, Stage::GetMetaClass(), &stage);
    for (size_t len = 0; len < bytes.size(); ++len) {
        // A buffer of exactly the short length, so a read past it is a heap fault.
        std::vector<uint8_t> shortBuffer(bytes.begin(), bytes.begin() + std::ptrdiff_t(len));
        Split target;
        Stage loaded;
        loaded.m_pLeader = &target;
        loaded.m_pSecond = &target;
        BufferStream read(table, BufferStream::kModeRead, shortBuffer.data(), shortBuffer.size());
        read.SerializeObject("Root", Stage::GetMetaClass(), &loaded);
        EXPECT_TRUE(read.HasFailed()) << "length " << len;
        // The position may stop short of the cut but not move beyond it, so a refused read must
        // not advance over bytes that are not there.
        EXPECT_LE(read.GetPosition(), len);
    }
}

// A fixed array is stored with its two elements, so a count of 3 or 0 cannot be honoured, unlike
// the growable Splits, which takes the stored length.
TEST_F(StageFixture, DamagedCountsFailTheRead)
{
    std::vector<uint8_t> bytes = Write(table, Stage::GetMetaClass(), &stage);
    struct Case {
        const char* what;
        size_t offsetFromEnd; // of the count's first byte
        uint32_t value;
    } cases[] = {
        // The fixed array's count sits before its two values and the root's check word.
        {"a fixed array of another length", 4 + 8 + 4, 3},
        {"a fixed array of no elements", 4 + 8 + 4, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        // Counted back from the end: 4 for the check word, 8 for the two values and 4 for the
        // count itself. That is 16, or byte 161 of 177.
        ZUN::StoreLittleEndian<uint32_t>(damaged.data() + damaged.size() - c.offsetFromEnd, c.value);
        Split target;
        Stage loaded;
        loaded.m_pLeader = &target;
        BufferStream read(table, BufferStream::kModeRead, damaged.data(), damaged.size());
        read.SerializeObject("Root", Stage::GetMetaClass(), &loaded);
        EXPECT_EQ(read.GetErrorBits(), BufferStream::kErrorFormat) << c.what;
    }
    // A growable array's count far beyond the bytes left is refused, not allocated.
    std::vector<uint8_t> head = bytes;
    // Counted from the front, with each member's own four-byte count included: root id 4, Night 5,
    // Laps 8, Weather 12, Name 12, Best 4 and 24. The count of Splits therefore starts at byte 69.
    const size_t splitsCount = 4 + (4 + 1) + (4 + 4) + (4 + 8) + (4 + 8) + 4 + (4 + 4 + 4 + 4 + 4 + 4);
    ZUN::StoreLittleEndian<uint32_t>(head.data() + splitsCount, 0xFFFFFFFFu);
    Stage loaded;
    BufferStream read(table, BufferStream::kModeRead, head.data(), head.size());
    read.SerializeObject("Root", Stage::GetMetaClass(), &loaded);
    EXPECT_TRUE(read.HasFailed());
    // Failing is not enough by itself, since an array resized first and refused afterwards would
    // fail as well. Bounding its length by the size of the buffer catches a resize to the stored
    // number.
    EXPECT_LE(loaded.m_aSplits.Count(), head.size());
}

// The data holds a Leader body under id 5 while the slot is null. The read must report a format
// error and leave the slot null, not allocate a Split for it.
TEST_F(StageFixture, StoredReferenceWithoutAnObjectToFillFails)
{
    std::vector<uint8_t> bytes = Write(table, Stage::GetMetaClass(), &stage);
    Stage loaded; // no leader object to read into
    BufferStream read(table, BufferStream::kModeRead, bytes.data(), bytes.size());
    read.SerializeObject("Root", Stage::GetMetaClass(), &loaded);
    EXPECT_EQ(read.GetErrorBits(), BufferStream::kErrorFormat);
    EXPECT_EQ(loaded.m_pLeader, nullptr);
}

TEST_F(StageFixture, NullPointerIsFourZeroBytes)
{
    stage.m_pLeader = nullptr;
    stage.m_pSecond = nullptr;
    std::vector<uint8_t> bytes = Write(table, Stage::GetMetaClass(), &stage);
    // Leader and Second: a count of 1 and a zero reference each, then the fixed array.
    const size_t at = bytes.size() - 4 - (4 + 8) - 2 * 8;
    // Two equal groups of eight bytes. Without the Leader body the image is 24 bytes shorter, 153
    // in all, so the comparison starts at byte 121.
    const uint8_t expected[16] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + at, expected, 16), 0);
}

// The bytes changed here are values, not counts or ids, so the read has to succeed and bring them
// into range on the way in.
TEST(BufferStream, ReadValuesAreSound)
{
    SaveSystem::SerializerTable table;
    Stage stage;
    std::memcpy(stage.m_szName, "Abcdefg", 8);
    std::vector<uint8_t> bytes = Write(table, Stage::GetMetaClass(), &stage);
    // Byte 8, behind the root id and the count of Night.
    bytes[4 + 4] = 7;                         // the flag's byte
    // The text starts at byte 33, after root id 4, Night 5, Laps 8, Weather 12 and its own count
    // 4. With all eight bytes turned into letters the terminator has to come from the reader,
    // which leaves seven letters.
    std::memset(bytes.data() + 4 + 5 + 8 + 12 + 4, 'z', 8); // the whole text, no terminator
    Stage loaded;
    BufferStream read(table, BufferStream::kModeRead, bytes.data(), bytes.size());
    read.SerializeObject("Root", Stage::GetMetaClass(), &loaded);
    ASSERT_FALSE(read.HasFailed());
    uint8_t flagByte = 0;
    // The byte is copied out raw, because a bool holding 7 may still test as true and would hide
    // the difference.
    std::memcpy(&flagByte, &loaded.m_bNight, 1);
    EXPECT_EQ(flagByte, 1) << "any byte but 0 reads as a true bool, never as another value";
    EXPECT_EQ(std::strlen(loaded.m_szName), 7u) << "a stored text always ends inside its array";
}

// The check word follows the member names and not the values. The second Split holds 8 and 1
// against the stored 3 and 9 and still passes, while a record of the same size with another name
// in it does not.
TEST(BufferStream, CheckModeComparesLayoutsNotValues)
{
    SaveSystem::SerializerTable table;
    Split split{3.0f, 9};
    std::vector<uint8_t> bytes = Write(table, Split::GetMetaClass(), &split);

    Split other{8.0f, 1};
    BufferStream same(table, BufferStream::kModeCheck, bytes.data(), bytes.size());
    same.SerializeObject("Root", Split::GetMetaClass(), &other);
    EXPECT_TRUE(same.IsVerifyOk());
    EXPECT_EQ(other.m_fTime, 8.0f) << "checking copies nothing";

    SplitRenamed renamed;
    BufferStream foreign(table, BufferStream::kModeCheck, bytes.data(), bytes.size());
    foreign.SerializeObject("Root", SplitRenamed::GetMetaClass(), &renamed);
    EXPECT_FALSE(foreign.IsVerifyOk()) << "same size, a member named otherwise";
    EXPECT_EQ(foreign.GetErrorBits(), BufferStream::kErrorFormat);

    // Leaves 23 of the 24 bytes: both fields are whole and just the last byte of the check word is
    // gone.
    BufferStream cut(table, BufferStream::kModeCheck, bytes.data(), bytes.size() - 1);
    cut.SerializeObject("Root", Split::GetMetaClass(), &other);
    EXPECT_FALSE(cut.IsVerifyOk()) << "a check word that is not there";
}

// A record that gained a member at its end reads the older form: the members stored, the new
// one keeping its value; the newer form reads whole; a cut older form is still refused.
TEST(BufferStream, ARecordGrownAtItsEndReadsItsOlderFormAndKeepsTheNewMember)
{
    SaveSystem::SerializerTable table;
    Split split{3.0f, 9};
    const std::vector<uint8_t> older = Write(table, Split::GetMetaClass(), &split);
    SplitGrown grown;
    // The constructor takes a writable pointer whatever the mode, hence the cast. The test counts
    // on checking and reading leaving the buffer as it is, since three streams use these same
    // bytes in turn.
    BufferStream check(table, BufferStream::kModeCheck, const_cast<uint8_t*>(older.data()), older.size());
    check.SerializeObject("Root", SplitGrown::GetMetaClass(), &grown);
    EXPECT_TRUE(check.IsVerifyOk()) << "the older form is a layout of the grown record";
    BufferStream read(table, BufferStream::kModeRead, const_cast<uint8_t*>(older.data()), older.size());
    // In the older 24 bytes the check word lies at byte 20, where the newer form would begin the
    // count of its third member. The reader has to recognise the end of the object there.
    read.SerializeObject("Root", SplitGrown::GetMetaClass(), &grown);
    EXPECT_FALSE(read.HasFailed());
    EXPECT_EQ(read.GetPosition(), older.size());
    EXPECT_EQ(grown.m_fTime, 3.0f);
    EXPECT_EQ(grown.m_iPosition, 9);
    EXPECT_EQ(grown.m_iLaps, 5) << "not stored: kept";

    // Laps is 7 here while a fresh SplitGrown has 5, so the last check below passes only if the
    // third member is really read.
    SplitGrown written{4.0f, 2, 7};
    const std::vector<uint8_t> newer = Write(table, SplitGrown::GetMetaClass(), &written);
    SplitGrown again;
    BufferStream whole(table, BufferStream::kModeRead, const_cast<uint8_t*>(newer.data()), newer.size());
    whole.SerializeObject("Root", SplitGrown::GetMetaClass(), &again);
    EXPECT_FALSE(whole.HasFailed());
    EXPECT_EQ(again.m_iLaps, 7);

    // Both older fields are whole in these 23 bytes but the check word is not. Nothing then shows
    // that the object ended there, so it must not pass as the older form.
    BufferStream cut(table, BufferStream::kModeRead, const_cast<uint8_t*>(older.data()), older.size() - 1);
    SplitGrown damaged;
    cut.SerializeObject("Root", SplitGrown::GetMetaClass(), &damaged);
    EXPECT_TRUE(cut.HasFailed());
}

namespace {

// Moves a Split's two fields itself and notes, after them, whether the object's closing
// check word is there and matches: what a record that keeps its read only whole asks.
class ClosingWordProbe : public SaveSystem::ISerializer {
public:
    // Once registered, this handles a Split in every pass, counting and writing included. The
    // question is put after both fields, when the closing word is the next thing in the buffer;
    // asked earlier it would meet field data.
    void Serialize(SaveSystem::SerializeContext& context) override
    {
        auto* split = static_cast<Split*>(context.pObject);
        context.pStream->SerializeFloat("Time", &split->m_fTime);
        context.pStream->SerializeInt("Position", &split->m_iPosition);
        intact = context.pStream->ObjectEndsIntact();
    }
    // Keeps the answer of the latest pass, so a test has to set it before the read it wants to
    // judge.
    bool intact = false;
};

} // namespace

TEST(BufferStream, AnObjectCanAskWhetherItsClosingCheckWordIsThere)
{
    SaveSystem::SerializerTable table;
    ClosingWordProbe probe;
    table.Register(Split::GetMetaClass(), &probe);
    Split split{3.0f, 9};
    const std::vector<uint8_t> bytes = Write(table, Split::GetMetaClass(), &split);
    EXPECT_FALSE(probe.intact) << "only a read asks";

    std::vector<uint8_t> damaged = bytes;
    // Changes one bit of the last byte: the word keeps its length but no longer matches.
    damaged.back() ^= 0x40;
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        bool intact;
    } cases[] = {
        {"the whole object", bytes, true},
        {"one byte of the word missing", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), false},
        {"the whole word missing", std::vector<uint8_t>(bytes.begin(), bytes.end() - 4), false},
        {"another word", damaged, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> data = c.data;
        Split target;
        // Starts from the opposite of the expected answer, so a probe that was not called fails
        // the case.
        probe.intact = !c.intact;
        BufferStream read(table, BufferStream::kModeRead, data.data(), data.size());
        read.SerializeObject("Root", Split::GetMetaClass(), &target);
        EXPECT_EQ(probe.intact, c.intact) << c.what;
        EXPECT_EQ(target.m_iPosition, 9) << c.what << ": the fields themselves were all there";
    }
}

namespace {

// Two nodes naming splits: the first names the owned split, whose body comes after it;
// the second names the split held in place, written before it.
struct ChainFixture : ::testing::Test {
    SaveSystem::SerializerTable table;
    Split owned{7.5f, 2};
    Chain chain;

    void SetUp() override
    {
        chain.m_iTag = 0x51;
        chain.m_First.m_iValue = 10;
        chain.m_Second.m_iValue = 20;
        chain.m_Split = {3.25f, 1};
        chain.m_pOwned = &owned;
        // The same Split is named twice, by this link and by m_pOwned. The body is written through
        // m_pOwned; the link stores an id and nothing more.
        chain.m_First.m_pSplit = &owned;
        chain.m_Second.m_pSplit = &chain.m_Split;
    }
    // The last argument is the id the linked object is expected to carry, which may belong to a
    // body that comes later in the bytes.
    static void NodeBody(SaveSystem::ExpectedImage& e, const char* member, uint32_t id, int32_t value, uint32_t split)
    {
        e.Begin(member, id);
        e.Count(1);
        e.Value<int32_t>("Value", value);
        e.Count(1);
        e.Value<uint32_t>("Split", split); // the id alone, never a body
        e.End();
    }
    // Takes the bytes by value to get a writable copy of a const image. The unresolved links are
    // counted after the root is finished, because a link may name an object stored further on.
    void Read(std::vector<uint8_t> bytes, Chain& into, BufferStream::Mode mode, size_t* unresolved,
                              bool* failed)
    {
        BufferStream read(table, mode, bytes.data(), bytes.size());
        read.SerializeObject("Root", Chain::GetMetaClass(), &into);
        *unresolved = read.GetUnresolvedReferenceCount();
        *failed = read.HasFailed();
    }
    // Where the first node's reference lies: the root's id, the tag, the node's id and value.
    static constexpr size_t kFirstReference = 4 + 8 + 4 + 4 + 8 + 4;
};

} // namespace

// Ids follow the first mention and not the order of the bodies: Root 1, First 2, the owned Split 3
// through First's link, the Split held in place 4, Second 5. Body 4 therefore comes before body 3.
TEST_F(ChainFixture, WritesLinksAsTheIdsTheirObjectsAreWrittenUnder)
{
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Count(1);
    e.Value<int32_t>("Tag", 0x51);
    e.Count(1);
    NodeBody(e, "First", 2, 10, 3); // the owned split takes id 3 here, before its body
    e.Count(1);
    SplitBody(e, "Split", 4, 3.25f, 1);
    e.Count(1);
    e.Value<uint32_t>("Owned", 3);
    SplitBody(e, "Owned", 3, 7.5f, 2);
    e.Count(1);
    NodeBody(e, "Second", 5, 20, 4);
    e.End();
    EXPECT_EQ(Write(table, Chain::GetMetaClass(), &chain), e.bytes);
}

TEST_F(ChainFixture, ReadsEachLinkOntoTheObjectReadUnderItsId)
{
    const std::vector<uint8_t> bytes = Write(table, Chain::GetMetaClass(), &chain);
    Split target;
    Split stale;
    Chain loaded;
    loaded.m_pOwned = &target;
    loaded.m_First.m_pSplit = &stale; // what a slot held before is not kept
    // Both results start from values the checks reject, so Read has to set them.
    size_t unresolved = 9;
    bool failed = true;
    Read(bytes, loaded, BufferStream::kModeRead, &unresolved, &failed);
    ASSERT_FALSE(failed);
    EXPECT_EQ(unresolved, 0u);
    EXPECT_EQ(loaded.m_First.m_pSplit, &target) << "a link written before its object";
    // The expected address is the loaded Chain's own member. A pointer into the source chain would
    // mean that an address had been carried over instead of an id.
    EXPECT_EQ(loaded.m_Second.m_pSplit, &loaded.m_Split) << "a link written after its object";
    EXPECT_EQ(target.m_fTime, 7.5f);
    EXPECT_EQ(loaded.m_Second.m_iValue, 20);
    // Writing the copy gives the same bytes only if its links share objects just as the source
    // does, since the sharing decides the ids.
    EXPECT_EQ(Write(table, Chain::GetMetaClass(), &loaded), bytes);
}

// Two outcomes are told apart. An id with no object behind it leaves the link null and is counted,
// and the read still succeeds; an id that belongs to an object of another class fails the read and
// is not counted.
TEST_F(ChainFixture, LinksTheDataCannotAnswerAreLeftNull)
{
    struct Case {
        const char* what;
        uint32_t firstReference; // stored over the first node's link; 0 keeps it
        bool ownedWritten;       // the owned split is in the data
        bool failed;
        size_t unresolved;
    } cases[] = {
        {"an object outside the data", 0, false, false, 1},
        {"an id no object carries", 99, true, false, 1},
        {"the root, of another class", 1, true, true, 0},
        {"a node read later, of another class", 5, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Split outside{1.0f, 1};
        Chain source;
        source.m_pOwned = c.ownedWritten ? &owned : nullptr;
        // In the first case the link names a Split that no member owns. It gets an id but no body
        // is written, so the reader finds nothing under that id.
        source.m_First.m_pSplit = c.ownedWritten ? &owned : &outside;
        source.m_Second.m_pSplit = &source.m_Split;
        std::vector<uint8_t> bytes = Write(table, Chain::GetMetaClass(), &source);
        // The reference lies at byte 32: root id 4, tag 8, the count of First 4, node id 4, value
        // 8, the link's count 4. The check word does not cover values, which is why a read with id
        // 99 in this place can still succeed.
        if (c.firstReference) ZUN::StoreLittleEndian<uint32_t>(bytes.data() + kFirstReference, c.firstReference);
        Split target;
        Chain loaded;
        loaded.m_pOwned = &target;
        // Filled beforehand, so the null expected at the end must come from the read.
        loaded.m_First.m_pSplit = &target;
        size_t unresolved = 0;
        bool failed = false;
        Read(bytes, loaded, BufferStream::kModeRead, &unresolved, &failed);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(unresolved, c.unresolved);
        EXPECT_EQ(loaded.m_First.m_pSplit, nullptr);
    }
}

TEST_F(ChainFixture, CheckingReadsLinksWithoutTouchingThem)
{
    const std::vector<uint8_t> bytes = Write(table, Chain::GetMetaClass(), &chain);
    Split target;
    Chain other;
    other.m_pOwned = &target;
    // First starts with a pointer and Second with null, so a check that wrote to either slot would
    // show.
    other.m_First.m_pSplit = &target;
    BufferStream check(table, BufferStream::kModeCheck, const_cast<uint8_t*>(bytes.data()), bytes.size());
    check.SerializeObject("Root", Chain::GetMetaClass(), &other);
    EXPECT_TRUE(check.IsVerifyOk());
    EXPECT_EQ(check.GetUnresolvedReferenceCount(), 0u);
    EXPECT_EQ(other.m_First.m_pSplit, &target);
    EXPECT_EQ(other.m_Second.m_pSplit, nullptr);
}
