// Menu pages declare the members of their data packages while the game runs, fill them,
// and the next page reads them back by name.
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/Metadata.h"

#include <gtest/gtest.h>

using namespace ZUN::Metadata;

namespace {

// Both members own memory, so a bytewise copy of this record would leave two owners of the same
// block.
struct DlcList {
    ZUN::TString m_sFirst;
    ZUN::CGrowableArray<int32_t> m_aIds;
    ZUN_METADATA_DECLARE(DlcList);
};
ZUN_METADATA_DEFINE(DlcList, "Test::DlcList")
{
    c.Member("First", &DlcList::m_sFirst);
    c.Member("Ids", &DlcList::m_aIds);
}

} // namespace

// The order matters here: members are declared, EnsureClass lays them out, AllocateStorage creates
// the values, and ClearMembers drops both so that declaring can begin anew.
TEST(DataPackageClass, MembersArePlacedInOrderAndReadBackByName)
{
    DataPackageClass package("InputDataPackage");
    EXPECT_TRUE(package.GetId().EqualsName("InputDataPackage"));
    EXPECT_EQ(FindClass("InputDataPackage"), nullptr) << "packages are not named classes";

    Property selected;
    Property::InitInt(selected, "SelectedIndex");
    Property showRoom;
    Property::InitBoolDeclaration(showRoom, "IsShowRoomInUse");
    Property pages = Declare<DlcList*>("Pages");
    // The cardinality makes this one member a fixed array of three pointers.
    pages.iCardinality = 3;
    Property dlc;
    Property::InitStructDeclaration(dlc, "DlcList", DlcList::GetMetaClass());

    // AppendMember returns the bytes the member takes, 4 for the int and 1 for the bool, and 0
    // when it refuses the member.
    EXPECT_EQ(package.AppendMember(selected), 4u);
    EXPECT_EQ(package.AppendMember(showRoom), 1u);
    EXPECT_EQ(package.AppendMember(pages), 3 * sizeof(void*)) << "a pointer member takes one pointer per element";
    EXPECT_EQ(package.AppendMember(dlc), sizeof(DlcList));
    EXPECT_TRUE(package.IsPending());
    // Appended members stay pending until this call turns them into a class.
    Class* cls = package.EnsureClass();
    EXPECT_FALSE(package.IsPending());
    ASSERT_EQ(cls->GetOwnPropertyCount(), 4);
    EXPECT_EQ(cls->GetOwnProperties()[0].iOffset, 0);
    EXPECT_EQ(cls->GetOwnProperties()[1].iOffset, 4);
    // The int covers bytes 0 to 3 and the bool byte 4, so the pointers cannot start at 5. With
    // 8-byte pointers they move up to offset 8.
    EXPECT_EQ(cls->GetOwnProperties()[2].iOffset % alignof(void*), 0) << "pointers are placed aligned";
    EXPECT_EQ(cls->GetByteSize(), package.GetRunningSize());
    EXPECT_EQ(package.FindMember("isShowRoomInUse"), nullptr) << "names compare case-sensitively";

    ASSERT_TRUE(package.AllocateStorage());
    void* storage = package.GetStorage();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(storage) % 32, 0u);
    const Property* index = package.FindMember("SelectedIndex");
    ASSERT_NE(index, nullptr);
    int32_t three = 3;
    // For a plain value, SetElement takes the address of the value to copy.
    ASSERT_TRUE(index->SetElement(storage, 0, &three));
    EXPECT_EQ(index->GetText(storage), "3");
    ASSERT_TRUE(package.FindMember("IsShowRoomInUse")->SetFromText(storage, 0, "True"));
    EXPECT_EQ(package.FindMember("IsShowRoomInUse")->GetText(storage), "true");

    DlcList source;
    const Property* pagesMember = package.FindMember("Pages");
    ASSERT_EQ(pagesMember->GetElementCount(storage), 3u);
    // For a pointer member the argument is the pointer to store, not the address of one. The
    // package then refers to source itself, and reading the element gives back that same address.
    ASSERT_TRUE(pagesMember->SetElement(storage, 2, &source));
    EXPECT_EQ(pagesMember->GetElementAddress(storage, 2), &source);

    // A record member is constructed in the storage and copied with its own assignment.
    source.m_sFirst = "A text long enough to live outside the string object itself";
    // The record now differs from a default one in both members, so the checks below can see
    // whether each was copied.
    source.m_aIds.PushBack(7);
    const Property* list = package.FindMember("DlcList");
    ASSERT_TRUE(list->SetElement(storage, 0, &source));
    auto* stored = static_cast<DlcList*>(list->GetElementAddress(storage, 0));
    EXPECT_EQ(stored->m_sFirst, source.m_sFirst);
    ASSERT_EQ(stored->m_aIds.Count(), 1u);
    EXPECT_EQ(stored->m_aIds[0], 7);

    Property late;
    Property::InitInt(late, "Late");
    // The storage was sized for the four members already declared, so a fifth would have no room
    // in it.
    EXPECT_EQ(package.AppendMember(late), 0u) << "no member is added past the allocated storage";
    EXPECT_EQ(package.FindMember("Late"), nullptr);

    package.ClearMembers();
    EXPECT_EQ(package.GetStorage(), nullptr);
    EXPECT_EQ(package.GetRunningSize(), 0u);
    EXPECT_EQ(package.FindMember("SelectedIndex"), nullptr);
    EXPECT_EQ(package.AppendMember(late), 4u) << "after clearing, declaring starts again";
}
