// The start-up list of the menu record classes.
#include "game/dataviews/RecordClassRegistrations.h"

#include <iterator>

#include "game/dataviews/CatalogueRecords.h"
#include "game/dataviews/CreditsRecords.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/dataviews/OptionRecords.h"
#include "game/dataviews/PhotoRecords.h"
#include "game/dataviews/RallyRecords.h"
#include "game/dataviews/ResultRecords.h"
#include "game/dataviews/SetupRecords.h"
#include "game/dataviews/VehicleRecords.h"

namespace DataView {

namespace {

using Registration = ZUN::Metadata::Class* (*)();

// One row for each record class, holding the address of its GetMetaClass and not the class itself.
// Function addresses are constants, so the table can be constexpr and nothing is called until
// GetRecordClasses walks it. Row order is the order of the finished list. A new record needs a row
// here as well as its own description: without the row everything still compiles, but the class is
// absent from the list. Several short names, such as Stage, Rally, Category and PowerData, occur
// under both DataView and MenuCatalogue, so keep the qualifier to register the intended one.
constexpr Registration kRegistrations[] = {
    &DataView::Option::GetMetaClass,
    &DataView::OptionsList::GetMetaClass,
    &DataView::OptionsButtonState::GetMetaClass,
    &DataView::OptionsButtonStateList::GetMetaClass,
    &DataView::AudioOptions::GetMetaClass,
    &DataView::VideoOptions::GetMetaClass,
    &DataView::GameOptions::GetMetaClass,
    &DataView::WheelOptions::GetMetaClass,
    &DataView::WheelOptionsInputInfo::GetMetaClass,
    &DataView::ControllerInputAction::GetMetaClass,
    &DataView::ControllerDeviceInfo::GetMetaClass,
    &DataView::ControllerInputInfo::GetMetaClass,
    &DataView::DLCLoadInfo::GetMetaClass,
    &DataView::DLCLoadInfoList::GetMetaClass,
    &DataView::GameManualPage::GetMetaClass,
    &DataView::GameManual::GetMetaClass,
    &CreditsRow::GetMetaClass,
    &CreditsRowsListPtr::GetMetaClass,
    &DataView::Loading::GetMetaClass,
    &DataView::CoDriverMessage::GetMetaClass,
    &DataView::Point3::GetMetaClass,
    &DataView::StageItemModel::GetMetaClass,
    &DataView::Nation::GetMetaClass,
    &DataView::LiveryIconList::GetMetaClass,
    &DataView::Manufacturer::GetMetaClass,
    &DataView::PowerData::GetMetaClass,
    &DataView::Vehicle::GetMetaClass,
    &DataView::VehicleList::GetMetaClass,
    &DataView::Category::GetMetaClass,
    &DataView::CategoryList::GetMetaClass,
    &DataView::Driver::GetMetaClass,
    &DataView::DriverList::GetMetaClass,
    &DataView::DriverChoice::GetMetaClass,
    &DataView::DriverChoiceList::GetMetaClass,
    &DataView::DriverNumber::GetMetaClass,
    &DataView::DriverNumberList::GetMetaClass,
    &DataView::Team::GetMetaClass,
    &DataView::TeamList::GetMetaClass,
    &DataView::Style::GetMetaClass,
    &DataView::StyleList::GetMetaClass,
    &DataView::Terrain::GetMetaClass,
    &DataView::Stage::GetMetaClass,
    &DataView::StageList::GetMetaClass,
    &DataView::Rally::GetMetaClass,
    &DataView::RallyList::GetMetaClass,
    &DataView::SSS_Group::GetMetaClass,
    &DataView::FilterGroup::GetMetaClass,
    &DataView::FilterGroupList::GetMetaClass,
    &DataView::RallyCalendarItem::GetMetaClass,
    &DataView::RallyCalendarItemList::GetMetaClass,
    &DataView::CalendarSelection::GetMetaClass,
    &DataView::RallyDuration::GetMetaClass,
    &DataView::RallyDurationList::GetMetaClass,
    &DataView::TrackRecord::GetMetaClass,
    &DataView::TrackRecordsList::GetMetaClass,
    &DataView::GameSpecialStageStats::GetMetaClass,
    &DataView::RaceMenu::GetMetaClass,
    &DataView::Challenge::GetMetaClass,
    &DataView::ChallengeList::GetMetaClass,
    &DataView::Academy::GetMetaClass,
    &DataView::AcademyList::GetMetaClass,
    &DataView::Preset::GetMetaClass,
    &DataView::PresetsList::GetMetaClass,
    &DataView::Tyre::GetMetaClass,
    &DataView::VehicleProperty::GetMetaClass,
    &DataView::VehiclePropertiesSet::GetMetaClass,
    &DataView::CarSettingsViewConfiguration::GetMetaClass,
    &DataView::CarDamage::GetMetaClass,
    &DataView::CarDamageList::GetMetaClass,
    &DataView::CarCondition::GetMetaClass,
    &DataView::CarConditionList::GetMetaClass,
    &DataView::CarDamageArea::GetMetaClass,
    &DataView::CarDamageAreaList::GetMetaClass,
    &DataView::CarDamages::GetMetaClass,
    &DataView::StageTime::GetMetaClass,
    &DataView::BaseResultRow::GetMetaClass,
    &DataView::BaseResultRowList::GetMetaClass,
    &DataView::ChallengeResults::GetMetaClass,
    &DataView::SpecialStageStandings::GetMetaClass,
    &DataView::RallyStandingsRow::GetMetaClass,
    &DataView::RallyStandingsRowList::GetMetaClass,
    &DataView::RallyStandings::GetMetaClass,
    &DataView::RallyPartyStandingsRow::GetMetaClass,
    &DataView::RallyPartyStandingsRowList::GetMetaClass,
    &DataView::RallyPartyStandings::GetMetaClass,
    &DataView::ChampionshipStandingsRow::GetMetaClass,
    &DataView::ChampionshipStandingsRowList::GetMetaClass,
    &DataView::ChampionshipStandings::GetMetaClass,
    &DataView::ChampionshipOverviewPoint::GetMetaClass,
    &DataView::ChampionshipOverviewPointList::GetMetaClass,
    &DataView::ChampionshipOverviewColumn::GetMetaClass,
    &DataView::ChampionshipOverviewColumnList::GetMetaClass,
    &DataView::ChampionshipOverviewRow::GetMetaClass,
    &DataView::ChampionshipOverviewRowList::GetMetaClass,
    &DataView::ChampionshipOverview::GetMetaClass,
    &DataView::RallyStandingsOverviewColumn::GetMetaClass,
    &DataView::RallyStandingsOverviewColumnList::GetMetaClass,
    &DataView::RallyStandingsOverview::GetMetaClass,
    &DataView::GameStatsPage::GetMetaClass,
    &DataView::GameStatsContainer::GetMetaClass,
    &DataView::OLMatchOptions::GetMetaClass,
    &DataView::OLMatchInfo::GetMetaClass,
    &DataView::OLStartingGridRow::GetMetaClass,
    &DataView::OLStartingGrid::GetMetaClass,
    &DataView::OLBaseResultRow::GetMetaClass,
    &DataView::OLBaseResultRowList::GetMetaClass,
    &DataView::OLRallyStandingsRow::GetMetaClass,
    &DataView::OLRallyStandingsRowList::GetMetaClass,
    &DataView::OLRallyStandings::GetMetaClass,
    &DataView::OLChampionshipStandingsRow::GetMetaClass,
    &DataView::OLChampionshipStandingsRowList::GetMetaClass,
    &DataView::OLChampionshipStandings::GetMetaClass,
    &DataView::OLSpecialStageStandings::GetMetaClass,
    &DataView::OLSectorsStandings::GetMetaClass,
    &DataView::OLRallyStandingsOverviewRow::GetMetaClass,
    &DataView::OLRallyStandingsOverviewRowList::GetMetaClass,
    &DataView::OLRallyStandingsOverview::GetMetaClass,
    &DataView::OLChampionshipStandingsOverviewPoints::GetMetaClass,
    &DataView::OLChampionshipStandingsOverviewRow::GetMetaClass,
    &DataView::OLChampionshipStandingsOverviewRowList::GetMetaClass,
    &DataView::OLChampionshipFlag::GetMetaClass,
    &DataView::OLChampionshipFlagList::GetMetaClass,
    &DataView::OLChampionshipStandingsOverview::GetMetaClass,
    &DataView::OLSearchResultsRow::GetMetaClass,
    &DataView::OLSearchResultsRowList::GetMetaClass,
    &DataView::OLSearchResults::GetMetaClass,
    &DataView::Photo::GetMetaClass,
    &DataView::PhotoList::GetMetaClass,
    &DataView::PhotoMode::GetMetaClass,
    &DataView::PhotoAfxPreset::GetMetaClass,
    &DataView::PhotoAfxPresetList::GetMetaClass,
    &DataView::PhantomData::GetMetaClass,
    &DataView::PhantomDataList::GetMetaClass,
    &DataView::UploadData::GetMetaClass,
    &MenuCatalogue::CarDamage::GetMetaClass,
    &MenuCatalogue::CarDamages::GetMetaClass,
    &MenuCatalogue::Component::GetMetaClass,
    &MenuCatalogue::ComponentArea::GetMetaClass,
    &MenuCatalogue::ComponentAreaList::GetMetaClass,
    &MenuCatalogue::PowerData::GetMetaClass,
    &MenuCatalogue::CarInfo::GetMetaClass,
    &MenuCatalogue::PilotInfo::GetMetaClass,
    &MenuCatalogue::Pilot::GetMetaClass,
    &MenuCatalogue::PilotList::GetMetaClass,
    &MenuCatalogue::EligibleCar::GetMetaClass,
    &MenuCatalogue::Category::GetMetaClass,
    &MenuCatalogue::CategoryList::GetMetaClass,
    &MenuCatalogue::Stage::GetMetaClass,
    &MenuCatalogue::Rally::GetMetaClass,
    &MenuCatalogue::RallyList::GetMetaClass,
    &MenuCatalogue::RallySelection::GetMetaClass,
    &MenuCatalogue::Rank::GetMetaClass,
    &MenuCatalogue::RankList::GetMetaClass,
    &MenuCatalogue::Class::GetMetaClass,
    &MenuCatalogue::ObjectivesCategory::GetMetaClass,
    &MenuCatalogue::ObjectivesCategoryList::GetMetaClass,
    &MenuCatalogue::LevelData::GetMetaClass,
    &MenuCatalogue::Skill::GetMetaClass,
    &MenuCatalogue::SkillsList::GetMetaClass,
};

// Taken from the table at compile time, so adding or removing a row needs no other edit. It sizes
// the result array, bounds the loop and is the length given to the list, which keeps all three in
// step.
constexpr size_t kRegistrationCount = std::size(kRegistrations);

} // namespace

// Builds the list on the first call and hands out the same object afterwards. The first call
// normally comes from s_startup below, but a static initialiser in another source file may get
// here earlier, and then that call does the building. Because this runs before main, a
// GetMetaClass in the table must not rely on a global of another source file that is set up at run
// time, as the order between files is not fixed. Nor may one call this function, since entering it
// again while s_list is being initialised is undefined behaviour.
const RecordClasses& GetRecordClasses()
{
    // Static because s_list is handed this array's address and outlives the call; an ordinary
    // local would be gone once the function returned. Being static also lets the lambda below use
    // it without a capture. Its slots are null until the loop fills them.
    static ZUN::Metadata::Class* s_classes[kRegistrationCount] = {};
    // The lambda is called on the spot, so its body is the initialiser of s_list and runs once.
    // The language makes other threads that arrive meanwhile wait until it has finished, so no
    // caller receives a half-filled list. If a registration throws, s_list stays uninitialised and
    // the next call starts again from the first row.
    static const RecordClasses s_list = [] {
        // Calls each row's function and keeps its class under the same index: row 0 puts Option in
        // slot 0, and row 16 puts CreditsRow in slot 16. The call is what obtains the class;
        // merely listing its address in the table does not.
        for (size_t i = 0; i < kRegistrationCount; ++i) s_classes[i] = kRegistrations[i]();
        // Made only after the loop, when all the slots have been written. The length has to travel
        // with the array, because the array decays to a pointer here and has no end marker.
        return RecordClasses{s_classes, kRegistrationCount};
    }();
    // A reference to the one shared list, const so that callers cannot replace it. Later calls
    // skip the initialiser and come straight here, so asking again costs little and registers
    // nothing twice.
    return s_list;
}

namespace {

// Built before the program's main entry.
[[maybe_unused]] const RecordClasses& s_startup = GetRecordClasses();

} // namespace

} // namespace DataView
