// The vehicle, driver and team records as views reach them: every member in its order and
// kind, and the driver's nested nations and car complete before the driver.
#include "game/dataviews/VehicleRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"

using namespace dataviewtest;
using namespace DataView;

// The smaller records come before those that nest them, such as Nation and Vehicle before Driver,
// and Driver before Team's driver list. A failure in a nested record is thus reported ahead of the
// records built on it.
TEST(VehicleRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    ExpectRecord<Nation>("DataView::Nation", {Id("Key"), Text("Name"), StringPointer("Logo"), StringPointer("BigLogo"), Bool("New"), Bool("InUse")});
    // The elements are plain character pointers, not records, so the entry has no class to name
    // and is written out instead of using Growable.
    ExpectRecord<LiveryIconList>("DataView::LiveryIconList", {{"LiveryIcon", 6, nullptr, "GChar*", true, true, 0}});
    ExpectRecord<Manufacturer>("DataView::Manufacturer", {Id("Key")});
    ExpectRecord<PowerData>("DataView::PowerData", {Int("CV"), Int("RPM")});
    // The entry has 23 members, a number that the next test repeats for the driver's car. Adding
    // or removing one means changing both places.
    ExpectRecord<Vehicle>("DataView::Vehicle", {Id("Key"), StringPointer("Icon"), StringPointer("Logo"), StringPointer("LogoBig"), StringPointer("LogoPic"), Text("Name"), Text("Description"), StringPointer("TyresLogo"), Float("MaxSpeedBar"), Float("MaxSpeedBarLimit"), Float("AccelerationBar"), Float("AccelerationBarLimit"), Float("HandlingBar"), Float("HandlingBarLimit"), Float("OverallBar"), Float("OverallBarLimit"), Record("Power", "DataView::PowerData"), Text("Traction"), Int("Price"), State("State"), Bool("New"), Bool("InUse"), Bool("Bought")});
    ExpectRecord<VehicleList>("DataView::VehicleList", {Growable("Vehicle", "DataView::Vehicle")});
    // The brands sit directly in the category as a growable member, without a list record between
    // them as the drivers of a team have. ParentKey is a second id beside the category's own Key.
    ExpectRecord<Category>("DataView::Category", {Id("Key"), Text("Name"), Text("Description"), StringPointer("Logo"), StringPointer("MiniLogo"), Growable("EligibleCarBrandList", "DataView::Manufacturer"), Bool("Enabled"), Bool("IsDerived"), Bool("New"), Id("ParentKey"), State("State")});
    ExpectRecord<CategoryList>("DataView::CategoryList", {Growable("Category", "DataView::Category")});
    ExpectRecord<Driver>("DataView::Driver", {Id("Key"), Text("TeamName"), Int("RaceNumber"), Text("Name"), Record("Nation", "DataView::Nation"), Text("CoDriverName"), Record("CoDriverNation", "DataView::Nation"), StringPointer("Preview"), Int("SpecialStageWins"), Int("RallyWins"), Int("ChampionshipWins"), Record("Car", "DataView::Vehicle"), Bool("Enabled"), Text("Trivia"), Int("Number")});
    ExpectRecord<DriverList>("DataView::DriverList", {Growable("Driver", "DataView::Driver")});
    ExpectRecord<DriverChoice>("DataView::DriverChoice", {Record("Driver", "DataView::Driver"), Int("PlayerNumber")});
    ExpectRecord<DriverChoiceList>("DataView::DriverChoiceList", {Growable("DriverChoice", "DataView::DriverChoice")});
    ExpectRecord<DriverNumber>("DataView::DriverNumber", {Int("Value"), Bool("New"), Bool("InUse")});
    ExpectRecord<DriverNumberList>("DataView::DriverNumberList", {Growable("DriverNumber", "DataView::DriverNumber")});
    ExpectRecord<Team>("DataView::Team", {Id("Key"), Text("Name"), StringPointer("Icon"), StringPointer("Preview"), Record("Nation", "DataView::Nation"), Record("DriverList", "DataView::DriverList"), Record("LiveryIconList", "DataView::LiveryIconList")});
    ExpectRecord<TeamList>("DataView::TeamList", {Growable("Team", "DataView::Team")});
    ExpectRecord<Style>("DataView::Style", {Id("Key"), Text("Name"), Text("Description"), StringPointer("Preview"), Bool("Enabled"), Int("Value")});
    ExpectRecord<StyleList>("DataView::StyleList", {Growable("Style", "DataView::Style")});
}

TEST(VehicleRecords, ADriverNestsTwoNationsAndACarWhoseClassesAreComplete)
{
    const ZUN::Metadata::Class* driver = Driver::GetMetaClass();
    struct Case {
        const char* member;
        const ZUN::Metadata::Class* cls;
        // The expected number of the nested class's own members: 6 for a nation and 23 for a
        // vehicle, as listed in the test above.
        int32_t members;
    } cases[] = {{"Nation", Nation::GetMetaClass(), 6},
                 {"CoDriverNation", Nation::GetMetaClass(), 6},
                 {"Car", Vehicle::GetMetaClass(), 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const ZUN::Metadata::Property* p = driver->FindProperty(c.member);
        ASSERT_NE(p, nullptr);
        // The two nation members must lead to one and the same class object. The count after it
        // shows that the class already has its members when it is reached through the driver,
        // since a class found too early would report fewer.
        EXPECT_EQ(p->psStruct, c.cls);
        EXPECT_EQ(p->psStruct->GetOwnPropertyCount(), c.members);
    }
    Driver record;
    // The co-driver's nation is used because the driver holds two members of that class. An
    // address that wrongly led to the first one would fail the comparison below.
    record.CoDriverNation.InUse = true;
    const ZUN::Metadata::Property* nation = driver->FindProperty("CoDriverNation");
    const void* nested = nation->GetElementAddress(&record, 0);
    // This is asserted and not just expected, because the next line reads the flag through the
    // address.
    ASSERT_EQ(nested, &record.CoDriverNation);
    EXPECT_EQ(Nation::GetMetaClass()->FindProperty("InUse")->GetText(nested), "true");
    // State belongs to the vehicle's class, so the object passed is record.Car and not the driver.
    // The text has to be turned into the enumeration value, which the last line reads straight
    // from the member.
    ASSERT_TRUE(Vehicle::GetMetaClass()->FindProperty("State")->SetFromText(&record.Car, 0, "LOCKED"));
    EXPECT_EQ(record.Car.State, LOCKED);
}
