/*
 * Gives the game modes their common ground: shared modules, the backgrounds around a race, the
 * statistics mode and the answers to race events and labels. EXIT_TO_RACE goes through the virtual
 * OnExitToRace. When the race comes back, OnLabel clears the hand-over and fires the return label
 * that the mode left. The constructor hooks the mode into the race observer and the audio module,
 * and the destructor undoes both.
 */
#include "game/flow/modes/GameModeMacroController.h"

#include "game/flow/modules/EventChainResultsCalculator.h"
#include "game/flow/modes/ConfigBlocks.h"

#include "fsm/FSMParameterList.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/playermade/DynamicPresetAddon.h"
#include "game/gamedata/config/OverprintConfig.h"
#include "game/gamedata/containers/ColorVehicleCustomInfo.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/TableRecords.h"
#include "libs/genericlib/ColourPacking.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/genericlib/DataPackageClass.h"
#include "platform/engine/Hash.h"

namespace {

// The container is looked up afresh on each call and is null when there is no registry or no such
// entry, so callers test it.
GameStats::StatsContainer* FindStatsContainer()
{
    static constexpr uint64_t kStatsContainerKey = ZUN::Hash64("StatsContainer");
    dblib::GameStatsRegistry* registry = dblib::GetGameStatsRegistry();
    return registry ? static_cast<GameStats::StatsContainer*>(registry->Find(kStatsContainerKey)) : nullptr;
}

// kToRace and kFromRace name background entries, and the others name the resources inside an
// entry. kMenu2d and kGame2d also serve as the value of their own resource, where an empty id
// stands for the screen that is not used.
const ZUN::CObjectId kToRace("ToRace");
const ZUN::CObjectId kFromRace("FromRace");
const ZUN::CObjectId kDriver("Driver");
const ZUN::CObjectId kVehicle("Vehicle");
const ZUN::CObjectId kTrack("Track");
const ZUN::CObjectId kMenu2d("Menu2d");
const ZUN::CObjectId kGame2d("Game2d");

} // namespace

GameModeMacroController::GameModeMacroController(void* package) : CMacroController(package)
{
    RegisterModule(&m_soundProvider);
    RegisterModule(&m_vehicleDamage);
    // The rally statistics stay the progression's: they come from the module below, when there
    // is one, before this mode's own module takes the interface.
    auto* below = dynamic_cast<GameStatsModule*>(GetModule<IGameStatsModule>());
    // If the module below is missing or of another class, the cast gives null and the new module
    // gets no rallies.
    m_pGameStatsModule = std::make_unique<GameStatsModule>(QELRaceObserver::GetInstance(),
                                                           below ? below->GetRallies() : nullptr, FindStatsContainer());
    RegisterModule(m_pGameStatsModule.get());
    // Both entries are added here once; the background methods below then only clear and refill
    // them.
    m_backgrounds.AddEntry(kToRace, Background3dConfig::kResourceCapacity);
    m_backgrounds.AddEntry(kFromRace, Background3dConfig::kResourceCapacity);
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnGameModeCreated();
    m_gameStats.Attach(this);
    // The observer gets a plain pointer to a member, which the destructor has to remove again.
    if (QELRaceObserver* observer = QELRaceObserver::GetInstance()) observer->AddChild(&m_gameStats);
}

void GameModeMacroController::CreateInRaceResults()
{
    // A second call keeps the existing module, so it is registered only once.
    if (m_pInRaceResults) return;
    m_pInRaceResults = std::make_unique<InRaceResultsModule>();
    m_pInRaceResults->SetCalculator(std::make_unique<EventChainResultsCalculator>());
    RegisterModule(m_pInRaceResults.get());
}

// Does nothing until CreateInRaceResults has run. The event is set first because the results are
// built from it, and the staged results are committed last.
void GameModeMacroController::SetInRaceResultsEvent(GameData::EventContainer* root)
{
    if (!m_pInRaceResults) return;
    m_pInRaceResults->SetCurrentEvent(root);
    m_pInRaceResults->BuildResults();
    m_pInRaceResults->CommitStagedResults();
}

GameModeMacroController::~GameModeMacroController()
{
    // The race observer must never report to a mode that is gone.
    if (QELRaceObserver* observer = QELRaceObserver::GetInstance()) observer->RemoveChild(&m_gameStats);
    GameStats::StatsContainer* stats = m_statsMode.IsEmpty() ? nullptr : FindStatsContainer();
    // The id is cleared only while it is still this mode's. If mode A set its id and mode B then
    // set its own, destroying A leaves B's id in place.
    if (stats && stats->m_oGameModeId.IsEqual(m_statsMode)) stats->m_oGameModeId = ZUN::CObjectId();
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnGameModeDestroyed();
    TakeBackRaceHandOver();
}

GameModeMacroController* GameModeMacroController::From(CMacroController* controller)
{
    // The race's view of the mode makes the same type check.
    return dynamic_cast<GameModeMacroController*>(IRaceGameMode::From(controller));
}

// On false, both output arguments are left untouched, so the caller must not read them.
bool GameModeMacroController::GetPlayers(int32_t& count, int32_t& current) const
{
    const IPlayerChoices* choices = GetModule<IPlayerChoices>();
    if (!choices) return false;
    count = choices->GetNumPlayers();
    current = choices->GetCurrentSlot();
    return true;
}

ZUN::CObjectId GameModeMacroController::GetDrivingStyle() const
{
    const IRaceOptionsModule* options = GetModule<IRaceOptionsModule>();
    return options ? options->GetDrivingStyle() : ZUN::CObjectId();
}

// True when the player's chosen preset is the temporary one or stands in the presets module's
// list. A missing module, another implementation of the player choices or a slot outside 0 to
// kPlayerSlots - 1 gives false.
bool GameModeMacroController::DrivesOwnCarSetup(int32_t player) const
{
    const IGlobalDynamicPresetModule* presets = GetModule<IGlobalDynamicPresetModule>();
    auto* choices = dynamic_cast<DefaultPlayerChoicesModule*>(GetModule<IPlayerChoices>());
    if (!presets || !choices || player < 0 || player >= GameData::PlayerChoice::kPlayerSlots) return false;
    const ZUN::CObjectId preset = choices->GetCurrent().GetPreset(player)->GetId();
    // The temporary preset is the player's own set-up even where no preset list has it.
    if (preset.EqualsName("TempPreset")) return true;
    const GameData::DynamicPresetAddon* own = presets->GetPresets();
    return own && own->Find(preset) != nullptr;
}

void GameModeMacroController::Activate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetGameModeActive(true);
}

void GameModeMacroController::Deactivate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetGameModeActive(false);
}

// Every label is answered with true, including those that match no branch. The error label is
// fired on as it is and does not pass through OnReturnFromRace, so m_returnLabel is not used for
// it.
bool GameModeMacroController::OnLabel(const FSMLabel& label)
{
    const std::string_view text = label.view();
    if (text == "FromRace" || text == "FromRace_Forced" || text == "FromRace_RetiredFromEvent" ||
        text == "FromRace_ForcedToMain")
        OnReturnFromRace(label);
    // A race that could not be built or run comes back as an error: the mode's flow, when it
    // names the label, leaves the state that led to the race (resumed, that state would
    // start the same race again at once).
    else if (text == "FromRace_Error")
        FireLabel(text);
    return true;
}

void GameModeMacroController::SetStatsMode(const ZUN::CObjectId& mode)
{
    // The id is kept even when there is no container, because the destructor compares against it.
    m_statsMode = mode;
    if (GameStats::StatsContainer* stats = FindStatsContainer()) stats->m_oGameModeId = mode;
}

// START_GAME gives false, with the flow moved on by whatever OnStartGame fires. EXIT_TO_RACE gives
// true, with the label that OnExitToRace wrote.
bool GameModeMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    if (text == "START_GAME") {
        OnStartGame();
        return false;
    }
    if (text == "EXIT_TO_RACE") {
        OnExitToRace(o_label);
        // The damage record is bound after OnExitToRace, once the mode has handed its race over.
        BindVehicleDamageRecord();
        return true;
    }
    return CMacroController::OnEvent(event, o_label);
}

void GameModeMacroController::OnReturnFromRace(const FSMLabel& label)
{
    // The finished race's hand-over is cleared before the label is fired, since that label moves
    // the flow on. With an empty return label nothing is fired.
    ClearRaceHandOver();
    if (!m_returnLabel.empty()) FireLabel(m_returnLabel.view());
}

void GameModeMacroController::AddPlayerResources(const ZUN::CObjectId& entry, const DB::Roster& roster,
                                                 const ZUN::CObjectId& participant, const ZUN::CObjectId& track)
{
    const DB::RosterEntry& player = roster.FindEntry(participant);
    m_backgrounds.AddResource(entry, kDriver, player.m_oDriver);
    m_backgrounds.AddResource(entry, kVehicle, player.m_oVehicle);
    m_backgrounds.AddResource(entry, kTrack, track);
}

void GameModeMacroController::SetupToRaceBackground(const DB::Roster& roster, const ZUN::CObjectId& participant,
                                                    const ZUN::CObjectId& track)
{
    // Clearing first keeps the driver, car and track of an earlier race out of the entry.
    m_backgrounds.Clear(kToRace);
    AddPlayerResources(kToRace, roster, participant, track);
    m_backgrounds.AddResource(kToRace, kMenu2d, ZUN::CObjectId());
    m_backgrounds.AddResource(kToRace, kGame2d, kGame2d);
}

// Used when no player's scene is to be shown: driver, vehicle and track are set to empty ids and
// only the menu screen is named.
void GameModeMacroController::SetupFromRaceBackground()
{
    m_backgrounds.Clear(kFromRace);
    m_backgrounds.AddResource(kFromRace, kDriver, ZUN::CObjectId());
    m_backgrounds.AddResource(kFromRace, kVehicle, ZUN::CObjectId());
    m_backgrounds.AddResource(kFromRace, kTrack, ZUN::CObjectId());
    m_backgrounds.AddResource(kFromRace, kMenu2d, kMenu2d);
    m_backgrounds.AddResource(kFromRace, kGame2d, ZUN::CObjectId());
}

void GameModeMacroController::SetupFromRaceBackgroundForPlayer(const DB::Roster& roster, const ZUN::CObjectId& participant,
                                                               const ZUN::CObjectId& track, bool showGameScreen)
{
    m_backgrounds.Clear(kFromRace);
    AddPlayerResources(kFromRace, roster, participant, track);
    // Exactly one of the two screens is named: with showGameScreen true, Menu2d is empty and
    // Game2d is set; with false it is the other way round.
    m_backgrounds.AddResource(kFromRace, kMenu2d, showGameScreen ? ZUN::CObjectId() : kMenu2d);
    m_backgrounds.AddResource(kFromRace, kGame2d, showGameScreen ? kGame2d : ZUN::CObjectId());
}

// The names declared here must match those in LoadConfigBlocks, because PointConfigBlocks silently
// skips a name that the package does not declare.
void GameModeMacroController::RegisterConfigBlocks(void* packageClass)
{
    auto* package = static_cast<ZUN::Metadata::DataPackageClass*>(packageClass);
    if (!package) return;
    package->AppendMember(ZUN::Metadata::Declare<Background3dConfig*>("BackGround3dConfig"));
    package->AppendMember(ZUN::Metadata::Declare<GameData::OverprintConfig*>("OverprintConfig"));
    package->AppendMember(ZUN::Metadata::Declare<FSMParameterList*>("FSMParams"));
}

void GameModeMacroController::LoadConfigBlocks(void* packageObject)
{
    // A pointer member takes null as well (the path setter refuses a null source).
    IFSMParameterHandler* params = GetFsmParams();
    // The package receives addresses, not copies, so pages that read m_backgrounds through it see
    // later changes too.
    PointConfigBlocks(packageObject, {{"BackGround3dConfig", &m_backgrounds},
                                      {"OverprintConfig", GetOverprintConfig()},
                                      {"FSMParams", params ? params->GetParameterList() : nullptr}});
}

void GameModeMacroController::GivePartyColours(GameData::RaceEvent* event, int32_t players)
{
    if (!event) return;
    constexpr int32_t kPartyColours = 4;
    // Stops at four colours even if more players are passed: with 6 players, only numbers 0 to 3
    // are looked up.
    for (int32_t i = 0; i < players && i < kPartyColours; ++i) {
        const DB::PlayerConfig* player = DB::FindPlayerConfigByNumber(i);
        if (!player) continue;
        const float r = player->m_fRColor, g = player->m_fGColor, b = player->m_fBColor, a = player->m_fAColor;
        // Four zeros mean that no colour is set, and the car keeps its own. Opaque black (0, 0, 0,
        // 1) fails this test because of its alpha and is applied.
        if (r == 0.0f && g == 0.0f && b == 0.0f && a == 0.0f) continue;
        CVehicleCfg* car = event->FindVehicle(ParticipantId(player->m_oId));
        // A player without a car in this event is skipped, and the others still get their colours.
        if (!car) continue;
        GameData::ColorVehicleCustomInfo colour(PackColourFromFloats(r, g, b, a).ToARGB());
        colour.Apply(car);
    }
}
