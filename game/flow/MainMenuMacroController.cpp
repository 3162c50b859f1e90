/*
 * Owns the player's progression and the modules that work on its parts, and steers the main menu
 * by turning events into flow labels. The constructor builds the progression first, hands pointers
 * into it to the modules, and then binds it to the save system as the record of the progression
 * file. The destructor undoes this in reverse: it releases the binding, then the modules, then the
 * progression. Settings and profiles come from the controller's own pointers when set, otherwise
 * from the global objects. Invitations are routed by comparing the invited user with the current
 * profile.
 */
#include "game/flow/MainMenuMacroController.h"
#include "game/flow/ConfigBlocks.h"

#include "game/flow/DUNSettings.h"
#include "game/flow/GDController.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DataQueryModule.h"
#include "game/flow/modules/DefaultDynamicGameStyleModule.h"
#include "game/flow/modules/DefaultDynamicPhotoAfxPresetModule.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/SequenceModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/savesystem/ProfileMng.h"
#include "platform/engine/InputManager.h"

namespace {

CDUNSettings* GameSettings()
{
    // The director may not exist, so callers must be ready for null settings.
    CGDController* director = CGDController::GetInstance();
    return director ? director->GetGameModel().GetSettings() : nullptr;
}

// What the progression takes from the game settings when it is made.
GameData::MainMenuConfig::GameSettingsView SettingsView()
{
    GameData::MainMenuConfig::GameSettingsView view;
    // Without settings the view keeps its default members, and the progression is still made.
    if (CDUNSettings* settings = GameSettings()) {
        view.volumes[0] = settings->m_iMusicVolume;
        view.volumes[1] = settings->m_iSoundFXVolume;
        view.volumes[2] = settings->m_iMenuFXVolume;
        view.volumes[3] = settings->m_iVoiceVolume;
        view.controllerConfig = &settings->GetControllers();
    }
    return view;
}

// Binding and release both use these two names, so they address the same entry in the save system.
const ZUN::CObjectId kGameProgression("GameProgression");
const ZUN::CObjectId kBody("Body");

} // namespace

CMainMenuMacroController::CMainMenuMacroController(void* package)
    : CMacroController(package), m_pSequence(std::make_unique<SequenceModule>())
{
    // Must come before the modules below, which are given pointers to its options, race options
    // and addons.
    m_pProgression = std::make_unique<GameData::MainMenuConfig>(SettingsView());
    // What the progression starts with is not a change of the player's waiting to be saved.
    m_pProgression->GetOptions()->ClearChanged();
    m_pProgression->GetRaceOptions()->ClearChanged();
    RegisterModule(m_pSequence.get());
    GameData::MainMenuConfig& progression = *m_pProgression;
    m_pOptions = std::make_unique<DefaultOptionsModule>(progression.GetOptions());
    m_pOptions->BindSettings(GameSettings());
    RegisterModule(m_pOptions.get());
    // Made before the race options module, whose constructor takes its pointer.
    m_pCamSettings = std::make_unique<CamSettingsModule>();
    RegisterModule(m_pCamSettings.get());
    m_pRaceOptions = std::make_unique<DefaultRaceOptionsModule>(progression.GetRaceOptions(), m_pCamSettings.get());
    RegisterModule(m_pRaceOptions.get());
    m_pGlobalPresets = std::make_unique<DefaultGlobalDynamicPresetModule>(progression.GetPresetAddon());
    RegisterModule(m_pGlobalPresets.get());
    m_pGameStyles = std::make_unique<DefaultDynamicGameStyleModule>(progression.GetGameStyleAddon());
    RegisterModule(m_pGameStyles.get());
    m_pPhotoPresets = std::make_unique<DefaultDynamicPhotoAfxPresetModule>(progression.GetPhotoAfxPresetAddon());
    RegisterModule(m_pPhotoPresets.get());
    m_pDataQuery = std::make_unique<DataQueryModule>();
    RegisterModule(m_pDataQuery.get());
    // The start-up controller declared the file; the progression is what it saves and loads.
    if (auto* save = dynamic_cast<SaveSystemModule*>(GetModule<ISaveSystemModule>()))
        if (SaveSystem::MetadataTargetBinder* binder = save->FindBinding(kGameProgression, kBody))
            binder->BindRecord(m_pProgression.get());
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnMainMenuCreated();
}

CMainMenuMacroController::~CMainMenuMacroController()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnMainMenuDestroyed();
    if (auto* save = dynamic_cast<SaveSystemModule*>(GetModule<ISaveSystemModule>()))
        if (SaveSystem::MetadataTargetBinder* binder = save->FindBinding(kGameProgression, kBody))
            binder->ReleaseObject();
    // The modules go before the records they point into.
    m_pOptions.reset();
    m_pRaceOptions.reset();
    m_pGlobalPresets.reset();
    m_pGameStyles.reset();
    m_pPhotoPresets.reset();
    // Goes after the race options module, which was given a pointer to it.
    m_pCamSettings.reset();
    m_pDataQuery.reset();
    m_pProgression.reset();
}

void CMainMenuMacroController::Activate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetMainMenuActive(true);
}

void CMainMenuMacroController::Deactivate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetMainMenuActive(false);
}

// Answers the menu's own events by firing a label, and passes the rest to the base class. The
// branches that return false leave o_label untouched, because their result travels through
// FireLabel instead.
bool CMainMenuMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    if (text == "AFTER_START_PAGE") {
        FireLabel(m_pProgression->IsFirstTimeDone() ? "GoToMainMenu" : "GoToFirstBootInit");
        return false;
    }
    if (text == "FIRST_TIME_ENTERED") {
        // Set before the label is fired, so that a later AFTER_START_PAGE leads to the main menu
        // and not to the first-boot steps.
        m_pProgression->SetFirstTimeDone(true);
        FireLabel("GoAfterStyleSelection");
        return false;
    }
    if (text == "OPTIONS_EXIT") {
        CDUNSettings* settings = GetGameSettings();
        // One change in the options, the race options or the game settings is enough to go through
        // the save step. The constructor cleared the first two marks, so an untouched menu does
        // not ask for a save on their account.
        const bool pending = m_pProgression->GetOptions()->IsChanged() ||
                             m_pProgression->GetRaceOptions()->IsChanged() || (settings && settings->IsSavePending());
        FireLabel(pending ? "SAVE_GoToSaveOptions" : "GoToMainMenu");
        return false;
    }
    if (text == "GAMEPROGRESSION_SAVE" || text == "FIRST_GAMEPROGRESSION_SAVE") {
        // Only the settings' pending mark is cleared here. Unlike the branches above, this one
        // then goes on to the base class with the same event.
        if (CDUNSettings* settings = GetGameSettings()) settings->SetSavePending(false);
        FireLabel(text == "GAMEPROGRESSION_SAVE" ? "GoToMainMenu" : "GoAfterFirstGameProgression");
    }
    return CMacroController::OnEvent(event, o_label);
}

CDUNSettings* CMainMenuMacroController::GetGameSettings() const
{
    // The controller's own pointer takes precedence over the director's settings.
    return m_pSettings ? m_pSettings : GameSettings();
}

CXR_ProfileMng* CMainMenuMacroController::GetProfiles() const
{
    return m_pProfiles ? m_pProfiles : GetProfileManager();
}

void CMainMenuMacroController::RegisterConfigBlocks(void* packageClass)
{
    auto* package = static_cast<ZUN::Metadata::DataPackageClass*>(packageClass);
    // The blocks are declared as pointers; LoadConfigBlocks fills them in by the same names, so
    // the two lists must stay in step.
    if (!package) return;
    package->AppendMember(ZUN::Metadata::Declare<GameData::Options*>("Options"));
    package->AppendMember(ZUN::Metadata::Declare<GameData::RaceOptions*>("RaceOptions"));
    package->AppendMember(ZUN::Metadata::Declare<GameData::PlayerChoice*>("PlayerChoice"));
}

void CMainMenuMacroController::LoadConfigBlocks(void* packageObject)
{
    // The package gets pointers to the live records inside the progression, so it must not use
    // them once this controller is gone.
    PointConfigBlocks(packageObject, {{"Options", m_pProgression->GetOptions()},
                                      {"RaceOptions", m_pProgression->GetRaceOptions()},
                                      {"PlayerChoice", m_pProgression->GetPlayerChoice()}});
}

bool CMainMenuMacroController::IsNoProfileSignedIn() const
{
    CXR_ProfileMng* profiles = GetProfiles();
    // No profile manager counts as nobody signed in, and so does a current index of -1.
    if (!profiles) return true;
    const int32_t current = profiles->GetCurrentProfileIndex();
    return current == -1 || !profiles->IsSignedIn(current);
}

bool CMainMenuMacroController::IsInviteForAnotherUser() const
{
    if (IsNoProfileSignedIn() || !m_inviteUser) return false;
    // The profile manager cannot be null here, since IsNoProfileSignedIn answers true for that
    // case. With current profile 0, an invitation for user 1 gives true and one for user 0 gives
    // false.
    return m_inviteUser() != GetProfiles()->GetCurrentProfileIndex();
}

void CMainMenuMacroController::OnInviteRequest()
{
    // Tested first because IsInviteForAnotherUser also answers false when nobody is signed in,
    // which would otherwise lead to GotoOnlineLabel.
    if (IsNoProfileSignedIn()) {
        FireLabel("ProcessInvite");
        return;
    }
    if (IsInviteForAnotherUser()) {
        FireLabel("InviteRequestLabel");
        if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("InviteRequest"));
    } else {
        FireLabel("GotoOnlineLabel");
    }
}

// The same choice as in OnInviteRequest but without its sign-in test: with nobody signed in, this
// one fires GotoOnlineLabel.
void CMainMenuMacroController::FireInviteRequestLabel()
{
    if (IsInviteForAnotherUser()) {
        FireLabel("InviteRequestLabel");
        if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("InviteRequest"));
    } else {
        FireLabel("GotoOnlineLabel");
    }
}

void CMainMenuMacroController::OnStartPageConfirmed()
{
    // The result is not looked at: the start-up state is set to 2 whether or not the menu device
    // changed.
    CommitMenuDevice();
    if (CGDController* director = CGDController::GetInstance()) director->GetGameModel().SetStartupState(2);
}

bool CMainMenuMacroController::CommitMenuDevice()
{
    CXR_ProfileMng* profiles = GetProfiles();
    return profiles && FrontEnd::CommitMenuDevice(*profiles, ZUN::CInputManager::GetCurrent());
}
