/*
 * Runs the ghost records page: it gives the base page its download and save callbacks and drives
 * the save state frame by frame. A download goes through the page's own clip transfer, and the
 * base page then asks for a save, which StartSave turns into one operation of the save state. The
 * save's end label comes back through SaveEnd, which raises a flag that Update acts on in a later
 * call. The callbacks and the save system hold pointers to this object, so the destructor takes
 * them all back.
 */
#include "game/flow/modes/LeaderboardGhostPageController.h"

#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/modes/SavingGameModeMacroController.h"
#include "game/flow/modules/StartupModules.h"
#include "libs/network/service/GS_System.h"
#include "libs/savesystem/Profile.h"
#include "libs/savesystem/ProfileMng.h"

namespace {

OnlineMacroController* FindOnlineGameMode(CMacroController* owner)
{
    // The search starts at the owner itself and follows the chain, so the first online mode found
    // wins; a null owner gives null.
    for (CMacroController* c = owner; c; c = c->GetNext())
        if (OnlineMacroController* online = OnlineMacroController::CastFrom(c)) return online;
    return nullptr;
}

} // namespace

const LeaderboardGhostPageController* LeaderboardGhostPageController::s_pOpen = nullptr;
int32_t LeaderboardGhostPageController::s_iOpened = 0;
int32_t LeaderboardGhostPageController::s_iDownloads = 0;
std::string LeaderboardGhostPageController::s_sLastSaved;

LeaderboardGhostPageController::LeaderboardGhostPageController(Widgets::View* page,
                                                               ZUN::CXR_MetadataRegistryContext* registry,
                                                               IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : OL_LeaderboardGhostController(page, registry, labelTarget, owner),
      m_saveState(&m_saveEnd, kSaveStateName, owner)
{
    // Null when the page is opened outside the online mode, in which case there is no slot to
    // switch.
    OnlineMacroController* online = FindOnlineGameMode(owner);
    // Inside the online mode the mode keeps its second ghost slot for the download.
    if (online) online->SelectGhostSlot(0);
    SetOutsideOnline(false);
    SetStageLock(false, ZUN::CObjectId());
    ConfigureClips();

    Online service;
    service.isServiceUsable = [] {
        const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
        return system && system->IsLoggedIn();
    };
    service.startDownload = [this](NET::GameClipData& clip) {
        // Set up again before each download, because the player may have logged in after the page
        // was built, when the constructor's call did nothing.
        ConfigureClips();
        return m_clips.Download(clip);
    };
    service.pollDownload = [this] {
        m_clips.Update();
        return m_clips.GetLastResult();
    };
    service.cancelDownload = [this] { m_clips.Cancel(); };
    SetOnline(std::move(service));

    Game game;
    game.runSave = [this](const SaveOperation& operation) { StartSave(operation); };
    SetGame(std::move(game));

    // The downloaded ghost is saved as the stage's online ghost, from the page's slots.
    m_saveHelper.SetDefaultOnline(true);
    // The helper is given the address of the page's slots, so it relies on the page staying alive.
    m_saveHelper.SetGhostSlot(1, &GetGhostSlots());
    m_pSaveSystem = owner ? owner->GetModule<ISaveSystemModule>() : nullptr;
    if (m_pSaveSystem)
        m_pSaveSystem->RegisterProvider(SavingGameModeMacroController::kPhantomHelperId, &m_saveProvider);
    SetPhase(kIdle);
    s_pOpen = this;
    ++s_iOpened;
}

void LeaderboardGhostPageController::BeginDownload(const ZUN::CObjectId& stage, int32_t fileId, uint64_t playerId,
                                                   int64_t value, float rowTime)
{
    ++s_iDownloads;
    OL_LeaderboardGhostController::BeginDownload(stage, fileId, playerId, value, rowTime);
}

LeaderboardGhostPageController::~LeaderboardGhostPageController()
{
    // Cleared only if it still names this page; a newer page may have registered itself before
    // this one goes.
    if (s_pOpen == this) s_pOpen = nullptr;
    // A running save is left here, while the helper and the end handler it uses still exist.
    if (m_bSaveRunning) m_saveState.Exit();
    m_bSaveRunning = false;
    if (m_pSaveSystem) m_pSaveSystem->UnregisterProvider(SavingGameModeMacroController::kPhantomHelperId, &m_saveProvider);
    m_clips.Cancel();
    // The page's own clean-up runs after this page's members are gone: nothing it calls may
    // reach them.
    SetOnline(Online());
    SetGame(Game());
}

void LeaderboardGhostPageController::ConfigureClips()
{
    const GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance();
    // A transfer in progress keeps the settings it began with; without a login there is no profile
    // id to configure.
    if (!system || !system->IsLoggedIn() || m_clips.IsBusy()) return;
    const CXR_ProfileMng* profiles = GetProfileManager();
    // Without a profile manager or an online profile the account name is empty; a missing manager
    // also gives index -1.
    const int32_t index = profiles ? profiles->GetOnlineProfileIndex() : -1;
    const CXR_Profile* profile = profiles && index >= 0 ? profiles->GetProfile(index) : nullptr;
    m_clips.Configure(system->GetProfileId(), profile ? profile->GetAccountName() : "", index, kMinClipBytes,
                      int32_t(kClipBytes), kRankLimit);
}

void LeaderboardGhostPageController::StartSave(const SaveOperation& operation)
{
    // A save still running is left first, so each Enter has its own Exit.
    if (m_bSaveRunning) EndSave();
    m_saveHelper.SetStageId(GetSaveDelegate().GetStage());
    m_saveState.ClearOperations();
    m_saveState.AppendOperation({operation.package, operation.flow, operation.helper, operation.key});
    m_bSaveRunning = true;
    m_bSaveEnded = false;
    m_saveState.Enter();
}

void LeaderboardGhostPageController::EndSave()
{
    m_saveState.Exit();
    m_bSaveRunning = false;
}

void LeaderboardGhostPageController::Update(float dt)
{
    OL_LeaderboardGhostController::Update(dt);
    if (!m_bSaveRunning) return;
    // SaveEnd only sets the flag, so the save state is left here and not from inside the call that
    // reported its end.
    if (m_bSaveEnded) {
        EndSave();
        return;
    }
    m_saveState.Update();
}

int32_t LeaderboardGhostPageController::SaveEnd::FireLabel(const char* label)
{
    m_owner.m_bSaveEnded = true;
    // A null label or another label ends the save too, but leaves the last saved instance as it
    // was.
    if (label && ZUN::CObjectId(label).EqualsName("PROCEED_MC")) {
        const char* instance = m_owner.m_saveHelper.GetInstanceName();
        s_sLastSaved = instance ? instance : "";
    }
    return m_owner.GetSaveDelegate().FireLabel(label);
}
