// What a registration line derives from a member's C++ type: kind, element class, element
// count (fixed or live), flags, offsets, accessor and value class; the forms that declare
// a member without placing it; the value-class singletons; arrays of ids with their
// counted header; and members whose accessor could not be allocated.
#include "libs/genericlib/Metadata.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "platform/engine/Allocator.h"

using namespace ZUN::Metadata;

namespace MemberKinds {

// Panel holds this record by value, in a fixed array and behind pointers, so one element class is
// checked in three shapes.
struct Entry {
    int32_t m_iValue = 0;
    ZUN_METADATA_DECLARE(Entry);
};

// One member of each shape the menus, saves and data packages describe.
struct Panel {
    // A virtual function makes the class non-standard-layout, where offsetof is only conditionally
    // supported; the tests therefore measure offsets on a live object.
    virtual ~Panel() = default;
    // No field stands behind this value: it is hashed anew on each call, so it is registered with
    // Getter and has nothing that could be written or saved.
    uint64_t GetClassId() const { return ZUN::Hash64("Panel"); }

    int32_t m_iScore = 0;
    int16_t m_asPair[2] = {};   // four bytes of 16-bit numbers: two elements
    uint8_t m_aucRgb[3] = {};   // three bytes: three elements
    // A bare 64-bit number is described as kTypeHash64 rather than as an integer kind, and its
    // text form accepts hexadecimal.
    uint64_t m_hCar = 0;
    int32_t m_aiSlots[7] = {};
    ZUN::CObjectId m_oTeam;
    Entry m_sEntry;
    Entry m_asEntries[2];
    // The slots hold addresses, not records, so the description needs both the pointer flag and
    // the dynamic-array flag; m_ahUnlocks below needs just the second.
    ZUN::CGrowableArray<Entry*> m_apEntries;
    ZUN::CGrowableArray<uint64_t> m_ahUnlocks;
    ZUN_METADATA_DECLARE(Panel);
};

ZUN_METADATA_DEFINE(Entry, "MemberKinds::Entry")
{
    c.Member("Value", &Entry::m_iValue);
}

// The strings given here are the keys that FindProperty looks up, so renaming one breaks the tests
// even when the C++ member stays the same.
ZUN_METADATA_DEFINE(Panel, "MemberKinds::Panel")
{
    c.Getter("ClassID", &Panel::GetClassId);
    c.Member("Score", &Panel::m_iScore);
    c.Member("Pair", &Panel::m_asPair);
    c.Member("Rgb", &Panel::m_aucRgb);
    // Car is the one member marked as identifier, and FindIdentifierProperty has to return it.
    c.Member("Car", &Panel::m_hCar).Identifier();
    c.Member("Slots", &Panel::m_aiSlots);
    c.Member("Team", &Panel::m_oTeam);
    c.Member("Entry", &Panel::m_sEntry);
    c.Member("Entries", &Panel::m_asEntries);
    c.Member("EntryList", &Panel::m_apEntries);
    c.Member("Unlocks", &Panel::m_ahUnlocks);
}

} // namespace MemberKinds

using MemberKinds::Entry;
using MemberKinds::Panel;

namespace {
// Byte offset of a member in its object (the class is not standard-layout).
template <typename M>
size_t At(const Panel& object, const M& member)
{
    // The casts to char pointers make the subtraction count bytes. The member must belong to the
    // very object passed in, or the difference means nothing.
    return size_t(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&object));
}
} // namespace

TEST(MetadataMemberKinds, EachMemberTypeGivesItsKindCountFlagsAndValueClass)
{
    Class* panel = Panel::GetMetaClass();
    ASSERT_NE(panel, nullptr);
    // Just the addresses inside this object matter; its values are never read.
    const Panel probe;
    struct Case {
        const char* name;
        PropertyTypeCode kind;
        // Null for number kinds. For pointer members it is the class of the record pointed at, not
        // of the pointer.
        Class* element; // element class of object kinds
        // The extent of a fixed array, such as 7 for m_aiSlots. Growable arrays expect 1 here,
        // because their real length is read from each object.
        int32_t count;
        size_t offset;
        bool pointer;
        bool indirect;
        // Null for Entry members, since a record registered by its own class has no value class;
        // CObjectId is a struct kind that does have one.
        Type* valueClass;
    };
    const Case cases[] = {
        {"Score", kTypeInteger, nullptr, 1, At(probe, probe.m_iScore), false, false, GetIntTypeHandler()},
        {"Pair", kTypeShort, nullptr, 2, At(probe, probe.m_asPair), false, false, GetInt16TypeHandler()},
        {"Rgb", kTypeByte, nullptr, 3, At(probe, probe.m_aucRgb), false, false, GetUInt8TypeHandler()},
        {"Car", kTypeHash64, nullptr, 1, At(probe, probe.m_hCar), false, false, GetUInt64TypeHandler()},
        {"Slots", kTypeInteger, nullptr, 7, At(probe, probe.m_aiSlots), false, false, GetIntTypeHandler()},
        {"Team", kTypeStruct, GetObjectIdClass(), 1, At(probe, probe.m_oTeam), false, false, GetObjectIdTypeHandler()},
        {"Entry", kTypeStruct, Entry::GetMetaClass(), 1, At(probe, probe.m_sEntry), false, false, nullptr},
        {"Entries", kTypeStruct, Entry::GetMetaClass(), 2, At(probe, probe.m_asEntries), false, false, nullptr},
        {"EntryList", kTypeStruct, Entry::GetMetaClass(), 1, At(probe, probe.m_apEntries), true, true, nullptr},
        {"Unlocks", kTypeHash64, nullptr, 1, At(probe, probe.m_ahUnlocks), false, true, GetUInt64TypeHandler()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Property* p = panel->FindProperty(c.name);
        // ASSERT leaves the test at once, so a missing member does not lead to a null dereference
        // in the checks below.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->eType, c.kind);
        EXPECT_EQ(p->psStruct, c.element);
        EXPECT_EQ(p->iCardinality, c.count);
        EXPECT_EQ(size_t(p->iOffset), c.offset);
        EXPECT_EQ(p->bPointer, c.pointer);
        EXPECT_EQ(p->bDynamicArray, c.indirect);
        // Growable arrays keep their offset as the array's own place too; fixed members
        // have no second offset.
        EXPECT_EQ(size_t(p->iCountOffset), c.indirect ? c.offset : 0u);
        EXPECT_EQ(p->pValueClass, c.valueClass);
        EXPECT_NE(p->pAccessor, nullptr);
        // The conversion to std::string compares characters; comparing two const char pointers
        // would compare addresses.
        EXPECT_EQ(p->bIdentifier, std::string(c.name) == "Car");
        EXPECT_TRUE(p->bSaved);
    }
    EXPECT_STREQ(panel->FindIdentifierProperty()->szName, "Car");
}

TEST(MetadataMemberKinds, ElementsAreReachedAtTheirOwnAddresses)
{
    Class* panel = Panel::GetMetaClass();
    Panel obj;
    // Each expected address comes from the compiler's own indexing, so a wrong element size shows
    // up: element 1 of Pair lies two bytes after element 0.
    EXPECT_EQ(panel->FindProperty("Pair")->GetElementAddress(&obj, 1), &obj.m_asPair[1]);
    EXPECT_EQ(panel->FindProperty("Rgb")->GetElementAddress(&obj, 2), &obj.m_aucRgb[2]);
    EXPECT_EQ(panel->FindProperty("Slots")->GetElementAddress(&obj, 6), &obj.m_aiSlots[6]);
    // Seven slots have indexes 0 to 6, so 7 is the first one refused, with null instead of an
    // address past the array.
    EXPECT_EQ(panel->FindProperty("Slots")->GetElementAddress(&obj, 7), nullptr);
    EXPECT_EQ(panel->FindProperty("Entries")->GetElementAddress(&obj, 1), &obj.m_asEntries[1]);
    // A single member counts as an array of one and is reached as element 0.
    EXPECT_EQ(panel->FindProperty("Team")->GetElementAddress(&obj, 0), &obj.m_oTeam);

    // -300 does not fit in one byte, so the check fails if the text were stored with the wrong
    // width.
    ASSERT_TRUE(panel->FindProperty("Pair")->SetFromText(&obj, 1, "-300"));
    EXPECT_EQ(obj.m_asPair[1], -300);
    // 200 is above the signed 8-bit maximum of 127, which shows that the byte is handled as
    // unsigned.
    ASSERT_TRUE(panel->FindProperty("Rgb")->SetFromText(&obj, 2, "200"));
    EXPECT_EQ(obj.m_aucRgb[2], 200);
    ASSERT_TRUE(panel->FindProperty("Car")->SetFromText(&obj, 0, "0x10"));
    EXPECT_EQ(obj.m_hCar, 16u);
    ASSERT_TRUE(panel->FindProperty("Team")->SetFromText(&obj, 0, "Hollin"));
    EXPECT_TRUE(obj.m_oTeam.EqualsName("Hollin"));
}

TEST(MetadataMemberKinds, GrowableArraysCountTheirLiveElements)
{
    Class* panel = Panel::GetMetaClass();
    Panel obj;
    Entry a, b;
    const Property* list = panel->FindProperty("EntryList");
    const Property* unlocks = panel->FindProperty("Unlocks");
    // An empty growable array reports 0 although its iCardinality is 1: the count comes from the
    // object, not from the description.
    EXPECT_EQ(list->GetElementCount(&obj), 0u);
    EXPECT_EQ(unlocks->GetElementCount(&obj), 0u);

    // The array stores the addresses of these two locals, so they have to stay in scope while the
    // slots are followed.
    obj.m_apEntries.PushBack(&a);
    obj.m_apEntries.PushBack(&b);
    EXPECT_EQ(list->GetElementCount(&obj), 2u);
    // Pointer elements: the element is the object the slot points to.
    EXPECT_EQ(list->GetElementAddress(&obj, 1), &b);
    // The slot is the place inside the array where the pointer itself is kept, which differs from
    // the element address checked above.
    EXPECT_EQ(list->GetSlotAddress(&obj, 1), obj.m_apEntries.GetAddressAt(1));

    // Resizing through the description changes the object's own array, so Count() sees the three
    // elements without any direct call on the array.
    ASSERT_TRUE(unlocks->Resize(&obj, 3));
    EXPECT_EQ(obj.m_ahUnlocks.Count(), 3u);
    EXPECT_EQ(unlocks->GetElementCount(&obj), 3u);
    ASSERT_TRUE(unlocks->SetFromText(&obj, 2, "0xabc"));
    EXPECT_EQ(obj.m_ahUnlocks[2], 0xabcu);
    // The bound is the live count: after the resize to 3, index 2 is the last valid one.
    EXPECT_EQ(unlocks->GetElementAddress(&obj, 3), nullptr);
}

TEST(MetadataMemberKinds, AClassIdGetterIsOneComputed64BitValue)
{
    const Property* id = Panel::GetMetaClass()->FindProperty("ClassID");
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->eType, kTypeHash64);
    // Offset 0 is no real place here; the value comes from the getter, and code that reads a
    // member by offset must test IsComputed first.
    EXPECT_EQ(id->iOffset, 0);
    EXPECT_EQ(id->iCardinality, 1);
    EXPECT_EQ(id->pValueClass, GetUInt64TypeHandler());
    EXPECT_TRUE(id->IsComputed());
    EXPECT_FALSE(id->bSaved);

    Panel obj;
    EXPECT_EQ(id->GetElementCount(&obj), 1u);
    // A computed value has no storage in the object, so the caller lends some. Keep the holder in
    // scope for as long as the returned pointer is used.
    ComputedValue holder;
    const void* value = id->ReadElement(&obj, 0, holder);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*static_cast<const uint64_t*>(value), ZUN::Hash64("Panel"));
    // There is no field to write to, so setting fails even though the text is a well-formed
    // number.
    EXPECT_FALSE(id->SetFromText(&obj, 0, "0x1"));
}

TEST(MetadataMemberKinds, DeclaredMembersLeaveTheirPlaceToTheirPackage)
{
    // The Init functions and the Declare templates are two ways to the same description, so both
    // go through one table with equal expectations.
    Property number, id, record;
    Property::InitInt(number, "Count");
    Property::InitObjectId(id, "Car");
    Property::InitStructDeclaration(record, "Entry", Entry::GetMetaClass());
    const Property declared[] = {Declare<int32_t>("Count"), Declare<ZUN::CObjectId>("Car"), Declare<Entry>("Entry")};
    struct Case {
        // A reference, so the checks read the original properties; those must outlive the table.
        const Property& p;
        PropertyTypeCode kind;
        Class* element;
        Type* valueClass;
    };
    const Case cases[] = {
        {number, kTypeInteger, nullptr, GetIntTypeHandler()},
        {id, kTypeStruct, GetObjectIdClass(), GetObjectIdTypeHandler()},
        {record, kTypeStruct, Entry::GetMetaClass(), nullptr},
        {declared[0], kTypeInteger, nullptr, GetIntTypeHandler()},
        {declared[1], kTypeStruct, GetObjectIdClass(), GetObjectIdTypeHandler()},
        {declared[2], kTypeStruct, Entry::GetMetaClass(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p.szName);
        EXPECT_EQ(c.p.eType, c.kind);
        EXPECT_EQ(c.p.psStruct, c.element);
        EXPECT_EQ(c.p.pValueClass, c.valueClass);
        // Offset 0 together with a null accessor means that no place is known yet, unlike a
        // getter, which also has offset 0 but does have an accessor to call.
        EXPECT_EQ(c.p.iOffset, 0);
        EXPECT_EQ(c.p.iCardinality, 1);
        EXPECT_EQ(c.p.pAccessor, nullptr);
        EXPECT_FALSE(c.p.bPointer);
        EXPECT_FALSE(c.p.bIdentifier);
    }
}

TEST(MetadataMemberKinds, ValueClassesAreOneObjectEach)
{
    // Function pointers are kept instead of results, so that the loop can call each getter twice
    // and compare the two answers.
    Class* (*const getters[])() = {&GetIntTypeHandler,   &GetRealTypeHandler,    &GetBoolTypeHandler,
                                   &GetInt16TypeHandler, &GetUInt8TypeHandler,   &GetUInt64TypeHandler,
                                   &GetObjectIdTypeHandler};
    for (auto get : getters) {
        Class* first = get();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(get(), first) << first->GetName();
        // The name lookup must lead to the same object, or code comparing class pointers would see
        // two classes for one type.
        EXPECT_EQ(FindClass(first->GetName()), first) << first->GetName();
    }
    EXPECT_STREQ(GetIntTypeHandler()->GetName(), "GInt");
    EXPECT_EQ(GetIntTypeHandler()->GetByteSize(), 4u);
    // Both getters give one pointer, so the element class and the value class of an id member are
    // the same object.
    EXPECT_EQ(GetObjectIdClass(), GetObjectIdTypeHandler());
}

TEST(MetadataMemberKinds, IdsHaveOneInstancerThatMakesEmptyIds)
{
    Instancer* ids = GetObjectIdClass()->GetInstancer();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(GetObjectIdTypeHandler()->GetInstancer(), ids) << "every call hands out the same instancer";
    EXPECT_EQ(FindClass("CObjectId")->GetInstancer(), ids);
    auto* id = static_cast<ZUN::CObjectId*>(ids->Create());
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(id->IsEmpty());
    EXPECT_EQ(*id, ZUN::CObjectId());
    // Read after Create and just before Destroy, so the difference counts the frees of that one
    // call.
    const uint64_t frees = ZUN::GetAllocatorStats().frees.load();
    ids->Destroy(id);
    EXPECT_EQ(ZUN::GetAllocatorStats().frees.load(), frees + 1);
}

TEST(MetadataMemberKinds, ArraysOfIdsCarryTheirCountAndElementSize)
{
    Instancer* ids = GetObjectIdClass()->GetInstancer();
    ASSERT_NE(ids, nullptr);
    void* made = ids->CreateArray(3);
    ASSERT_NE(made, nullptr);
    // The elements, not the raw block, have the 32-byte alignment; the gap in front of them holds
    // the header words read below.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made) % 32, 0u);
    const auto* items = static_cast<const ZUN::CObjectId*>(made);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(items[i].IsEmpty()) << i;
    // The words in front of the first element: the raw block, the element size, the count.
    const auto* words = static_cast<const uintptr_t*>(made);
    const void* raw = reinterpret_cast<const void*>(words[-1]);
    EXPECT_NE(raw, nullptr);
    // The block must start at least three words before the first element, or the header would lie
    // outside the allocation.
    EXPECT_LE(static_cast<const char*>(raw), static_cast<const char*>(made) - 3 * sizeof(uintptr_t));
    EXPECT_EQ(words[-2], sizeof(ZUN::CObjectId));
    EXPECT_EQ(words[-3], 3u);
    const uint64_t frees = ZUN::GetAllocatorStats().frees.load();
    ids->DestroyArray(made);
    // Three elements cost one free, because elements and header share a single block.
    EXPECT_EQ(ZUN::GetAllocatorStats().frees.load(), frees + 1);

    // One allocation is made to fail. The counter is set back to 0 right after the call so that a
    // leftover failure cannot hit later allocations.
    ZUN::GetAllocatorStats().failNext = 1;
    void* refused = ids->CreateArray(3);
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(refused, nullptr);
    // A count of zero gives null even with a working allocator, so null does not by itself mean
    // that memory ran out.
    EXPECT_EQ(ids->CreateArray(0), nullptr);
}

TEST(MetadataMemberKinds, WithoutItsAccessorAMemberIsReachedFromItsOffset)
{
    // A class described while the allocator refuses the accessor of one member.
    ClassInitRecord record;
    record.byteSize = uint32_t(sizeof(Panel));
    record.name = "MemberKinds::RefusedAccessor";
    // The class is built by hand instead of with the registration macro, so that the allocator can
    // be made to refuse between two members.
    Class cls(record);
    ClassBuilder<Panel> builder(cls);
    Property& score = builder.Member("Score", &Panel::m_iScore); // the member table is made here
    ASSERT_NE(score.pAccessor, nullptr);
    // The refusal is armed after the first member, so it meets the accessor of Pair and not the
    // member table.
    ZUN::GetAllocatorStats().failNext = 1;
    Property& pair = builder.Member("Pair", &Panel::m_asPair);
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(pair.pAccessor, nullptr);
    // Kind and count come from the C++ type and survive the failed allocation; just the accessor
    // is absent.
    EXPECT_EQ(pair.eType, kTypeShort);
    EXPECT_EQ(pair.iCardinality, 2);

    Panel obj;
    EXPECT_EQ(pair.GetElementCount(&obj), 2u);
    // With no accessor to ask, the address has to come from the stored offset and the element
    // size.
    EXPECT_EQ(pair.GetElementAddress(&obj, 1), &obj.m_asPair[1]);
    ASSERT_TRUE(pair.SetFromText(&obj, 1, "12"));
    EXPECT_EQ(obj.m_asPair[1], 12);
    // The bounds check holds without an accessor too: two elements, so index 2 is refused.
    EXPECT_FALSE(pair.SetFromText(&obj, 2, "12"));
    // Score is the one member here that received an accessor, and it is released by hand. The
    // reference dates from before the second Member call, so the table must have kept the property
    // in place.
    score.FreeAccessor();
}
