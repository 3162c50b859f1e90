// Members read through a function (each read has its own value, none can be written),
// pointer-and-count arrays that replace only the storage they made themselves, and the
// settings a registration line chains onto a member.
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace ZUN::Metadata;

namespace AccessorTest {

struct Split {
    float m_fTime = 0.0f;
    int32_t m_iSector = 0;
    ZUN_METADATA_DECLARE(Split);
};

// A crew whose reflected members are mostly computed from its size.
struct Crew {
    // GetDouble, GetLabel and GetBestSplit work from this field at the moment of the call, with
    // nothing cached: size 2 gives 4, "crew-2" and {20.0, 2}.
    int32_t m_iSize = 0;
    Split m_Fastest;
    int32_t GetDouble() const { return 2 * m_iSize; }
    ZUN::TString GetLabel() const { return "crew-" + std::to_string(m_iSize); }
    Split GetBestSplit() const { return Split{10.0f * float(m_iSize), m_iSize}; }
    // Returns a reference to the stored record, where GetBestSplit builds a new one per call. The
    // query test depends on this: it expects the address of m_Fastest itself.
    const Split& GetFastest() const { return m_Fastest; }
    ZUN_METADATA_DECLARE(Crew);
};

struct Team {
    ZUN::CGrowableArray<Crew> m_aCrew;
    ZUN_METADATA_DECLARE(Team);
};

ZUN_METADATA_DEFINE(Split, "AccessorTest::Split")
{
    c.Member("Time", &Split::m_fTime);
    c.Member("Sector", &Split::m_iSector);
}
// These five registrations are counted later through GetOwnPropertyCount, so adding or removing
// one changes that expectation too. Size is the only one tied to writable storage; the four
// getters refuse writes.
ZUN_METADATA_DEFINE(Crew, "AccessorTest::Crew")
{
    c.Member("Size", &Crew::m_iSize);
    c.Getter("Double", &Crew::GetDouble);
    c.Getter("Label", &Crew::GetLabel);
    c.Getter("BestSplit", &Crew::GetBestSplit);
    c.Getter("Fastest", &Crew::GetFastest);
}
ZUN_METADATA_DEFINE(Team, "AccessorTest::Team")
{
    c.Member("Crew", &Team::m_aCrew);
}

class ComputedMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t size : {1, 2, 3}) {
            Crew* crew = team.m_aCrew.EmplaceBack();
            ASSERT_NE(crew, nullptr);
            crew->m_iSize = size;
            // Fastest and BestSplit hold different numbers for the same crew: size 2 has {2.0, 7}
            // and {20.0, 2}. A read that mixed up the two getters would show in the results.
            crew->m_Fastest = Split{float(size), 7};
        }
        registry.InsertObject("Team", &team);
    }

    // Copies the four bytes out, so the untyped pointer needs no particular alignment. It must be
    // non-null and point at an int32_t, which is why the tests assert the result count or the
    // pointer first.
    static int32_t IntAt(const void* at)
    {
        int32_t v = 0;
        std::memcpy(&v, at, sizeof(v));
        return v;
    }

    // Declaration order matters: page takes the address of registry, and registry is given that of
    // team. Members are destroyed in reverse, so each object goes before the one it refers to.
    Team team;
    ZUN::CXR_MetadataRegistryContext registry;
    MetadataQuery page{&registry};
};

} // namespace AccessorTest

using namespace AccessorTest;

TEST_F(ComputedMembers, EachResultOfAQueryHasItsOwnValue)
{
    MetadataQuery found;
    ASSERT_TRUE(page.Select("Team/Crew/Double", found));
    ASSERT_EQ(found.GetCount(), 3u);
    EXPECT_EQ(IntAt(found.GetItem(0)), 2);
    EXPECT_EQ(IntAt(found.GetItem(1)), 4);
    EXPECT_EQ(IntAt(found.GetItem(2)), 6);

    ASSERT_TRUE(page.Select("Team/Crew/Label", found));
    ASSERT_EQ(found.GetCount(), 3u);
    EXPECT_EQ(*static_cast<const ZUN::TString*>(found.GetItem(0)), "crew-1");
    EXPECT_EQ(*static_cast<const ZUN::TString*>(found.GetItem(2)), "crew-3");

    // Records computed by value are walked into like stored ones.
    ASSERT_TRUE(page.Select("Team/Crew/BestSplit/Sector", found));
    ASSERT_EQ(found.GetCount(), 3u);
    EXPECT_EQ(IntAt(found.GetItem(0)), 1);
    EXPECT_EQ(IntAt(found.GetItem(2)), 3);
    // The best times are 10, 20 and 30, so the condition drops the first crew and the remaining
    // results are numbered from 0 again.
    ASSERT_TRUE(page.Select("Team/Crew/BestSplit[Time>15]", found));
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(static_cast<const Split*>(found.GetItem(0))->m_iSector, 2);
    EXPECT_EQ(static_cast<const Split*>(found.GetItem(1))->m_iSector, 3);

    // A record handed out by reference is the object's own.
    ASSERT_TRUE(page.Select("Team/Crew/Fastest", found));
    ASSERT_EQ(found.GetCount(), 3u);
    // Compares addresses, not values: a copied Split would hold the same numbers but fail here.
    EXPECT_EQ(found.GetItem(1), &team.m_aCrew[1].m_Fastest);

    // Copies keep the values alive after the query they were taken from is gone.
    MetadataQuery copy;
    {
        // labels ends with this block, so the string read from copy afterwards must be kept alive
        // by copy itself. Without the inner scope the test would pass even if copy borrowed from
        // labels.
        MetadataQuery labels;
        ASSERT_TRUE(page.Select("Team/Crew/Label", labels));
        copy = labels;
    }
    ASSERT_EQ(copy.GetCount(), 3u);
    EXPECT_EQ(*static_cast<const ZUN::TString*>(copy.GetItem(1)), "crew-2");
}

TEST_F(ComputedMembers, ConditionsAndItemReadersSeeEachObjectsValue)
{
    MetadataQuery rows;
    ASSERT_TRUE(page.Select("Team/Crew[Double>3]", rows));
    ASSERT_EQ(rows.GetCount(), 2u);
    EXPECT_EQ(static_cast<const Crew*>(rows.GetItem(0))->m_iSize, 2);

    ASSERT_TRUE(page.Select("Team/Crew", rows));
    // The pointers are gathered in the loop and read after it. If rows reused one buffer for
    // computed strings, later reads would overwrite the earlier labels, which a check inside the
    // loop would not show.
    const char* labels[3] = {};
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(rows.GetItemInt("Double", r), int32_t(2 * (r + 1)));
        EXPECT_FLOAT_EQ(rows.GetItemFloat("BestSplit/Time", r), 10.0f * float(r + 1));
        const ZUN::TString* label = static_cast<const ZUN::TString*>(rows.GetItemValue("Label", r));
        ASSERT_NE(label, nullptr);
        labels[r] = label->c_str();
    }
    // Addresses of computed values stay good while the rows' results last.
    EXPECT_STREQ(labels[0], "crew-1");
    EXPECT_STREQ(labels[1], "crew-2");
    EXPECT_STREQ(labels[2], "crew-3");

    // Selecting below a computed record works on the record the results keep.
    MetadataQuery best;
    ASSERT_TRUE(page.Select("Team/Crew/BestSplit", best));
    // best is both the source and the destination here, so the selection has to read item 2 before
    // the old results are given up. The three records are replaced by one sector, 3.
    ASSERT_TRUE(best.SelectFromItem("Sector", best, 2));
    ASSERT_EQ(best.GetCount(), 1u);
    EXPECT_EQ(IntAt(best.GetItem(0)), 3);
}

TEST_F(ComputedMembers, TwoReadsCompareByTheirValues)
{
    const Class* cls = Crew::GetMetaClass();
    const Property* doubled = cls->FindProperty("Double");
    const Property* label = cls->FindProperty("Label");
    ASSERT_TRUE(doubled && label);
    EXPECT_TRUE(doubled->IsComputed());
    EXPECT_EQ(doubled->GetElementAddress(&team.m_aCrew[0], 0), nullptr) << "no storage to hand out";

    // The comparison needs both values at the same time, so each read gets its own ComputedValue
    // to hold its result.
    ComputedValue first, second;
    const void* a = doubled->ReadElement(&team.m_aCrew[0], 0, first);
    const void* b = doubled->ReadElement(&team.m_aCrew[2], 0, second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(doubled->GetValueClass()->Compare(a, b), kCompareLess);
    EXPECT_EQ(IntAt(a), 2);
    // Reuses both holders for a different type, TString after int32_t, so a and b must not be read
    // from here on.
    const void* c = label->ReadElement(&team.m_aCrew[0], 0, first);
    const void* d = label->ReadElement(&team.m_aCrew[1], 0, second);
    EXPECT_EQ(label->GetValueClass()->Compare(c, d), kCompareLess);
    EXPECT_EQ(label->GetText(&team.m_aCrew[1]), "crew-2");
    EXPECT_EQ(doubled->GetText(&team.m_aCrew[2]), "6");
}

TEST_F(ComputedMembers, WritesAreRefusedAndChangeNothing)
{
    const Class* cls = Crew::GetMetaClass();
    Crew& crew = team.m_aCrew[1];
    // Covers a number, a string, a record by value and a record by reference. Fastest does have
    // storage behind it, yet being registered through a getter is enough to refuse the write.
    for (const char* name : {"Double", "Label", "BestSplit", "Fastest"}) {
        const Property* p = cls->FindProperty(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_FALSE(p->IsWritable(&crew)) << name;
        EXPECT_FALSE(p->SetFromText(&crew, 0, "10")) << name;
        EXPECT_EQ(p->GetSlotAddress(&crew, 0), nullptr) << name;
    }
    const int32_t ten = 10;
    // The pointer has the member's own type, so a refusal here comes from the member being
    // computed and not from text that failed to convert.
    EXPECT_FALSE(cls->FindProperty("Double")->SetElement(&crew, 0, &ten));
    const Split fast{0.5f, 1};
    EXPECT_FALSE(cls->FindProperty("Fastest")->SetElement(&crew, 0, &fast));
    // Time is a plain member of Split; the refusal has to carry over from Fastest, the getter
    // earlier in the path.
    EXPECT_FALSE(Class::SetValueByPath(cls, &crew, "Fastest/Time", &fast.m_fTime));
    EXPECT_EQ(crew.m_iSize, 2);
    EXPECT_EQ(crew.GetDouble(), 4);
    EXPECT_FLOAT_EQ(crew.m_Fastest.m_fTime, 2.0f);
}

namespace AccessorTest {

// A table of items that lives in static storage, as enumeration tables do.
const XmlEnumItem kSurfaces[] = {{"Gravel", 1}, {"Tarmac", 2}, {"Snow", 3}};

} // namespace AccessorTest

TEST(DynamicArrays, StorageTheArrayDidNotMakeIsReadOnlyThroughIt)
{
    Class* enumClass = XmlEnum::GetMetaClass();
    Class* itemClass = XmlEnumItem::GetMetaClass();
    const Property* items = enumClass->FindProperty("pasEnumItems");
    ASSERT_NE(items, nullptr);

    XmlEnum surfaces(kSurfaces);
    EXPECT_FALSE(items->IsWritable(&surfaces));
    EXPECT_FALSE(items->Resize(&surfaces, 5)) << "a static table is not replaced";
    EXPECT_FALSE(items->Resize(&surfaces, 0)) << "nor freed";
    EXPECT_FALSE(items->Resize(&surfaces, 3)) << "nor taken over at its own size";
    EXPECT_EQ(surfaces.pasEnumItems, kSurfaces);
    EXPECT_EQ(surfaces.iItemCount, 3);
    const int32_t value = 9;
    EXPECT_FALSE(Class::SetValueByPath(enumClass, &surfaces, "pasEnumItems[1]/iValue", &value))
        << "nor written element by element";
    EXPECT_EQ(kSurfaces[1].iValue, 2);
    EXPECT_EQ(itemClass->FindProperty("szName")->GetText(items->GetElementAddress(&surfaces, 2)), "Snow")
        << "it is still read";

    // A class's member table belongs to the class, and a data package's to the package.
    Class* classClass = Class::GetMetaClass();
    // The object passed to this property is itself a class: the runtime describes its Class
    // records with the same Property type it uses for game structures.
    const Property* table = classClass->FindProperty("pasProperties");
    ASSERT_NE(table, nullptr);
    Class* crew = Crew::GetMetaClass();
    const Property* before = crew->GetOwnProperties();
    EXPECT_FALSE(table->Resize(crew, 1));
    EXPECT_EQ(crew->GetOwnProperties(), before);
    EXPECT_EQ(crew->GetOwnPropertyCount(), 5);

    DataPackageClass package("InputDataPackage");
    package.AppendMember(Declare<int32_t>("Round"));
    package.AppendMember(Declare<bool>("IsShowRoomInUse"));
    package.EnsureClass();
    EXPECT_FALSE(table->Resize(&package, 0));
    EXPECT_FALSE(table->Resize(&package, 4));
    ASSERT_EQ(package.GetMemberCount(), 2u);
    EXPECT_NE(package.FindMember("IsShowRoomInUse"), nullptr);
}

TEST(DynamicArrays, StorageTheArrayMadeIsResizedAndFreedByIt)
{
    Class* enumClass = XmlEnum::GetMetaClass();
    const Property* items = enumClass->FindProperty("pasEnumItems");
    XmlEnum made;
    EXPECT_TRUE(items->IsWritable(&made)) << "no storage yet: the array may make some";
    // Taken before the first Resize, so the final comparison covers both the block of 2 replaced
    // by the block of 4 and the release of the latter at size 0.
    const int64_t live = ZUN::GetAllocatorStats().liveBytes;
    ASSERT_TRUE(items->Resize(&made, 2));
    EXPECT_TRUE(items->IsWritable(&made));
    EXPECT_TRUE(IsDynArrayStorage(made.pasEnumItems));
    const int32_t value = 7;
    EXPECT_TRUE(Class::SetValueByPath(enumClass, &made, "pasEnumItems[1]/iValue", &value));
    EXPECT_EQ(made.pasEnumItems[1].iValue, 7);
    ASSERT_TRUE(items->Resize(&made, 4));
    EXPECT_EQ(made.pasEnumItems[1].iValue, 7) << "growing keeps the elements";
    ASSERT_TRUE(items->Resize(&made, 0));
    EXPECT_EQ(made.pasEnumItems, nullptr);
    EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes, live) << "each replaced block was freed";
}

namespace AccessorTest {

// Save headers mark their dates and times so that the save writer can find them.
struct Stamp {
    float m_fTime = 0.0f;
    float m_fDate = 0.0f;
    int32_t m_iPlain = 0;
    ZUN_METADATA_DECLARE(Stamp);
};
ZUN_METADATA_DEFINE(Stamp, "AccessorTest::Stamp")
{
    // Mark comes before Kind here and after NotSaved on the next line, so the test covers settings
    // on both sides of it in a chain.
    c.Member("Time", &Stamp::m_fTime).Mark(1).Kind(kTypeTime);
    c.Member("Date", &Stamp::m_fDate).NotSaved().Mark(0xA5);
    c.Member("Plain", &Stamp::m_iPlain);
}

} // namespace AccessorTest

TEST(PropertySettings, AMarkIsKeptWithTheMemberAndChainsWithOtherSettings)
{
    const Class* cls = Stamp::GetMetaClass();
    const Property* time = cls->FindProperty("Time");
    const Property* date = cls->FindProperty("Date");
    const Property* plain = cls->FindProperty("Plain");
    ASSERT_TRUE(time && date && plain);
    EXPECT_EQ(time->ucMark, 1);
    EXPECT_EQ(time->eType, kTypeTime) << "settings after the mark still apply";
    EXPECT_EQ(date->ucMark, 0xA5);
    EXPECT_FALSE(date->bSaved) << "the mark does not clear other settings";
    EXPECT_EQ(plain->ucMark, 0) << "unmarked members carry no mark";

    // Works on a copy because the class's own record is shared by whatever reads Stamp's metadata;
    // the last check shows that the registered mark stays 0xA5.
    Property copy = *date;
    EXPECT_EQ(&copy.Mark(3), &copy) << "the setting answers the record it changed";
    EXPECT_EQ(copy.ucMark, 3);
    EXPECT_EQ(date->ucMark, 0xA5);
}
