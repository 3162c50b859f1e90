#include "game/flow/race/RaceMacroController.h"

#include "platform/engine/Hash.h"

#include <algorithm>
#include <vector>

#include "fsm/PortalsManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceOnline.h"

#include "game/flow/race/Background3dConfig.h"
#include "game/flow/modules/FindSingleStagePosition.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/IMusicGame.h"
#include "game/audio/SoundManager.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/containers/EventDebugSwitches.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "game/overprints/RaceParticipants.h"
#include "libs/db/Queries.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/db/VehicleRecords.h"
#include "game/flow/race/ReplayModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/GameFlowGlobals.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/damage/IVehicleDamages.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/race/RaceFsm.h"
#include "game/race/RaceState.h"
#include "game/race/SaveScreenshotsRaceElement.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/gamelib/Race.h"
#include "game/flow/machine/IGameFlowHost.h"
#include "game/flow/race/IRaceDirector.h"
#include "game/flow/race/IRaceGameMode.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RewindModule.h"
#include "game/flow/modules/IGameModeRaceBehaviourModule.h"
#include "game/flow/modules/IRaceEventModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameAudioModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/VehicleDamageModule.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "game/components/BoxSettings.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"

namespace {

const ZUN::CObjectId kMenu2d("Menu2d");
const ZUN::CObjectId kGame2d("Game2d");
const ZUN::CObjectId kVehicle("Vehicle");
const ZUN::CObjectId kDriver("Driver");
const ZUN::CObjectId kTrack("Track");

// The record a pointer member of the package points at, or null.
void* PackageMember(ZUN::Metadata::DataPackageClass* package, const char* name)
{
    if (!package || !package->GetStorage()) return nullptr;
    const ZUN::Metadata::Property* member = package->FindMember(name);
    if (!member || !member->bPointer) return nullptr;
    return member->GetElementAddress(package->GetStorage(), 0);
}

// How each exit kind leaves the race: the director's event and the mode's return label
// (null: the race is abandoned for a profile change, an invitation or an error, and the mode
// is not told).
struct ExitKindRow {
    int32_t kind;
    const char* event;
    const char* returnLabel;
};
constexpr ExitKindRow kExitKinds[] = {
    {RaceMacroController::kExitNormal, "EXIT_LEAVE_RACE", "FromRace"},
    {RaceMacroController::kExitForced, "FORCED_EXIT", "FromRace_Forced"},
    {RaceMacroController::kExitForcedToMain, "FORCED_EXIT_TO_MAIN", "FromRace_ForcedToMain"},
    {RaceMacroController::kExitRetired, "RETIRED_FROM_EVENT", "FromRace_RetiredFromEvent"},
    {RaceMacroController::kExitSuperRallyRule, "EXIT_LEAVE_RACE", "FromRace"},
    {RaceMacroController::kExitProfileChange, "EXIT_PROFILE", nullptr},
    {RaceMacroController::kExitInvite, "EXIT_INVITE", nullptr},
    {RaceMacroController::kExitError, "EXIT_ERROR", nullptr},
};

// The row of a kind; an unknown kind leaves as a normal exit.
const ExitKindRow& ExitRowOf(int32_t kind)
{
    for (const ExitKindRow& row : kExitKinds)
        if (row.kind == kind) return row;
    return kExitKinds[0];
}

} // namespace

const char* RaceMacroController::ExitEventOf(int32_t exitKind) { return ExitRowOf(exitKind).event; }
const char* RaceMacroController::ReturnLabelOf(int32_t exitKind) { return ExitRowOf(exitKind).returnLabel; }

RaceMacroController::RaceMacroController(void* package, int32_t, IGameFlowHost* host)
    : CMacroController(package), m_pEntryPackage(static_cast<ZUN::Metadata::DataPackageClass*>(package)),
      m_pRaceEvent(static_cast<GameData::RaceEvent*>(IRaceGameMode::GetRaceHandOver())), m_pHost(host)
{
    if (m_pEntryPackage && m_pEntryPackage->GetMemberCount()) {
        if (auto* overprint = static_cast<GameData::OverprintConfig*>(PackageMember(m_pEntryPackage, "OverprintConfig")))
            m_overprint = *overprint;
        ReadBackground3dConfig(m_pEntryPackage, ZUN::CObjectId("ToRace"));
        if (auto* params = static_cast<FSMParameterList*>(PackageMember(m_pEntryPackage, "FSMParams")))
            m_flowParameters = *params;
    }
    RegisterModule(&m_onlineErrors);
    RegisterModule(&m_vehicleStatus);
    // The stage's result list gets an item per driver and the cars nobody drives their
    // simulated results now: without the items the race's own results had nowhere to go.
    if (m_pRaceEvent) m_pRaceEvent->PrepareRaceResults();
    // The race to be built is the handed-over event's, from default settings up.
    CAbsRaceSettings& settings = GetProgramRaceSettings();
    const CAbsRaceSettings defaults;
    settings.CopyFrom(defaults);
    if (m_pRaceEvent) m_pRaceEvent->FillRaceSettings(settings);
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnRaceCreated();
}

RaceMacroController::~RaceMacroController()
{
    Notify(kEventControllerGone, 0);
    m_vehicleStatus.StopWatching();
    UnhookWreckEnd();
    DetachFromRace();
    StopOwnRaceController();
    // The race this controller attached goes with it.
    if (m_pBuiltRace && m_pBuiltRace == CurrentRace.Get()) ReleaseCurrentRace();
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnRaceDestroyed();
}

void RaceMacroController::Activate()
{
    m_onlineErrors.Attach(GetLabelSink());
}

void RaceMacroController::Deactivate()
{
    m_onlineErrors.Detach();
}

void RaceMacroController::SetFsmParams(IFSMParameterHandler* params)
{
    CMacroController::SetFsmParams(params);
    if (!params) return;
    for (size_t i = 0; i < m_flowParameters.Count(); ++i)
        params->SetParameter(m_flowParameters.At(i).Name, m_flowParameters.At(i).Value);
}

void RaceMacroController::SetFlowParameter(std::string_view name, bool value)
{
    if (IFSMParameterHandler* params = GetFsmParams()) params->SetParameter(name, value);
}

bool RaceMacroController::GetFlowParameterOrTrue(std::string_view name) const
{
    bool value = true;
    IFSMParameterHandler* params = GetFsmParams();
    if (!params || !params->GetParameter(name, value)) return true;
    return value;
}

void RaceMacroController::SetExitError()
{
    if (m_iExitKind != kExitProfileChange && m_iExitKind != kExitInvite) m_iExitKind = kExitError;
}

bool RaceMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    if (text == "EXIT_LEAVE_RACE") {
        o_label = std::string_view(ExitEventOf(m_iExitKind));
        return true;
    }
    if (text == "END_RACE_RETIRED") {
        m_iExitKind = kExitRetired;
        SetFlowParameter("IsPlayerRetired", true);
        const bool last = GetFlowParameterOrTrue("IsLastPlayer") && GetFlowParameterOrTrue("AreAllOthersRetired");
        // The event's cars as the race leaves them first: only who has not crossed the line
        // yet gets a made-up time, and that time is what the results keep.
        TakeRaceResults();
        if (m_pRaceEvent) m_pRaceEvent->OnPlayerRetired();
        GiveRaceResults();
        RunRaceEndBookkeeping(false);
        if (last) {
            SetFlowParameter("IsLastStage", true);
            SetFlowParameter("AreAllRetired", true);
        }
        FireLabel("GoToRetiredFlow");
        return false;
    }
    if (text == "END_RACE_SUPER_RALLY_RULE") {
        TakeRaceResults();
        if (m_pRaceEvent) m_pRaceEvent->OnPlayerRetired();
        GiveRaceResults();
        SetExitSuperRallyRule();
        RunRaceEndBookkeeping(false);
        FireLabel("GoToSuperRallyRuleFlow");
        return false;
    }
    return CMacroController::OnEvent(event, o_label);
}

void RaceMacroController::SetExitSuperRallyRule()
{
    m_iExitKind = kExitSuperRallyRule;
    // The rule keeps the player in the rally: his stage is booked as a wreck that finished
    // (counted with the rule's time penalty), not as a retirement, which would end his rally.
    CAbsRace* race = CurrentRace.Get();
    CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (!settings) return;
    const size_t count = std::min(size_t(std::max(race->GetNumVehicles(), 0)), settings->Partecipant.Count());
    for (size_t i = 0; i < count; ++i) {
        CVehicleCfg* car = settings->Partecipant[i];
        if (!car || !car->IsHuman() || car->IsRemote()) continue;
        if (!car->Results.bWreck) car->Results.SetWreck(false, EXR_WR_BIKE_DAMAGED);
        car->Results.bFinish = true;
        car->Results.bOut = false;
        return;
    }
}

void RaceMacroController::OnProfileChange()
{
    // The way out's loading page holds profile changes back as it holds invitations.
    const bool leaving = IsOnWayOut();
    m_iExitKind = kExitProfileChange;
    if (!leaving) CMacroController::OnProfileChange();
}

void RaceMacroController::OnInviteRequest()
{
    // Before the exit phase the way out's loading page holds invitations back, so one heard
    // on the way out comes after the exit phase (or after the invitation that started it).
    const bool leaving = IsOnWayOut();
    if (m_iExitKind != kExitProfileChange) m_iExitKind = kExitInvite;
    if (!leaving) CMacroController::OnInviteRequest();
}

void RaceMacroController::ReadBackground3dConfig(ZUN::Metadata::DataPackageClass* package, const ZUN::CObjectId& entryName)
{
    m_background = BackgroundSelection();
    auto* config = static_cast<Background3dConfig*>(PackageMember(package, "BackGround3dConfig"));
    if (!config) return;
    config->SortResourcesByType();
    const Background3dConfig::Background3d* entry = config->Find(entryName);
    if (!entry) return;
    for (const Background3dConfig::Background3dResource& r : entry->ResourcesList) {
        if (r.Resource.IsEqual(ZUN::CObjectId())) continue;
        if (r.Type.IsEqual(kMenu2d)) m_background.menu2dShown = true;
        else if (r.Type.IsEqual(kGame2d)) m_background.game2dShown = true;
        else if (r.Type.IsEqual(kVehicle)) m_background.vehicle = r.Resource;
        else if (r.Type.IsEqual(kDriver)) m_background.driver = r.Resource;
        else if (r.Type.IsEqual(kTrack)) m_background.track = r.Resource;
    }
}

void RaceMacroController::AttachToRace()
{
    IObject* race = CurrentRace;
    if (race == m_pObservedRace) return;
    DetachFromRace();
    if (race && race->AddObserver(this)) m_pObservedRace = race;
}

void RaceMacroController::DetachFromRace()
{
    if (!m_pObservedRace) return;
    // The race may already be gone: only the current race is still there to be told.
    if (m_pObservedRace == static_cast<IObject*>(CurrentRace)) m_pObservedRace->RemoveObserver(this);
    m_pObservedRace = nullptr;
}

void RaceMacroController::OnRaceEvent(IObject* source, int32_t code, uintptr_t data)
{
    if (m_bReplayShown || !source || source != static_cast<IObject*>(CurrentRace)) return;
    switch (code) {
    case RaceEvent_RaceEnded:
        RunRaceEndBookkeeping();
        if (auto* events = GetModule<IRaceEventModule>()) events->OnRaceEnded();
        if (auto* behaviour = GetModule<IGameModeRaceBehaviourModule>()) behaviour->OnRaceEnded();
        break;
    case RaceEvent_VehicleFinished:
        RecordVehicleEvent(code, data);
        break;
    case RaceEvent_LapCompleted:
    case RaceEvent_PartialTime:
        RecordVehicleEvent(code, data);
        // The co-driver compares the split times as they come.
        if (!CurrentRace->IsOnline())
            CopySingleStageEntries();
        else if (auto* events = GetModule<IRaceEventModule>())
            events->OnRaceUpdate();
        break;
    case RaceEvent_ResultsRequested:
        // The results are in: the in-race states may move on, and the pages after them read
        // the mode's results as they now stand.
        RefreshInRaceResults();
        Notify(kEventResultsIn, 0);
        break;
    case RaceEvent_OnlineResultStored:
        // A remote player's result has just landed in the race's copy of his car or ghost,
        // or, for a player raced here with neither, in the online race's own record of him.
        if (m_pRaceEvent) {
            TakeRaceResults();
            m_pRaceEvent->StoreAllResults();
            if (const auto* online = dynamic_cast<const CRaceOnline*>(CurrentRace.Get()))
                if (const NetRaceMng* manager = online->GetOnlineManager())
                    for (int i = 0; i < manager->GetParticipantCount(); ++i)
                        if (const NetRaceParticipant* p = manager->GetParticipant(i); p && p->results && !p->local)
                            m_pRaceEvent->StoreCarlessResults(ParticipantId::ConstructFromGuid(p->key.id), *p->results);
        }
        break;
    case RaceEvent_OnlineFirstFinishTimer:
        // Only the online mode's race-event module acts on it.
        if (auto* events = GetModule<IRaceEventModule>()) events->OnFirstFinishTimer();
        break;
    case RaceEvent_RaceEnded3:
        OnFinalClassification();
        if (auto* events = GetModule<IRaceEventModule>()) events->OnResultsComplete();
        PortalsManager::GetInstance()->NotifyRaceRunning(false, CurrentRace);
        break;
    default: break;
    }
}

bool RaceMacroController::PauseRace()
{
    CAbsRace* race = CurrentRace.Get();
    if (!race) return true;
    const bool wasPaused = race->IsPaused();
    race->SetPaused(true, 1);
    // A pause over a pause hides nothing more: one resume must bring the HUD back.
    if (!wasPaused) Overprints::IncrementOnlineModalCount(false);
    return !wasPaused;
}

void RaceMacroController::ResumeRace()
{
    CAbsRace* race = CurrentRace.Get();
    const bool wasPaused = race && race->IsPaused();
    if (race) race->SetPaused(false, 0);
    if (wasPaused) Overprints::IncrementOnlineModalCount(true);
    HidePauseCamera();
}

namespace {

// The camera the race cameras show now, and whether it is a still camera (the pause
// camera's kind).
cameralib::CXR_Camera* ShownRaceCamera(cameralib::CXR_CameraMng*& cameras)
{
    const CAbsRace* race = CurrentRace.Get();
    cameras = race ? race->GetCameraManager() : nullptr;
    return cameras ? cameras->GetActiveLeafCamera() : nullptr;
}

bool IsStillCamera(const cameralib::CXR_Camera* camera)
{
    const cameralib::CXR_Camera::SXR_Params* params = camera ? camera->GetParams() : nullptr;
    return params && params->GetClassId() && *params->GetClassId() == cameralib::StillCameraClassId();
}

} // namespace

namespace {
RaceMacroController::IOverprintHost* s_pOverprintHost = nullptr;
}

void RaceMacroController::SetOverprintHost(IOverprintHost* host) { s_pOverprintHost = host; }
RaceMacroController::IOverprintHost* RaceMacroController::GetOverprintHost() { return s_pOverprintHost; }

void RaceMacroController::SetUpRaceView()
{
    // The HUD starts from one show and is hidden until the race renders.
    while (Overprints::GetShowCount() > Overprints::kInitialShowCount) Overprints::IncrementOnlineModalCount(false);
    while (Overprints::GetShowCount() < Overprints::kInitialShowCount) Overprints::IncrementOnlineModalCount(true);
    Overprints::IncrementOnlineModalCount(false);
    // The count starts again: a replay left another way than its own exit hides nothing now.
    m_bReplayHidesHud = false;
    IGameFlowHost* app = IGameFlowHost::Serving(m_pHost);
    if (app) app->RequestFrameTimeReset();
    CAbsRace* race = CurrentRace.Get();
    // The mode's damage module may have changed since the last race (a restart keeps it).
    m_pViewDamageModule = GetModule(ZUN::kIVehicleDamagesTypeDescriptor);
    m_overprint.m_pVehicleDamages = dynamic_cast<IVehicleDamages*>(m_pViewDamageModule);
    if (s_pOverprintHost) s_pOverprintHost->OnRaceViewSetUp(*this, race);
    if (app) app->RefreshMenuInput();
    cameralib::CXR_CameraMng* cameras = race ? race->GetCameraManager() : nullptr;
    if (cameras && race->GetHumanVData(0)) cameras->FollowPlayerVehicle(true);
    // The new race's HUD stays hidden until its start asks for it: a restore still pending
    // from the race before (left during its finish line) must not show it over the loading
    // and the grid.
    Overprints::SetRestoreMark(false);
}

void RaceMacroController::TearDownRaceView()
{
    if (IGameFlowHost* app = IGameFlowHost::Serving(m_pHost)) app->RefreshMenuInput();
    if (s_pOverprintHost) s_pOverprintHost->OnRaceViewTornDown();
}

RenderLib::Base3dWorld* RaceMacroController::GetPhotoWorld() const { return WorldOf(CurrentRace.Get()); }

uint64_t RaceMacroController::GetPhotoSceneId() const { return ZUN::Hash64(kPhotoScene); }

void RaceMacroController::ShowPauseCamera()
{
    cameralib::CXR_CameraMng* cameras = nullptr;
    cameralib::CXR_Camera* shown = ShownRaceCamera(cameras);
    if (!shown || IsStillCamera(shown)) return;
    cameras->SelectByNameWithHistory(kPauseCamera);
}

void RaceMacroController::HidePauseCamera()
{
    cameralib::CXR_CameraMng* cameras = nullptr;
    cameralib::CXR_Camera* shown = ShownRaceCamera(cameras);
    if (!IsStillCamera(shown) || !shown->GetParent()) return;
    shown->GetParent()->SelectPreviousFromHistory(shown);
}

void RaceMacroController::BeginRewind()
{
    Overprints::IncrementOnlineModalCount(false);
    RaceController* controller = RaceController::GetInstance();
    if (!controller) return;
    controller->SetInputSuspended(true);
    if (RewindModule* rewind = controller->GetRewindModule()) rewind->StartRewind();
}

bool RaceMacroController::CanRewind() const
{
    const RaceController* controller = RaceController::GetInstance();
    return controller && controller->CanRewind();
}

void RaceMacroController::AnnounceRewind()
{
    if (RaceController* controller = RaceController::GetInstance()) controller->AnnounceRewind();
}

namespace {

// The local human's car gets the time as its race, lap and best lap time and finishes;
// nothing without a race or such a car.
void FinishPlayerWithTime(float time)
{
    CAbsRace* race = CurrentRace.Get();
    const CXR_BaseVehicleManager* vehicles = race ? race->GetVehicleManager() : nullptr;
    const CXR_BaseVehicle* car = vehicles ? vehicles->GetLocalHumanVehicle() : nullptr;
    if (!car) return;
    for (int i = 0; i < race->GetNumVehicles(); ++i) {
        const VData* entry = race->GetVData(i);
        if (!entry || entry->vehicle != car || !entry->results) continue;
        CAbsVehicleResults& results = *entry->results;
        results.fRaceTime = results.fLapTime = results.fBestLap = time;
        race->FinishVehicleByIndex(i);
        // The finish adds the running step: the cheat's time is what stays.
        results.fRaceTime = results.fLapTime = results.fBestLap = time;
        return;
    }
}

} // namespace

void RaceMacroController::CheatWinStage() { FinishPlayerWithTime(kCheatWinTime); }
void RaceMacroController::CheatLoseStage() { FinishPlayerWithTime(kCheatLoseTime); }
void RaceMacroController::CheatWinRally() { GameData::EventDebugSwitches::GetInstance().ToggleRallyWin(); }
void RaceMacroController::CheatWinChampionship() { GameData::EventDebugSwitches::GetInstance().ToggleChampionshipWin(); }

void RaceMacroController::EndRewind()
{
    Overprints::IncrementOnlineModalCount(true);
    RaceController* controller = RaceController::GetInstance();
    if (!controller) return;
    controller->SetInputSuspended(false);
    if (RewindModule* rewind = controller->GetRewindModule()) rewind->StopRewind();
}

void RaceMacroController::OnWreckSequenceEnd()
{
    const CAbsRace* race = CurrentRace.Get();
    if (race && (race->HasEnded() || race->IsOverSent())) return;
    PauseRace();
    Notify(kEventWreckSequenceOver, 0);
}

void RaceMacroController::ApplyPlayerSetUp()
{
    const IPlayerChoices* choices = GetModule<IPlayerChoices>();
    const CAbsRace* race = CurrentRace.Get();
    CXR_BaseVehicleManager* vehicles = race ? race->GetVehicleManager() : nullptr;
    CXR_BaseVehicle* car = vehicles ? vehicles->GetLocalHumanVehicle() : nullptr;
    CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr;
    const CVehicleCfg* config = physics ? physics->GetConfig() : nullptr;
    BoxSettings* box = config ? config->GetSetupProperties() : nullptr;
    if (!choices || !box) return;
    const GameData::DynamicPreset& preset = choices->GetPreset();
    bool changed = false;
    for (size_t i = 0; i < preset.GetSettingCount(); ++i) {
        const DB::IIdealSettingPair* item = preset.GetSetting(i);
        BoxSettings::Setting* slider = item ? box->FindSetting(item->GetKey().Get64()) : nullptr;
        if (!slider || item->GetValue() < 0 || slider->GetValue() == uint32_t(item->GetValue())) continue;
        slider->SetValue(uint32_t(item->GetValue()));
        changed = true;
    }
    if (changed) physics->ReapplySettings();
}

void RaceMacroController::StartRace()
{
    ApplyPlayerSetUp();
    // The race is heard from its start: no ambience over it, the sound manager's race on
    // and the game's sound categories open (the application made the manager at its start).
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) {
        sounds->SetAmbienceOn(false);
        sounds->SetRaceActive(true);
        sounds->EnableGameSounds(true);
    }
    // The music module is told the race started: the menus' music, resumed for the pages
    // before the start, ends here, and the stage is heard with the cars alone. The director
    // plays the menus' music again when the race is left.
    if (IMusicGame* music = GetModule<IMusicGame>()) music->Stop();
    if (IRaceGameMode* mode = IRaceGameMode::From(GetNext())) mode->OnRaceStart();
    if (IRaceDirector* director = IRaceDirector::GetCurrent()) director->SetRaceMode(2);
    if (RenderLib::Base3dWorld* world = WorldOf(CurrentRace.Get())) world->SetEnabledAll(ZUN::kWorldAll);
    if (auto* behaviour = GetModule<IGameModeRaceBehaviourModule>()) behaviour->OnRaceStarted();
    // The HUD hidden for the count-down comes back at the first frame the world renders.
    Overprints::SetRestoreMark(true);
    if (s_pOverprintHost) s_pOverprintHost->OnRaceStarted(*this);
    // The game observers attach to the race now running.
    PortalsManager::GetInstance()->NotifyRaceRunning(true, CurrentRace);
    // An online race's entries are the online module's.
    if (CurrentRace.Get() && !CurrentRace->IsOnline()) FillRaceEntries();
}

void RaceMacroController::ExitRace()
{
    m_bExitRun = true;
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) {
        sounds->SetRaceActive(false);
        sounds->EnableGameSounds(false);
        sounds->SetAmbienceOn(false);
    }
    PortalsManager::GetInstance()->NotifyRaceRunning(false, CurrentRace);
    if (auto* behaviour = GetModule<IGameModeRaceBehaviourModule>()) behaviour->OnRaceLeft();
    // What the player's race adds to his statistics and the stage's records reaches the
    // progression before the mode saves it.
    RecordRaceStatistics(CurrentRace.Get());
    m_vehicleStatus.StopWatching();
    UnhookWreckEnd();
    // The mode keeps the damage the car leaves the race with.
    KeepVehicleDamage();
    DetachFromRace();
    StopOwnRaceController();
    if (IRaceDirector* director = IRaceDirector::GetCurrent()) director->SetRaceMode(0);
    PortalsManager::GetInstance()->NotifyRaceLeft(CurrentRace);
    IRaceGameMode* mode = IRaceGameMode::From(GetNext());
    if (!mode) return;
    const char* label = ReturnLabelOf(m_iExitKind);
    if (!label) {
        m_background = BackgroundSelection();
        return;
    }
    mode->OnRaceExit(FSMLabel(std::string_view(label)));
    ReadBackground3dConfig(m_pEntryPackage, ZUN::CObjectId("FromRace"));
}

void RaceMacroController::ReleasePreloadContexts()
{
    // The pending-works state asks this right after the race was built: the race stays (the
    // next initialisation or this controller's end releases it), only the contexts go.
    ReleaseUnshownContexts();
}

void RaceMacroController::ReleaseUnshownContexts()
{
    IMenuResourcesPreload* preload = GetModule<IMenuResourcesPreload>();
    if (!preload) return;
    if (!m_background.game2dShown) preload->Unload(ZUN::CObjectId("CONTEXT_RACE"));
    if (!m_background.menu2dShown) {
        preload->Unload(ZUN::CObjectId("CONTEXT_MENU"));
        preload->Unload(ZUN::CObjectId("CONTEXT_MENU_DLC"));
    }
}

void RaceMacroController::ReleaseCurrentRace()
{
    CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    // Nothing of this controller may point into the race once it is gone.
    m_vehicleStatus.StopWatching();
    UnhookWreckEnd();
    ReleaseVehicleDamage();
    DetachFromRace();
    m_freeCamera.SetCameraManager(nullptr);
    m_freeCamera.SetRenderedWorld(nullptr);
    if (race == m_pBuiltRace) m_pBuiltRace = nullptr;
    race->Release();
    if (CurrentRace.Get() == race) CurrentRace = nullptr;
}

void RaceMacroController::PreloadRaceContext()
{
    if (!m_background.game2dShown) return;
    if (IMenuResourcesPreload* preload = GetModule<IMenuResourcesPreload>())
        preload->Preload(ZUN::CObjectId("CONTEXT_RACE"), true);
}

void RaceMacroController::PreloadMenuContexts()
{
    if (!m_background.menu2dShown) return;
    IMenuResourcesPreload* preload = GetModule<IMenuResourcesPreload>();
    if (!preload) return;
    ZUN::CGrowableArray<ZUN::CObjectId> contexts;
    contexts.PushBack(ZUN::CObjectId("CONTEXT_MENU"));
    contexts.PushBack(ZUN::CObjectId("CONTEXT_MENU_DLC"));
    preload->PreloadList(contexts, true);
}

bool RaceMacroController::IsPreloadBusy() const
{
    const IMenuResourcesPreload* preload = GetModule<IMenuResourcesPreload>();
    return preload && preload->IsPreloading();
}

bool RaceMacroController::StartRaceConstruction()
{
    IResources3dModule* resources = GetModule<IResources3dModule>();
    if (!resources) return false;
    resources->ConstructRace();
    return true;
}

bool RaceMacroController::IsRaceConstructed() const
{
    const IResources3dModule* resources = GetModule<IResources3dModule>();
    return resources && resources->IsRaceConstructed();
}

bool RaceMacroController::HasRaceConstructionFailed(std::string* o_why) const
{
    const IResources3dModule* resources = GetModule<IResources3dModule>();
    return resources && resources->HasRaceConstructionFailed(o_why);
}

void RaceMacroController::StopOwnRaceController()
{
    // Only the one this controller made, and only while it is still the current one: its
    // step controller steps the race it was made for, which goes with the race.
    if (m_pOwnRaceController && m_pOwnRaceController == RaceController::GetInstance())
        MemDeleteObject(m_pOwnRaceController);
    m_pOwnRaceController = nullptr;
}

void RaceMacroController::AttachRace()
{
    if (!RaceController::GetInstance()) m_pOwnRaceController = RaceController::CreateIfMissing();
    m_pBuiltRace = CurrentRace.Get();
    // From here the race's notifications reach the controller.
    AttachToRace();
    m_freeCamera.SetCameraManager(m_pBuiltRace ? m_pBuiltRace->GetCameraManager() : nullptr);
    m_freeCamera.SetRenderedWorld(WorldOf(m_pBuiltRace));
    RegisterModule(&m_freeCamera);
    if (auto* behaviour = GetModule<IGameModeRaceBehaviourModule>())
        behaviour->OnRacePrepared(dynamic_cast<CRace*>(CurrentRace.Get()), GetEventChain(), m_pRaceEvent);
    CreateRewindSound();
}

void RaceMacroController::CreateRewindSound()
{
    // An online race has no rewind module: its races are never wound back.
    RewindModule* rewind = GetRewindModule();
    IGameAudioModule* audio = GetModule<IGameAudioModule>();
    if (!rewind || !audio) return;
    const ZUN::CObjectId alias(GameAudioModule::kRororSfxAlias);
    // Loaded here when nothing loaded it before; the audio module keeps it from then on
    // and frees it with itself.
    if (!audio->FindLibrary(alias)) audio->LoadLibrary(GameAudioModule::kRororSfxFile, alias);
    rewind->CreateSound(audio->FindLibrary(alias));
}

void RaceMacroController::PrepareRace()
{
    CAbsRace* race = CurrentRace.Get();
    if (!race) return;
    AttachToRace();
    // Nothing of the race is shown or run until the start enables its world again.
    if (RenderLib::Base3dWorld* world = WorldOf(race)) world->SetEnabledAll(ZUN::kWorldDisabled);
    if (QELRaceObserver* observer = QELRaceObserver::GetInstance()) observer->BeginRaceStats(race);
    m_iPhotoModeCameraSet = -1;
    cameralib::CXR_CameraMng* cameras = race->GetCameraManager();
    if (cameras) {
        const ZUN::CObjectId photoSet(kPhotoModeCameraSet);
        for (size_t i = 0; i < cameras->GetEntryCount(); ++i) {
            const cameralib::CXR_Camera* set = cameras->GetEntry(i);
            if (set && set->GetNameId().IsEqual(photoSet)) {
                m_iPhotoModeCameraSet = int32_t(i);
                break;
            }
        }
        if (const ICamSettingsModule* settings = GetModule<ICamSettingsModule>()) settings->ApplyTo(*cameras);
    }
    // The player's driving aids: of the options, the only block that speaks for a car; the
    // local human's car drives with them from the count-down on.
    if (IRaceOptionsModule* options = GetModule<IRaceOptionsModule>()) options->ApplyToRace();
    BindVehicleDamage();
    // The car's wreck reaches the race's game state through this controller's observers.
    if (CXR_BaseVehicleManager* vehicles = race->GetVehicleManager())
        m_vehicleStatus.SetObservedVehicle(this, vehicles->GetLocalHumanVehicle());
    if (const IPlayerChoices* choices = GetModule<IPlayerChoices>())
        SetFlowParameter("IsSuperSS", DB::IsTrackSuperSpecialStage(choices->GetTrackKey()));
}

void RaceMacroController::BindVehicleDamage()
{
    VehicleDamageModule* damages = GetModule<VehicleDamageModule>();
    const CAbsRace* race = CurrentRace.Get();
    CXR_BaseVehicleManager* vehicles = race ? race->GetVehicleManager() : nullptr;
    CXR_BaseVehicle* car = vehicles ? vehicles->GetLocalHumanVehicle() : nullptr;
    m_bFinishDamageTaken = false;
    if (!damages || !car) return;
    if (IRaceGameMode* mode = IRaceGameMode::From(GetNext())) mode->BindVehicleDamageRecord();
    damages->BindVehicle(car);
    damages->ApplyToVehicle();
}

void RaceMacroController::ReleaseVehicleDamage()
{
    VehicleDamageModule* damages = GetModule<VehicleDamageModule>();
    if (!damages || !damages->GetVehicle()) return;
    damages->UpdateDamages();
    damages->ReadFromVehicle();
    damages->BindVehicle(nullptr);
}

void RaceMacroController::KeepVehicleDamage()
{
    VehicleDamageModule* damages = GetModule<VehicleDamageModule>();
    if (!damages || (!damages->GetVehicle() && !m_bFinishDamageTaken)) return;
    m_bFinishDamageTaken = false;
    ReleaseVehicleDamage();
    // Read back but not committed, the stage's damage would be dropped by the service park's
    // first reset and never reach the next stage's car.
    damages->Commit();
}

RenderLib::Base3dWorld* RaceMacroController::WorldOf(const CAbsRace* race)
{
    const auto* withWorld = dynamic_cast<const CRace*>(race);
    return withWorld ? withWorld->GetGameWorld() : nullptr;
}

ReplayModule* RaceMacroController::GetReplayModule() const
{
    RaceController* controller = RaceController::GetInstance();
    return controller ? controller->GetReplayModule() : nullptr;
}

RewindModule* RaceMacroController::GetRewindModule() const
{
    RaceController* controller = RaceController::GetInstance();
    return controller ? controller->GetRewindModule() : nullptr;
}

bool RaceMacroController::StopReplay()
{
    // The cameras the player drives with come back.
    if (IRaceViewManager* views = CurrentRace.Get() ? CurrentRace->GetRaceViewManager() : nullptr)
        views->SetReplayCameras(false);
    ReplayModule* replay = GetReplayModule();
    if (!replay) return false;
    replay->Pause();
    m_bReplayShown = false;
    return true;
}

SaveScreenshotsRaceElement* RaceMacroController::FindScreenshotElement()
{
    auto* flow = CurrentRace.Get() ? dynamic_cast<RaceFsm*>(CurrentRace->GetRaceFlow()) : nullptr;
    static const ZUN::CObjectId s_running("Game");
    RaceState* running = flow ? flow->FindState(s_running) : nullptr;
    if (!running) return nullptr;
    static const uint64_t s_config = ZUN::Hash64("SaveScreenshotsRaceElementConfig");
    return dynamic_cast<SaveScreenshotsRaceElement*>(running->GetElements().FindElement(s_config));
}

void RaceMacroController::RestartStage()
{
    CAbsRace* race = CurrentRace.Get();
    StopReplay();
    // The new attempt may take screenshots again.
    if (SaveScreenshotsRaceElement* screenshots = FindScreenshotElement()) screenshots->SetEnabled(true);
    // The run the restart ends still counts where the event counts every run.
    if (m_pRaceEvent && m_pRaceEvent->m_bFlag) RecordRaceStatistics(race);
    if (m_pRaceEvent) m_pRaceEvent->PrepareResults();
    if (race) {
        if (IRaceDirector* director = IRaceDirector::GetCurrent()) director->SetRaceMode(0);
        if (RenderLib::Base3dWorld* world = WorldOf(race)) world->SetEnabledAll(ZUN::kWorldDisabled);
    }
    if (IResources3dModule* resources = GetModule<IResources3dModule>()) resources->OnRaceRestart();
    if (race) race->SetPaused(false, 0);
    // The race itself goes back to its start while its world is off: the cars on the grid,
    // the clock and results cleared, its state machine back to the count-down. Left in its
    // racing state, the race would race on, unseen, through the frames the start states take
    // to bring its world back, and the new attempt would carry on from where the car stood.
    // It is resumed first: the start clears the pause without the resume, which is what lets
    // the cars' race graphics follow them again.
    if (race) race->Restart(true);
    // The cameras cut to the car on the grid: following the same car, they would otherwise
    // swing in from where they last stood.
    if (cameralib::CXR_CameraMng* cameras = race ? race->GetCameraManager() : nullptr) cameras->GetContext().MarkCut();
    // The HUD is hidden for the new count-down; a count already at 0 stays there.
    if (Overprints::GetShowCount() >= 1) Overprints::IncrementOnlineModalCount(false);
    // The car starts again with the damage it started the stage with.
    BindVehicleDamage();
}

bool RaceMacroController::StartWreckSequence()
{
    auto* flow = CurrentRace.Get() ? dynamic_cast<RaceFsm*>(CurrentRace->GetRaceFlow()) : nullptr;
    RaceState* state = flow ? flow->GetCurrentState() : nullptr;
    if (!state) return false;
    static const uint64_t s_wreckConfig = ZUN::Hash64("WreckEffectRaceElementConfig");
    auto* wreck = dynamic_cast<WreckEffectRaceElement*>(state->GetElements().FindElement(s_wreckConfig));
    if (!wreck) return false;
    UnhookWreckEnd();
    wreck->AddEndHandler(&m_wreckEnd);
    m_pWreckElement = wreck;
    m_pWreckRace = CurrentRace.Get();
    if (wreck->IsRunning()) return false;
    wreck->Start();
    return wreck->IsRunning();
}

void RaceMacroController::UnhookWreckEnd()
{
    // The element lives as long as its race: only the current race's can still be told.
    if (m_pWreckElement && m_pWreckRace && m_pWreckRace == CurrentRace.Get())
        m_pWreckElement->RemoveEndHandler(&m_wreckEnd);
    m_pWreckElement = nullptr;
    m_pWreckRace = nullptr;
}

void RaceMacroController::OnRaceOver()
{
    if (m_overprint.m_eHudMode == GameData::OverprintConfig::kOnline) Overprints::IncrementOnlineModalCount(false);
    const VehicleDamageModule* damages = GetModule<VehicleDamageModule>();
    if (damages && damages->GetVehicle()) {
        ReleaseVehicleDamage();
        m_bFinishDamageTaken = true;
    }
    StartFinishReplay();
    // The end pages over the finished race ("Stage finished", the results) are heard without
    // the engines: neither the finish replay behind them nor the cars still on the stage. The
    // replay watched on its own page is heard whole; the next start opens them again.
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) sounds->EnableEngineSounds(false);
}

bool RaceMacroController::StartFinishReplay()
{
    ReplayModule* replay = GetReplayModule();
    if (!replay || GetModule(ZUN::kIOnlineModuleTypeDescriptor)) return false;
    if (m_bReplayShown) {
        replay->Play();
        return true;
    }
    // The replay's cameras film the finish replay: they leave the race's interface out (the
    // gauge goes under the end-race page).
    if (IRaceViewManager* views = CurrentRace.Get() ? CurrentRace->GetRaceViewManager() : nullptr)
        views->SetReplayCameras(true);
    // No screenshots of the replay.
    if (SaveScreenshotsRaceElement* screenshots = FindScreenshotElement()) screenshots->SetEnabled(false);
    replay->StartReplay();
    m_bReplayShown = true;
    return true;
}

void RaceMacroController::TakeRaceResults()
{
    const CAbsRace* race = CurrentRace.Get();
    const CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (m_pRaceEvent && settings) m_pRaceEvent->TakeRaceResults(*settings);
}

void RaceMacroController::GiveRaceResults()
{
    const CAbsRace* race = CurrentRace.Get();
    CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    if (m_pRaceEvent && settings) m_pRaceEvent->GiveRaceResults(*settings);
}

ZUN::CObjectId RaceMacroController::GetRaceStatsCategory(const IPlayerChoices& choices, const CAbsRace* race)
{
    const ZUN::CObjectId chosen = choices.GetTeamCategoryKey();
    if (!chosen.IsEmpty()) return chosen;
    // The party modes choose each player's driver, not a category: the race counts under the
    // category of the car the driving player's roster entry gives him.
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    if (!human) return chosen;
    const int32_t players = std::min(choices.GetNumPlayers(), int32_t(GameData::PlayerChoice::kPlayerSlots));
    for (int32_t i = 0; i < players; ++i) {
        if (!human->participant.IsEqual(ParticipantId(DB::GetPlayerConfigByNumber(i)))) continue;
        const DB::Vehicle* car = DB::GetRosterEntryVehicle(choices.GetCurrentRosterKey(), choices.GetPilotKey(i));
        return car ? car->m_oCategory : chosen;
    }
    return chosen;
}

void RaceMacroController::RecordRaceStatistics(CAbsRace* race)
{
    IGameStatsModule* stats = GetModule<IGameStatsModule>();
    const IPlayerChoices* choices = GetModule<IPlayerChoices>();
    if (stats && choices) stats->UpdateRaceStats(GetRaceStatsCategory(*choices, race), race);
}

void RaceMacroController::RunRaceEndBookkeeping(bool takeRace)
{
    if (!m_pRaceEvent) return;
    if (takeRace) TakeRaceResults();
    m_pRaceEvent->OnRaceEvent(GameData::RaceEvent::kRaceEnd, nullptr, 0);
    m_pRaceEvent->StoreAllResults();
    RefreshInRaceResults();
}

void RaceMacroController::RefreshInRaceResults()
{
    IInRaceResults* results = GetModule<IInRaceResults>();
    // Only a mode whose module follows an event has anything to build.
    const auto* module = dynamic_cast<const InRaceResultsModule*>(results);
    if (!results || (module && !module->GetCurrentEvent())) return;
    results->BuildResults();
    results->CommitStagedResults();
}

void RaceMacroController::OnFinalClassification()
{
    IGameStatsModule* stats = GetModule<IGameStatsModule>();
    const IPlayerChoices* choices = GetModule<IPlayerChoices>();
    if (!stats || !choices) return;
    // Offline: the player's place in the lone stage the mode runs (0 outside one). The
    // participant entries carry no record mark, so the finish is always shown.
    int32_t position = 0;
    bool record = true;
    const CAbsRace* race = CurrentRace.Get();
    if (race && race->IsOnline()) {
        // Online the place and the flag come from the session's results module, which no
        // online mode registers yet: without it, place 0 and no finish shown.
        record = false;
    } else if (!FindPlayerStagePlace(choices->GetCurrentSlot(), position)) {
        position = 0;
    }
    if (record) Notify(kEventShowFinish, 0);
    stats->EndRaceStats(position, record);
}

void RaceMacroController::RecordVehicleEvent(int32_t code, uintptr_t data)
{
    if (!m_pRaceEvent || !data) return;
    const CAbsRace* race = CurrentRace.Get();
    CAbsRaceSettings* settings = race ? race->GetSettings() : nullptr;
    VData* vehicle = nullptr;
    int32_t sector = 0;
    if (code == RaceEvent_PartialTime) {
        const auto* record = reinterpret_cast<const RacePartialEvent*>(data);
        vehicle = record->vdata;
        sector = record->index;
    } else {
        vehicle = reinterpret_cast<VData*>(data);
    }
    if (!settings || !vehicle || vehicle->index < 0 || size_t(vehicle->index) >= settings->Partecipant.Count()) return;
    // The behaviours store the vehicle's results from the event's car as the times come.
    m_pRaceEvent->TakeRaceResults(*settings);
    m_pRaceEvent->OnRaceEvent(code, settings->Partecipant[size_t(vehicle->index)], sector);
}

bool RaceMacroController::FindPlayerStagePlace(int32_t player, int32_t& position) const
{
    // The stage keeps its list in the order its drivers were entered until it ends and ranks
    // it; the race ends before that, so its place is read in the results' ranked copy, as
    // the finish and results pages read it (a winner entered last is still first).
    const IInRaceResults* results = GetModule<IInRaceResults>();
    for (const char* name : kSingleStageContainerNames) {
        GameData::EventResult stage;
        if (!results || !DataViewFiller::CopyRankedStageStandings(*results, ZUN::CObjectId(name), stage)) continue;
        position = 1 + stage.FindResultIndex(ParticipantId(DB::GetPlayerConfigByNumber(player)));
        return true;
    }
    return FindSingleStagePosition(GetEventChain(), player, position);
}

GameData::EventContainer* RaceMacroController::GetEventChain() const
{
    const auto* results = dynamic_cast<const InRaceResultsModule*>(GetModule<IInRaceResults>());
    return results ? results->GetCurrentEvent() : nullptr;
}

namespace {

// The current race's participants in roster order; false without a current race.
bool CollectRaceParticipants(ZUN::CGrowableArray<CVehicleCfg*>& participants)
{
    if (!CurrentRace.Get()) return false;
    RaceParticipants::CollectCurrentRace(participants);
    return true;
}

void CopySplitTimes(RaceStandings::Entry& entry, const CVehicleCfg& participant)
{
    for (int k = 0; k < RaceStandings::kMaxSplits; ++k) entry.SplitTimes[k] = participant.Results.fPartialRaceTime[k];
}

// How many of a container's events are behind it: while one runs, the ones before it.
uint32_t FinishedEvents(const GameData::EventContainer& container)
{
    return container.GetCurrentEvent() > 0 ? uint32_t(container.GetCurrentEvent()) : 0u;
}

// The standings item of a participant when it is of that class, else null.
template <typename Item>
const Item* StandingsItem(const GameData::EventContainer* container, const ZUN::TypeDescriptor& itemType,
                          const ParticipantId& participant)
{
    const GameData::EventResult* standings = container ? container->GetResults() : nullptr;
    const GameData::ItemResults* item = standings ? standings->FindResult(participant) : nullptr;
    return item && item->GetTypeDescriptor()->IsA(itemType) ? static_cast<const Item*>(item) : nullptr;
}

} // namespace

void RaceMacroController::CopySingleStageEntries()
{
    GameData::EventContainer* chain = GetEventChain();
    if (!chain || !HasSingleStageContainer(chain)) return;
    ZUN::CGrowableArray<CVehicleCfg*> participants;
    if (!CollectRaceParticipants(participants)) return;
    RaceStandings& standings = CurrentRace->GetStandings();
    standings.Entries.resize(participants.Count());
    for (size_t i = 0; i < participants.Count(); ++i) CopySplitTimes(standings.Entries[i], *participants[i]);
}

void RaceMacroController::FillRaceEntries()
{
    GameData::EventContainer* chain = GetEventChain();
    if (!chain || !HasSingleStageContainer(chain)) return;
    ZUN::CGrowableArray<CVehicleCfg*> participants;
    if (!CollectRaceParticipants(participants)) return;
    RaceStandings& standings = CurrentRace->GetStandings();
    GameData::EventContainer* rally = chain->FindInChain(GameData::kRallyContainerType);
    GameData::EventContainer* championship = chain->FindInChain(GameData::kChampionshipContainerType);
    const uint32_t ralliesStages = rally ? FinishedEvents(*rally) : 0u;
    const uint32_t championshipRallies = championship ? FinishedEvents(*championship) : 0u;
    standings.LastStageOfRally = rally && rally->GetEventCount() == ralliesStages + 1;
    standings.Entries.assign(participants.Count(), RaceStandings::Entry());
    for (size_t i = 0; i < participants.Count(); ++i) {
        const CVehicleCfg& participant = *participants[i];
        RaceStandings::Entry& entry = standings.Entries[i];
        entry.Participant = participant.ParticipantHash;
        CopySplitTimes(entry, participant);
        entry.OutOfRace = participant.Results.bOut || participant.Results.bDisconnected;
        // The rally's and the championship's standings stand as their finished events left
        // them: before the first is finished nobody has a time or points yet.
        if (ralliesStages > 0) {
            if (const auto* item = StandingsItem<GameData::RallyItemResults>(rally, GameData::kRallyItemResultsType,
                                                                               entry.Participant))
                entry.TimeBeforeStage = item->GetTotalTime();
        }
        if (championshipRallies > 0) {
            if (const auto* item = StandingsItem<GameData::ChampItemResults>(
                    championship, GameData::kChampItemResultsType, entry.Participant))
                entry.ChampionshipPoints = item->GetPoints();
        }
    }
}

bool RaceMacroController::FinishesBefore(const CAbsVehicleResults& a, const CAbsVehicleResults& b)
{
    auto standing = [](const CAbsVehicleResults& r) { return !r.bFinish ? 2 : r.bWreck ? 1 : 0; };
    const int sa = standing(a), sb = standing(b);
    if (sa != sb) return sa < sb;
    if (sa == 0) return a.fRaceTime < b.fRaceTime;
    return a.fDistanceRun > b.fDistanceRun;
}

bool RaceMacroController::GetStageResults(GameData::EventResult& out) const
{
    ZUN::CGrowableArray<CVehicleCfg*> participants;
    if (!CollectRaceParticipants(participants)) return false;
    std::vector<const CVehicleCfg*> field;
    for (const CVehicleCfg* car : participants)
        if (car && !(car->Flags & (GameData::RaceEvent::kFlagGhost | GameData::RaceEvent::kFlagIdle))) field.push_back(car);
    std::stable_sort(field.begin(), field.end(),
                     [](const CVehicleCfg* a, const CVehicleCfg* b) { return FinishesBefore(a->Results, b->Results); });
    for (const CVehicleCfg* car : field) {
        if (!out.AddResult(car->ParticipantHash, car->Pilot)) continue;
        if (GameData::ItemResults* item = out.FindResult(car->ParticipantHash))
            item->SetFromVehicleResults(car->ParticipantHash, car->Pilot, car->Results);
    }
    return true;
}

void RaceMacroController::OnReplayShown()
{
    if (IMusicGame* music = GetModule<IMusicGame>()) music->PlayTrack(1);
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) sounds->EnableEngineSounds(true);
    // A replay films the cars: the player's HUD of the live race goes while the replay is
    // watched, photo mode over the paused replay included (the page comes back after it, and
    // hides nothing more).
    if (!m_bReplayHidesHud) {
        Overprints::IncrementOnlineModalCount(false);
        m_bReplayHidesHud = true;
    }
}

void RaceMacroController::OnReplayLeft()
{
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) {
        sounds->ResetSounds();
        // Back on the end pages: their engines quiet again.
        sounds->EnableEngineSounds(false);
    }
    if (IMusicGame* music = GetModule<IMusicGame>()) music->Stop();
    if (m_bReplayHidesHud) {
        Overprints::IncrementOnlineModalCount(true);
        m_bReplayHidesHud = false;
    }
}
