// The rally, stage, calendar and academy records as views reach them: every member in its
// order and kind, the calendar's fixed arrays at their capacity, the rally's stage groups
// as object ids, and the terrains a stage carries outside its members.
#include "game/dataviews/RallyRecords.h"

#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"

using namespace dataviewtest;
using namespace DataView;

// Checks the members of the rally, stage, calendar and academy records, then how arrays, embedded
// records and registered paths behave on real objects. Fixed arrays report their declared length
// and growable ones their current count, and an element is picked by an index passed along with
// the owner's address. The last test goes the way a view does: an object is registered under a
// name, a path starting with that name is parsed against the registry, and evaluating it yields
// the addresses it reached.
TEST(RallyRecords, EachRecordListsItsMembersInOrderWithTheirKinds)
{
    ExpectRecord<Terrain>("DataView::Terrain", {Id("Key"), Text("Name"), StringPointer("Picture"), Int("Percentage")});
    // The struct also has a Terrains array, left out here on purpose: it is not a member in the
    // metadata, as a later test confirms.
    ExpectRecord<Stage>("DataView::Stage", {Id("Key"), Id("OfficialRally"), Text("Name"), Text("Description"), Int("Difficulty"), StringPointer("Preview"), StringPointer("Icon"), Int("Number"), Int("Length"), Bool("Enabled"), Bool("HasLocalPhantom"), Bool("HasOnlinePhantom")});
    ExpectRecord<StageList>("DataView::StageList", {Growable("Stage", "DataView::Stage")});
    // Groups is a growable array, its last field being 0, and holds ids instead of embedded group
    // records. Nation and Stages are embedded whole.
    ExpectRecord<Rally>("DataView::Rally", {Id("Key"), Text("Name"), Text("ShortName"), Text("Description"), Int("Difficulty"), StringPointer("Surface"), StringPointer("Preview"), StringPointer("Icon"), StringPointer("Logo"), StringPointer("LogoBig"), {"Groups", 8, "CObjectId", "CObjectId", false, true, 0}, Record("Nation", "DataView::Nation"), Record("Stages", "DataView::StageList"), Bool("Enabled")});
    ExpectRecord<RallyList>("DataView::RallyList", {Growable("Rally", "DataView::Rally")});
    ExpectRecord<SSS_Group>("DataView::SSS_Group", {Id("Key"), Record("Rally", "DataView::Rally"), Record("Stages", "DataView::StageList")});
    ExpectRecord<FilterGroup>("DataView::FilterGroup", {Id("Key"), Text("Name")});
    ExpectRecord<FilterGroupList>("DataView::FilterGroupList", {Growable("Group", "DataView::FilterGroup")});
    // CustomStages has a fixed length of 7 and holds plain numbers, so it names a value class but
    // no struct. StageCount is a separate member that does not limit it.
    ExpectRecord<RallyCalendarItem>("DataView::RallyCalendarItem", {{"CustomStages", 0, nullptr, "GInt", false, true, 7}, Int("StageCount"), Record("AvailableStages", "DataView::StageList"), Int("RallyIndex"), Id("RallyId"), Bool("UseSuperSpecialStage")});
    ExpectRecord<RallyCalendarItemList>("DataView::RallyCalendarItemList", {{"Rally", 8, "DataView::RallyCalendarItem", nullptr, false, true, 13}});
    ExpectRecord<CalendarSelection>("DataView::CalendarSelection", {Record("AvailableRallies", "DataView::RallyList"), Record("CustomRallies", "DataView::RallyCalendarItemList"), Int("NumRallies"), Int("NumberStages"), Record("StageNumberText", "DataView::OptionsList")});
    ExpectRecord<RallyDuration>("DataView::RallyDuration", {Int("Value"), Bool("New")});
    ExpectRecord<RallyDurationList>("DataView::RallyDurationList", {Growable("RallyDuration", "DataView::RallyDuration")});
    ExpectRecord<TrackRecord>("DataView::TrackRecord", {Int("Position"), WideChars("PlayerName", 32), Text("VehicleName"), StringPointer("CarLogo"), Float("RecordTime")});
    ExpectRecord<TrackRecordsList>("DataView::TrackRecordsList", {Int("RallyRacedTimes"), Int("RallyNumWon"), Int("TrackRacedTimes"), Int("TrackNumWon"), Growable("Records", "DataView::TrackRecord")});
    ExpectRecord<GameSpecialStageStats>("DataView::GameSpecialStageStats", {Int("RacedSpecialStage"), Int("VictoriesSpecialStage"), Int("RacedRally"), Int("VictoriesRally"), Text("PlayerName"), StringPointer("PlayerCarLogo"), Text("StageRecord")});
    ExpectRecord<RaceMenu>("DataView::RaceMenu", {Text("DriverName"), Int("DriverNumber"), StringPointer("DriverFlag"), Record("Stage", "DataView::Stage"), Record("TrackRecord", "DataView::TrackRecord"), Bool("IsCurrentAPowerStage"), StringPointer("StageFlag"), StringPointer("RallyLogoBig"), Text("ScrollingText"), StringPointer("ColorName")});
    // The float member named Record is unrelated to the Record helper, which describes the
    // embedded Driver and Stage.
    ExpectRecord<Challenge>("DataView::Challenge", {Id("Key"), Text("Name"), Int("Index"), StringPointer("Preview"), StringPointer("PreviewSmall"), StringPointer("PreviewSmallIcon"), StringPointer("Category"), Text("Description"), Text("BalloonDescription"), Text("MenuBarDescription"), Record("Driver", "DataView::Driver"), Text("RallyName"), Record("Stage", "DataView::Stage"), Float("Record"), Float("TimeToBeat"), Int("Status"), Bool("New"), State("State")});
    ExpectRecord<ChallengeList>("DataView::ChallengeList", {Growable("Challenge", "DataView::Challenge")});
    ExpectRecord<Academy>("DataView::Academy", {Id("Key"), Text("Text"), StringPointer("Icon"), Bool("New"), Text("MenuBarDescription"), State("State"), Record("ChallengeList", "DataView::ChallengeList")});
    ExpectRecord<AcademyList>("DataView::AcademyList", {Growable("Academy", "DataView::Academy")});
}

TEST(RallyRecords, TheCalendarsFixedArraysReportTheirCapacityWhateverTheCounts)
{
    const ZUN::Metadata::Property* rallies = RallyCalendarItemList::GetMetaClass()->FindProperty("Rally");
    const ZUN::Metadata::Property* stages = RallyCalendarItem::GetMetaClass()->FindProperty("CustomStages");
    ASSERT_NE(rallies, nullptr);
    ASSERT_NE(stages, nullptr);
    CalendarSelection calendar;
    // The counts include 99, beyond both arrays, and 13, which fills the rallies but is more than
    // the 7 stages. Neither length may follow them, so code walking these arrays has to apply the
    // counts itself.
    for (int32_t count : {0, 5, 13, 99}) {
        calendar.NumRallies = count;
        calendar.CustomRallies.Rally[0].StageCount = count;
        EXPECT_EQ(rallies->GetElementCount(&calendar.CustomRallies), 13u);
        EXPECT_EQ(stages->GetElementCount(&calendar.CustomRallies.Rally[0]), 7u);
    }
    // Item 12 and stage 6 are the last slots of the two arrays. The owner passed is the calendar
    // item, and the index selects the stage within it.
    ASSERT_TRUE(stages->SetFromText(&calendar.CustomRallies.Rally[12], 6, "4"));
    EXPECT_EQ(calendar.CustomRallies.Rally[12].CustomStages[6], 4u);
    EXPECT_EQ(stages->GetText(&calendar.CustomRallies.Rally[12], 6), "4");
}

TEST(RallyRecords, RallyGroupsAreObjectIdsOfTheirCurrentCount)
{
    const ZUN::Metadata::Property* groups = Rally::GetMetaClass()->FindProperty("Groups");
    ASSERT_NE(groups, nullptr);
    Rally rally;
    EXPECT_EQ(groups->GetElementCount(&rally), 0u);
    // The array starts empty, so it must be resized before slot 1 can be written. Writing the text
    // then fills that slot and leaves the count at 2.
    ASSERT_TRUE(groups->Resize(&rally, 2));
    ASSERT_TRUE(groups->SetFromText(&rally, 1, "GROUP_GRAVEL"));
    EXPECT_TRUE(rally.Groups[1].EqualsName("GROUP_GRAVEL"));
    EXPECT_EQ(groups->GetElementCount(&rally), 2u);
    // The value class belongs to the elements, not to the array, which is why a single id could be
    // set from text above.
    EXPECT_STREQ(groups->GetValueClass()->GetName(), "CObjectId");
}

TEST(RallyRecords, AChallengeAndTheRaceMenuEmbedWholeRecordsAndTerrainsStayOutside)
{
    struct Case {
        const ZUN::Metadata::Class* holder;
        const char* member;
        const ZUN::Metadata::Class* cls;
    } cases[] = {{Challenge::GetMetaClass(), "Driver", Driver::GetMetaClass()},
                 {Challenge::GetMetaClass(), "Stage", Stage::GetMetaClass()},
                 {RaceMenu::GetMetaClass(), "Stage", Stage::GetMetaClass()},
                 {RaceMenu::GetMetaClass(), "TrackRecord", TrackRecord::GetMetaClass()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const ZUN::Metadata::Property* p = c.holder->FindProperty(c.member);
        ASSERT_NE(p, nullptr);
        // The embedded member must use the very class object of the record type, so that a
        // property looked up on Stage also fits the stage inside a challenge.
        EXPECT_EQ(p->psStruct, c.cls);
        EXPECT_FALSE(p->bPointer) << "held whole";
    }
    // A view looking for the terrains by name gets null, while the Terrain type still has a class
    // of its own.
    EXPECT_EQ(Stage::GetMetaClass()->FindProperty("Terrains"), nullptr);
    EXPECT_NE(Terrain::GetMetaClass(), nullptr);
    Stage stage;
    ASSERT_NE(stage.Terrains.PushBack(Terrain{}), nullptr);
    stage.Terrains[0].Percentage = 60;
    // Copying works on the struct itself and not through its metadata, so what the metadata leaves
    // out is copied as well.
    Stage copy = stage;
    EXPECT_EQ(copy.Terrains[0].Percentage, 60) << "a copied stage keeps its terrains";
}

TEST(RallyRecords, AViewReadsTheCalendarThroughItsRegisteredName)
{
    CalendarSelection calendar;
    // The last slot of both arrays is used, so the path has to index 12 and then 6 correctly
    // through two levels.
    calendar.CustomRallies.Rally[12].CustomStages[6] = 5;
    calendar.CustomRallies.Rally[3].RallyId = ZUN::CObjectId("RALLY_NORTH");
    ZUN::CXR_MetadataRegistryContext registry;
    // The dot is part of the registered name. Member steps are separated by slashes, so the name
    // ends at the first one.
    ASSERT_NE(registry.InsertObject("Controller.CalendarSelection", &calendar), nullptr);
    struct Case {
        const char* path;
        const void* reached;
    } cases[] = {
        {"Controller.CalendarSelection/CustomRallies/Rally[12]/CustomStages[6]",
         &calendar.CustomRallies.Rally[12].CustomStages[6]},
        {"Controller.CalendarSelection/CustomRallies/Rally[3]/RallyId", &calendar.CustomRallies.Rally[3].RallyId},
        {"Controller.CalendarSelection/NumRallies", &calendar.NumRallies},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Parsing takes the registry because the first step is a registered name; evaluating
        // afterwards needs no starting object.
        MetadataPath path;
        ASSERT_TRUE(path.ParseRegistered(c.path, &registry)) << path.GetError().c_str();
        MetadataObjectList found;
        ASSERT_TRUE(path.Evaluate(found));
        ASSERT_EQ(found.GetCount(), 1u);
        // The path yields the address of the calendar's own member, so a view reads the current
        // value and not a copy.
        EXPECT_EQ(found.GetObject(0), c.reached);
    }
    // An index just past the end is neither a parse error nor a failed evaluation. The empty
    // result is the sole sign, so code using a path has to check the count before taking object 0.
    MetadataPath beyond;
    ASSERT_TRUE(beyond.ParseRegistered("Controller.CalendarSelection/CustomRallies/Rally[13]", &registry));
    MetadataObjectList none;
    ASSERT_TRUE(beyond.Evaluate(none));
    EXPECT_EQ(none.GetCount(), 0u) << "past the 13 rallies";
}
