// A set request built from its description: its id, its entries and the sets it names.
#include <gtest/gtest.h>

#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceSet.h"

namespace {

using ResourceManagement::ResourceSet;

// The list is split at commas, its pieces trimmed and the blank ones dropped: ", a ,, b" has four
// pieces, of which a and b remain as dependencies 0 and 1. The resource entry is kept apart from
// them and counted on its own.
TEST(SetRequest, TheNamedSetsAreTheTrimmedNonEmptyItemsInTheirOrder)
{
    ResourceManagement::ResourceSetMetadata description;
    description.m_oId = ZUN::CObjectId("Garage");
    description.m_szDependsOn = ", a ,, b";
    ResourceManagement::ResourceInSetMetadata car;
    car.m_szType = "Car";
    description.m_aResources.PushBack(car);
    const ResourceSet set(description);
    EXPECT_EQ(set.GetId(), ZUN::CObjectId("Garage"));
    ASSERT_EQ(set.GetDependencyCount(), 2u);
    EXPECT_EQ(set.GetDependency(0), ZUN::CObjectId("a"));
    EXPECT_EQ(set.GetDependency(1), ZUN::CObjectId("b"));
    EXPECT_EQ(set.GetEntries().size(), 1u);
}

// Names and resources left at their defaults give an empty request, with no dependency made from
// the unset name list.
TEST(SetRequest, ADescriptionWithoutEntriesOrNamesKeepsOnlyItsId)
{
    ResourceManagement::ResourceSetMetadata description;
    description.m_oId = ZUN::CObjectId("Empty");
    const ResourceSet set(description);
    EXPECT_EQ(set.GetId(), ZUN::CObjectId("Empty"));
    EXPECT_EQ(set.GetDependencyCount(), 0u);
    EXPECT_TRUE(set.GetEntries().empty());
}

} // namespace
