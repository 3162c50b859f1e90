// Which component a vehicle gets from its catalogue, and how the catalogue file is read.
#include "game/components/ComponentsManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/components/DamageComponent.h"
#include "game/components/MotionFeedbackComponent.h"
#include "game/components/RaptorMotionComponent.h"
#include "game/components/PriorityMetadataParams.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace ComponentsTest {

// The motion-seat family: the base and a seat kind derived from it.
using RaptorMotion::RaptorMotionComponent;

const ZUN::CObjectId kCar{"Car"};
const ZUN::CObjectId kOtherCar{"OtherCar"};
const ZUN::CObjectId kPilot{"Pilot"};
const ZUN::CObjectId kTeam{"Team"};
// These are hashes of the names that lookups ask for. The damage model is asked for as "Damage",
// which differs from its C++ class name, while the two motion kinds use theirs.
const uint64_t kMotion = ZUN::Hash64("MotionFeedbackComponent");
const uint64_t kRaptor = ZUN::Hash64("RaptorMotionComponent");
const uint64_t kDamage = ZUN::Hash64("Damage");

// Appends a new component to the entry's list, so the order of calls is the order a lookup sees.
// The returned pointer lets a test compare which component was found.
template <typename T>
T* Add(ComponentsConfiguration& entry)
{
    T* component = MemNew<T>();
    entry.Component.PushBack(component);
    return component;
}

// Entries are appended in call order, so the first one added is Configuration[0]. All three keys
// are set here; pass the default key for one that should match anything.
ComponentsConfiguration* AddEntry(ComponentsManager& manager, const ZUN::CObjectId& vehicle,
                                  const ZUN::CObjectId& pilot, const ZUN::CObjectId& team)
{
    auto* entry = MemNew<ComponentsConfiguration>();
    entry->vehicleID = vehicle;
    entry->pilotID = pilot;
    entry->teamID = team;
    manager.Configuration.PushBack(entry);
    return entry;
}

TEST(ComponentsConfiguration, MatchScoreCountsExactKeysAndRefusesOtherOnes)
{
    const ZUN::CObjectId def = kDefaultComponentsKey;
    struct Case {
        ZUN::CObjectId vehicle, pilot, team;
        int score;
    };
    // An exact key counts 1, a default key counts 0, and one differing key refuses the entry with
    // -1. So car, default, team gives 1 + 0 + 1 = 2, while another car with the right pilot and
    // team gives -1 and not 2. An empty id is no default: it refuses as well.
    const Case cases[] = {
        {def, def, def, 0},           {kCar, def, def, 1},        {kCar, def, kTeam, 2},
        {kCar, kPilot, kTeam, 3},     {kOtherCar, kPilot, kTeam, -1}, {def, kPilot, ZUN::CObjectId("X"), -1},
        {ZUN::CObjectId(), def, def, -1},
    };
    for (const Case& c : cases) {
        ComponentsConfiguration entry;
        entry.vehicleID = c.vehicle;
        entry.pilotID = c.pilot;
        entry.teamID = c.team;
        EXPECT_EQ(entry.MatchScore(kCar, kPilot, kTeam), c.score);
    }
}

TEST(ComponentsConfiguration, NewEntryMatchesAnythingThroughDefault)
{
    ComponentsConfiguration entry;
    EXPECT_TRUE(entry.vehicleID.EqualsName("default"));
    // A score of 0 still means a match, just the loosest one. Callers must tell it from -1, which
    // means no match.
    EXPECT_EQ(entry.MatchScore(kCar, kPilot, kTeam), 0);
}

TEST(ComponentsManager, MostSpecificEntryWinsInAnyFileOrder)
{
    // The entries scoring 1 and 2 are added in both orders. A search that kept the first match, or
    // the last one, would fail in one of the two rounds.
    for (bool specificFirst : {false, true}) {
        ComponentsManager manager;
        const ZUN::CObjectId def = kDefaultComponentsKey;
        AddEntry(manager, def, def, def);
        ComponentsConfiguration* vehicleOnly = nullptr;
        ComponentsConfiguration* vehicleAndTeam = nullptr;
        if (specificFirst) {
            vehicleAndTeam = AddEntry(manager, kCar, def, kTeam);
            vehicleOnly = AddEntry(manager, kCar, def, def);
        } else {
            vehicleOnly = AddEntry(manager, kCar, def, def);
            vehicleAndTeam = AddEntry(manager, kCar, def, kTeam);
        }
        // Each entry gets a damage component of its own, so the pointer that comes back tells
        // which entry was chosen.
        Add<DamageComponent>(*manager.Configuration[0]);
        Add<DamageComponent>(*vehicleOnly);
        DamageComponent* expected = Add<DamageComponent>(*vehicleAndTeam);
        // For this car the entries score 0, 1 and 2, so the one naming vehicle and team wins.
        EXPECT_EQ(manager.FindComponent(kCar, kPilot, kTeam, kDamage), expected);
        // Another vehicle falls back on the all-default entry.
        EXPECT_EQ(manager.FindComponent(kOtherCar, kPilot, kTeam, kDamage), manager.Configuration[0]->Component[0]);
    }
}

TEST(ComponentsManager, LookupFollowsTheClassFamilyAndDoesNotFallBack)
{
    ComponentsManager manager;
    const ZUN::CObjectId def = kDefaultComponentsKey;
    ComponentsConfiguration* loose = AddEntry(manager, def, def, def);
    Add<DamageComponent>(*loose);
    ComponentsConfiguration* own = AddEntry(manager, kCar, def, def);
    // The order of these three calls matters. The plain component stands before the derived ones,
    // so a base request must stop at it, and the second derived one shows that a derived request
    // takes the first of its kind.
    MotionFeedbackComponent* plain = Add<MotionFeedbackComponent>(*own);
    RaptorMotionComponent* raptor = Add<RaptorMotionComponent>(*own);
    Add<RaptorMotionComponent>(*own);

    // A base request finds the first component of the family in file order.
    GameObjectComponent* motion = manager.FindComponent(kCar, kPilot, kTeam, kMotion);
    EXPECT_EQ(motion, plain);
    // The derived request finds the first derived one, never the plain base.
    EXPECT_EQ(manager.FindComponent(kCar, kPilot, kTeam, kRaptor), raptor);
    // The chosen entry has no damage component: the looser entry's is not used.
    EXPECT_EQ(manager.FindComponent(kCar, kPilot, kTeam, kDamage), nullptr);
    // The root class is an ancestor of the components here, so asking for it gives the first one
    // in the chosen entry, again the plain motion component.
    EXPECT_EQ(manager.FindComponent(kCar, kPilot, kTeam, ZUN::Hash64("GameObjectComponent")), motion);

    // Without entries there is nothing to score, and the lookup answers null.
    ComponentsManager empty;
    EXPECT_EQ(empty.FindComponent(kCar, kPilot, kTeam, kMotion), nullptr);
}

TEST(ComponentsManager, ClassIdIsComputedOnceFromTheFixedName)
{
    RaptorMotionComponent a, b;
    // This compares the addresses, not the values: two objects of one class must share a single
    // stored id. The next lines check the value behind it.
    EXPECT_EQ(a.GetClassId(), b.GetClassId());
    EXPECT_EQ(*a.GetClassId(), kRaptor);
    EXPECT_EQ(a.GetClassIdValue(), kRaptor);
    // The class test goes from derived to base and not back: the seat kind counts as a motion
    // component, but a plain motion component is no seat kind.
    EXPECT_TRUE(a.IsOfClass(kMotion));
    MotionFeedbackComponent m;
    EXPECT_EQ(*m.GetClassId(), kMotion);
    EXPECT_FALSE(m.IsOfClass(kRaptor));
}

// The loader reads binary images only: the test data is turned into one first.
std::string BuildImage(const char* name, const std::string& folder = QEL_TEST_DATA)
{
    // WriteImage puts the .bml file in the test's folder, and the returned name ends in .xml as
    // Load expects. A failed write is reported but does not stop here; the caller's own check on
    // Load's result does that.
    const std::string image = QelTest::TempFolder() + "componentstest_" + name;
    std::string error;
    EXPECT_TRUE(GetXmlManager()->WriteImage((folder + "/" + name + ".xml").c_str(), (image + ".bml").c_str(), false, &error)) << error;
    return image + ".xml";
}

TEST(ComponentsManager, LoadReadsEntriesAndSkipsUnknownClasses)
{
    const std::string path = BuildImage("Components");
    ComponentsManager* manager = ComponentsManager::Load(path.c_str());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Configuration.Count(), 2u);
    const ComponentsConfiguration& car = *manager->Configuration[0];
    EXPECT_TRUE(car.vehicleID.IsEqual(kCar));
    EXPECT_TRUE(car.pilotID.EqualsName("default"));
    ASSERT_EQ(car.Component.Count(), 2u) << "the unknown class is left out";
    EXPECT_NE(dynamic_cast<DamageComponent*>(manager->FindComponent(kCar, kPilot, kTeam, kDamage)), nullptr)
        << "\"Damage\" makes the damage model";
    // The request names the base class, and the cast shows that the object made is the derived
    // seat kind. Checking the base class alone would not tell them apart.
    auto* seat = dynamic_cast<RaptorMotionComponent*>(manager->FindComponent(kCar, kPilot, kTeam, kMotion));
    ASSERT_NE(seat, nullptr) << "\"RaptorMotionComponent\" makes that seat kind";
    EXPECT_TRUE(seat->dummyProperty);
    // No entry of this file gives the other car a motion component, so the answer is null.
    EXPECT_EQ(manager->FindComponent(kOtherCar, kPilot, kTeam, kMotion), nullptr);
    // The catalogue comes from Load as a raw pointer and the caller has to delete it.
    MemDeleteObject(manager);
}

TEST(ComponentsManager, SampleCatalogueHasADefaultEntryWithTheDamageModelAndNoSeatAndOneForEachBike)
{
    // The sample folder is reached by going up from the test data. weakly_canonical folds the ".."
    // steps and does not throw just because the path does not exist, so an absent sample shows up
    // as a failed load.
    const std::string sample =
        std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) / "../../../../sample/installation/files/Data")
            .string();
    ComponentsManager* manager = ComponentsManager::Load(BuildImage("ComponentsConfiguration", sample).c_str());
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Configuration.Count(), 3u);
    // A score of 0 proves that all three keys are the default, since an exact key would add 1 and
    // a different one would give -1.
    EXPECT_EQ(manager->Configuration[0]->MatchScore(kCar, kPilot, kTeam), 0);
    // The bikes' entries name the vehicle alone; their play and computer-driver kinds are
    // the race's (gamelib_tests' PlayComponent test reads them).
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(manager->Configuration[i]->MatchScore(kCar, kPilot, kTeam), -1) << "no car takes a bike's entry";
        // Scored against its own vehicle the entry gives exactly 1, so pilot and team must both be
        // the default.
        EXPECT_EQ(manager->Configuration[i]->MatchScore(manager->Configuration[i]->vehicleID, kPilot, kTeam), 1);
        EXPECT_NE(dynamic_cast<DamageComponent*>(manager->Configuration[i]->FindComponent(kDamage)), nullptr);
    }
    EXPECT_NE(dynamic_cast<DamageComponent*>(manager->FindComponent(kCar, kPilot, kTeam, kDamage)), nullptr);
    // The plain motion component: no seat is driven.
    GameObjectComponent* motion = manager->FindComponent(kCar, kPilot, kTeam, kMotion);
    ASSERT_NE(motion, nullptr);
    // The id is compared directly because IsOfClass(kMotion) would also accept a derived seat
    // kind.
    EXPECT_EQ(*motion->GetClassId(), kMotion);
    MemDeleteObject(manager);
}

TEST(ComponentsManager, MissingOrMalformedFileGivesNoCatalogue)
{
    EXPECT_EQ(ComponentsManager::Load((QelTest::TempFolder() + "NoComponents.xml").c_str()), nullptr);
    const std::string path = QelTest::TempFolder() + "BrokenComponents";
    // The text goes into the .bml file, since that is what Load opens when given the .xml name.
    // This covers an image that exists but cannot be read, next to the absent file above and the
    // null path below.
    std::ofstream(path + ".bml") << "not an image";
    EXPECT_EQ(ComponentsManager::Load((path + ".xml").c_str()), nullptr);
    EXPECT_EQ(ComponentsManager::Load(nullptr), nullptr);
}

TEST(PriorityMetadataParams, SlotsArrayIsSizedByTheData)
{
    const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("PriorityMetadataParams");
    ASSERT_NE(cls, nullptr);
    // The object is made and destroyed through the same instancer, so allocation and release
    // match.
    auto* params = static_cast<PriorityMetadataParams*>(cls->GetInstancer()->Create());
    EXPECT_EQ(params->m_fLockTime, 0.0f);
    EXPECT_EQ(params->m_pNumSlots, nullptr);
    const ZUN::Metadata::Property* slots = cls->FindProperty("m_pNumSlots");
    ASSERT_NE(slots, nullptr);
    // Resizing through the property has to set the count member along with the array: it starts
    // without slots and must say 3 afterwards.
    ASSERT_TRUE(slots->Resize(params, 3));
    EXPECT_EQ(params->m_uiNumSlotsCount, 3u);
    cls->GetInstancer()->Destroy(params);
}

} // namespace ComponentsTest
