// The start-up forcing list of the game data's metadata classes.
#include "game/gamedata/reflection/StartupRegistrations.h"

#include <iterator>

#include "game/gamedata/career/PropertyTableDBExtension.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "game/gamedata/career/CareerCarsState.h"
#include "game/gamedata/career/CareerOffice.h"
#include "game/gamedata/career/CareerPalmares.h"
#include "game/gamedata/career/CareerPlayerState.h"
#include "game/gamedata/career/CareerResearchContainer.h"
#include "game/gamedata/career/CareerStaffs.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/events/DriverTuple.h"
#include "game/gamedata/events/EventConfig.h"
#include "game/gamedata/events/ResultGeneratorConfig.h"
#include "game/gamedata/events/SingleStageInfo.h"
#include "game/gamedata/history/EventHistory.h"
#include "game/gamedata/playermade/DynamicDate.h"
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"
#include "game/gamedata/playermade/DynamicPilotAddon.h"
#include "game/gamedata/playermade/DynamicTeamAddon.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/CareerEventItemResults.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/ItemResults.h"
#include "game/gamedata/results/LapResults.h"
#include "game/gamedata/results/PowerStageItemResults.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/SuperSingleStageItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"

namespace GameData {

namespace {

using Registration = ZUN::Metadata::Class* (*)();

// Start-up order; a class first reached as another's parent or nested class is built then.
constexpr Registration kRegistrations[] = {
    &DynamicDate::GetMetaClass,
    &ItemResults::GetMetaClass,
    &::CAbsVehicleResults::GetMetaClass,
    &SectorTime::GetMetaClass,
    &LapResults::GetMetaClass,
    &SingleStageItemResults::GetMetaClass,
    &SuperSingleStageItemResults::GetMetaClass,
    &PowerStageItemResults::GetMetaClass,
    &PilotData::MenuInformation::GetMetaClass,
    &PilotData::CoPilotInformation::GetMetaClass,
    &PilotData::GetMetaClass,
    &DynamicPilot::GetMetaClass,
    &DynamicPilotAddon::GetMetaClass,
    &TeamData::TeamMenu::GetMetaClass,
    &TeamData::Livery::GetMetaClass,
    &TeamData::GetMetaClass,
    &DynamicTeam::GetMetaClass,
    &DynamicTeamAddon::GetMetaClass,
    &DynamicGameStyle::GetMetaClass,
    &DynamicGameStyleAddon::GetMetaClass,
    &DynamicPhotoAfxPreset::GetMetaClass,
    &DynamicPhotoAfxPresetAddon::GetMetaClass,
    &CustomIdealSettingPair::GetMetaClass,
    &DynamicPreset::DynamicPresetData::GetMetaClass,
    &DynamicPreset::GetMetaClass,
    &DynamicPresetAddon::GetMetaClass,
    &PlayerChoice::GetMetaClass,
    &VideoOptions::GetMetaClass,
    &AudioOptions::GetMetaClass,
    &WheelOptions::GetMetaClass,
    &Options::GetMetaClass,
    &RaceOptions::GetMetaClass,
    &OverprintConfig::GetMetaClass,
    &RallyItemResults::GetMetaClass,
    &ChampItemResults::GetMetaClass,
    &TournamentItemResults::GetMetaClass,
    &CareerEventItemResults::GetMetaClass,
    &EventHistoryItem::GetMetaClass,
    &SingleStageHistoryItem::GetMetaClass,
    &SuperSingleStageHistoryItem::GetMetaClass,
    &PowerStageHistoryItem::GetMetaClass,
    &ChampionshipHistoryItem::GetMetaClass,
    &RallyHistoryItem::GetMetaClass,
    &TournamentHistoryItem::GetMetaClass,
    &EventHistory::ItemRepositoryRow::GetMetaClass,
    &EventHistory::HistoryRow::GetMetaClass,
    &EventHistory::GetMetaClass,
    &SingleStageInfo::ParticipantInfo::GetMetaClass,
    &SingleStageInfo::GetMetaClass,
    &DriverTuple::GetMetaClass,
    &EventConfig::GetMetaClass,
    &PropertyTableDBExtension::GetMetaClass,
    &PropertyTableNewUpgrade::GetMetaClass,
    &TPropertyTableDBExtension::GetMetaClass,
    &ResultGeneratorConfig::PlayerSkills::GetMetaClass,
    &ResultGeneratorConfig::SStageTableItem::GetMetaClass,
    &ResultGeneratorConfig::SStageTable::GetMetaClass,
    &ResultGeneratorConfig::RallyTableItem::GetMetaClass,
    &ResultGeneratorConfig::RallyTable::GetMetaClass,
    &ResultGeneratorConfig::ChampionshipTableItem::GetMetaClass,
    &ResultGeneratorConfig::ChampionshipTable::GetMetaClass,
    &ResultGeneratorConfig::GeneratorConfig::GetMetaClass,
    &ResultGeneratorConfig::GeneratorResults::GetMetaClass,
    &CareerPlayerState::GetMetaClass,
    &CareerStaff::GetMetaClass,
    &CareerStaffs::GetMetaClass,
    &CareerOffice::CustomCharacterInfo::GetMetaClass,
    &CareerPalmares::GetMetaClass,
    &UpgradeState::GetMetaClass,
    &CareerCarProgression::GetMetaClass,
    &CareerCarCustomization::GetMetaClass,
    &SingleCarState::GetMetaClass,
    &CareerCarsState::GetMetaClass,
    &CareerResearchSlot::GetMetaClass,
    &CareerResearchInfo::GetMetaClass,
    &CareerResearchSlots::GetMetaClass,
    &CareerResearchContainer::GetMetaClass,
    &CareerUnlockInfoDBItem::GetMetaClass,
    &CareerUnlockInfoCredits::GetMetaClass,
    &CareerUnlockInfoEmployees::GetMetaClass,
    &CareerUnlockInfoQELTeam::GetMetaClass,
    &CareerUnlockInfo::GetMetaClass,
    &CareerOffice::GetMetaClass,
};

// Taken from the table itself, so a new row enlarges the class array, the loop and the published
// count together. It has to be a compile-time constant because it is also the bound of a static
// array.
constexpr size_t kRegistrationCount = std::size(kRegistrations);

} // namespace

// Builds the list on the first call and hands out the same object afterwards. The table it reads
// is constexpr, hence ready before any dynamic initialiser runs, so the function also works when
// another source file's initialiser is the first to call it.
const StartupClasses& GetStartupClasses()
{
    // StartupClasses holds just a pointer and a count, so the array it points to must outlive it;
    // static storage gives that. The entries start as null and are filled before the list can be
    // returned to a caller.
    static ZUN::Metadata::Class* s_classes[kRegistrationCount] = {};
    // The initialiser of a function static runs once, and other threads arriving meanwhile wait
    // for it. A GetMetaClass called from inside it must not call GetStartupClasses in turn, since
    // entering the same initialiser again is undefined behaviour. The lambda needs no capture
    // because s_classes is static.
    static const StartupClasses s_list = [] {
        // Calling the getter is what forces the class to be built; storing the result keeps the
        // row's position. Row 0 gives DynamicDate and row 1 ItemResults, so s_classes[1] is the
        // ItemResults class. A class already built through an earlier row still gets its own entry
        // here, so the positions do not shift.
        for (size_t i = 0; i < kRegistrationCount; ++i) s_classes[i] = kRegistrations[i]();
        // The count makes end() point one past the last filled entry, so a range-for visits the
        // classes in table order. The list does not own them.
        return StartupClasses{s_classes, kRegistrationCount};
    }();
    // The reference stays valid after the call, as it names a static; callers share it and can't
    // change it through this const view.
    return s_list;
}

namespace {
// Initialising this reference is what makes the call at start-up; nothing reads the variable,
// hence the attribute that quiets the unused warning. The language sets no order between
// initialisers of different source files, so if another one has already asked for the list, this
// merely binds to the finished one.
[[maybe_unused]] const StartupClasses& s_startupClasses = GetStartupClasses();
} // namespace

} // namespace GameData
