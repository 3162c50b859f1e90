// The catalogue records registered under bare names, and the three statistics records the
// menus show: every member in its order and kind, the car's damage areas at their sizes,
// and the saved flag on the favourite's three members only.
#include "game/dataviews/CatalogueRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/progression/StatisticRecords.h"

using namespace dataviewtest;
namespace cat = MenuCatalogue;

// Checks the registration of the catalogue records: ExpectRecord compares a class's registered
// name and ordered member list with specs written out here, one call per record. The car's damage
// areas are then checked again through an object, asking each property for its element count and
// addresses. The last test walks the property tables of three statistics records and also looks at
// the saved flag. A record that holds another names it by its registered name, so a renamed class
// shows up in the specs of its holders too.
TEST(CatalogueRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    // This is the element record of the damage areas below; they refer to it by the registered
    // name CarDamage.
    ExpectRecord<cat::CarDamage>("CarDamage", {Int("iType"), Bool("bDamaged"), Bool("bRepaired")});
    // Each area is one array property of CarDamage records, and the last number of a spec is its
    // element count, so Engine holds 7 entries and Chassis 9. The order is not uniform: WheelsRL
    // stands before WheelsRR, but BrakesRR and SuspensionRR stand before their RL partners.
    // Changing a size here also means changing it in the table of the next test.
    ExpectRecord<cat::CarDamages>("CarDamages", {{"Engine", 8, "CarDamage", nullptr, false, false, 7}, {"Gearbox", 8, "CarDamage", nullptr, false, false, 2}, {"WheelsFL", 8, "CarDamage", nullptr, false, false, 3}, {"WheelsFR", 8, "CarDamage", nullptr, false, false, 3}, {"WheelsRL", 8, "CarDamage", nullptr, false, false, 3}, {"WheelsRR", 8, "CarDamage", nullptr, false, false, 3}, {"BrakesFL", 8, "CarDamage", nullptr, false, false, 3}, {"BrakesFR", 8, "CarDamage", nullptr, false, false, 3}, {"BrakesRR", 8, "CarDamage", nullptr, false, false, 3}, {"BrakesRL", 8, "CarDamage", nullptr, false, false, 3}, {"Cooling", 8, "CarDamage", nullptr, false, false, 3}, {"SuspensionFL", 8, "CarDamage", nullptr, false, false, 2}, {"SuspensionFR", 8, "CarDamage", nullptr, false, false, 2}, {"SuspensionRR", 8, "CarDamage", nullptr, false, false, 2}, {"SuspensionRL", 8, "CarDamage", nullptr, false, false, 2}, {"Steering", 8, "CarDamage", nullptr, false, false, 3}, {"Electronics", 8, "CarDamage", nullptr, false, false, 2}, {"Chassis", 8, "CarDamage", nullptr, false, false, 9}});
    ExpectRecord<cat::Component>("Component", {StringPointer("Key"), StringPointer("DamageName"), Int("RepairingPriority"), Int("RepairingTime")});
    // The growable member and its element record share a name here: the first argument is the
    // member, the second the registered record. The same pattern repeats in the lists below.
    ExpectRecord<cat::ComponentArea>("ComponentArea", {StringPointer("Key"), Growable("Component", "Component")});
    ExpectRecord<cat::ComponentAreaList>("ComponentAreaList", {Growable("ComponentArea", "ComponentArea")});
    ExpectRecord<cat::PowerData>("PowerData", {Int("CV"), Int("RPM")});
    ExpectRecord<cat::CarInfo>("CarInfo", {StringPointer("Logo"), StringPointer("Model"), Int("MaxSpeedBar"), Int("AccelerationBar"), Int("HandlingBar"), Record("Power", "PowerData"), Int("Traction")});
    ExpectRecord<cat::PilotInfo>("PilotInfo", {StringPointer("Name"), StringPointer("Nationality")});
    // MainPilot and CoPilot are two members of the same record, PilotInfo, so a change to that
    // record reaches both. CarData carries the CarInfo checked above, which holds PowerData in
    // turn, three records deep.
    ExpectRecord<cat::Pilot>("Pilot", {StringPointer("TeamName"), StringPointer("Picture"), StringPointer("CarIcon"), Record("MainPilot", "PilotInfo"), Record("CoPilot", "PilotInfo"), Int("SpecialStageWins"), Int("RallyWins"), Int("ChampionshipWins"), Record("CarData", "CarInfo")});
    ExpectRecord<cat::PilotList>("PilotList", {Growable("Pilot", "Pilot")});
    ExpectRecord<cat::EligibleCar>("EligibleCar", {StringPointer("Car"), StringPointer("Logo")});
    ExpectRecord<cat::Category>("Category", {StringPointer("Key"), StringPointer("Name"), StringPointer("Picture"), Growable("EligibleCar", "EligibleCar")});
    ExpectRecord<cat::CategoryList>("CategoryList", {Growable("Category", "Category")});
    // Key is a 64-bit number here and in Rally, Rank and the objectives and skills records, while
    // Component, ComponentArea and Category hold theirs as a string pointer.
    ExpectRecord<cat::Stage>("Stage", {{"Key", 11, nullptr, "GUInt64"}, StringPointer("Name"), Int("Difficulty"), StringPointer("Image")});
    ExpectRecord<cat::Rally>("Rally", {{"Key", 11, nullptr, "GUInt64"}, StringPointer("Name"), StringPointer("Logo"), Int("Difficulty"), StringPointer("Surface"), StringPointer("Preview"), Growable("Stage", "Stage")});
    ExpectRecord<cat::RallyList>("RallyList", {Growable("Rally", "Rally")});
    ExpectRecord<cat::RallySelection>("RallySelection", {Int("RallyNumber")});
    ExpectRecord<cat::Rank>("Rank", {{"Key", 11, nullptr, "GUInt64"}, StringPointer("Icon"), StringPointer("Name")});
    ExpectRecord<cat::RankList>("RankList", {Growable("Rank", "Rank")});
    // The C++ type is Class but its registered name is ObjectivesClass, and the next record's
    // Class member must refer to it by the registered name.
    ExpectRecord<cat::Class>("ObjectivesClass", {{"Key", 11, nullptr, "GUInt64"}, Int("LevelNum"), Int("Points"), Float("Percentage")});
    ExpectRecord<cat::ObjectivesCategory>("ObjectivesCategory", {{"Key", 11, nullptr, "GUInt64"}, Growable("Class", "ObjectivesClass"), StringPointer("TextName"), StringPointer("Icon"), Float("GlobalPercentage")});
    ExpectRecord<cat::ObjectivesCategoryList>("ObjectivesCategoryList", {Growable("ObjectivesCategory", "ObjectivesCategory")});
    ExpectRecord<cat::LevelData>("LevelData", {{"Key", 11, nullptr, "GUInt64"}, Int("Threshold")});
    ExpectRecord<cat::Skill>("Skill", {{"Key", 11, nullptr, "GUInt64"}, StringPointer("IconName"), Growable("Level", "LevelData")});
    ExpectRecord<cat::SkillsList>("SkillsList", {Growable("Skill", "Skill")});
}

// Works through an object rather than the specs: each area is found by name, then asked for its
// count, its element class and the addresses at both sides of its end.
TEST(CatalogueRecords, TheCarsDamageAreasKeepTheirSizes)
{
    // Areas are looked up by name, so the order of this table does not matter, unlike the member
    // list above.
    struct Case {
        const char* area;
        size_t entries;
    } cases[] = {{"Engine", 7},       {"Chassis", 9},      {"Gearbox", 2},      {"SuspensionFL", 2}, {"SuspensionFR", 2},
                 {"SuspensionRR", 2}, {"SuspensionRL", 2}, {"Electronics", 2},  {"WheelsFL", 3},     {"WheelsFR", 3},
                 {"WheelsRL", 3},     {"WheelsRR", 3},     {"BrakesFL", 3},     {"BrakesFR", 3},     {"BrakesRR", 3},
                 {"BrakesRL", 3},     {"Cooling", 3},      {"Steering", 3}};
    // Element counts and addresses are asked of an object, so one default-built instance serves
    // all the areas.
    cat::CarDamages damages;
    // The table has 18 rows as well, and each must be found by name, so together they leave no
    // area out. A new area needs a row here and a higher count.
    ASSERT_EQ(cat::CarDamages::GetMetaClass()->GetOwnPropertyCount(), 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        const ZUN::Metadata::Property* p = cat::CarDamages::GetMetaClass()->FindProperty(c.area);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetElementCount(&damages), c.entries);
        // Compares class pointers, not names, so the property has to refer to the very class
        // object that CarDamage returns.
        EXPECT_EQ(p->psStruct, cat::CarDamage::GetMetaClass());
        // Tests the bounds at the last element and one past it: for Engine, index 6 has an address
        // and index 7 gives null.
        EXPECT_NE(p->GetElementAddress(&damages, c.entries - 1), nullptr);
        EXPECT_EQ(p->GetElementAddress(&damages, c.entries), nullptr);
    }
}

// Compares the property tables directly instead of through ExpectRecord, with bSaved among the
// checks: true for the favourite's three members, false for those of the other two records.
TEST(CatalogueRecords, TheStatisticsRecordsTheMenusShowAndOnlyTheFavouriteIsSaved)
{
    const ZUN::Metadata::Class* favourite = GameStats::FavouriteInfo::GetMetaClass();
    EXPECT_STREQ(favourite->GetName(), "GameStats_FavouriteInfo");
    const MemberSpec favouriteMembers[] = {{"m_uiFavoriteHash", 11, nullptr, "GUInt64"},
                                           WideChars("m_zsFavouriteName", 128),
                                           Int("m_uiFavouritionValue")};
    // Stops the test on a different count, since the loop below indexes both the property table
    // and the specs up to 2.
    ASSERT_EQ(favourite->GetOwnPropertyCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const ZUN::Metadata::Property& p = favourite->GetOwnProperties()[i];
        EXPECT_STREQ(p.szName, favouriteMembers[i].name);
        EXPECT_EQ(int32_t(p.eType), favouriteMembers[i].type);
        EXPECT_EQ(p.iCardinality, int32_t(favouriteMembers[i].elements));
        EXPECT_TRUE(p.bSaved) << p.szName;
    }
    // Holds the names in declaration order; the loop matches them by position, so swapping two
    // members fails even though both names exist.
    struct Held {
        const ZUN::Metadata::Class* cls;
        const char* name;
        std::vector<const char*> members;
    } held[] = {{dblib::VehicleSettingsPreset::GetMetaClass(), "VehicleSettingsPreset", {"Id", "TimesUsed"}},
                {dblib::Weekend::GetMetaClass(),
                 "Weekend",
                 {"Track", "RacesWon", "WonPoints", "Superpole", "FastestLapsInRaces", "Race1Won", "Race2Won"}}};
    for (const Held& h : held) {
        SCOPED_TRACE(h.name);
        EXPECT_STREQ(h.cls->GetName(), h.name);
        // Must stop here on a mismatch, or the loop would read past the shorter of the two lists.
        ASSERT_EQ(size_t(h.cls->GetOwnPropertyCount()), h.members.size());
        for (size_t i = 0; i < h.members.size(); ++i) {
            EXPECT_STREQ(h.cls->GetOwnProperties()[i].szName, h.members[i]);
            EXPECT_FALSE(h.cls->GetOwnProperties()[i].bSaved);
        }
    }
    // The loop compares names and flags but no types, so the types of the first and last Weekend
    // members are checked here.
    EXPECT_EQ(dblib::Weekend::GetMetaClass()->FindProperty("Track")->eType, ZUN::Metadata::kTypeHash64);
    EXPECT_EQ(dblib::Weekend::GetMetaClass()->FindProperty("Race2Won")->eType, ZUN::Metadata::kTypeBoolean);
}
