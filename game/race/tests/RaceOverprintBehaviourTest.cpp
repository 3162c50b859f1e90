// The race overprint's behaviours find their target by registry path: the highlighted car by
// default, looked up until published, kept once found until attached again, and let go when
// the race that owned it ends.
#include <gtest/gtest.h>

#include "game/race/RaceOverprintPageBehaviour.h"
#include "game/race/RaceOverprintWidgetBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "ui/page/Page.h"
#include "ui/page/Widget.h"

namespace {

constexpr const char* kName = "Test.OverprintCar";

// Publishes a car under a registry name for as long as the object lives. The end of its scope
// withdraws the name, which is how the tests make a target disappear from the registry.
struct Published {
    explicit Published(const char* name, CXR_BaseVehicle* car) : name(name)
    {
        GetGlobalMetadataRegistry()->InsertObject(name, car);
    }
    ~Published() { GetGlobalMetadataRegistry()->Unregister(name); }
    // Only the pointer is kept, so the text has to outlive this object; kName is a constant.
    const char* name;
};

TEST(RaceOverprintBehaviour, BothFormsReadTheHighlightedCarByDefaultAndAnswerTheirOwnIds)
{
    RaceOverprintPageBehaviour page;
    RaceOverprintWidgetBehaviour widget;
    EXPECT_EQ(page.TargetName, "Physics.Vehicles.Highlighed");
    EXPECT_EQ(widget.TargetName, "Physics.Vehicles.Highlighed");
    EXPECT_EQ(page.GetClassId(), ZUN::Hash64("RaceOverprintPageBehaviour"));
    EXPECT_EQ(widget.GetClassId(), ZUN::Hash64("RaceOverprintWidgetBehaviour"));
    // Both classes have to expose TargetName through their metadata, so that it can be found by
    // its name.
    for (const ZUN::Metadata::Class* meta :
         {RaceOverprintPageBehaviour::GetMetaClass(), RaceOverprintWidgetBehaviour::GetMetaClass()})
        EXPECT_NE(meta->FindProperty("TargetName"), nullptr);
    EXPECT_EQ(RaceOverprintPageBehaviour::GetMetaClass()->GetParent(), UI::PageBehaviour::GetMetaClass());
}

TEST(RaceOverprintBehaviour, TheTargetIsLookedUpUntilPublishedThenKeptUntilTheNextAttach)
{
    CXR_BaseVehicle first(nullptr), second(nullptr);
    UI::Page owner;
    RaceOverprintPageBehaviour b;
    b.TargetName = kName;
    // Attaching copies TargetName into the query, so the name has to be set first.
    b.SetPage(&owner);
    EXPECT_EQ(b.GetTargetQuery().GetQuery(), kName) << "the query is taken at attach";
    b.Update(0.1f);
    EXPECT_EQ(b.GetTarget(), nullptr);
    EXPECT_FALSE(b.GetTargetQuery().IsCompiled()) << "an unpublished name does not compile";
    {
        Published p(kName, &first);
        b.Update(0.1f);
        EXPECT_EQ(b.GetTarget(), &first);
        EXPECT_EQ(b.GetTargetClass(), CXR_BaseVehicle::GetMetaClass());
    }
    b.Update(0.1f);
    EXPECT_EQ(b.GetTarget(), &first) << "kept after the name is withdrawn";
    // The name now leads to another car, yet Update does not look again while it holds a target.
    Published p(kName, &second);
    b.Update(0.1f);
    EXPECT_EQ(b.GetTarget(), &first) << "kept while another car is published";
    // Attaching again, even to the same page, drops the target; the next Update finds the car
    // published now.
    b.SetPage(&owner);
    EXPECT_EQ(b.GetTarget(), nullptr);
    b.Update(0.1f);
    EXPECT_EQ(b.GetTarget(), &second);
    // With an empty name, attaching neither replaces the query nor clears the target, unlike the
    // attach above.
    b.TargetName.clear();
    b.SetPage(&owner);
    EXPECT_EQ(b.GetTarget(), &second) << "an empty name keeps the query and the target";
}

TEST(RaceOverprintBehaviour, TheTargetIsLetGoWhenItsRaceEnds)
{
    CXR_BaseVehicle car(nullptr), next(nullptr);
    UI::Widget widget;
    RaceOverprintWidgetBehaviour b;
    b.TargetName = kName;
    b.SetWidget(&widget);
    {
        Published p(kName, &car);
        b.Update(0.1f);
        ASSERT_EQ(b.GetTarget(), &car);
        { RaceTest::TestRace race; }
        // The end of the TestRace alone lets the target go: no Update runs in between, and `car`
        // is a local that still exists and is still published.
        EXPECT_EQ(b.GetTarget(), nullptr) << "the car went with its race";
    }
    // The first publication ended with its scope, so the name is free for the next car.
    Published p(kName, &next);
    b.Update(0.1f);
    EXPECT_EQ(b.GetTarget(), &next) << "the next race's car is found";
}

} // namespace
