/*
 * Builds the report's lines about the car's set-up, the player's presets and the service park's
 * damage. OnFrame samples the running mode and the current race into file-level strings, so those
 * readings can still be printed after the race or mode has ended. The other lines are read from
 * the mode's modules at the moment of printing. PrintRunning ties both kinds together and is
 * registered with the program's report during static initialisation.
 */
#include "game/flow/program/CarSetupRunReport.h"

#include <cinttypes>
#include <string>
#include <utility>
#include <vector>

#include "fsm/FSMMenuState.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/components/BoxSettings.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/VehicleRecords.h"
#include "libs/text/PlixTextsManager.h"

namespace {

// Turns a text entry into plain ASCII for the report. Each UTF-16 unit from 0x80 up becomes one
// '?', so a surrogate pair gives two. With no texts manager, no text or an empty one the result is
// "-", which keeps a line's fields in place.
std::string Narrow(TextLib::TextEntry text)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* wide = texts ? texts->GetText(text) : nullptr;
    std::string out;
    for (; wide && *wide; ++wide) out += *wide < 0x80 ? char(*wide) : '?';
    return out.empty() ? "-" : out;
}

const char* KindOf(const GameData::DynamicPreset& preset, const IGlobalDynamicPresetModule* presets)
{
    // Tested before the custom check, so the temporary preset reads "changed" whatever the module
    // says of it. Without a module every other preset counts as "stock".
    if (preset.GetId().EqualsName("TempPreset")) return "changed";
    if (presets && presets->IsCustom(preset.GetId())) return "player's";
    return "stock";
}

// A property by its name, its id in hexadecimal when the database names none.
std::string PropertyName(const ZUN::CObjectId& id)
{
    if (const DB::VehicleProperty* property = DB::FindVehicleProperty(id)) return Narrow(property->m_Name);
    char hex[24];
    // Sixteen zero-padded digits and the terminator take 17 of the 24 bytes.
    std::snprintf(hex, sizeof hex, "%016" PRIx64, id.Get64());
    return hex;
}

// ": PROPERTY VALUE, ..." by each property's name.
std::string Values(const DB::IIdealSettings& preset)
{
    // The first pair brings the colon and later ones a comma, so two settings give ": A x, B y". A
    // preset without settings gives an empty text, and the caller's line then ends with no stray
    // colon.
    std::string values;
    for (size_t i = 0; i < preset.GetSettingCount(); ++i) {
        const DB::IIdealSettingPair* pair = preset.GetSetting(i);
        if (!pair) continue;
        values += (values.empty() ? ": " : ", ") + PropertyName(pair->GetKey()) + " " + std::to_string(pair->GetValue());
    }
    return values;
}

// The set-up box of the first human car of the last race read.
std::string s_raceCarSetUp;
// Tells "no human car read yet", which prints no line, from "read, but without sliders", which
// prints "none".
bool s_raceCarRead = false;
// The service park's damaged groups each time they changed, and the last seen.
std::vector<std::string> s_serviceParkSeen;

// The running game mode, if any.
const CMacroController* RunningMode()
{
    // Looked up afresh on each call; null when the director, the phase or its controller is
    // absent, so callers test only the result.
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetPhaseState("GameModeConf") : nullptr;
    return phase ? phase->GetMacroController() : nullptr;
}

const VehicleDamageModule* DamageOf(const CMacroController& mode)
{
    // A module that has no record yet is treated like a missing one, so callers may use its
    // figures without a further test.
    const auto* damage = dynamic_cast<const VehicleDamageModule*>(mode.GetModule(ZUN::kIVehicleDamagesTypeDescriptor));
    return damage && damage->GetRecord() ? damage : nullptr;
}

// "G, ..." by the damage configuration's group names, or "none".
std::string DamagedGroups(const VehicleDamageModule& damage)
{
    std::string damaged;
    // Names follow the configuration's own order. OnFrame compares these texts to detect a change,
    // so the order must stay the same from call to call.
    if (const DB::VehicleDamageConfig* config = damage.GetDamageConfig())
        for (const auto& entry : config->m_aDamages)
            if (entry.value && damage.HasGroupDamage(entry.key))
                damaged += (damaged.empty() ? "" : ", ") + std::string(entry.value->m_szName);
    return damaged.empty() ? "none" : damaged;
}

} // namespace

void CarSetupRunReport::OnFrame()
{
    if (const CMacroController* mode = RunningMode())
        if (const VehicleDamageModule* damage = DamageOf(*mode)) {
            std::string damaged = DamagedGroups(*damage);
            // Compared with the last entry only, so damage that is repaired and then returns is
            // kept as separate steps, while an unchanged state adds nothing on later frames.
            if (s_serviceParkSeen.empty() || s_serviceParkSeen.back() != damaged)
                s_serviceParkSeen.push_back(std::move(damaged));
        }
    // Leaving here without a race keeps the last race's text, which is what lets PrintRaceCar
    // report it afterwards.
    CAbsRace* race = CurrentRace;
    if (!race) return;
    const CAbsRaceSettings* settings = race->GetSettings();
    if (!settings) return;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i) {
        const CVehicleCfg* car = settings->Partecipant[i];
        if (!car || !car->IsHuman()) continue;
        s_raceCarRead = true;
        // Rebuilt on every frame of the race, so the text holds the latest slider values. The
        // return below ends the search at the first human car.
        s_raceCarSetUp.clear();
        if (const BoxSettings* box = car->GetSetupProperties())
            for (size_t k = 0; k < box->GetCount(); ++k)
                if (const BoxSettings::Setting* slider = box->GetSetting(k); slider && slider->GetProperties())
                    s_raceCarSetUp += (s_raceCarSetUp.empty() ? "" : ", ") + PropertyName(slider->GetProperties()->id) +
                                      " " + std::to_string(slider->GetValue());
        return;
    }
}

void CarSetupRunReport::PrintRaceCar(std::FILE* out)
{
    if (!s_raceCarRead) return;
    std::fprintf(out, "Qel2 race car set-up: %s\n", s_raceCarSetUp.empty() ? "none" : s_raceCarSetUp.c_str());
}

void CarSetupRunReport::PrintSetUp(const CMacroController& mode, std::FILE* out)
{
    // Found by interface; a mode without player choices prints no set-up line at all.
    const IPlayerChoices* choices = mode.GetModule<IPlayerChoices>();
    if (!choices) return;
    const GameData::DynamicPreset& preset = choices->GetPreset();
    const std::string line = "Qel2 car set-up: " + Narrow(preset.GetName()) + " (" +
                             KindOf(preset, mode.GetModule<IGlobalDynamicPresetModule>()) + ")" + Values(preset);
    std::fprintf(out, "%s\n", line.c_str());
}

void CarSetupRunReport::PrintPlayerPresets(const CMacroController& mode, std::FILE* out)
{
    const IGlobalDynamicPresetModule* presets = mode.GetModule<IGlobalDynamicPresetModule>();
    const GameData::DynamicPresetAddon* slots = presets ? presets->GetPresets() : nullptr;
    if (!slots) return;
    std::string line = "Qel2 player presets:";
    size_t shown = 0;
    // The index printed is the real slot, not a running number: with only slots 0 and 2 filled,
    // the line names slot 0 and slot 2. The separate count picks the separator and shows whether
    // "none" is needed.
    for (size_t i = 0; i < slots->Count(true); ++i)
        if (const GameData::DynamicPreset* preset = slots->GetAt(i); preset && !preset->IsEmpty())
            line += (shown++ ? "; " : " ") + Narrow(preset->GetName()) + " in slot " + std::to_string(i) + Values(*preset);
    if (!shown) line += " none";
    std::fprintf(out, "%s\n", line.c_str());
}

void CarSetupRunReport::PrintServicePark(const CMacroController& mode, std::FILE* out)
{
    // Shows the state at printing time, unlike PrintServiceParkSeen, which shows the history; both
    // times are rounded to whole seconds.
    const VehicleDamageModule* damage = DamageOf(mode);
    if (!damage) return;
    std::fprintf(out, "Qel2 service park: damaged %s, time left %.0f s, penalty %.0f s\n", DamagedGroups(*damage).c_str(),
                 double(damage->GetTimeLimit()), double(damage->GetPenaltyTime()));
}

void CarSetupRunReport::PrintServiceParkSeen(std::FILE* out)
{
    if (s_serviceParkSeen.empty()) return;
    std::string line = "Qel2 service park seen: damaged ";
    // Joins the steps in the order they were seen, for example "none; then G; then none".
    for (size_t i = 0; i < s_serviceParkSeen.size(); ++i) line += (i ? "; then " : "") + s_serviceParkSeen[i];
    std::fprintf(out, "%s\n", line.c_str());
}

void CarSetupRunReport::PrintRunning(std::FILE* out)
{
    // These two use only stored readings, so they come before the test for a running mode and
    // print even when there is none.
    PrintRaceCar(out);
    PrintServiceParkSeen(out);
    const CMacroController* mode = RunningMode();
    if (!mode) {
        CGDController* director = CGDController::GetInstance();
        // Resting in the main menu: the player's presets as the progression holds them.
        FSMMenuState* menus = director ? director->GetPhaseState("MainMenu") : nullptr;
        if (const CMacroController* main = menus ? menus->GetMacroController() : nullptr) PrintPlayerPresets(*main, out);
        return;
    }
    PrintSetUp(*mode, out);
    PrintPlayerPresets(*mode, out);
    PrintServicePark(*mode, out);
}

namespace {

// The constant exists for its initialiser, which adds PrintRunning to the report without any
// start-up code having to call this file.
const bool s_carSetupReportAdded = ProgramReportLines::Add(&CarSetupRunReport::PrintRunning);

} // namespace
