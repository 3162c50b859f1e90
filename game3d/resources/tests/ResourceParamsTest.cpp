/*
 * Checks how a parameter list orders, replaces, copies and drops what it holds. Entries go in
 * through AddParam, AddSubRequest and SetCustomParam and are read back by position or by key. The
 * copy test relies on the static counter in CountedParam, which is shared by the whole process and
 * so must be back at zero when the test ends.
 */
#include "game3d/resources/ResourceParams.h"

#include <gtest/gtest.h>

using ResourceManagement::CustomParamBase;
using ResourceManagement::ResourceParams;
using ZUN::CObjectId;

namespace {

// The copy constructor counts too, so the Clone behind a ResourceParams copy raises alive, and a
// custom parameter that is leaked or deleted twice shows as a wrong count.
struct CountedParam : CustomParamBase {
    explicit CountedParam(int v) : value(v) { ++alive; }
    CountedParam(const CountedParam& o) : CustomParamBase(), value(o.value) { ++alive; }
    ~CountedParam() override { --alive; }
    CustomParamBase* Clone() const override { return new CountedParam(*this); }
    int value;
    static inline int alive = 0;
};

CObjectId IdWords(uint32_t high, uint32_t low) { return CObjectId::FromHash((uint64_t(high) << 32) | low); }

} // namespace

TEST(ResourceParams, KeysSortByHighWordFirstWhateverTheLowWords)
{
    ResourceParams p;
    p.AddParam(IdWords(2, 1), "one");
    // The low word is as large as it can be, yet high word 1 sorts before high word 2. The low
    // word decides just between the two keys with high word 2, where 0 precedes 1.
    p.AddParam(IdWords(1, 0xFFFFFFFF), "zero");
    p.AddParam(IdWords(2, 0), "two-low");
    ASSERT_EQ(p.GetParamCount(), 3u);
    EXPECT_EQ(p.GetParamAt(0).value.view(), "zero");
    EXPECT_EQ(p.GetParamAt(1).value.view(), "two-low");
    EXPECT_EQ(p.GetParamAt(2).value.view(), "one");
}

TEST(ResourceParams, SameKeyTwiceKeepsOneEntryWithTheSecondValue)
{
    ResourceParams p;
    p.AddParam(CObjectId("CarId"), "C20");
    p.AddParam(CObjectId("CarId"), "C21");
    ASSERT_EQ(p.GetParamCount(), 1u);
    EXPECT_EQ(p.GetParam(CObjectId("CarId")).view(), "C21");
    EXPECT_TRUE(p.GetParam(CObjectId("CrewId")).empty());
    EXPECT_TRUE(ResourceParams().GetParam(CObjectId("CarId")).empty());
}

TEST(ResourceParams, CopiesAreDeepAndSelfAssignmentKeepsEverything)
{
    ResourceParams nested;
    nested.AddParam(CObjectId("Livery"), "Red");
    ResourceParams inner;
    inner.AddSubRequest(CObjectId("LiveryData"), nested, CObjectId());
    ResourceParams p;
    p.AddParam(CObjectId("CarId"), "C20");
    p.AddSubRequest(CObjectId("Car"), inner, CObjectId("Car:C20"));
    p.SetCustomParam(new CountedParam(7));

    ResourceParams copy(p);
    EXPECT_EQ(CountedParam::alive, 2);
    ASSERT_NE(copy.GetCustomParam(), p.GetCustomParam());
    EXPECT_EQ(static_cast<const CountedParam*>(copy.GetCustomParam())->value, 7);
    ASSERT_EQ(copy.GetSubRequestCount(), 1u);
    const auto& sub = copy.GetSubRequestAt(0);
    EXPECT_TRUE(sub.typeId.EqualsName("Car"));
    EXPECT_TRUE(sub.resourceId.EqualsName("Car:C20"));
    ASSERT_NE(sub.request, nullptr);
    EXPECT_NE(sub.request.get(), p.GetSubRequestAt(0).request.get());
    ASSERT_EQ(sub.request->GetSubRequestCount(), 1u);
    EXPECT_EQ(sub.request->GetSubRequestAt(0).request->GetParam(CObjectId("Livery")).view(), "Red");

    // Self-assignment must not drop the contents before reading them. The count stays at 2, one
    // object for p and one for copy.
    copy = copy;
    EXPECT_EQ(copy.GetParamCount(), 1u);
    EXPECT_EQ(CountedParam::alive, 2);

    copy.Clear();
    EXPECT_EQ(copy.GetParamCount(), 0u);
    EXPECT_EQ(copy.GetSubRequestCount(), 0u);
    EXPECT_EQ(CountedParam::alive, 1);
    copy.Assign(ResourceParams());
    EXPECT_EQ(copy.GetCustomParam(), nullptr);
    p.Clear();
    EXPECT_EQ(CountedParam::alive, 0);
}
