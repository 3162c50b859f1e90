#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/modes/ConfigBlocks.h"

#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/GDController.h"
#include "game/flow/modules/BoxShowRoomCamera.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DataQueryModule.h"
#include "game/flow/modules/DefaultDynamicGameStyleModule.h"
#include "game/flow/modules/DefaultDynamicPhotoAfxPresetModule.h"
#include "game/flow/modules/DefaultGlobalDynamicPresetModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/modules/OnlinePlayerChoicesModule.h"
#include "game/flow/modules/PlayerCustomDataModule.h"
#include "game/flow/modules/RandomObjectModule.h"
#include "game/flow/modules/SequenceModule.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/stats/ProfileValueTable.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "game/dialogs/DialogManager.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/savesystem/ContentHelper.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Log.h"

namespace {

CDUNSettings* GameSettings()
{
    CGDController* director = CGDController::GetInstance();
    return director ? director->GetGameModel().GetSettings() : nullptr;
}

// What the progression takes from the game settings when it is made.
GameData::MainMenuConfig::GameSettingsView SettingsView()
{
    GameData::MainMenuConfig::GameSettingsView view;
    if (CDUNSettings* settings = GameSettings()) {
        view.volumes[0] = settings->m_iMusicVolume;
        view.volumes[1] = settings->m_iSoundFXVolume;
        view.volumes[2] = settings->m_iMenuFXVolume;
        view.volumes[3] = settings->m_iVoiceVolume;
        view.controllerConfig = &settings->GetControllers();
    }
    return view;
}

const ZUN::LogContext s_menuLog("/GAME/MAINMENU");
const ZUN::CObjectId kGameProgression("GameProgression");
const ZUN::CObjectId kBody("Body");
const ZUN::CObjectId kHeader("Header");

} // namespace

CMainMenuMacroController::CMainMenuMacroController(void* package)
    : CMacroController(package), m_pSequence(std::make_unique<SequenceModule>())
{
    m_pProgression = std::make_unique<GameData::MainMenuConfig>(SettingsView());
    // What the progression starts with is not a change of the player's waiting to be saved.
    m_pProgression->GetOptions()->ClearChanged();
    m_pProgression->GetRaceOptions()->ClearChanged();
    RegisterModule(m_pSequence.get());
    GameData::MainMenuConfig& progression = *m_pProgression;
    // The race observer the progression had the observer registry make.
    m_pGameStats = std::make_unique<GameStatsModule>(dynamic_cast<QELRaceObserver*>(progression.GetRaceObserver()),
                                                     progression.GetRallyStats(), progression.GetGameStats());
    RegisterModule(m_pGameStats.get());
    m_pOptions = std::make_unique<DefaultOptionsModule>(progression.GetOptions());
    m_pOptions->BindSettings(GameSettings());
    RegisterModule(m_pOptions.get());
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
    m_pCustomData = std::make_unique<PlayerCustomDataModule>(progression.GetCustomData());
    RegisterModule(m_pCustomData.get());
    m_pOnlineChoices = std::make_unique<OnlinePlayerChoicesModule>(progression.GetOLCustomData());
    RegisterModule(m_pOnlineChoices.get());
    m_pDataQuery = std::make_unique<DataQueryModule>();
    RegisterModule(m_pDataQuery.get());
    // The loading pages draw from the first two groups, the start page a category and then
    // one of that category's drivers.
    m_pRandomObjects = std::make_unique<RandomObjectModule>();
    m_pRandomObjects->CreateRandomObject(ZUN::CObjectId("LoadingDefault"), 0, false);
    m_pRandomObjects->CreateRandomObject(ZUN::CObjectId("LoadingTutorial"), 0, true);
    const ZUN::CObjectId categories("Categories");
    m_pRandomObjects->CreateRandomObject(categories, 1, false);
    for (size_t i = 0, count = m_pRandomObjects->GetItemCount(categories); i < count; ++i)
        m_pRandomObjects->CreateRandomObject(m_pRandomObjects->GetItem(categories, i), 1, true);
    RegisterModule(m_pRandomObjects.get());
    // Without its file the showroom's camera stays still; the reason goes to the log.
    m_pShowRoom = std::make_unique<ShowRoomModule>();
    if (!m_pShowRoom->GetLoadError().empty()) s_menuLog.Log(1, "%s", m_pShowRoom->GetLoadError().c_str());
    RegisterModule(m_pShowRoom.get());
    // The player turns the showroom through the 3D resources' own camera manager.
    if (auto* resources = GetModule<IResources3dModule>())
        if (CXR_BoxCameraMng* cameras = resources->GetShowRoomCameraMng()) {
            m_pShowRoomCamera = std::make_unique<BoxShowRoomCamera>(cameras);
            m_pShowRoom->SetCamera(m_pShowRoomCamera.get());
        }
    // The start-up controller declared the file; the progression is what it saves and loads.
    if (auto* save = dynamic_cast<SaveSystemModule*>(GetModule<ISaveSystemModule>())) {
        if (SaveSystem::MetadataTargetBinder* binder = save->FindBinding(kGameProgression, kBody))
            binder->BindObject(m_pProgression.get());
        if (SaveSystem::MetadataTargetBinder* binder = save->FindBinding(kGameProgression, kHeader))
            binder->BindObject(&m_progressionHeader);
    }
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnMainMenuCreated();
    // The profile whose progression this is keeps its row of small values while it plays.
    if (GameStats::ProfileValueTable* values = FindProfileValues())
        if (const CXR_ProfileMng* profiles = GetProfiles()) values->SignIn(profiles->GetCurrentProfileIndex());
}

GameStats::ProfileValueTable* CMainMenuMacroController::FindProfileValues()
{
    static constexpr uint64_t kProfileValues = ZUN::Hash64("ProfileValueTable");
    return static_cast<GameStats::ProfileValueTable*>(dblib::GetGameStatsRegistry()->Find(kProfileValues));
}

CMainMenuMacroController::~CMainMenuMacroController()
{
    // What the online side learnt of the player's photo storage was the leaving profile's.
    DB::GetOnlineConfig().m_RemotePictureState.Reset();
    DB::GetOnlineConfig().m_PhotoRecord.Reset();
    if (auto* audio = GetModule<IGameAudioModule>()) audio->OnMainMenuDestroyed();
    if (GameStats::ProfileValueTable* values = FindProfileValues())
        if (const CXR_ProfileMng* profiles = GetProfiles()) values->SignOut(profiles->GetCurrentProfileIndex());
    auto* save = dynamic_cast<SaveSystemModule*>(GetModule<ISaveSystemModule>());
    if (save) {
        if (SaveSystem::MetadataTargetBinder* binder = save->FindBinding(kGameProgression, kBody))
            binder->ReleaseObject();
        if (SaveSystem::MetadataTargetBinder* binder = save->FindBinding(kGameProgression, kHeader))
            binder->ReleaseObject();
    }
    // The modules go before the records they point into.
    m_pGameStats.reset();
    m_pOptions.reset();
    m_pRaceOptions.reset();
    m_pGlobalPresets.reset();
    m_pGameStyles.reset();
    m_pPhotoPresets.reset();
    m_pCustomData.reset();
    m_pOnlineChoices.reset();
    m_pRandomObjects.reset();
    m_pShowRoom.reset();
    m_pCamSettings.reset();
    m_pDataQuery.reset();
    TearDownProfileState();
    // The next profile's work starts from an empty save queue, with no add-on package
    // mounted and none of the add-ons' menu resources held.
    if (save) save->Reset();
    if (ContentHelper* content = ContentHelper::GetInstance()) content->UnloadAll();
    if (auto* preload = GetModule<IMenuResourcesPreload>()) {
        preload->Unload(ZUN::CObjectId("CONTEXT_COMMON_DLC"));
        preload->Unload(ZUN::CObjectId("CONTEXT_MENU_DLC"));
    }
    m_pProgression.reset();
}

void CMainMenuMacroController::TearDownProfileState()
{
    // Dialogs asked for the leaving profile are closed; their askers hear them closed.
    if (DialogManager* dialogs = DialogManager::GetInstance()) dialogs->CloseAll();
    // A save layer never made has no work to drop: it is not made just for that.
    if (SaveSystem::SaveSystemLayer::HasInstance()) SaveSystem::SaveSystemLayer::GetInstance()->Reset();
    if (CXR_ProfileMng* profiles = GetProfiles()) profiles->ClearActiveController();
    // Achievements unlock again from the next profile's statistics at its next events.
    if (dblib::UnlockableMng* unlockables = DB::GetAchievements()) unlockables->ResetAll();
    // The last race's experience gains and the match mode were the leaving profile's.
    DB::GetOnlineConfig().m_ExperienceGains.Clear();
}

void CMainMenuMacroController::Activate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetMainMenuActive(true);
}

void CMainMenuMacroController::Deactivate()
{
    if (auto* audio = GetModule<IGameAudioModule>()) audio->SetMainMenuActive(false);
}

bool CMainMenuMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    const std::string_view text = event.view();
    if (text == "AFTER_START_PAGE") {
        m_bProgressionLoaded = true;
        // The race cameras follow the look-to-apex switch of the progression just loaded, not
        // the camera settings' own start.
        m_pCamSettings->SetLookToApex(m_pProgression->GetRaceOptions()->GetLookToApex());
        // An invitation that waited for the progression is taken now, in place of the page
        // the start would have led to.
        if (m_bInviteWaiting) {
            m_bInviteWaiting = false;
            OnInviteRequest();
            return false;
        }
        FireLabel(m_pProgression->IsFirstTimeDone() ? "GoToMainMenu" : "GoToFirstBootInit");
        return false;
    }
    if (text == "FIRST_TIME_ENTERED") {
        m_pProgression->SetFirstTimeDone(true);
        FireLabel("GoAfterStyleSelection");
        return false;
    }
    if (text == "OPTIONS_EXIT") {
        FireLabel(IsOptionsSavePending() ? "SAVE_GoToSaveOptions" : "GoToMainMenu");
        return false;
    }
    if (text == "GAMEPROGRESSION_SAVE" || text == "FIRST_GAMEPROGRESSION_SAVE") {
        if (CDUNSettings* settings = GetGameSettings()) settings->SetSavePending(false);
        FireLabel(text == "GAMEPROGRESSION_SAVE" ? "GoToMainMenu" : "GoAfterFirstGameProgression");
    }
    return CMacroController::OnEvent(event, o_label);
}

bool CMainMenuMacroController::IsOptionsSavePending() const
{
    CDUNSettings* settings = GetGameSettings();
    return m_pProgression->GetOptions()->IsChanged() || m_pProgression->GetRaceOptions()->IsChanged() ||
           (settings && settings->IsSavePending());
}

namespace {

// Takes the quit's save result.
struct QuitSaveListener : ISaveResultListener {
    ZUN::CObjectId result;
    bool done = false;
    void OnSaveResult(const ZUN::CObjectId& r) override
    {
        result = r;
        done = true;
    }
};

} // namespace

const char* CMainMenuMacroController::SavePendingOptionsAtQuit(const std::function<void()>& step, int maxSteps)
{
    if (!IsOptionsSavePending()) return nullptr;
    ISaveSystemModule* saves = GetModule<ISaveSystemModule>();
    if (!saves) return nullptr;
    // Saving is off (a refused file kept as it is, or a save that failed and was told): the
    // options' way out was refused the same, and the quit adds nothing to it.
    if (SaveSystem::SaveSystemLayer::HasInstance() && !SaveSystem::SaveSystemLayer::GetInstance()->IsAutosaveEnabled())
        return nullptr;
    // A queue the quit broke off is dropped: the game ends, and this save is its last.
    saves->Reset();
    QuitSaveListener listener;
    saves->SetListener(&listener);
    saves->Enqueue(ZUN::CObjectId("GameProgression"), ZUN::CObjectId("QuitSaveFlow"), nullptr, -1, nullptr,
                   ZUN::CObjectId());
    for (int i = 0; i < maxSteps && !listener.done; ++i) {
        saves->Update();
        if (step) step();
    }
    saves->SetListener(nullptr);
    saves->Reset();
    if (!listener.done) return "UNFINISHED";
    if (CDUNSettings* settings = GetGameSettings()) settings->SetSavePending(false);
    const char* name = SaveSystemState::NameOf(listener.result);
    return name ? name : "OTHER";
}

CDUNSettings* CMainMenuMacroController::GetGameSettings() const
{
    return m_pSettings ? m_pSettings : GameSettings();
}

CXR_ProfileMng* CMainMenuMacroController::GetProfiles() const
{
    return m_pProfiles ? m_pProfiles : GetProfileManager();
}

void CMainMenuMacroController::RegisterConfigBlocks(void* packageClass)
{
    auto* package = static_cast<ZUN::Metadata::DataPackageClass*>(packageClass);
    if (!package) return;
    package->AppendMember(ZUN::Metadata::Declare<GameData::Options*>("Options"));
    package->AppendMember(ZUN::Metadata::Declare<GameData::RaceOptions*>("RaceOptions"));
    package->AppendMember(ZUN::Metadata::Declare<GameData::PlayerChoice*>("PlayerChoice"));
}

void CMainMenuMacroController::LoadConfigBlocks(void* packageObject)
{
    PointConfigBlocks(packageObject, {{"Options", m_pProgression->GetOptions()},
                                      {"RaceOptions", m_pProgression->GetRaceOptions()},
                                      {"PlayerChoice", m_pProgression->GetPlayerChoice()}});
}

bool CMainMenuMacroController::IsNoProfileSignedIn() const
{
    CXR_ProfileMng* profiles = GetProfiles();
    if (!profiles) return true;
    const int32_t current = profiles->GetCurrentProfileIndex();
    return current == -1 || !profiles->IsSignedIn(current);
}

bool CMainMenuMacroController::IsInviteForAnotherUser() const
{
    if (IsNoProfileSignedIn() || !m_inviteUser) return false;
    return m_inviteUser() != GetProfiles()->GetCurrentProfileIndex();
}

void CMainMenuMacroController::OnInviteRequest()
{
    // Leaving before the player's progression is loaded would take him on without it (and
    // the next save would overwrite it): the invitation waits for the load's end.
    if (!m_bProgressionLoaded) {
        m_bInviteWaiting = true;
        return;
    }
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

void CMainMenuMacroController::FireInviteRequestLabel()
{
    if (IsInviteForAnotherUser()) {
        FireLabel("InviteRequestLabel");
        if (auto* sequence = GetModule<ISequenceModule>()) sequence->OnSequenceEvent(ZUN::CObjectId("InviteRequest"));
    } else {
        FireLabel("GotoOnlineLabel");
    }
    ResetMenuWorld();
}

void CMainMenuMacroController::FireProfileChangeLabel()
{
    CMacroController::FireProfileChangeLabel();
    ResetMenuWorld();
}

bool CMainMenuMacroController::ResetMenuWorld()
{
    if (!GetModule<IResources3dModule>()) return false;
    ResourceManagement::GraphicResourceManagerBase& graphics =
        m_pGraphics ? *m_pGraphics : ResourceManagement::QEL_GraphicResourceManager::GetInstance();
    ResourceManagement::Resource* found =
        graphics.FindResource(ResourceManagement::ResourceId{ResourceManagement::Names::kMenuWorld});
    if (!found || found->GetClassId() != ResourceManagement::Names::kWorldResource) return false;
    auto* world = dynamic_cast<RenderLib::Base3dWorld*>(static_cast<ResourceManagement::WorldResource*>(found)->GetObject());
    if (!world) return false;
    world->RequestReset();
    return true;
}

void CMainMenuMacroController::OnStartPageConfirmed()
{
    CommitMenuDevice();
    if (CGDController* director = CGDController::GetInstance()) director->GetGameModel().SetStartupState(2);
}

bool CMainMenuMacroController::CommitMenuDevice()
{
    CXR_ProfileMng* profiles = GetProfiles();
    return profiles && FrontEnd::CommitMenuDevice(*profiles, ZUN::CInputManager::GetCurrent());
}
