/*
 * Gathers what the front end and the races show of car set-ups and damage into file-level statics,
 * frame by frame, and prints it as "Qel2" lines. OnFrame is the only entry that writes those
 * statics, so the history lines stay absent until it has read something. The printers that take a
 * CMacroController keep nothing and ask the mode's modules again on each call. PrintRunning puts
 * both kinds in order, history first, and is registered with ProgramReportLines at the end of the
 * file.
 */
#include "game/flow/reports/CarSetupRunReport.h"

#include <algorithm>
#include <cinttypes>
#include <string>
#include <utility>
#include <vector>

#include "fsm/FSMMenuState.h"
#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "game/flow/reports/PlayerPictureReading.h"
#include "game/flow/program/ProgramReportLines.h"
#include "game/components/BoxSettings.h"
#include "game/menu/controllers/CarSettingsAdvancedController.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/views/CarSettingsView.h"
#include "libs/db/Pilot.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleDamageConfig.h"
#include "libs/db/VehicleRecords.h"
#include "libs/text/PlixTextsManager.h"

namespace {

// Copies up to the terminating zero, one char for each UTF-16 unit; units from 0x80 up become '?',
// so a surrogate pair gives two. A missing text manager, a null text and an empty text all give
// "-", so the result is never empty and callers can join it unchecked.
std::string Narrow(TextLib::TextEntry text)
{
    PlixTextsManager* texts = GetPlixTextsManager();
    const char16_t* wide = texts ? texts->GetText(text) : nullptr;
    std::string out;
    for (; wide && *wide; ++wide) out += *wide < 0x80 ? char(*wide) : '?';
    return out.empty() ? "-" : out;
}

// The id "TempPreset" is tested first and wins over the module's answer. With a null module every
// other preset counts as "stock".
const char* KindOf(const GameData::DynamicPreset& preset, const IGlobalDynamicPresetModule* presets)
{
    if (preset.GetId().EqualsName("TempPreset")) return "changed";
    if (presets && presets->IsCustom(preset.GetId())) return "player's";
    return "stock";
}

// A property by its name, its id in hexadecimal when the database names none.
std::string PropertyName(const ZUN::CObjectId& id)
{
    if (const DB::VehicleProperty* property = DB::FindVehicleProperty(id)) return Narrow(property->m_Name);
    char hex[24];
    // Sixteen digits and the terminator take 17 of the 24 chars. Leading zeros are kept: an id of
    // 0x2A prints as 000000000000002a.
    std::snprintf(hex, sizeof hex, "%016" PRIx64, id.Get64());
    return hex;
}

// ": PROPERTY VALUE, ..." by each property's name.
std::string Values(const DB::IIdealSettings& preset)
{
    std::string values;
    for (size_t i = 0; i < preset.GetSettingCount(); ++i) {
        const DB::IIdealSettingPair* pair = preset.GetSetting(i);
        if (!pair) continue;
        // The lead is chosen by whether anything was written yet, not by i, so a null pair in
        // front leaves no stray comma. A preset without pairs gives an empty string, and the
        // caller's line ends at the name.
        values += (values.empty() ? ": " : ", ") + PropertyName(pair->GetKey()) + " " + std::to_string(pair->GetValue());
    }
    return values;
}

// The set-up box of the first human car of the last race read.
std::string s_raceCarSetUp;
// Tells a race car read without any values, printed as "none", from no race car read at all, which
// prints nothing. It is never set back to false.
bool s_raceCarRead = false;
// That race's stage and the ideal set-up the database names for it: "STAGE, ideal set-up
// KEY: PROPERTY VALUE, ...", "none" without one.
std::string s_raceCarStage;
// The race whose stage that is: read once a race.
const CAbsRace* s_stageRace = nullptr;
// The service park's damaged groups each time they changed, and the last seen.
std::vector<std::string> s_serviceParkSeen;
// Each race's first human car: "DRIVER: PROPERTY VALUE, ...", the race it was read in and
// whether the frame before had that race.
std::vector<std::string> s_raceCarsSeen;
// Compared by address only, never dereferenced, as the race may be gone by the next frame.
const CAbsRace* s_lastRace = nullptr;
bool s_raceInLastFrame = false;
// Each coming of the set-up editing page, as last seen, and whether the frame before had it.
std::vector<std::string> s_setUpPagesSeen;
// Grows in step with s_setUpPagesSeen: entry i of both lists belongs to the same coming of the
// page.
std::vector<std::string> s_setUpIconsSeen;
bool s_setUpPageInLastFrame = false;

// The running game mode, if any.
const CMacroController* RunningMode()
{
    // Looked up again on each call rather than kept; a missing director, phase or controller ends
    // in null, which callers must test.
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetPhaseState("GameModeConf") : nullptr;
    return phase ? phase->GetMacroController() : nullptr;
}

const VehicleDamageModule* DamageOf(const CMacroController& mode)
{
    // A module that is absent or of another class leaves the cast null. A module without a record
    // is turned away as well, so callers may read damage from a non-null result directly.
    const auto* damage = dynamic_cast<const VehicleDamageModule*>(mode.GetModule(ZUN::kIVehicleDamagesTypeDescriptor));
    return damage && damage->GetRecord() ? damage : nullptr;
}

// "G, ..." by the damage configuration's group names, or "none".
std::string DamagedGroups(const VehicleDamageModule& damage)
{
    // OnFrame compares this text whole to notice a change, so any difference in wording or group
    // order counts as a new state. A missing configuration reads "none", just like an undamaged
    // car.
    std::string damaged;
    if (const DB::VehicleDamageConfig* config = damage.GetDamageConfig())
        for (const auto& entry : config->m_aDamages)
            if (entry.value && damage.HasGroupDamage(entry.key))
                damaged += (damaged.empty() ? "" : ", ") + std::string(entry.value->m_szName);
    return damaged.empty() ? "none" : damaged;
}

std::string DriverName(const ZUN::CObjectId& driver)
{
    const DB::IPilot* pilot = DB::FindPilot(driver);
    return pilot ? Narrow(pilot->GetCompleteName()) : "-";
}

// "player P D, editing player S's set-up: VALUES": the player the page names (its hot-seat
// panel, "alone" without one), the player whose choices its changes go to and the values it
// holds.
std::string SetUpPageReading(const CarSettingsAdvancedController& page)
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(page);
    // Indices and slots count from 0 and are printed from 1. Page index 0 with current slot 1
    // gives "player 1 NAME, editing player 2's set-up"; without a choices module the second part
    // is left out.
    std::string line = page.GetPlayerIndex() == CarSettingsPage::kNoPlayer
                           ? std::string("alone")
                           : "player " + std::to_string(page.GetPlayerIndex() + 1) + " " + Narrow(page.GetDriverName());
    if (choices) line += ", editing player " + std::to_string(choices->GetCurrentSlot() + 1) + "'s set-up";
    return line + Values(page.GetEditedPreset());
}

// The layer showing the set-up editing page, if any.
const Layers::ViewLayer* ShownSetUpLayer()
{
    if (!Layers::LayerManager::HasInstance()) return nullptr;
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    // Goes up from position 0 and takes the first match. A page on a layer in any state but kShown
    // counts as not shown.
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        if (!layer || layer->GetLayerState() != Layers::ViewLayer::kShown) continue;
        if (dynamic_cast<const CarSettingsAdvancedController*>(layer->GetController())) return layer;
    }
    return nullptr;
}

// "player P ICON shown" for the page's hot-seat picture ("alone" with a lone player).
std::string SetUpPageIcon(const CarSettingsAdvancedController& page, const Widgets::View* view)
{
    if (page.GetPlayerIndex() == CarSettingsPage::kNoPlayer) return "alone";
    // A null view or one of another class leaves this null, and the reader is then handed a null
    // picture. The reader gets the index counted from 0, while the text shows it from 1.
    const auto* settings = dynamic_cast<const CarSettingsView*>(view);
    return "player " + std::to_string(page.GetPlayerIndex() + 1) + " " +
           PlayerPictureReading::Read(settings ? settings->GetHotSeat().picture : nullptr, page.GetPlayerIndex());
}

// "Qel2 TITLE: FIRST; then SECOND; ..." for what was seen in turn, nothing when nothing was.
void PrintSeen(std::FILE* out, const char* title, const std::vector<std::string>& seen)
{
    if (seen.empty()) return;
    std::string line = std::string("Qel2 ") + title + ": ";
    for (size_t i = 0; i < seen.size(); ++i) line += (i ? "; then " : "") + seen[i];
    std::fprintf(out, "%s\n", line.c_str());
}

// "unknown" means that the track was not found, while "none" after the stage's name means that its
// ideal set-up was not.
std::string RaceStage(const ZUN::CObjectId& id)
{
    const DB::Track* track = DB::FindTrack(id);
    if (!track) return "unknown";
    const DB::IIdealSettings* ideal = DB::FindIdealSettings(track->m_oIdealPreset);
    return Narrow(track->m_Texts) + ", ideal set-up " +
           (ideal ? Narrow(ideal->GetName()) + Values(*ideal) : std::string("none"));
}

// A coming starts on the first frame with the page after one without it, and later frames
// overwrite its entry. A page shown in frames 1 to 3 and again in frame 5 gives two entries, the
// first as read in frame 3.
void ReadSetUpPage()
{
    const Layers::ViewLayer* layer = ShownSetUpLayer();
    const auto* page = layer ? dynamic_cast<const CarSettingsAdvancedController*>(layer->GetController()) : nullptr;
    if (page) {
        // The flag is true only after a frame that had the page, so both lists hold an entry by
        // the time back() is used.
        if (!s_setUpPageInLastFrame) {
            s_setUpPagesSeen.emplace_back();
            s_setUpIconsSeen.emplace_back();
        }
        s_setUpPagesSeen.back() = SetUpPageReading(*page);
        s_setUpIconsSeen.back() = SetUpPageIcon(*page, layer->GetPage());
    }
    s_setUpPageInLastFrame = page != nullptr;
}

} // namespace

// Meant to run once a frame, since the starts of pages and races are found by comparing with the
// frame before. The set-up page is read first because it depends on neither a mode nor a race, and
// the returns further down would skip it.
void CarSetupRunReport::OnFrame()
{
    ReadSetUpPage();
    if (const CMacroController* mode = RunningMode())
        if (const VehicleDamageModule* damage = DamageOf(*mode)) {
            std::string damaged = DamagedGroups(*damage);
            // Only a repeat of the last entry is dropped: "A", "A", "none", "A" is kept as "A",
            // "none", "A". Frames without a mode or damage record add nothing.
            if (s_serviceParkSeen.empty() || s_serviceParkSeen.back() != damaged)
                s_serviceParkSeen.push_back(std::move(damaged));
        }
    CAbsRace* race = CurrentRace;
    // Must be worked out before the next two lines overwrite the values it compares.
    const bool newRace = race && (!s_raceInLastFrame || race != s_lastRace);
    s_raceInLastFrame = race != nullptr;
    s_lastRace = race;
    if (!race) {
        // Forgetting the race here makes the next one read its stage afresh, even if its object
        // lands at the same address.
        s_stageRace = nullptr;
        return;
    }
    const CAbsRaceSettings* settings = race->GetSettings();
    if (!settings) return;
    for (size_t i = 0; i < settings->Partecipant.Count(); ++i) {
        const CVehicleCfg* car = settings->Partecipant[i];
        if (!car || !car->IsHuman()) continue;
        s_raceCarRead = true;
        // Tested before the next line records the race; the other way round the stage would never
        // be read.
        if (race != s_stageRace) s_raceCarStage = RaceStage(settings->Track);
        s_stageRace = race;
        // The values are rebuilt each frame, so the old ones must go first or they would pile up.
        // A car without a box leaves the string empty, which is reported as "none".
        s_raceCarSetUp.clear();
        if (const BoxSettings* box = car->GetSetupProperties())
            for (size_t k = 0; k < box->GetCount(); ++k)
                if (const BoxSettings::Setting* slider = box->GetSetting(k); slider && slider->GetProperties())
                    s_raceCarSetUp += (s_raceCarSetUp.empty() ? "" : ", ") + PropertyName(slider->GetProperties()->id) +
                                      " " + std::to_string(slider->GetValue());
        // Later frames of a race rewrite its entry, so it ends with the set-up last read. The
        // empty test gives back() an entry even when the first human car turns up after its race's
        // first frame.
        if (newRace || s_raceCarsSeen.empty()) s_raceCarsSeen.emplace_back();
        s_raceCarsSeen.back() = DriverName(car->Pilot) + ": " + (s_raceCarSetUp.empty() ? "none" : s_raceCarSetUp);
        // Stops at the first human car; further human players of the same race are not read.
        return;
    }
}

void CarSetupRunReport::PrintRaceCar(std::FILE* out)
{
    if (!s_raceCarRead) return;
    std::fprintf(out, "Qel2 race car set-up: %s\n", s_raceCarSetUp.empty() ? "none" : s_raceCarSetUp.c_str());
    std::fprintf(out, "Qel2 race car stage: %s\n", s_raceCarStage.empty() ? "unknown" : s_raceCarStage.c_str());
}

void CarSetupRunReport::PrintRaceCarsSeen(std::FILE* out)
{
    PrintSeen(out, "race car set-ups seen", s_raceCarsSeen);
}

void CarSetupRunReport::PrintSetUpPages(std::FILE* out)
{
    PrintSeen(out, "car set-up pages", s_setUpPagesSeen);
    PrintSeen(out, "car set-up page player icons", s_setUpIconsSeen);
}

void CarSetupRunReport::PrintPlayersSetUps(const CMacroController& mode, std::FILE* out)
{
    // Needs the concrete class, not just the interface; with any other choices module nothing is
    // printed. A single player is left to PrintSetUp.
    auto* choices = dynamic_cast<DefaultPlayerChoicesModule*>(mode.GetModule<IPlayerChoices>());
    if (!choices || choices->GetNumPlayers() < 2) return;
    GameData::PlayerChoice& record = choices->GetCurrent();
    const IGlobalDynamicPresetModule* presets = mode.GetModule<IGlobalDynamicPresetModule>();
    std::string line = "Qel2 players' set-ups:";
    // Keeps the slot within the record even if the module counts more players. The cast gives
    // std::min two arguments of one type.
    const int32_t players = std::min(choices->GetNumPlayers(), int32_t(GameData::PlayerChoice::kPlayerSlots));
    for (int32_t slot = 0; slot < players; ++slot) {
        const GameData::DynamicPreset& preset = *record.GetPreset(slot);
        line += (slot ? "; player " : " player ") + std::to_string(slot + 1) + " " + Narrow(preset.GetName()) + " (" +
                KindOf(preset, presets) + ")" + Values(preset);
    }
    std::fprintf(out, "%s\n", line.c_str());
}

// Works through the interface alone, so unlike PrintPlayersSetUps it takes any choices module and
// shows the one preset that module returns.
void CarSetupRunReport::PrintSetUp(const CMacroController& mode, std::FILE* out)
{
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
    // Counts presets printed, not slots passed, so the separators stay right when early slots are
    // empty. Presets in slots 1 and 3 print as " A in slot 1...; B in slot 3...", with slots
    // counted from 0, unlike players.
    size_t shown = 0;
    for (size_t i = 0; i < slots->Count(true); ++i)
        if (const GameData::DynamicPreset* preset = slots->GetAt(i); preset && !preset->IsEmpty())
            line += (shown++ ? "; " : " ") + Narrow(preset->GetName()) + " in slot " + std::to_string(i) + Values(*preset);
    if (!shown) line += " none";
    std::fprintf(out, "%s\n", line.c_str());
}

// Gives the state at the moment of printing, while PrintServiceParkSeen gives the changes up to
// then. Times are rounded to whole seconds, so 89.6 prints as 90.
void CarSetupRunReport::PrintServicePark(const CMacroController& mode, std::FILE* out)
{
    const VehicleDamageModule* damage = DamageOf(mode);
    if (!damage) return;
    std::fprintf(out, "Qel2 service park: damaged %s, time left %.0f s, penalty %.0f s\n", DamagedGroups(*damage).c_str(),
                 double(damage->GetTimeLimit()), double(damage->GetPenaltyTime()));
}

void CarSetupRunReport::PrintServiceParkSeen(std::FILE* out)
{
    // "damaged " leads the first group list only.
    std::vector<std::string> seen = s_serviceParkSeen;
    // Works on the copy because OnFrame compares new readings with the stored text; a prefix kept
    // there would make an unchanged state look new.
    if (!seen.empty()) seen.front() = "damaged " + seen.front();
    PrintSeen(out, "service park seen", seen);
}

void CarSetupRunReport::PrintRunning(std::FILE* out)
{
    // These four read the statics alone, so they still print after the mode or race has ended.
    // Those further down need a live controller.
    PrintRaceCar(out);
    PrintRaceCarsSeen(out);
    PrintSetUpPages(out);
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
    PrintPlayersSetUps(*mode, out);
    PrintPlayerPresets(*mode, out);
    PrintServicePark(*mode, out);
}

namespace {

// Initialising this constant is what registers the report. The strings and vectors PrintRunning
// reads are defined above it, so they are already constructed by then.
const bool s_carSetupReportAdded = ProgramReportLines::Add(&CarSetupRunReport::PrintRunning);

} // namespace
