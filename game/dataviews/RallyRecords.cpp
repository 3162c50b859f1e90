// The rally, stage, calendar and academy records as the menus see them: members in the
// order the pages list them, none saved, no instancer, no actions.
#include "game/dataviews/RallyRecords.h"

#include "libs/genericlib/MetadataFixedArray.h"

namespace DataView {

// Describes to the metadata system the records that the set-up pages, the race menu and the
// academy read, so that their fields can be reached by name. Each body fills one class
// description, `c`, tying a text name to a field of the struct. Lists and nested records are
// members too, so a path can go from an academy through its challenges to a stage. The names are
// plain strings: renaming a field in the struct without its string still compiles, while changing
// the string changes the paths that reach it. The start-up table of record classes takes each
// class from here by its GetMetaClass.
ZUN_METADATA_DEFINE(Terrain, "DataView::Terrain")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Terrain::Key);
    c.Member("Name", &Terrain::Name);
    c.Member("Picture", &Terrain::Picture);
    c.Member("Percentage", &Terrain::Percentage);
}

// The struct holds two more arrays, Terrains and Images, which are left out here on purpose. A
// path therefore ends at the fields below, and code that needs the surfaces or pictures must hold
// the Stage record itself.
ZUN_METADATA_DEFINE(Stage, "DataView::Stage")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Stage::Key);
    c.Member("OfficialRally", &Stage::OfficialRally);
    c.Member("Name", &Stage::Name);
    c.Member("Description", &Stage::Description);
    c.Member("Difficulty", &Stage::Difficulty);
    // Picture fields like this are bare character pointers that the record does not own. Copying a
    // record copies only the pointer, so the text must outlive every copy.
    c.Member("Preview", &Stage::Preview);
    c.Member("Icon", &Stage::Icon);
    c.Member("Number", &Stage::Number);
    c.Member("Length", &Stage::Length);
    c.Member("Enabled", &Stage::Enabled);
    c.Member("HasLocalPhantom", &Stage::HasLocalPhantom);
    c.Member("HasOnlinePhantom", &Stage::HasOnlinePhantom);
}

ZUN_METADATA_DEFINE(StageList, "DataView::StageList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // The name is singular although the field is an array: from a rally the steps are "Stages",
    // then "Stage". The other list records mostly follow the same pattern.
    c.Member("Stage", &StageList::Stage);
}

ZUN_METADATA_DEFINE(Rally, "DataView::Rally")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Rally::Key);
    c.Member("Name", &Rally::Name);
    c.Member("ShortName", &Rally::ShortName);
    c.Member("Description", &Rally::Description);
    c.Member("Difficulty", &Rally::Difficulty);
    c.Member("Surface", &Rally::Surface);
    c.Member("Preview", &Rally::Preview);
    c.Member("Icon", &Rally::Icon);
    c.Member("Logo", &Rally::Logo);
    c.Member("LogoBig", &Rally::LogoBig);
    c.Member("Groups", &Rally::Groups);
    c.Member("Nation", &Rally::Nation);
    // A whole StageList held by value, so copying a rally also copies its stage array.
    c.Member("Stages", &Rally::Stages);
    c.Member("Enabled", &Rally::Enabled);
}

ZUN_METADATA_DEFINE(RallyList, "DataView::RallyList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Rally", &RallyList::Rally);
}

ZUN_METADATA_DEFINE(SSS_Group, "DataView::SSS_Group")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &SSS_Group::Key);
    c.Member("Rally", &SSS_Group::Rally);
    // Separate from the stages inside the group's Rally, which are reached through "Rally" and
    // then "Stages". Filling one list leaves the other as it was.
    c.Member("Stages", &SSS_Group::Stages);
}

ZUN_METADATA_DEFINE(FilterGroup, "DataView::FilterGroup")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &FilterGroup::Key);
    c.Member("Name", &FilterGroup::Name);
}

ZUN_METADATA_DEFINE(FilterGroupList, "DataView::FilterGroupList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Group", &FilterGroupList::Group);
}

ZUN_METADATA_DEFINE(RallyCalendarItem, "DataView::RallyCalendarItem")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // A built-in array of seven numbers, so it is registered through the fixed-array helper, while
    // the growable arrays in this code go through Member.
    ZUN::Metadata::FixedArrayMember(c, "CustomStages", &RallyCalendarItem::CustomStages);
    // The array above has seven slots whatever the rally uses, so its length cannot tell how many
    // stages were chosen.
    c.Member("StageCount", &RallyCalendarItem::StageCount);
    c.Member("AvailableStages", &RallyCalendarItem::AvailableStages);
    c.Member("RallyIndex", &RallyCalendarItem::RallyIndex);
    c.Member("RallyId", &RallyCalendarItem::RallyId);
    c.Member("UseSuperSpecialStage", &RallyCalendarItem::UseSuperSpecialStage);
}

ZUN_METADATA_DEFINE(RallyCalendarItemList, "DataView::RallyCalendarItemList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    // Thirteen items exist from the start, each with its own seven custom stage slots, 91 in all.
    // An item that has not been filled still exists, with a count of 0 and an empty stage list.
    ZUN::Metadata::FixedArrayMember(c, "Rally", &RallyCalendarItemList::Rally);
}

ZUN_METADATA_DEFINE(CalendarSelection, "DataView::CalendarSelection")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("AvailableRallies", &CalendarSelection::AvailableRallies);
    // Another fixed-size record inside this one: the 13 calendar items are part of every
    // CalendarSelection, so copying a selection copies them all, along with their stage lists.
    c.Member("CustomRallies", &CalendarSelection::CustomRallies);
    c.Member("NumRallies", &CalendarSelection::NumRallies);
    c.Member("NumberStages", &CalendarSelection::NumberStages);
    c.Member("StageNumberText", &CalendarSelection::StageNumberText);
}

ZUN_METADATA_DEFINE(RallyDuration, "DataView::RallyDuration")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Value", &RallyDuration::Value);
    c.Member("New", &RallyDuration::New);
}

ZUN_METADATA_DEFINE(RallyDurationList, "DataView::RallyDurationList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RallyDuration", &RallyDurationList::RallyDuration);
}

ZUN_METADATA_DEFINE(TrackRecord, "DataView::TrackRecord")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Position", &TrackRecord::Position);
    // A char16_t buffer of 32 units inside the record, so a zero-terminated name has room for 31
    // units. Unlike the text entries, it is copied with the record itself.
    c.Member("PlayerName", &TrackRecord::PlayerName);
    c.Member("VehicleName", &TrackRecord::VehicleName);
    c.Member("CarLogo", &TrackRecord::CarLogo);
    // A float, while the StageRecord of the special stage statistics is a text entry. The two
    // cannot be bound or copied in place of each other.
    c.Member("RecordTime", &TrackRecord::RecordTime);
}

ZUN_METADATA_DEFINE(TrackRecordsList, "DataView::TrackRecordsList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RallyRacedTimes", &TrackRecordsList::RallyRacedTimes);
    c.Member("RallyNumWon", &TrackRecordsList::RallyNumWon);
    c.Member("TrackRacedTimes", &TrackRecordsList::TrackRacedTimes);
    c.Member("TrackNumWon", &TrackRecordsList::TrackNumWon);
    c.Member("Records", &TrackRecordsList::Records);
}

ZUN_METADATA_DEFINE(GameSpecialStageStats, "DataView::GameSpecialStageStats")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("RacedSpecialStage", &GameSpecialStageStats::RacedSpecialStage);
    c.Member("VictoriesSpecialStage", &GameSpecialStageStats::VictoriesSpecialStage);
    c.Member("RacedRally", &GameSpecialStageStats::RacedRally);
    c.Member("VictoriesRally", &GameSpecialStageStats::VictoriesRally);
    c.Member("PlayerName", &GameSpecialStageStats::PlayerName);
    c.Member("PlayerCarLogo", &GameSpecialStageStats::PlayerCarLogo);
    c.Member("StageRecord", &GameSpecialStageStats::StageRecord);
}

ZUN_METADATA_DEFINE(RaceMenu, "DataView::RaceMenu")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("DriverName", &RaceMenu::DriverName);
    c.Member("DriverNumber", &RaceMenu::DriverNumber);
    c.Member("DriverFlag", &RaceMenu::DriverFlag);
    // The menu holds its own copy of the stage and, below, of the track record. A later change to
    // the record it was copied from does not show here until it is copied again.
    c.Member("Stage", &RaceMenu::Stage);
    c.Member("TrackRecord", &RaceMenu::TrackRecord);
    c.Member("IsCurrentAPowerStage", &RaceMenu::IsCurrentAPowerStage);
    c.Member("StageFlag", &RaceMenu::StageFlag);
    c.Member("RallyLogoBig", &RaceMenu::RallyLogoBig);
    c.Member("ScrollingText", &RaceMenu::ScrollingText);
    c.Member("ColorName", &RaceMenu::ColorName);
}

ZUN_METADATA_DEFINE(Challenge, "DataView::Challenge")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Challenge::Key);
    c.Member("Name", &Challenge::Name);
    c.Member("Index", &Challenge::Index);
    c.Member("Preview", &Challenge::Preview);
    c.Member("PreviewSmall", &Challenge::PreviewSmall);
    c.Member("PreviewSmallIcon", &Challenge::PreviewSmallIcon);
    c.Member("Category", &Challenge::Category);
    c.Member("Description", &Challenge::Description);
    c.Member("BalloonDescription", &Challenge::BalloonDescription);
    c.Member("MenuBarDescription", &Challenge::MenuBarDescription);
    c.Member("Driver", &Challenge::Driver);
    c.Member("RallyName", &Challenge::RallyName);
    c.Member("Stage", &Challenge::Stage);
    c.Member("Record", &Challenge::Record);
    // Starts at 0, as Record does, so a challenge that has not been filled reads as zero in both
    // and not as a missing value.
    c.Member("TimeToBeat", &Challenge::TimeToBeat);
    c.Member("Status", &Challenge::Status);
    c.Member("New", &Challenge::New);
    c.Member("State", &Challenge::State);
}

ZUN_METADATA_DEFINE(ChallengeList, "DataView::ChallengeList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Challenge", &ChallengeList::Challenge);
}

ZUN_METADATA_DEFINE(Academy, "DataView::Academy")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Key", &Academy::Key);
    c.Member("Text", &Academy::Text);
    c.Member("Icon", &Academy::Icon);
    c.Member("New", &Academy::New);
    c.Member("MenuBarDescription", &Academy::MenuBarDescription);
    c.Member("State", &Academy::State);
    // The field has the same name as its type, which is why the header writes the type as
    // DataView::ChallengeList. From an academy the steps are "ChallengeList", then "Challenge".
    c.Member("ChallengeList", &Academy::ChallengeList);
}

ZUN_METADATA_DEFINE(AcademyList, "DataView::AcademyList")
{
    c.NoInstancer();
    c.SavedByDefault(false);
    c.Member("Academy", &AcademyList::Academy);
}
} // namespace DataView
