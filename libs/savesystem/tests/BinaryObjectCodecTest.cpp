// The object codec: the frame's bytes, sizes, the check before a load, shared objects
// followed by their stored ids, self-serializing objects and the typed helpers.
#include "libs/savesystem/BinaryObjectCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/Serializable.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/StreamRecords.h"
#include "platform/engine/Hash.h"

using SaveSystem::BinaryObjectCodec;
using SaveSystem::BufferStream;
using namespace StreamRecords;

namespace {

// Sizes the buffer with ComputeSize and expects Write to succeed in it, so every test that encodes
// through here also checks that the two passes agree. A failed write is reported but does not stop
// the test; the bytes are returned all the same.
std::vector<uint8_t> Encode(BinaryObjectCodec& codec, const ZUN::Metadata::Class* cls, void* object)
{
    std::vector<uint8_t> bytes(codec.ComputeSize(cls, object));
    EXPECT_EQ(codec.Write(cls, object, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    return bytes;
}

// A record with a settings block of its own form: a size, then that many raw bytes.
struct Settings : SaveSystem::Serializable {
    uint32_t m_uiBufferSize = 0;
    uint8_t m_aBuffer[16] = {};
    int16_t m_sVersion = 0;
    char m_cTag = 0;
    uint8_t m_aReserved[1024] = {};

    // One routine serves counting, writing, checking and reading, so the order of these calls is
    // the stored layout. Behind the 24 bytes of frame and root id the fields land at 24 (size), 28
    // (buffer), 44 (version), 48 (tag) and 49 (reserved byte).
    void Serialize(SaveSystem::SerializeContext* context) override
    {
        BufferStream& s = *context->pStream;
        s.SerializeInt("m_uiBufferSize", &m_uiBufferSize);
        // All 16 bytes move whatever m_uiBufferSize holds, which keeps the offsets of the later
        // fields fixed.
        s.SerializeRaw("m_pBuffer", m_aBuffer, sizeof(m_aBuffer));
        s.SerializeInt16("Version", &m_sVersion);
        s.SerializeChar("Tag", &m_cTag);
        s.SerializeReservedSpace("ReservedSpace", m_aReserved);
    }
};

// The leader is stored before the second reference, so when both name one object the body goes
// with the leader and the second holds only an id.
void StagePair(Stage& stage, Split* first, Split* second)
{
    stage.m_pLeader = first;
    stage.m_pSecond = second;
}

} // namespace

TEST(BinaryObjectCodec, RootWithoutSavedMembersIsTwentyEightBytes)
{
    SaveSystem::SerializerTable table;
    BinaryObjectCodec codec(table);
    Empty empty;
    // 20 bytes of frame, 4 of root id and 4 of check word. With no saved members, the check word
    // is the hash of the root's name alone.
    EXPECT_EQ(codec.ComputeSize(Empty::GetMetaClass(), &empty), 28u);
    const std::vector<uint8_t> bytes = Encode(codec, Empty::GetMetaClass(), &empty);
    // "B", "S", 0, "L", four zero words, the root's id 1 and its check word.
    std::vector<uint8_t> expected = {'B', 'S', 0, 'L', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    ZUN::AppendLittleEndian<uint32_t>(expected, ZUN::Hash32("Root"));
    EXPECT_EQ(bytes, expected);
}

TEST(BinaryObjectCodec, OnlyLittleEndianOrdersAreAccepted)
{
    SaveSystem::SerializerTable table;
    BinaryObjectCodec codec(table);
    EXPECT_TRUE(codec.SetOptions(true, 1));
    EXPECT_FALSE(codec.SetOptions(true, 2)) << "nothing in the game writes swapped data";
    Empty empty;
    // The refused call must leave the options as they were: the order byte written afterwards is
    // still 'L'.
    EXPECT_EQ(Encode(codec, Empty::GetMetaClass(), &empty)[3], 'L');
}

// A stage with a distinct value in each kind of member, built anew for every test. The table is
// declared before the codec because the codec is constructed from it, and the leader lives in the
// fixture so that the stage's pointers stay valid throughout a test.
struct CodecStage : ::testing::Test {
    SaveSystem::SerializerTable table;
    BinaryObjectCodec codec{table};
    Split leader{12.5f, 1};
    Stage stage;

    void SetUp() override
    {
        stage.m_bNight = true;
        stage.m_sLaps = 3;
        stage.m_hWeather = 0xABCDull;
        std::memcpy(stage.m_szName, "Kenya", 6);
        stage.m_Best = {61.25f, 3};
        stage.m_aSplits.PushBack(Split{20.0f, 4});
        stage.m_aSplits.PushBack(Split{40.5f, 2});
        // Both references name one object, so the default image stores the leader's body once;
        // ReferencesFollowTheStoredIds builds the other form.
        StagePair(stage, &leader, &leader);
        stage.m_aFixed[0] = 5;
    }
};

TEST_F(CodecStage, WriteFillsExactlyTheComputedSizeAndReadsBack)
{
    const std::vector<uint8_t> bytes = Encode(codec, Stage::GetMetaClass(), &stage);
    // Frame 20, root id 4, the nine members' counts and bytes (bodies of a split: 24), the
    // root's check word: the second reference to the leader is its id alone.
    EXPECT_EQ(bytes.size(), 20u + 4 + (4 + 1) + (4 + 4) + (4 + 8) + (4 + 8) + (4 + 24) + (4 + 48) + (4 + 4 + 24) +
                                (4 + 4) + (4 + 8) + 4);
    EXPECT_TRUE(codec.Verify(Stage::GetMetaClass(), &stage, bytes.data(), bytes.size()));
    Split target;
    Stage loaded;
    // The first reference needs an object to receive the stored body. The second may stay empty,
    // since its id repeats one already read and the codec fills in the pointer.
    StagePair(loaded, &target, nullptr);
    ASSERT_EQ(codec.Read(Stage::GetMetaClass(), &loaded, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    EXPECT_EQ(loaded.m_aSplits.Count(), 2u);
    EXPECT_EQ(target.m_fTime, 12.5f);
    EXPECT_EQ(loaded.m_pSecond, &target) << "a reference to an object read before points at it";
    EXPECT_STREQ(loaded.m_szName, "Kenya");
    EXPECT_EQ(loaded.m_aFixed[0], 5);
}

TEST_F(CodecStage, ShortBufferIsAnOverflowForTheWriter)
{
    // One byte too few, so only the very last part of the write fails to fit. The writer reports
    // the overflow bit alone, whereas a cut image gives a reader the format bit as well.
    std::vector<uint8_t> bytes(codec.ComputeSize(Stage::GetMetaClass(), &stage) - 1);
    EXPECT_EQ(codec.Write(Stage::GetMetaClass(), &stage, bytes.data(), bytes.size()), BufferStream::kErrorOverflow);
    EXPECT_FALSE(codec.GetLastError().empty());
}

TEST_F(CodecStage, FixedTextIsStoredWithZerosPastItsEnd)
{
    // The literal is eight bytes with its closing zero, so "xyzw" stays in the array behind the
    // terminator. Those leftovers must not reach the file, or equal names could give different
    // bytes.
    std::memcpy(stage.m_szName, "Ab\0xyzw", 8);
    const std::vector<uint8_t> bytes = Encode(codec, Stage::GetMetaClass(), &stage);
    // After the frame and root id: Night (4 + 1), Laps (4 + 4), Weather (4 + 8), the count.
    const size_t at = 24 + 5 + 8 + 12 + 4;
    const uint8_t expected[8] = {'A', 'b', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + at, expected, 8), 0);
}

// Every refused image leaves the loading object exactly as it was.
TEST_F(CodecStage, RefusedImagesChangeNothing)
{
    const std::vector<uint8_t> good = Encode(codec, Stage::GetMetaClass(), &stage);
    // Each case flips bits in one byte of a good image. Offsets near the end are counted backwards
    // from the image's size of 197: the fixed array's count is at 197 - 4 - 8 - 4 = 181, and the
    // leader's id at 197 - 4 - 12 - 8 - 24 - 4 = 145. A member added to Stage behind these places
    // shifts them.
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
    } cases[] = {
        {"first magic byte", 0, 'X'},
        {"second magic byte", 1, 'T'},
        {"third magic byte", 2, 1},
        {"byte order", 3, 'Q'},
        {"the version (first reserved word) of a later program", 4, 2},
        {"last reserved word", 19, 0x80},
        {"a fixed array's count", good.size() - 4 - 8 - 4, 3},
        {"the root's check word", good.size() - 1, 0x5A},
        {"the stored reference of the first pointer", good.size() - 4 - 12 - 8 - 24 - 4, 9},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = good;
        // None of the values is zero, so the XOR is certain to change the byte. The version byte,
        // for example, goes from 0 to 2.
        damaged[c.offset] ^= c.value;
        Split target{1.0f, 1};
        Stage loaded;
        StagePair(loaded, &target, &target);
        // The values set before the read differ from the stored ones, so a partial read would
        // show: the image holds 12.5 for the leader, not 1.0, and two splits, not none.
        loaded.m_aFixed[1] = 77;
        EXPECT_NE(codec.Read(Stage::GetMetaClass(), &loaded, damaged.data(), damaged.size()), 0u) << c.what;
        EXPECT_FALSE(codec.GetLastError().empty()) << c.what;
        EXPECT_EQ(loaded.m_aSplits.Count(), 0u) << c.what;
        EXPECT_EQ(loaded.m_aFixed[1], 77) << c.what;
        EXPECT_FALSE(loaded.m_bNight) << c.what;
        EXPECT_EQ(target.m_fTime, 1.0f) << c.what;
    }
    // Every proper prefix is tried, from the empty image up to one byte short, so a cut inside the
    // frame, a count, a body or the check word is refused alike.
    for (size_t len = 0; len < good.size(); ++len) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(len));
        Split target{1.0f, 1};
        Stage loaded;
        StagePair(loaded, &target, &target);
        EXPECT_EQ(codec.Read(Stage::GetMetaClass(), &loaded, cut.data(), cut.size()),
                  BufferStream::kErrorFormat | BufferStream::kErrorOverflow)
            << "length " << len;
        EXPECT_FALSE(loaded.m_bNight);
        EXPECT_EQ(loaded.m_aSplits.Count(), 0u);
    }
}

TEST_F(CodecStage, BigEndianMarkReadsTheValuesAsTheyAre)
{
    std::vector<uint8_t> bytes = Encode(codec, Stage::GetMetaClass(), &stage);
    // 'B' is an accepted mark, unlike the damaged order byte in RefusedImagesChangeNothing, but it
    // makes the reader swap nothing: the little-endian value still comes back as 0xABCD.
    bytes[3] = 'B';
    Split target;
    Stage loaded;
    StagePair(loaded, &target, &target);
    ASSERT_EQ(codec.Read(Stage::GetMetaClass(), &loaded, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(loaded.m_hWeather, 0xABCDull);
}

TEST_F(CodecStage, ChangedLayoutFailsTheCheckBeforeAnyByteIsRead)
{
    Split split{3.0f, 9};
    const std::vector<uint8_t> bytes = Encode(codec, Split::GetMetaClass(), &split);
    // Reading under a different class than the one written must fail on the check word. The reader
    // starts at 5.0 and the image holds 3.0, so an unchanged 5.0 shows that the body was not read.
    SplitRenamed renamed{5.0f, 5};
    EXPECT_FALSE(codec.Verify(SplitRenamed::GetMetaClass(), &renamed, bytes.data(), bytes.size()));
    EXPECT_EQ(codec.Read(SplitRenamed::GetMetaClass(), &renamed, bytes.data(), bytes.size()), BufferStream::kErrorFormat);
    EXPECT_NE(codec.GetLastError().find("check word"), std::string::npos) << codec.GetLastError();
    EXPECT_EQ(renamed.m_fTime, 5.0f);
}

TEST_F(CodecStage, GrowableMemberVerifiesWithItsStoredLength)
{
    // Added to the two splits from SetUp this makes five. Element 4 is the last one pushed, with i
    // = 2, hence the position 2 expected below.
    for (int i = 0; i < 3; ++i) stage.m_aSplits.PushBack(Split{float(i), i});
    const std::vector<uint8_t> bytes = Encode(codec, Stage::GetMetaClass(), &stage);
    Split target;
    Stage loaded; // no splits yet: the check walks the five stored ones
    StagePair(loaded, &target, &target);
    EXPECT_TRUE(codec.Verify(Stage::GetMetaClass(), &loaded, bytes.data(), bytes.size()));
    EXPECT_EQ(loaded.m_aSplits.Count(), 0u) << "checking changes nothing";
    ASSERT_EQ(codec.Read(Stage::GetMetaClass(), &loaded, bytes.data(), bytes.size()), 0u) << codec.GetLastError();
    ASSERT_EQ(loaded.m_aSplits.Count(), 5u);
    EXPECT_EQ(loaded.m_aSplits[4].m_iPosition, 2);
    // And with more elements than stored: the read shortens the array.
    Stage longer;
    StagePair(longer, &target, &target);
    for (int i = 0; i < 7; ++i) longer.m_aSplits.PushBack(Split{});
    EXPECT_TRUE(codec.Verify(Stage::GetMetaClass(), &longer, bytes.data(), bytes.size()));
    ASSERT_EQ(codec.Read(Stage::GetMetaClass(), &longer, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(longer.m_aSplits.Count(), 5u);
}

// The stored ids decide which references share an object, whatever the reader's slots held.
TEST_F(CodecStage, ReferencesFollowTheStoredIds)
{
    const std::vector<uint8_t> shared = Encode(codec, Stage::GetMetaClass(), &stage);
    Split second{2.0f, 2};
    StagePair(stage, &leader, &second);
    const std::vector<uint8_t> apart = Encode(codec, Stage::GetMetaClass(), &stage);
    // Shared, the second reference costs a count and an id; apart, it is followed by a split's
    // 24-byte body as well, so the image grows from 197 to 221 bytes.
    EXPECT_EQ(apart.size(), shared.size() + 24) << "the second object has a body of its own";

    struct Case {
        const char* what;
        const std::vector<uint8_t>* bytes;
        // An empty second slot takes precedence, so `readerShares` has no effect when this is set.
        bool secondSlotEmpty;
        bool readerShares;
        uint32_t result;
    } cases[] = {
        {"stored shared, reader shares", &shared, false, true, 0},
        {"stored shared, reader's second slot empty", &shared, true, false, 0},
        {"stored shared, reader holds two objects", &shared, false, false, BufferStream::kErrorFormat},
        {"stored apart, reader holds two objects", &apart, false, false, 0},
        {"stored apart, reader shares", &apart, false, true, BufferStream::kErrorFormat},
        {"stored apart, reader's second slot empty", &apart, true, false, BufferStream::kErrorFormat},
    };
    for (const Case& c : cases) {
        // Negative values appear in neither image, so an untouched object can be told from one
        // that was read.
        Split a{-1.0f, -1}, b{-2.0f, -2};
        Stage loaded;
        StagePair(loaded, &a, c.secondSlotEmpty ? nullptr : (c.readerShares ? &a : &b));
        EXPECT_EQ(codec.Read(Stage::GetMetaClass(), &loaded, c.bytes->data(), c.bytes->size()), c.result) << c.what;
        if (c.result != 0) {
            EXPECT_EQ(a.m_fTime, -1.0f) << c.what << ": a refused image changes nothing";
            continue;
        }
        EXPECT_EQ(a.m_fTime, 12.5f) << c.what;
        // In the shared image the second pointer must end at `a`, even when it started empty. In
        // the other, `b` must have received the second split's 2.0.
        if (c.bytes == &shared) EXPECT_EQ(loaded.m_pSecond, &a) << c.what;
        else EXPECT_EQ(b.m_fTime, 2.0f) << c.what;
    }
}

TEST(BinaryObjectCodec, SerializableMovesItsOwnFieldsWithTheHelpersSizes)
{
    SaveSystem::SerializerTable table;
    SaveSystem::SerializableSerializer serializer;
    // The serializer is registered for the base class, and the calls below pass that class too,
    // yet it is the fields of Settings that move, through its override of Serialize.
    table.Register(SaveSystem::Serializable::GetMetaClass(), &serializer);
    BinaryObjectCodec codec(table);
    Settings settings;
    settings.m_uiBufferSize = 16;
    for (uint8_t i = 0; i < 16; ++i) settings.m_aBuffer[i] = uint8_t(i * 3);
    settings.m_sVersion = -2;
    settings.m_cTag = 'q';
    settings.m_aReserved[0] = 9;
    settings.m_aReserved[1] = 8; // past the one byte the format keeps
    const std::vector<uint8_t> bytes = Encode(codec, SaveSystem::Serializable::GetMetaClass(), &settings);

    ASSERT_EQ(bytes.size(), 20u + 4 + 4 + 16 + 4 + 1 + 1 + 4);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(bytes.data() + 24), 16u);
    // The buffer starts at 28 and element 5 was set to 5 * 3 = 15.
    EXPECT_EQ(bytes[28 + 5], 15u);
    // The upper two bytes are zero, not a sign extension: -2 is stored as 0x0000FFFE, and the read
    // gets -2 back from the lower 16 bits.
    const uint8_t version[4] = {0xFE, 0xFF, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 44, version, 4), 0) << "a 16-bit value takes four bytes";
    EXPECT_EQ(bytes[48], 'q');
    EXPECT_EQ(bytes[49], 9) << "one byte of the reserved space";

    Settings loaded;
    ASSERT_EQ(codec.Read(SaveSystem::Serializable::GetMetaClass(), &loaded, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(loaded.m_sVersion, -2);
    EXPECT_EQ(loaded.m_cTag, 'q');
    EXPECT_EQ(loaded.m_aBuffer[15], 45);
    EXPECT_EQ(loaded.m_aReserved[0], 9);
    // The 8 written to this element was not stored, so the loaded record keeps its initial zero.
    EXPECT_EQ(loaded.m_aReserved[1], 0);
}

TEST(BinaryObjectCodec, TransientObjectHelperMovesNothing)
{
    SaveSystem::SerializerTable table;
    ZUN::CObjectId id("Finland");
    BufferStream plain(table, BufferStream::kModeCount, nullptr, 0);
    plain.SerializeObjectId("Rally", &id);
    BufferStream transient(table, BufferStream::kModeCount, nullptr, 0);
    // The third argument marks the value as transient. For an object id it suppresses the whole
    // entry, and the total stays at zero.
    transient.SerializeObjectId("Rally", &id, true);
    EXPECT_GT(plain.GetTotal(), 0u);
    EXPECT_EQ(transient.GetTotal(), 0u);
    int32_t value = 4;
    transient.SerializeInt("Value", &value, true);
    // The total was still zero after the id, so these four bytes are the integer's alone.
    EXPECT_EQ(transient.GetTotal(), 4u) << "a transient value is moved all the same";
}

// A serializer given to a family's root with `linked` serves its registered subclasses.
namespace {
struct Shape {
    uint64_t m_hKind = 0;
    ZUN_METADATA_DECLARE(Shape);
};
struct Circle : Shape {
    float m_fRadius = 0.0f;
    ZUN_METADATA_DECLARE(Circle);
};
// The test recognises this serializer by its address in what Find returns; no object is serialized
// through it.
struct CountingSerializer : SaveSystem::ISerializer {
    int calls = 0;
    void Serialize(SaveSystem::SerializeContext&) override { ++calls; }
};
} // namespace

ZUN_METADATA_DEFINE(Shape, "CodecTest::Shape")
{
    c.StructIdProperty("Kind");
    c.Member("Kind", &Shape::m_hKind).NotSaved();
}

ZUN_METADATA_DEFINE(Circle, "CodecTest::Circle")
{
    c.Parent<Shape>();
    c.StructId(7);
    c.Member("Radius", &Circle::m_fRadius);
}

TEST(SerializerTable, LinkedRegistrationReachesTheSubclasses)
{
    SaveSystem::SerializerTable table;
    CountingSerializer counting;
    // The result is dropped on purpose: the call makes sure that Circle's class has been set up
    // before its parent is registered, since a linked registration serves registered subclasses.
    Circle::GetMetaClass();
    table.Register(Shape::GetMetaClass(), &counting, false);
    EXPECT_NE(&table.Find(Circle::GetMetaClass()), &counting);
    // Registering the same class again with `linked` takes effect over the plain registration,
    // which had served Shape without reaching Circle.
    table.Register(Shape::GetMetaClass(), &counting, true);
    EXPECT_EQ(&table.Find(Circle::GetMetaClass()), &counting);
}

// The frame's first reserved word is the version of the stored form: the game's saves write
// the current one, files of today (0) still read, and a later program's data is refused
// with its own error (the save target reports it as 28, never as damage).
TEST_F(CodecStage, TheVersionWordIsWrittenReadAndALaterOneRefused)
{
    BinaryObjectCodec saves(table);
    ASSERT_TRUE(saves.SetVersion(BinaryObjectCodec::kCurrentVersion));
    // A version beyond the current one is refused and leaves the earlier setting in force, as the
    // word checked in the next image shows.
    EXPECT_FALSE(saves.SetVersion(BinaryObjectCodec::kCurrentVersion + 1));
    const std::vector<uint8_t> current = Encode(saves, Stage::GetMetaClass(), &stage);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(current.data() + 4), BinaryObjectCodec::kCurrentVersion);
    const std::vector<uint8_t> first = Encode(codec, Stage::GetMetaClass(), &stage);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(first.data() + 4), 0u) << "replays and messages keep the first form";
    struct Case {
        uint32_t version;
        uint32_t bits;
    } cases[] = {{0, 0}, {BinaryObjectCodec::kCurrentVersion, 0},
                 {BinaryObjectCodec::kCurrentVersion + 1, BufferStream::kErrorNewerVersion},
                 {0xFFFFFFFFu, BufferStream::kErrorNewerVersion}};
    for (const Case& c : cases) {
        // Only the version word differs between the cases, the rest being the image of version 0,
        // so the outcome depends on that word alone.
        std::vector<uint8_t> image = first;
        ZUN::StoreLittleEndian<uint32_t>(image.data() + 4, c.version);
        Split target{1.0f, 1};
        Stage loaded;
        StagePair(loaded, &target, &target);
        const uint32_t bits = codec.Read(Stage::GetMetaClass(), &loaded, image.data(), image.size());
        EXPECT_EQ(bits & BufferStream::kErrorNewerVersion, c.bits) << c.version;
        // Checked beside the single bit above, this makes sure that an accepted version reads
        // without any other error either.
        EXPECT_EQ(bits == 0, c.bits == 0) << c.version;
        EXPECT_EQ(loaded.m_bNight, c.bits == 0 ? stage.m_bNight : false) << c.version;
    }
}
