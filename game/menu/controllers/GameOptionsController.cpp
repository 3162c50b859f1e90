/*
 * Moves the game options between the race options module, the style presets and the page's own
 * record. The constructor reads the module into the record, events then edit the record, and
 * "CONFIRM" writes it back. Choosing a style copies its preset into the record, while changing a
 * single value goes the other way and copies the record into the player's custom style. The race
 * options therefore stay as they were until the player confirms.
 */
#include "game/menu/controllers/GameOptionsController.h"

#include "game/flow/modules/DefaultDynamicGameStyleModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/gamedata/playermade/DynamicGameStyle.h"
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/views/OptionSwitches.h"
#include "libs/db/GameStyle.h"
#include "libs/db/Queries.h"

ZUN_METADATA_DEFINE(GameOptionsController, "GameOptionsController")
{
    c.Parent<OptionsController>();
    c.Member("Game", &GameOptionsController::m_Game);
}

GameOptionsController::GameOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                             IFSMTransitionHandler* target, CMacroController* owner)
    : OptionsController(page, registry, target, owner)
{
    // Read before publishing, so whoever finds the controller by its name sees the current options
    // rather than the record's defaults.
    ReadValues();
    GetPublished().Publish(FrontEnd::PublishedNames::kController, this);
}

namespace {

// The game configuration's damage setting at the page's index (the first for a negative one).
const ZUN::CObjectId& DamageId(int32_t index)
{
    // An index of -1 becomes 0 before the cast, which would otherwise wrap it to a huge number; 3
    // passes unchanged.
    return DB::GetGameConfigItem(size_t(index < 0 ? 0 : index));
}

} // namespace

IRaceOptionsModule* GameOptionsController::RaceOptions() const
{
    return FrontEnd::GetModule<IRaceOptionsModule>(*this);
}

void GameOptionsController::ReadValues()
{
    const IRaceOptionsModule* options = RaceOptions();
    if (!options) return;
    m_Game.DrivingStyle = options->GetDrivingStyle();
    m_Game.BrakingAssistance = options->GetBrakeAssistance();
    m_Game.BreakingHelp = options->GetBrakeHelp();
    m_Game.TractionHelp = options->GetTractionHelp();
    m_Game.ESC = options->GetESC();
    m_Game.AutomaticTransmission = options->GetAutomaticTransmission();
    // The module holds the damage setting as an id and the record as an index into the game
    // configuration; DamageId turns it back when writing.
    m_Game.DamageMultiplier = int32_t(DB::GetDamageMultiplierIndex(options->GetDamageMultiplier()));
    m_Game.OpponentsLevel = options->GetOpponentsLevel();
    m_Game.RewindEffect = options->GetRewindEffect();
    m_Game.LookToApex = options->GetLookToApex();
}

void GameOptionsController::WriteValues()
{
    IRaceOptionsModule* options = RaceOptions();
    if (!options) return;
    // The order the race options take them in: the style first, then its aids.
    options->SetDrivingStyle(m_Game.DrivingStyle);
    options->SetBrakeAssistance(m_Game.BrakingAssistance);
    options->SetBrakeHelp(m_Game.BreakingHelp);
    options->SetESC(m_Game.ESC);
    options->SetAutomaticTransmission(m_Game.AutomaticTransmission);
    options->SetDamageMultiplier(DamageId(m_Game.DamageMultiplier));
    options->SetOpponentsLevel(m_Game.OpponentsLevel);
    options->SetRewindEffect(m_Game.RewindEffect);
    options->SetLookToApex(m_Game.LookToApex);
    // Comes after the setters, so a running race gets the whole new set at once and not a mix of
    // old and new values.
    options->ApplyToRace();
}

bool GameOptionsController::SelectStyle(const ZUN::CObjectId& style)
{
    const size_t count = DB::GetGameStyleCount(false);
    // Also keeps count - 1 below from wrapping round, since the count is unsigned.
    if (count == 0) return false;
    // An index at or past the count is taken as an unknown style, and so is one for which no style
    // comes back.
    const size_t index = FrontEnd::GameStyleIndex(style);
    const DB::IGameStyle* chosen = index < count ? DB::GetGameStyle(index) : nullptr;
    if (!chosen) {
        // An unknown style: the last one is shown, its preset not applied.
        if (const DB::IGameStyle* last = DB::GetGameStyle(count - 1)) m_Game.DrivingStyle = last->GetId();
        // True although no preset was applied, so that HandleEvent refreshes the page and the
        // replacement style shows. The aids keep their values.
        return true;
    }
    // From here the preset overwrites what the player had set in the record; the race options are
    // not touched.
    m_Game.DrivingStyle = style;
    m_Game.BrakingAssistance = chosen->GetBrakeAssistance();
    m_Game.BreakingHelp = chosen->IsBrakeHelp();
    m_Game.TractionHelp = chosen->IsTractionHelp();
    m_Game.ESC = chosen->IsESC();
    m_Game.AutomaticTransmission = chosen->IsAutomaticTransmission();
    m_Game.OpponentsLevel = chosen->GetOpponentsLevel();
    m_Game.DamageMultiplier = int32_t(DB::GetDamageMultiplierIndex(chosen->GetDamageMultiplier()));
    m_Game.RewindEffect = chosen->GetRewindEffect();
    m_Game.LookToApex = chosen->IsLookToApex();
    return true;
}

void GameOptionsController::StoreCustomStyle()
{
    const IDynamicGameStyleModule* styles = FrontEnd::GetModule<IDynamicGameStyleModule>(*this);
    GameData::DynamicGameStyleAddon* addon = styles ? styles->GetGameStyles() : nullptr;
    // The custom style is the one at index 0.
    GameData::DynamicGameStyle* custom = addon ? addon->GetAt(0) : nullptr;
    // Without a custom style the changed value still stays in the record, which goes on naming its
    // former style.
    if (!custom) return;
    custom->SetEmpty(false);
    // The record now names the custom style, as its values no longer match the preset they came
    // from. More than the changed value is stored below: a preset with one aid altered becomes a
    // custom style that also carries the preset's other settings.
    m_Game.DrivingStyle = custom->GetId();
    custom->SetBrakeAssistance(m_Game.BrakingAssistance);
    custom->SetBrakeHelp(m_Game.BreakingHelp);
    custom->SetESC(m_Game.ESC);
    custom->SetAutomaticTransmission(m_Game.AutomaticTransmission);
    custom->SetDamageMultiplier(DamageId(m_Game.DamageMultiplier));
    custom->SetOpponentsLevel(m_Game.OpponentsLevel);
    custom->SetRewindEffect(m_Game.RewindEffect);
    custom->SetLookToApex(m_Game.LookToApex);
}

namespace {

using DataView::GameOptions;

// A single value the page changes: its event and its member (a number or a switch).
struct ValueChange {
    // In each row exactly one of the two member pointers is set. ChangeValue tests the number
    // first and uses the switch otherwise, so a row with neither would go through a null member
    // pointer.
    const char* event;
    int32_t GameOptions::*number;
    bool GameOptions::*on;
};
// A further single value needs a row here, and also its own line in StoreCustomStyle and
// WriteValues to be kept.
constexpr ValueChange kValueChanges[] = {
    {"BRAKING_ASSISTANCE_CHANGED", &GameOptions::BrakingAssistance, nullptr},
    {"BRAKING_HELP_CHANGED", nullptr, &GameOptions::BreakingHelp},
    {"STABILITY_CHANGED", nullptr, &GameOptions::ESC},
    {"AUTOMATIC_TRANSMISSION_CHANGED", nullptr, &GameOptions::AutomaticTransmission},
    {"PHYSICAL_DAMAGE_CHANGED", &GameOptions::DamageMultiplier, nullptr},
    {"OPPONENTS_LEVEL_CHANGED", &GameOptions::OpponentsLevel, nullptr},
    {"REWIND_EFFECT_CHANGED", &GameOptions::RewindEffect, nullptr},
    {"LOOK_TO_APEX_CHANGED", nullptr, &GameOptions::LookToApex},
};

} // namespace

bool GameOptionsController::ChangeValue(const char* name, const ZUN::GVariant& value)
{
    for (const ValueChange& change : kValueChanges) {
        if (!FrontEnd::EventIs(name, change.event)) continue;
        // "REWIND_EFFECT_CHANGED" with 3 finds the row whose number is RewindEffect, puts 3 there
        // and then updates the custom style.
        if (change.number) m_Game.*change.number = value.GetInt();
        else m_Game.*change.on = value.GetBool();
        StoreCustomStyle();
        return true;
    }
    return false;
}

void GameOptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "CONFIRM")) {
        WriteValues();
    } else if (EventIs(name, "DRIVING_STYLE_CHANGED")) {
        // The event carries the style's id as a hash. This early return is the one path without a
        // refresh, as nothing has changed.
        if (!SelectStyle(ZUN::CObjectId::FromHash(value.GetObjectId()))) return;
    } else if (!ChangeValue(name, value)) {
        // Reached only when no row of the table matched, so the common handler never sees a
        // single-value event.
        HandleCommonEvent(name, value);
    }
    FrontEnd::RefreshPage(*this);
}
