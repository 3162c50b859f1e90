// Targets and binders: what each binder accepts, how each target produces and takes a
// file's bytes, the stored headers and the listing templates.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BinaryObjectCodec.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/MetadataSerializer.h"
#include "libs/savesystem/MetadataTargetBinder.h"
#include "libs/savesystem/RawBufferTargetBinder.h"
#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/SaveHeaders.h"
#include "libs/savesystem/SelectableList.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "libs/savesystem/TextDeviceTarget.h"
#include "libs/savesystem/TextTargetBinder.h"
#include "libs/savesystem/tests/ExpectedImage.h"
#include "libs/savesystem/tests/StreamRecords.h"

using namespace SaveSystem;

namespace {

// Saves through a target as the device does: Begin as source, the bytes, End.
std::vector<uint8_t> SaveThrough(ElementTarget& target)
{
    // SetIncomingSize has no part here: PrepareSize settles the size, and GetOwnSize then tells
    // how many bytes the buffer from Begin holds. The bytes are copied out before End, so the
    // result does not depend on what End does with the buffer.
    uint8_t* buffer = nullptr;
    EXPECT_TRUE(target.PrepareSize());
    EXPECT_EQ(target.Begin(ElementTarget::kSource, &buffer), kResultSuccess);
    std::vector<uint8_t> bytes(buffer, buffer + target.GetOwnSize());
    EXPECT_EQ(target.End(), kResultSuccess);
    return bytes;
}

// The loading counterpart of SaveThrough. The size is announced before Begin so that a target can
// judge it before handing out a buffer. A refusal from Begin is returned at once, with no copy and
// no End; otherwise the answer is End's, so a caller sees one result whichever step refused.
EResult LoadThrough(ElementTarget& target, const std::vector<uint8_t>& bytes)
{
    target.SetIncomingSize(bytes.size());
    uint8_t* buffer = nullptr;
    EResult begun = target.Begin(ElementTarget::kDestination, &buffer);
    if (begun != kResultSuccess) return begun;
    // An empty vector may give a null data pointer, which memcpy must not receive even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    return target.End();
}

} // namespace

// Pins the stored image byte for byte. The total adds up as 20 bytes before the root, 4 to open
// it, 2 × (4 + 64) for the names, 3 × (4 + 4) for the integers, 5 × (4 + 1) for the time bytes, 4
// + 4 for the year and 4 to close: 221. Each member's value follows a four-byte count.
TEST(SaveHeaders, CareerHeaderFileIsTwoHundredTwentyOneBytes)
{
    SerializerTable table;
    SaveGame::CareerSaveHeader header;
    // Six bytes are three UTF-16 characters without their terminator. The rest of the field has to
    // be zero already, as the expected image has zeros from byte 6 on.
    std::memcpy(header.m_PlayerName, u"Mia", 6);
    header.m_RepLevel = 4;
    header.m_Completion = 37;
    header.m_Season = 2;
    header.m_ucHour = 9;
    header.m_ucMinute = 7;
    header.m_ucSecond = 0;
    header.m_ucDay = 5;
    header.m_ucMonth = 3;
    header.m_sYear = 2026;
    BinaryObjectCodec codec(table);
    std::vector<uint8_t> bytes(codec.ComputeSize(SaveGame::CareerSaveHeader::GetMetaClass(), &header));
    ASSERT_EQ(bytes.size(), 221u);
    ASSERT_EQ(codec.Write(SaveGame::CareerSaveHeader::GetMetaClass(), &header, bytes.data(), bytes.size()), 0u);

    // The expected image is built by hand in stored order instead of through the codec, so a
    // change to the writer cannot alter both sides of the comparison at once.
    ExpectedImage e;
    for (char c : {'B', 'S', '\0', 'L'}) e.Value<uint8_t>("Unnamed", uint8_t(c));
    for (const char* r : {"Reserved_1", "Reserved_2", "Reserved_3", "Reserved_4"}) e.Value<uint32_t>(r, 0);
    e.Begin("Root", 1);
    // Its own members first, then the base's.
    e.Count(1);
    e.Fold("m_PlayerName", 64);
    // Each character lies low byte first, so "Mia" becomes M 0 i 0 a 0, and the other 58 of the 64
    // bytes are zero.
    for (int i = 0; i < 64; ++i) e.bytes.push_back(i < 6 ? uint8_t("M\0i\0a\0"[i]) : 0);
    e.Count(1);
    e.Fold("m_TeamName", 64);
    e.bytes.insert(e.bytes.end(), 64, 0);
    e.Count(1);
    e.Value<int32_t>("m_RepLevel", 4);
    e.Count(1);
    e.Value<int32_t>("m_Completion", 37);
    e.Count(1);
    e.Value<int32_t>("m_Season", 2);
    // These are the names under which the image knows the fields, and they differ from the C++
    // members: m_ucHour is stored as "Hour". Their order here is the order in the file.
    const std::pair<const char*, uint8_t> bytesOfTime[] = {{"Hour", 9}, {"Minute", 7}, {"Second", 0}, {"Day", 5}, {"Month", 3}};
    for (auto [name, v] : bytesOfTime) {
        e.Count(1);
        e.Value<uint8_t>(name, v);
    }
    e.Count(1);
    // The year is a 16-bit value that takes four bytes in the image; with two the total would be
    // 219 instead of 221.
    e.Value<uint16_t>("Year", 2026, 4);
    e.End();
    EXPECT_EQ(bytes, e.bytes);
}

TEST(SaveHeaders, HeaderWithDownloadDependenciesVerifiesAndReadsBack)
{
    SerializerTable table;
    BinaryObjectCodec codec(table);
    SaveGame::SingleRallySaveHeader saved;
    saved.m_aDLCDependency.PushBack(0x1111ull);
    saved.m_aDLCDependency.PushBack(0x2222ull);
    // The number of dependencies is a member of its own beside the list, and PushBack on the list
    // does not set it, so the test sets both.
    saved.m_iDependencyNum = 2;
    saved.m_RallyHash = ZUN::CObjectId("Kenya");
    saved.m_sYear = 2030;
    std::vector<uint8_t> bytes(codec.ComputeSize(SaveGame::SingleRallySaveHeader::GetMetaClass(), &saved));
    ASSERT_EQ(codec.Write(SaveGame::SingleRallySaveHeader::GetMetaClass(), &saved, bytes.data(), bytes.size()), 0u);
    SaveGame::SingleRallySaveHeader fresh; // as a listing makes it: no dependencies yet
    // The stored header holds two ids while the object checked against holds none. Verify must
    // still accept it, since a reader cannot know the length of the list before it has read the
    // file.
    EXPECT_TRUE(codec.Verify(SaveGame::SingleRallySaveHeader::GetMetaClass(), &fresh, bytes.data(), bytes.size()));
    ASSERT_EQ(codec.Read(SaveGame::SingleRallySaveHeader::GetMetaClass(), &fresh, bytes.data(), bytes.size()), 0u);
    ASSERT_EQ(fresh.m_aDLCDependency.Count(), 2u);
    EXPECT_EQ(fresh.m_aDLCDependency[1], 0x2222ull);
    EXPECT_EQ(fresh.m_sYear, 2030);
    EXPECT_TRUE(fresh.WasSaved());
    // The stored header names its own class: a base reader finds the rally header.
    EXPECT_EQ(SaveGame::BaseSaveHeader::GetMetaClass()->ResolveDynamicClass(&fresh),
              SaveGame::SingleRallySaveHeader::GetMetaClass());
}

namespace {

// Writes a header as the plain member walk does, whatever its content count says.
template <typename Header>
std::vector<uint8_t> WritePlain(Header& header)
{
    // This table is separate from the caller's. Registering MetadataSerializer for
    // DLCDependentSaveHeader makes the codec walk the members without the limit of sixteen, which
    // is how the test obtains images that the normal table refuses to read. The table is given the
    // serializer's address, so walk has to live until the write is done.
    SerializerTable plain;
    MetadataSerializer walk;
    plain.Register(SaveGame::DLCDependentSaveHeader::GetMetaClass(), &walk);
    BinaryObjectCodec codec(plain);
    std::vector<uint8_t> bytes(codec.ComputeSize(Header::GetMetaClass(), &header));
    EXPECT_EQ(codec.Write(Header::GetMetaClass(), &header, bytes.data(), bytes.size()), 0u);
    return bytes;
}

} // namespace

// Three steps: an ordinary header is written identically with and without the limit; images made
// by WritePlain probe the limit on reading; and a header that is too full is written through the
// normal table and read back.
TEST(SaveHeaders, ContentListsKeepThePlainStoredFormAndAreRefusedWholeBeyondSixteen)
{
    SerializerTable table;
    BinaryObjectCodec codec(table);
    SaveGame::SingleChampSaveHeader saved;
    saved.m_sYear = 2029;
    saved.m_iNumRallies = 8;
    for (uint64_t id : {0xA1ull, 0xB2ull, 0xC3ull}) saved.m_aDLCDependency.PushBack(id);
    saved.m_iDependencyNum = 3;
    std::vector<uint8_t> bytes(codec.ComputeSize(SaveGame::SingleChampSaveHeader::GetMetaClass(), &saved));
    ASSERT_EQ(codec.Write(SaveGame::SingleChampSaveHeader::GetMetaClass(), &saved, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(bytes, WritePlain(saved)) << "the stored form is the plain member walk's";

    // "ids" is how many entries the list really gets and "used" is what m_iDependencyNum claims.
    // They are separate so that each can break the limit while the other stays within it.
    struct Case {
        const char* what;
        size_t ids;
        int32_t used;
        bool read;
    };
    // Sixteen is still accepted and seventeen is not, whether it is the list or the count that
    // goes over. The count is signed, so a negative one has to be refused as well: -1 would pass a
    // check for "at most 16" alone.
    const Case cases[] = {
        {"sixteen ids", 16, 16, true},
        {"no id", 0, 0, true},
        {"seventeen ids", 17, 16, false},
        {"a count of seventeen", 16, 17, false},
        {"a negative count", 2, -1, false},
    };
    for (const Case& c : cases) {
        SaveGame::SingleChampSaveHeader source;
        source.m_sYear = 2030;
        for (size_t i = 0; i < c.ids; ++i) source.m_aDLCDependency.PushBack(0x100 + i);
        source.m_iDependencyNum = c.used;
        const std::vector<uint8_t> image = WritePlain(source);
        // A new object for each case, so that the values found after a refusal are the
        // constructor's and not left from the case before.
        SaveGame::SingleChampSaveHeader fresh;
        // The result is a set of error bits in which 0 means success; GetLastError carries the
        // text that goes with a failure.
        const uint32_t bits = codec.Read(SaveGame::SingleChampSaveHeader::GetMetaClass(), &fresh, image.data(), image.size());
        if (c.read) {
            EXPECT_EQ(bits, 0u) << c.what << ": " << codec.GetLastError();
            EXPECT_EQ(fresh.m_aDLCDependency.Count(), c.ids) << c.what;
            EXPECT_EQ(fresh.m_iDependencyNum, c.used) << c.what;
            EXPECT_EQ(fresh.m_sYear, 2030) << c.what;
        } else {
            EXPECT_NE(bits, 0u) << c.what;
            EXPECT_FALSE(codec.GetLastError().empty()) << c.what;
            // The image carries the year 2030, so a reader that stored members as it went and
            // failed at the list later could leave the header looking saved.
            EXPECT_FALSE(fresh.WasSaved()) << c.what << ": nothing of a refused header is taken";
            EXPECT_EQ(fresh.m_aDLCDependency.Count(), 0u) << c.what;
            EXPECT_EQ(fresh.m_iDependencyNum, 0) << c.what;
        }
    }

    // A header holding more than sixteen saves the first sixteen, and reads back.
    SaveGame::PartyChampSaveHeader crowded;
    // The ids run from 1 to 20, so entry 15 holding 16 shows that the first sixteen were kept, in
    // order. The count must drop from 20 to 16 along with the list, because a stored count above
    // sixteen would be refused on reading.
    for (uint64_t i = 0; i < 20; ++i) crowded.m_aDLCDependency.PushBack(i + 1);
    crowded.m_iDependencyNum = 20;
    std::vector<uint8_t> clipped(codec.ComputeSize(SaveGame::PartyChampSaveHeader::GetMetaClass(), &crowded));
    ASSERT_EQ(codec.Write(SaveGame::PartyChampSaveHeader::GetMetaClass(), &crowded, clipped.data(), clipped.size()), 0u);
    SaveGame::PartyChampSaveHeader back;
    ASSERT_EQ(codec.Read(SaveGame::PartyChampSaveHeader::GetMetaClass(), &back, clipped.data(), clipped.size()), 0u)
        << codec.GetLastError();
    ASSERT_EQ(back.m_aDLCDependency.Count(), 16u);
    EXPECT_EQ(back.m_aDLCDependency[15], 16u);
    EXPECT_EQ(back.m_iDependencyNum, 16);
}

TEST(SaveHeaders, AStoredClassIdNamesItsHeaderAndUnlistedIdsNameNone)
{
    // All lookups start at the base class, as a reader does that does not yet know which kind of
    // header it has. The ids are part of the stored form: giving a class another id would make
    // existing files resolve to a different header.
    const ZUN::Metadata::Class* base = SaveGame::BaseSaveHeader::GetMetaClass();
    const struct {
        uint64_t id;
        const ZUN::Metadata::Class* cls;
    } listed[] = {
        {1, SaveGame::SingleRallySaveHeader::GetMetaClass()}, {2, SaveGame::PartyRallySaveHeader::GetMetaClass()},
        {3, SaveGame::SingleChampSaveHeader::GetMetaClass()}, {4, SaveGame::PartyChampSaveHeader::GetMetaClass()},
        {5, SaveGame::CareerSaveHeader::GetMetaClass()},     {7, SaveGame::ProgressionSaveHeader::GetMetaClass()},
    };
    for (const auto& c : listed) EXPECT_EQ(base->FindSubclassByStructId(c.id), c.cls) << c.id;
    for (uint64_t unlisted : {8ull, 42ull, 0xFFFFFFFFull}) EXPECT_EQ(base->FindSubclassByStructId(unlisted), nullptr) << unlisted;

    // A party championship's header tells its own class through "ClassID".
    SaveGame::PartyChampSaveHeader party;
    EXPECT_EQ(base->ResolveDynamicClass(&party), SaveGame::PartyChampSaveHeader::GetMetaClass());
    EXPECT_FALSE(party.WasSaved());
    // Untouched time fields hold values that no real time has. Zero would not do as a mark,
    // because hour 0 is midnight; 255 and a year of -1 cannot be mistaken for a saved time.
    EXPECT_EQ(party.m_ucHour, 255);
    EXPECT_EQ(party.m_ucMonth, 255);
    EXPECT_EQ(party.m_sYear, -1);
    EXPECT_TRUE(party.m_RallyHash.IsEmpty());
    EXPECT_TRUE(party.m_FirstPlayer.IsEmpty());
    EXPECT_EQ(party.m_iNumStages, 0);
}

// Each binder is tried on a target of its own kind and on at least one foreign kind. Bind answers
// false for a mismatch, so a caller can offer a target to a binder without knowing beforehand
// whether the two fit.
TEST(Binders, EachBinderFillsOnlyItsKindOfTarget)
{
    SerializerTable table;
    MetadataElementTarget metadata(table);
    MemBufferElementTarget memory;
    TextDeviceTarget text;
    StreamRecords::Split split;
    uint8_t block[16] = {};

    MetadataTargetBinder objects;
    EXPECT_FALSE(objects.Bind(&metadata)) << "nothing set yet";
    objects.BindObject(&split);
    EXPECT_TRUE(objects.AcceptsContent(kContentSerializable));
    EXPECT_FALSE(objects.AcceptsContent(kContentMemory));
    EXPECT_FALSE(objects.Bind(&memory));
    EXPECT_TRUE(objects.Bind(&metadata));
    EXPECT_EQ(metadata.GetObject(), &split);
    // Releasing makes the binder empty again, the state in which the first Bind above was refused.
    objects.ReleaseObject();
    EXPECT_FALSE(objects.HasObject());

    RawBufferTargetBinder raw;
    // The block's size becomes the capacity of the memory target, which is what later limits a
    // load.
    raw.Init(block, 16, 0, nullptr);
    EXPECT_TRUE(raw.AcceptsContent(kContentMemory));
    EXPECT_FALSE(raw.Bind(&metadata));
    EXPECT_TRUE(raw.Bind(&memory));
    EXPECT_EQ(memory.GetCapacity(), 16u);

    TextTargetBinder texts;
    EXPECT_FALSE(texts.HandlesTextId(CustomNameId())) << "no text set";
    char16_t wide[64] = u"Rally of the year";
    texts.m_pWide = wide;
    texts.m_uiLength = 64;
    // One text serves both the custom name and the custom description; other ids, such as "Body",
    // are not its business. Without a text set, even the custom name is declined.
    EXPECT_TRUE(texts.HandlesTextId(CustomNameId()));
    EXPECT_TRUE(texts.HandlesTextId(CustomDescriptionId()));
    EXPECT_FALSE(texts.HandlesTextId(ZUN::CObjectId("Body")));
    // The text binder fits two kinds of target. A memory file gets the whole buffer, 64 × 2 bytes,
    // whatever the length of the text in it, while the text device gets the text up to its
    // terminator.
    MemBufferElementTarget textFile;
    ASSERT_TRUE(texts.Bind(&textFile));
    EXPECT_TRUE(textFile.PrepareSize());
    EXPECT_EQ(textFile.GetOwnSize(), 128u) << "64 wide characters make a 128-byte file";
    ASSERT_TRUE(texts.Bind(&text));
    EXPECT_EQ(text.GetKind(), TextDeviceTarget::kWide);
    EXPECT_EQ(text.GetText(), u"Rally of the year");
    EXPECT_FALSE(texts.Bind(&metadata));
}

// Binding again replaces the object, it does not queue a second one. A null target is refused
// without using up the binding, so the binder still works on the next real target.
TEST(Binders, AnObjectBoundAgainReplacesTheFirstAndANullTargetTakesNothing)
{
    SerializerTable table;
    MetadataElementTarget metadata(table);
    StreamRecords::Split first, second;
    MetadataTargetBinder objects;
    objects.BindObject(&first);
    objects.BindObject(&second);
    ASSERT_TRUE(objects.HasObject());
    ASSERT_TRUE(objects.Bind(&metadata));
    EXPECT_EQ(metadata.GetObject(), &second);
    EXPECT_EQ(metadata.GetClass(), StreamRecords::Split::GetMetaClass());
    // The object info itself refuses a missing target and leaves the binder as it was.
    const MetadataTargetBinder::MetadataObjInfo<StreamRecords::Split> info(&first);
    EXPECT_FALSE(info.Apply(nullptr));
    EXPECT_FALSE(objects.Bind(nullptr));
    EXPECT_TRUE(objects.Bind(&metadata));
    EXPECT_EQ(metadata.GetObject(), &second);
}

TEST(Binders, CreatorsHandOutBindersFromTheEngineAllocatorOrNull)
{
    // The creators return different pointer types, and function pointers do not convert along with
    // their return types. Small lambdas without captures cast to the base, so one loop can run
    // them all.
    struct Creator {
        const char* what;
        BaseTargetBinder* (*create)();
        const ZUN::TypeDescriptor* type;
    };
    const Creator creators[] = {
        {"text", [] { return static_cast<BaseTargetBinder*>(TextTargetBinder::Create()); }, &TextTargetBinder::kType},
        {"raw buffer", [] { return static_cast<BaseTargetBinder*>(RawBufferTargetBinder::Create()); },
         &RawBufferTargetBinder::kType},
        {"metadata", [] { return static_cast<BaseTargetBinder*>(MetadataTargetBinder::Create()); },
         &MetadataTargetBinder::kType},
    };
    for (const Creator& c : creators) {
        // The allocator's counters are shared by the whole process, so only the difference across
        // the call means anything. Exactly one more allocation means that the binder itself is the
        // only block taken.
        const uint64_t allocations = ZUN::GetAllocatorStats().allocations.load();
        BaseTargetBinder* binder = c.create();
        ASSERT_NE(binder, nullptr) << c.what;
        EXPECT_EQ(ZUN::GetAllocatorStats().allocations.load(), allocations + 1) << c.what;
        // Asked through the base pointer, so the answer shows the binder's real type and not the
        // type of the pointer.
        EXPECT_EQ(binder->GetTypeDescriptor(), c.type) << c.what;
        MemDeleteObject(binder);

        // Makes the next allocation fail. The creator has to pass that on as null, and the counter
        // is put back to 0 so that no later allocation in the process is refused.
        ZUN::GetAllocatorStats().failNext = 1;
        EXPECT_EQ(c.create(), nullptr) << c.what << ": a refused block gives no binder";
        ZUN::GetAllocatorStats().failNext = 0;
    }
    MetadataTargetBinder* fresh = MetadataTargetBinder::Create();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->HasObject()) << "a new metadata binder is unbound";
    MemDeleteObject(fresh);
}

// The binder holds one info block at a time, taken from the engine allocator. The counters show
// the first block being released as the second record is bound.
TEST(Binders, BindingTwiceKeepsOneInfoForTheSecondRecordAndFreesTheFirst)
{
    StreamRecords::Split first, second;
    MetadataTargetBinder binder;
    const uint64_t frees = ZUN::GetAllocatorStats().frees.load();
    ASSERT_TRUE(binder.BindObject(&first));
    ASSERT_TRUE(binder.BindObject(&second));
    EXPECT_EQ(ZUN::GetAllocatorStats().frees.load(), frees + 1) << "the first info is released";
    EXPECT_EQ(binder.GetObject(), &second);

    SerializerTable table;
    MetadataElementTarget metadata(table);
    ASSERT_TRUE(binder.Bind(&metadata));
    EXPECT_EQ(metadata.GetObject(), &second);

    // A refused info leaves the binder unbound rather than on the old record.
    ZUN::GetAllocatorStats().failNext = 1;
    // The binder is holding the second record when this allocation fails. It ends up empty, so a
    // caller that overlooks the false result cannot save or load the wrong record by accident.
    EXPECT_FALSE(binder.BindObject(&first));
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_FALSE(binder.HasObject());
    EXPECT_FALSE(binder.Bind(&metadata)) << "nothing to describe";
}

// The cast gives the null pointer a type, from which the binder still learns the class. A null
// record therefore counts as bound, unlike a binder that was never given anything.
TEST(Binders, ANullRecordIsDescribedAsNullWithItsClass)
{
    MetadataTargetBinder binder;
    ASSERT_TRUE(binder.BindObject(static_cast<StreamRecords::Split*>(nullptr)));
    ASSERT_TRUE(binder.HasObject());
    SerializerTable table;
    MetadataElementTarget metadata(table);
    StreamRecords::Split earlier;
    // The target starts out on another object, so finding null afterwards proves that Bind
    // overwrote it and did not merely leave an empty target empty.
    metadata.SetObject(&earlier, StreamRecords::Split::GetMetaClass());
    ASSERT_TRUE(binder.Bind(&metadata));
    EXPECT_EQ(metadata.GetObject(), nullptr);
    EXPECT_EQ(metadata.GetClass(), StreamRecords::Split::GetMetaClass());

    // Describing into no operation record answers false and changes nothing.
    const auto* info = static_cast<const MetadataTargetBinder::MetadataUnknownObjInfo*>(binder.GetObjInfo());
    EXPECT_FALSE(info->Apply(nullptr));
    EXPECT_EQ(info->GetObject(), nullptr);
    EXPECT_EQ(info->GetClass(), StreamRecords::Split::GetMetaClass());
}

TEST(Binders, APhotoRecordIsDescribedAsAPhotoInfo)
{
    PhotoInfo photo;
    photo.m_uiRallyHash = 0x1234;
    MetadataTargetBinder binder;
    ASSERT_TRUE(binder.BindPhotoInfo(&photo));
    SerializerTable table;
    MetadataElementTarget metadata(table);
    ASSERT_TRUE(binder.Bind(&metadata));
    EXPECT_EQ(metadata.GetObject(), &photo);
    EXPECT_EQ(metadata.GetClass(), PhotoInfo::GetMetaClass());
    // The comparison above would also hold if both sides were null, so the class is checked to
    // exist as well.
    ASSERT_NE(metadata.GetClass(), nullptr);
}

TEST(Targets, TextDeviceTargetKeepsItsBufferTerminated)
{
    TextDeviceTarget unbound;
    // With no buffer bound there is nowhere to put the text, and reading gives an empty text
    // instead of following a null pointer.
    EXPECT_FALSE(unbound.SetText(u"x", 128));
    EXPECT_TRUE(unbound.GetText().empty());
    // Filled to the last place with no terminator, so the zero found there later can only come
    // from SetText.
    char16_t small[4] = {u'a', u'b', u'c', u'd'};
    TextDeviceTarget wide;
    wide.BindWide(small, 4);
    // Nine characters go into room for four: three are kept, the last place takes the terminator,
    // and the call still counts as a success. The 128 passed along does not widen the bound
    // buffer.
    EXPECT_TRUE(wide.SetText(u"Rovaniemi", 128));
    EXPECT_EQ(wide.GetText(), u"Rov");
    EXPECT_EQ(small[3], 0);
    std::string narrow;
    TextDeviceTarget utf8;
    utf8.BindNarrow(&narrow);
    EXPECT_TRUE(utf8.SetText(u"Säkylä", 128));
    // The narrow form is UTF-8: each ä takes the two bytes C3 A4, so six characters become eight
    // bytes.
    EXPECT_EQ(narrow, "S\xC3\xA4kyl\xC3\xA4");
}

TEST(Targets, MemoryFileIsSavedWholeAndLoadedOnlyWhenItFits)
{
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A value that no load here would produce, so it shows whether a refused load wrote the number
    // of bytes used.
    uint64_t used = 99;
    MemBufferElementTarget target;
    EXPECT_FALSE(target.SetBuffer(nullptr, 8, &used));
    EXPECT_FALSE(target.IsReady());
    ASSERT_TRUE(target.SetBuffer(block, 8, &used));
    EXPECT_EQ(SaveThrough(target), std::vector<uint8_t>(block, block + 8));
    // Nine bytes do not fit into eight. The load is refused as a whole, not cut to what fits, and
    // neither the block nor the used count changes.
    EXPECT_EQ(LoadThrough(target, std::vector<uint8_t>(9, 0xEE)), kResultBufferTooSmall);
    EXPECT_EQ(block[0], 1) << "a refused load leaves the block";
    EXPECT_EQ(used, 99u);
    // A shorter file is fine: three bytes are replaced, the used count becomes 3, and the fourth
    // byte keeps its old 4. A reader of the block has to go by the count to know where the file
    // ends.
    EXPECT_EQ(LoadThrough(target, {9, 9, 9}), kResultSuccess);
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(block[2], 9);
    EXPECT_EQ(block[3], 4);
}

TEST(Targets, MetadataTargetRoundTripAndRefusals)
{
    SerializerTable table;
    StreamRecords::Split split{3.5f, 2};
    MetadataElementTarget target(table);
    uint8_t* buffer = nullptr;
    // With no object set there is nothing to measure or write, so both Begin and PrepareSize
    // refuse.
    EXPECT_EQ(target.Begin(ElementTarget::kSource, &buffer), kResultNothingBound);
    EXPECT_FALSE(target.PrepareSize());
    target.SetObject(&split, StreamRecords::Split::GetMetaClass());
    const std::vector<uint8_t> bytes = SaveThrough(target);
    // 20 bytes stand before the root, 4 open it, each of the two members takes a count of 4 and a
    // value of 4, and 4 close it: 44 in all.
    EXPECT_EQ(bytes.size(), 20u + 4 + 8 + 8 + 4);

    StreamRecords::Split loaded{0.0f, 0};
    MetadataElementTarget into(table);
    into.SetObject(&loaded, StreamRecords::Split::GetMetaClass());
    EXPECT_EQ(LoadThrough(into, bytes), kResultSuccess);
    EXPECT_EQ(loaded.m_fTime, 3.5f);

    // Another layout: refused before any byte reaches the object.
    StreamRecords::SplitRenamed renamed{7.0f, 7};
    MetadataElementTarget other(table);
    other.SetObject(&renamed, StreamRecords::SplitRenamed::GetMetaClass());
    // The renamed record does not match the stored layout, and the mismatch is reported as
    // corruption. The object keeps its 7.0.
    EXPECT_EQ(LoadThrough(other, bytes), kResultCorrupted);
    EXPECT_EQ(renamed.m_fTime, 7.0f);
    EXPECT_FALSE(other.GetLastError().empty());

    // Three bytes short, 41 of 44, so the data ends inside its last four-byte part.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_EQ(LoadThrough(into, cut), kResultCorrupted);

    MetadataElementTarget unbound(table);
    EXPECT_EQ(LoadThrough(unbound, bytes), kResultNothingBound);
}

// Follows a listing from the factory to the list: a package name gives a template binder, the
// binder makes an item, the header file is bound to it, and Publish moves the item into the list,
// from which a caller takes it.
TEST(Templates, HeaderTemplateReadsOnlyTheHeaderFileAndPublishesItsItem)
{
    ASSERT_TRUE(TemplateBinderFactory::GetInstance()->Register(ZUN::CObjectId("TestCareerPackage"),
                                                               &SaveGame::CareerSaveHeaderObjTemplate::Create));
    TemplateBinderPtr made = TemplateBinderFactory::GetInstance()->Create(ZUN::CObjectId("TestCareerPackage"));
    ASSERT_TRUE(made);
    // An unknown package name gives an empty pointer, so the result of Create has to be tested
    // before use.
    EXPECT_FALSE(TemplateBinderFactory::GetInstance()->Create(ZUN::CObjectId("NoSuchPackage")));

    SelectableList list;
    list.Begin(1);
    made->SetOwner(&list);
    // The item must exist before a header file can be bound, because the target is pointed at the
    // header inside it. The slot and the instance name set next are found on the published item.
    ASSERT_EQ(made->CreateObject(), kResultSuccess);
    made->SetSlot(3);
    made->SetInstance(std::make_shared<const std::string>("Career"));

    SerializerTable table;
    MetadataElementTarget header(table);
    header.SetFileId(ZUN::CObjectId("Header"));
    MetadataElementTarget body(table);
    body.SetFileId(ZUN::CObjectId("Body"));
    // Only the file called "Header" is taken. Other files of the package are refused, and that
    // refusal does not spoil the item for the header that follows.
    EXPECT_EQ(made->Bind(&body), kResultReadWriteError);
    ASSERT_EQ(made->Bind(&header), kResultSuccess);
    auto* item = static_cast<SaveGame::CareerSaveHeaderObj*>(made->GetCurrentObject());
    // The target points straight into the item, so a load fills the item's own header. The item
    // has to stay alive until the load has ended.
    EXPECT_EQ(header.GetObject(), &item->m_header);
    // Marked before publishing, because Publish gives the item away and the binder then has no
    // current object to mark. The state goes with the item into the list.
    made->MarkLoaded();
    EXPECT_EQ(made->Publish(), kResultSuccess);
    EXPECT_EQ(made->GetCurrentObject(), nullptr);
    list.End();
    ASSERT_EQ(list.GetPublishedCount(), 1u);
    // Take hands over ownership, so the same index gives null the second time.
    std::unique_ptr<SelectableObj> taken = list.Take(0);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->GetTypeDescriptor()->IsA(SaveGame::CareerSaveHeaderObj::kType));
    EXPECT_EQ(taken->m_iSlot, 3);
    EXPECT_EQ(taken->GetInstanceName(), "Career");
    EXPECT_EQ(taken->m_eState, SelectableObj::kStateLoaded);
    EXPECT_FALSE(list.Take(0));
}

namespace {

template <typename Item>
void ExpectOwnDescriptorUnderSelectableObj(const char* name)
{
    // Names the item type in each failure message, since all the types share the lines below.
    SCOPED_TRACE(name);
    Item item;
    // Asked through a base reference, the way a list holds its items, so the test fails if a type
    // does not override the descriptor.
    const SelectableObj& asBase = item;
    const ZUN::TypeDescriptor* type = asBase.GetTypeDescriptor();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetId(), ZUN::CObjectId(name));
    // The count is checked first because GetParent(0) is only meaningful when there is a parent.
    ASSERT_EQ(type->GetParentCount(), 1u);
    EXPECT_EQ(type->GetParent(0), &SelectableObj::kType);
}

} // namespace

TEST(SaveHeaderObjects, TheTemplateAnswersTheSlotItemsDescriptorAndEachHeaderItemItsOwnBelowIt)
{
    // The template adds only the header: a bare instance is any slot item.
    SaveGame::SingleObjHeaderTpl<SaveGame::CareerSaveHeader> bare;
    const SelectableObj& bareBase = bare;
    // The same descriptor object is expected, not merely an equal id, so instances of the bare
    // template cannot be told from other slot items by type.
    EXPECT_EQ(bareBase.GetTypeDescriptor(), &SelectableObj::kType);
    EXPECT_EQ(SelectableObj::kType.GetId(), ZUN::CObjectId("SelectableObj"));

    // The converters tell the items apart by these.
    ExpectOwnDescriptorUnderSelectableObj<SaveGame::CareerSaveHeaderObj>("CareerSaveHeaderObj");
    ExpectOwnDescriptorUnderSelectableObj<SaveGame::PartyChampSaveHeaderObj>("PartyChampSaveHeaderObj");
    ExpectOwnDescriptorUnderSelectableObj<SaveGame::PartyRallySaveHeaderObj>("PartyRallySaveHeaderObj");
    ExpectOwnDescriptorUnderSelectableObj<SaveGame::SingleChampSaveHeaderObj>("SingleChampSaveHeaderObj");
    // The id is made from this exact string, which is shorter than the header class's name
    // SingleRallySaveHeader. The two spellings must not be brought into line on one side only.
    ExpectOwnDescriptorUnderSelectableObj<SaveGame::SRallySaveHeaderObj>("SRallySaveHeaderObj");
}
