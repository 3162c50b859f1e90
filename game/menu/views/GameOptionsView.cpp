#include "game/menu/views/GameOptionsView.h"

#include "game/dataviews/OptionRecords.h"

namespace {

using DataView::GameOptions;
using FrontEnd::OptionKind;

const GameOptions& Game(const void* record) { return *static_cast<const GameOptions*>(record); }

// In the order the page hears its switches.
const FrontEnd::OptionSwitchRow kGameRows[] = {
    {"DrivingStyleSwitch", "DRIVING_STYLE_CHANGED", OptionKind::kGameStyle,
     [](const void* r) { return Game(r).DrivingStyle.Get64(); }},
    {"BrakingAssistanceSlider", "BRAKING_ASSISTANCE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).BrakingAssistance)); }},
    {"BrakingHelp", "BRAKING_HELP_CHANGED", OptionKind::kOnOff, [](const void* r) { return uint64_t(Game(r).BreakingHelp); }},
    {"StabilitySlider", "STABILITY_CHANGED", OptionKind::kOnOff, [](const void* r) { return uint64_t(Game(r).ESC); }},
    {"TransmissionSwitch", "AUTOMATIC_TRANSMISSION_CHANGED", OptionKind::kOnOff,
     [](const void* r) { return uint64_t(Game(r).AutomaticTransmission); }},
    {"PhysicalDamageSwitch", "PHYSICAL_DAMAGE_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).DamageMultiplier)); }},
    {"OpponentsLevelSlider", "OPPONENTS_LEVEL_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).OpponentsLevel)); }},
    {"RewindEffectSwitch", "REWIND_EFFECT_CHANGED", OptionKind::kIndex,
     [](const void* r) { return uint64_t(uint32_t(Game(r).RewindEffect)); }},
    {"LookToApex", "LOOK_TO_APEX_CHANGED", OptionKind::kOnOff, [](const void* r) { return uint64_t(Game(r).LookToApex); }},
};

} // namespace

GameOptionsView::GameOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent)
    : OptionsPageView(movie, name, parent, "Controller/Game", kGameRows, std::size(kGameRows))
{
}
