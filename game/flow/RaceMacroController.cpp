/*
 * Carries a race from its creation to its exit. The constructor copies the entry package's
 * settings, StartRace and ExitRace tell the next mode controller, the director and the portals
 * about the race, and the handlers in between record in m_iExitKind why it ends. OnEvent and
 * ExitRace each translate that reason into labels of their own, so a new exit kind needs a case in
 * both. ReadBackground fills m_background for the way in and again for the way back, and
 * ReleasePreloadContexts goes by it when unloading.
 */
#include "game/flow/RaceMacroController.h"

#include "fsm/PortalsManager.h"
#include "libs/gamelib/AbsRace.h"

#include "game/flow/Background3dConfig.h"
#include "game/flow/GDController.h"
#include "game/flow/GameModeMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "libs/genericlib/DataPackageClass.h"

namespace {

const ZUN::CObjectId kMenu2d("Menu2d");
const ZUN::CObjectId kGame2d("Game2d");
const ZUN::CObjectId kVehicle("Vehicle");
const ZUN::CObjectId kDriver("Driver");
const ZUN::CObjectId kTrack("Track");

// The record a pointer member of the package points at, or null.
void* PackageMember(ZUN::Metadata::DataPackageClass* package, const char* name)
{
    // Null also stands for an unknown name and for a member not marked as a pointer. Callers cast
    // the result without a type check, so the name has to match the type they cast to.
    if (!package || !package->GetStorage()) return nullptr;
    const ZUN::Metadata::Property* member = package->FindMember(name);
    if (!member || !member->bPointer) return nullptr;
    return member->GetElementAddress(package->GetStorage(), 0);
}

} // namespace

RaceMacroController::RaceMacroController(void* package, int32_t)
    : CMacroController(package), m_pEntryPackage(static_cast<ZUN::Metadata::DataPackageClass*>(package))
{
    // A null or empty package leaves the members at their defaults. The pointer is kept and read
    // again in ExitRace, so the package has to live until then.
    if (m_pEntryPackage && m_pEntryPackage->GetMemberCount()) {
        if (auto* overprint = static_cast<GameData::OverprintConfig*>(PackageMember(m_pEntryPackage, "OverprintConfig")))
            m_overprint = *overprint;
        ReadBackground(m_pEntryPackage, ZUN::CObjectId("ToRace"));
        if (auto* params = static_cast<FSMParameterList*>(PackageMember(m_pEntryPackage, "FSMParams")))
            m_flowParameters = *params;
    }
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnRaceCreated();
}

RaceMacroController::~RaceMacroController()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnRaceDestroyed();
}

void RaceMacroController::Activate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetRaceActive(true);
}

void RaceMacroController::Deactivate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetRaceActive(false);
}

void RaceMacroController::SetFsmParams(IFSMParameterHandler* params)
{
    CMacroController::SetFsmParams(params);
    // The base gets the handler even when it is null; the package's parameters are written only
    // into a real one.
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
    // A missing handler or an unset parameter reads as true; only a parameter explicitly set to
    // false gives false.
    if (!params || !params->GetParameter(name, value)) return true;
    return value;
}

void RaceMacroController::SetExitError()
{
    // A profile change or an invite already recorded outranks an error, while a retirement or
    // forced exit is replaced by it.
    if (m_iExitKind != kExitProfileChange && m_iExitKind != kExitInvite) m_iExitKind = kExitError;
}

bool RaceMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    // The plain leave event is renamed after the recorded reason: with kExitRetired it becomes
    // RETIRED_FROM_EVENT, which the director's transition table takes back to GameModeConf with
    // FromRace_RetiredFromEvent. Without a special reason the label stays EXIT_LEAVE_RACE.
    if (text == "EXIT_LEAVE_RACE") {
        const char* exit = "EXIT_LEAVE_RACE";
        switch (m_iExitKind) {
        case kExitForced: exit = "FORCED_EXIT"; break;
        case kExitForcedToMain: exit = "FORCED_EXIT_TO_MAIN"; break;
        case kExitRetired: exit = "RETIRED_FROM_EVENT"; break;
        case kExitProfileChange: exit = "EXIT_PROFILE"; break;
        case kExitInvite: exit = "EXIT_INVITE"; break;
        case kExitError: exit = "EXIT_ERROR"; break;
        default: break;
        }
        o_label = std::string_view(exit);
        return true;
    }
    if (text == "END_RACE_RETIRED") {
        m_iExitKind = kExitRetired;
        SetFlowParameter("IsPlayerRetired", true);
        // Unset parameters count as true here: with IsLastPlayer true and AreAllOthersRetired
        // never set, the player is the last one. An IsLastPlayer of false settles it without
        // asking about the others.
        const bool last = GetFlowParameterOrTrue("IsLastPlayer") && GetFlowParameterOrTrue("AreAllOthersRetired");
        if (last) {
            SetFlowParameter("IsLastStage", true);
            SetFlowParameter("AreAllRetired", true);
        }
        // Fired after the parameters are set, so that the flow's conditions can already see them.
        // Returning false leaves o_label untouched.
        FireLabel("GoToRetiredFlow");
        return false;
    }
    if (text == "END_RACE_SUPER_RALLY_RULE") {
        SetExitSuperRallyRule();
        FireLabel("GoToSuperRallyRuleFlow");
        return false;
    }
    return CMacroController::OnEvent(event, o_label);
}

void RaceMacroController::OnProfileChange()
{
    m_iExitKind = kExitProfileChange;
    CMacroController::OnProfileChange();
}

void RaceMacroController::OnInviteRequest()
{
    m_iExitKind = kExitInvite;
    CMacroController::OnInviteRequest();
}

void RaceMacroController::ReadBackground(ZUN::Metadata::DataPackageClass* package, const ZUN::CObjectId& entryName)
{
    // Cleared first, so a missing config or entry means no background instead of the previous one.
    m_background = BackgroundSelection();
    auto* config = static_cast<Background3dConfig*>(PackageMember(package, "BackGround3dConfig"));
    if (!config) return;
    config->SortResourcesByType();
    const Background3dConfig::Background3d* entry = config->Find(entryName);
    if (!entry) return;
    for (const Background3dConfig::Background3dResource& r : entry->ResourcesList) {
        // An entry with an empty resource id counts as absent, even for the two types that only
        // set a flag. If a vehicle, driver or track is listed twice, the later one in sorted order
        // stays.
        if (r.Resource.IsEqual(ZUN::CObjectId())) continue;
        if (r.Type.IsEqual(kMenu2d)) m_background.menu2dShown = true;
        else if (r.Type.IsEqual(kGame2d)) m_background.game2dShown = true;
        else if (r.Type.IsEqual(kVehicle)) m_background.vehicle = r.Resource;
        else if (r.Type.IsEqual(kDriver)) m_background.driver = r.Resource;
        else if (r.Type.IsEqual(kTrack)) m_background.track = r.Resource;
    }
}

void RaceMacroController::StartRace()
{
    if (GameModeMacroController* mode = GameModeMacroController::From(GetNext())) mode->OnRaceStart();
    // Mode 2 is what makes the director's UpdateFrame drive the race controller and the fade; any
    // other value returns before that.
    if (CGDController* director = CGDController::GetInstance()) director->SetRaceMode(2);
    // The game observers attach to the race now running.
    PortalsManager::GetInstance()->NotifyRaceRunning(true, CurrentRace);
}

void RaceMacroController::ExitRace()
{
    // Observers hear that the race has stopped before the director's mode goes back to 0, and that
    // it was left only after that.
    PortalsManager::GetInstance()->NotifyRaceRunning(false, CurrentRace);
    if (CGDController* director = CGDController::GetInstance()) director->SetRaceMode(0);
    PortalsManager::GetInstance()->NotifyRaceLeft(CurrentRace);
    GameModeMacroController* mode = GameModeMacroController::From(GetNext());
    if (!mode) return;
    // These three exits skip the mode's OnRaceExit. The emptied background makes
    // ReleasePreloadContexts unload the race and both menu contexts.
    if (m_iExitKind == kExitProfileChange || m_iExitKind == kExitInvite || m_iExitKind == kExitError) {
        m_background = BackgroundSelection();
        return;
    }
    const char* label = m_iExitKind == kExitRetired         ? "FromRace_RetiredFromEvent"
                        : m_iExitKind == kExitForced        ? "FromRace_Forced"
                        : m_iExitKind == kExitForcedToMain  ? "FromRace_ForcedToMain"
                                                            : "FromRace";
    mode->OnRaceExit(FSMLabel(std::string_view(label)));
    ReadBackground(m_pEntryPackage, ZUN::CObjectId("FromRace"));
}

void RaceMacroController::ReleasePreloadContexts()
{
    IMenuResourcesPreload* preload = GetModule<IMenuResourcesPreload>();
    if (!preload) return;
    // A context stays loaded while the background still shows its kind of page: with only Menu2d
    // listed, CONTEXT_RACE is unloaded and the two menu contexts stay.
    if (!m_background.game2dShown) preload->Unload(ZUN::CObjectId("CONTEXT_RACE"));
    if (!m_background.menu2dShown) {
        preload->Unload(ZUN::CObjectId("CONTEXT_MENU"));
        preload->Unload(ZUN::CObjectId("CONTEXT_MENU_DLC"));
    }
}
