#include "game/flow/program/App.h"

#include "game/components/MotionKitSession.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "game/audio/SoundManager.h"
#include "game/components/SettingsPropertiesCatalog.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "game/dialogs/DialogManager.h"
#include "game/registration/FrontEndCreatorRows.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/Launcher.h"
#include "game/flow/modules/LauncherFunctions.h"
#include "game/flow/states/LoadingManager.h"
#include "game/flow/program/OnlineSessionState.h"
#include "game/flow/race/OverprintManagerHost.h"
#include "game/flow/states/CheckOnlineLoginState.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/race/OLOverprintHolder.h"
#include "game/online/race/OLOverprintProviders.h"
#include "game/online/session/OnlineSession.h"
#include "game/overprints/OverprintEnableDrawThreadsync.h"
#include "game/overprints/OverprintManager.h"
#include "game/flow/race/RaceController.h"
#include "game/race/RaceStepController.h"
#include "game/race/SlowDownRaceElement.h"
#include "game/race/WreckEffectRaceElement.h"
#include "game/flow/modules/StartReport.h"
#include "game/flow/program/WindowAppBridge.h"
#include "game/flow/machine/UIGeometry.h"
#include "game/gamedata/results/Opponents.h"
#include "game/input/GlobalSettingsManager.h"
#include "game/input/InputConfigurationManager.h"
#include "game/input/InputDeviceObserver.h"
#include "game/menu/controllers/PhotoBrowsingController.h"
#include "game/race/animators/ClothProperties.h"
#include "game/race/RaceConfigManager.h"
#include "game/flow/program/DownloadableContentLoader.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/savesystem/PCContentHelper.h"
#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/ForceFeedbackProperties.h"
#include "libs/gamelib/RumbleEffectTable.h"
#include "libs/gamelib/RumbleProperties.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/db/progression/GameObserverRegistry.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/genericlib/Memory.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/iolib/EnFile.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/service/GS_CompetitionService.h"
#include "libs/network/service/GS_StatsService.h"
#include "libs/network/service/GS_System.h"
#include "libs/db/CheatManager.h"
#include "platform/engine/InputManager.h"
#include "libs/onlinelib/DLCContentTableTask.h"
#include "libs/onlinelib/OnlineManager.h"
#include "game/flow/modes/PhantomUploadFlowHelper.h"
#include "game/flow/director/ImageUpload.h"
#include "game/menu/controllers/MovieViewFactory.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "libs/iolib/RamDrive.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/plixplayer/PlayerCfg.h"
#include "libs/plixplayer/PlayerSndMng.h"
#include "libs/plixplayer/RGBTechniqueSkinManager.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/text/ZTextDictionary.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/plixplayer/View.h"
#include "libs/renderlib/scene/RenderTargetManager.h"
#include "ui/render/TextureManager.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/zunutils/MainThread.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/MessageBox.h"
#include "platform/engine/ProcessEnd.h"
#include "platform/engine/SecureWipe.h"
#include "platform/engine/SoundManager.h"
#include "platform/render/Archive.h"
#include "platform/render/Engine.h"
#include "startdeck/core/LauncherSettings.h"

uint8_t HighDetailMark = 0;

namespace {

CXR_App* g_app = nullptr;
std::string g_unshowableStart;

// The photo upload's dialog for its movie; null when no block could be had.
CXR_ZView* MakeImageUploadView(CXR_ZFlashFile* movie, const char* /*argument*/) noexcept
{
    try {
        return new (std::nothrow) ImageUpload(movie);
    } catch (...) {
        return nullptr;
    }
}
// The game as the online service knows it. Our service identifies a game by its name and ids
// and checks no secret key, so none is built into the program.
constexpr const char* kOnlineGameName = "Qel2011pc";
constexpr const char* kOnlineSecretKey = "";
constexpr int32_t kOnlineGameId = 3712;
constexpr int32_t kOnlineProductId = 13677;
constexpr uint32_t kOnlineVersionWord = 0x63000500;
using StepState = StartReport::State;

void NotBuilt(const char* step, const char* why) { StartReport::Get().Add(step, StepState::kNotBuilt, why); }

// The mark is set only for the full picture: 1280 x 720 or more, multisampling of quality 2
// or more and every switch the photo grading looks at (particles and wet effects are not).
bool IsHighDetail(const LauncherSettings& record, int width, int height, int quality)
{
    return width >= 1280 && height >= 720 && quality >= 2 && record.fog == 1 && record.depthOfField == 1 &&
           record.bloom == 1 && record.dynamicShadows == 1 && record.motionBlur == 1 && record.hiResTextures == 1;
}

} // namespace

CXR_App::CXR_App() = default;

CXR_App::~CXR_App()
{
    if (g_app == this) g_app = nullptr;
    IGameFlowHost::Withdraw(this);
    if (ContentHelper* packages = ContentHelper::GetInstance()) packages->EndLoading(m_pDlcLoader.get());
    if (m_pEngine && FrontEnd::GetGameWindow() == m_pEngine->GetWindow()) FrontEnd::SetGameWindow(nullptr);
    if (m_pEngine && PhotoBrowsingController::GetRenderDevice() == m_pEngine->GetRenderDevice())
        PhotoBrowsingController::SetRenderDevice(nullptr);
    // The dialogs on screen go with the player, and their askers with the director.
    DialogManager* dialogs = DialogManager::GetInstance();
    if (dialogs && GetMessageDispatcher() == dialogs) SetMessageDispatcher(nullptr);
    if (dialogs && m_pPlayer) dialogs->SetPlayer(nullptr);
    delete m_pDirector;
    // A manager that was there before this application stays: it must not keep a helper that
    // goes with this application.
    if (ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
        online && m_pOnlineViewHelper && online->GetViewHelper() == m_pOnlineViewHelper.get())
        online->SetViewHelper(nullptr);
    m_pOnlineViewHelper.reset();
    // The overprint's movie closes while its player still lives.
    if (ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
        online && m_pOnlineOverprint && online->GetOverprintHolder() == m_pOnlineOverprint.get())
        online->SetOverprintHolder(nullptr);
    m_pOnlineOverprint.reset();
    // The online mode (with the director) stopped following the upload; the manager stops
    // stepping it.
    if (ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
        online && m_pGhostUploadFlow && online->GetGhostUploadFlow() == m_pGhostUploadFlow.get())
        online->SetGhostUploadFlow(nullptr);
    m_pGhostUploadFlow.reset();
    // The manager this application made goes with it (its session while the UI player still
    // lives), so that the next application of the process starts the online service afresh.
    if (m_pMadeOnlineManager && ONLINE::CXR_OnlineManager::GetInstance() == m_pMadeOnlineManager)
        ONLINE::DestroyOnlineManager();
    m_pMadeOnlineManager = nullptr;
    // The online service goes after the manager, whose match maker, login, voice chat and
    // statistics reader let go of it as they go. While anything is still listed with it or
    // observes it (another manager), it stays for the process.
    if (m_pMadeOnlineService && GameSpy::CGS_System::GetInstance() == m_pMadeOnlineService &&
        !ONLINE::CXR_OnlineManager::GetInstance() && m_pMadeOnlineService->GetHelperCount() == 0 &&
        m_pMadeOnlineService->GetObserverCount() == 0)
        delete m_pMadeOnlineService;
    m_pMadeOnlineService = nullptr;
    // The cheats were stepped with this application's input.
    CheatManager::GetInstance().ForgetInput();
    // The observer stays for the process: it lets go of this application's input.
    if (m_bObserverBound) InputDeviceObserver::GetInstance()->Reset();
    // The race flow and the overprint manager stay for the process: they must not keep what
    // goes with this application. A HUD still shown (left without leaving the race) closes
    // while its player lives, so that the next application's race loads its own.
    if (m_pOverprintHost) m_pOverprintHost->OnRaceViewTornDown();
    if (RaceMacroController::GetOverprintHost() == m_pOverprintHost.get()) RaceMacroController::SetOverprintHost(nullptr);
    if (OverprintManager::GetOnlineProviders() == m_pOverprintProviders.get())
        OverprintManager::SetOnlineProviders(nullptr);
    m_pOverprintHost.reset();
    m_pOverprintProviders.reset();
    // The menu preloads hold pages and textures of this player: they go before it.
    if (m_pPlayer && CXR_ZPlixPreloader::HasInstance()) {
        CXR_ZPlixPreloader::GetInstance()->UnloadPackage(DB::DefaultContentId);
        CXR_ZPlixPreloader::Bind(nullptr, nullptr);
    }
    if (GetPlixTextsManager() == m_pTexts.get()) SetPlixTextsManager(nullptr);
    m_pTexts.reset();
    if (m_pPlayer && m_pPlayer->GetSkinManager() == m_pSkin.get()) m_pPlayer->SetSkinManager(nullptr);
    m_pSkin.reset();
    for (CXR_ZFont* font : m_aUIFonts) font->Release();
    m_aUIFonts.clear();
    delete m_pPlayer;
}

CXR_App* CXR_App::GetInstance() { return g_app; }

const std::string& CXR_App::GetUnshowableStart() { return g_unshowableStart; }

namespace {
int g_hostingPort = -1;
} // namespace

void CXR_App::SetHostingPort(int port) { g_hostingPort = port; }

void CXR_App::SetScriptedAnswer(const std::string& answer)
{
    if (DialogManager* dialogs = DialogManager::GetInstance()) dialogs->SetScriptedAnswer(answer);
}

bool CXR_App::BindToEngine(void* instance, void* window)
{
    g_app = this;
    IGameFlowHost::Publish(this);
    m_hInstance = instance;
    m_hWnd = window;
    Initialize();
    return true;
}

void CXR_App::Initialize()
{
    StartReport& report = StartReport::Get();
    const LauncherFunctions& launcher = GetLauncherFunctions();
    g_unshowableStart.clear();
    // 1. The motion seat's kit stays open while the application lives (one session only).
    if (!MotionKitSession::IsOpen()) m_poMotionKit = std::make_unique<MotionKitSession>();
    report.Add("motion-seat kit", StepState::kDone, m_poMotionKit ? "opened" : "already open");
    // The race flow's data names its slow-down and wreck-effect elements by class: both are
    // in the reflection's table from here on.
    const bool raceElements =
        SlowDownRaceElement::Config::GetMetaClass() && WreckEffectRaceElement::Config::GetMetaClass();
    report.Add("race-element classes", raceElements ? StepState::kDone : StepState::kFailed,
               raceElements ? "the slow-down and wreck-effect elements are registered"
                            : "the slow-down and wreck-effect elements cannot be registered");

    // 2. The high-detail mark and the texture detail, from the launcher's record.
    if (const LauncherSettings* record = launcher.GetGameSettingsStruct ? launcher.GetGameSettingsStruct() : nullptr) {
        int width = 0, height = 0, quality = 0;
        if (launcher.GetVideoDeviceResolution) launcher.GetVideoDeviceResolution(&width, &height);
        if (launcher.GetVideoMultiSampleQuality) launcher.GetVideoMultiSampleQuality(&quality);
        HighDetailMark = IsHighDetail(*record, width, height, quality) ? 1 : 0;
        if (record->hiResTextures == 0) ZUN::CDX9Archive::SkipTexture2dFirstMipmapLevel(512);
        report.Add("high-detail mark", StepState::kDone, HighDetailMark ? "set" : "clear");
    } else {
        report.Add("high-detail mark", StepState::kDone, "no launcher record: left as it was");
    }

    // 3. Later loading code defers its engine work unless it runs here.
    RecordMainThread();
    report.Add("main thread", StepState::kDone);

    // 4. From now on files come from the archives only.
    SetGlobalFileSource(kFileSourceArchives);

    // 5.
    m_bPaused = false;
    m_bFrameTimeReset = true;
    m_bQuitRequested = false;
    m_iExitValue = 0;
    m_bInitialized = true;
    m_bCursorHidden = true;
    if (m_pEngine && m_pEngine->GetRenderDevice()) m_bCursorHidden = m_pEngine->GetRenderDevice()->IsFullScreen();
    if (m_bCursorHidden && m_pEngine && m_pEngine->GetWindow()) m_pEngine->GetWindow()->ShowCursor(false);
    // The pages that let the player quit close this window.
    FrontEnd::SetGameWindow(m_pEngine ? m_pEngine->GetWindow() : nullptr);
    // The saved photos' previews are made on the game's device.
    PhotoBrowsingController::SetRenderDevice(m_pEngine ? m_pEngine->GetRenderDevice() : nullptr);

    // 6.
    if (!SetupRenderTargets()) {
        report.Add("render targets", StepState::kFailed);
        ZUN::MessageBox("Error: Failed to initialize video device!", "QEL", ZUN::MB_ICONERROR);
        CLauncher::CloseInputDevices();
        ZUN::EndProcess(-1);
        return;
    }
    report.Add("render targets", StepState::kDone);

    // 7. The runtime's generator starts the same on every run.
    std::srand(1999);

    // 8.
    SetupAudio();
    RefreshMenuInput();

    // 9. The race schedule is read later, with the game data: the default step until then.
    m_fStandaloneStep = GetRaceStepLength();

    // 10.
    m_pDirector = new CGDController(this);
    report.Add("game director", StepState::kDone);

    // 11.
    Init();
    if (!GetMessageDispatcher()) SetMessageDispatcher(DialogManager::GetInstance());

    // A pack's texts go where the pages read theirs: the UI player's dictionaries (the
    // director, not yet given the player, would still answer its own spare set).
    m_pDlcLoader = std::make_unique<DownloadableContentLoader>(m_pPlayer ? &m_pPlayer->GetTextDictionarySet()
                                                                         : &m_pDirector->GetMenuTexts());
    report.Add("downloadable-content loader", StepState::kDone, "text dictionaries and database lists");
    NotBuilt("composed custom-car textures", "composed textures come later");

    // 14.
    InputConfigurationManager* input = InputConfigurationManager::GetInstance();
    report.AddResult("input configurations", input->LoadConfigurations("Data\\InputConfiguration.xml"),
                     "Data\\InputConfiguration.xml");
    report.AddResult("input presentations", input->LoadPresentations("Data\\InputIconConfiguration.xml"),
                     "Data\\InputIconConfiguration.xml");

    // 15. The director's menus and pages play on the UI player.
    m_pDirector->SetUIPlayer(m_pPlayer);
    m_pDirector->Init();
    size_t texts = 0;
    for (size_t i = 0; i < TextDictionarySet::kSlotCount; ++i)
        texts += m_pDirector->GetMenuTexts().GetDictionary(i) ? 1 : 0;
    report.Add("director and menu texts", StepState::kDone, std::to_string(texts) + " dictionaries");
    std::string flowsNote;
    const bool flowsRead = m_pDirector->DescribeMenuFlows(flowsNote);
    report.AddResult("menu flows", flowsRead, flowsNote);
    // Other flows may go missing and the game still runs; without the start-up's own flow
    // nothing ever comes on screen. The remaining steps still run and are reported; the
    // engine stops at the end of this frame and the program ends with an error.
    std::string startFlowNote;
    if (!m_pDirector->DescribeStartFlow(startFlowNote)) {
        g_unshowableStart = startFlowNote;
        ZUN::MessageBox("Error: The game's start-up cannot be read; the installation may be damaged.", "QEL",
                        ZUN::MB_ICONERROR);
        if (m_pEngine) m_pEngine->Stop();
    }
    report.AddResult("start-up flow", g_unshowableStart.empty(), startFlowNote);

    // 16. The save layer: the dialogs it asks through, the player's folder it saves in, its
    // packages and flows.
    SaveSystem::SaveSystemLayer* saves = SaveSystem::SaveSystemLayer::GetInstance();
    if (saves) {
        saves->SetDialogDispatcher(GetMessageDispatcher());
        saves->SetRootFolder(ZUN::GetSaveRoot().c_str());
        saves->Initialize();
        // The names the save dialogs and containers show are the game's texts; one missing
        // is told as every missing text is (the dictionaries report it).
        saves->GetCore().GetDevice().SetTextResolver([](const SaveSystem::TextEntryRef& ref) {
            PlixTextsManager* texts = GetPlixTextsManager();
            const char16_t* text = texts ? texts->GetText(ref.entry.c_str(), uint32_t(ref.row < 0 ? 0 : ref.row)) : nullptr;
            return text && !CXR_ZTextDictionary::IsMissing(text) ? std::u16string(text) : std::u16string();
        });
        std::string savesNote;
        const bool savesRead = saves->LoadConfiguration("Data/Saves/SaveSystemLayer.xml", &savesNote);
        if (savesRead) saves->PreparePackages();
        for (const std::string& warning : saves->GetWarnings()) savesNote += (savesNote.empty() ? "" : "; ") + warning;
        report.AddResult("save system", savesRead && saves->GetWarnings().empty(),
                         savesNote.empty() ? "Data/Saves/SaveSystemLayer.xml" : savesNote);
    }
    // 17. The content browser: its sources and categories, right after the save layer it
    // browses through.
    if (ContentBrowser* browser = ContentBrowser::GetInstance())
        report.AddResult("content browser", browser->LoadConfiguration(m_pEngine, "Data/ContentBrowser.xml"),
                         "Data/ContentBrowser.xml");
    // The packages under "DLC" load through this application's loader once the loading
    // dialog asks.
    if (PCContentHelper* packages = PCContentHelper::GetInstance()) packages->BeginLoading(m_pDlcLoader.get());

    // 18.
    report.AddResult("race configurations", RaceConfigManager::GetInstance()->Load("Data\\Race\\RaceConfigs.xml"),
                     "Data\\Race\\RaceConfigs.xml");

    // 19.
    m_bFrameTimeReset = true;

    // 20. Matrices, levels and hidden flags of graphic components reach engine objects at the
    // synchronisation point through these.
    const bool buffers = GCLib::BufferControllersManager::Instance().Start(
        m_pEngine, GCLib::BufferControllersManager::kDefaultNodeCount);
    report.AddResult("graphic buffer controllers", buffers);
    NotBuilt("content helper", "downloadable content comes later");

    // 22.
    CXR_LoadingManager::Create();
    report.Add("loading manager", StepState::kDone);

    // 23.
    SetupOnlineService();

    // 24.
    Input::GlobalSettingsManager* settings = Input::GlobalSettingsManager::GetInstance();
    settings->SetInputManager(m_pEngine ? m_pEngine->GetInputManager() : nullptr);
    report.AddResult("input settings", settings->LoadSettings("Data\\InputSettings.xml"), "Data\\InputSettings.xml");
}

bool CXR_App::RequestQuit(const int32_t* exitValue)
{
    if (exitValue) m_iExitValue = *exitValue;
    const bool quitFlag = m_pDirector && m_pDirector->GetQuit() != 0;
    if (!quitFlag && IsOnlineSessionBusy()) return m_bQuitRequested;
    m_bQuitRequested = true;
    return true;
}

void CXR_App::SetLoadingMark()
{
    m_bLoading = true;
    m_iLoadingWord = 0;
    CEnFile::EnableReadProgress(true);
}

void CXR_App::ClearLoadingMark()
{
    m_bLoading = false;
    m_iLoadingWord = 1;
    CEnFile::EnableReadProgress(false);
}

namespace {
constexpr float kHeightMapTexelMetres = 1.0f;
constexpr float kHeightMapHalfMetres = 64.0f;
constexpr float kHeightMapFullDetailMetres = 32.0f;
} // namespace

bool CXR_App::SetupRenderTargets()
{
    if (!m_pEngine) return false;
    ZUN::SEngineParams params;
    m_pEngine->GetEngineParameters(&params);
    const uint32_t engineWidth = params.m_uiDisplayWidth ? params.m_uiDisplayWidth : 1024;
    RenderLib::RenderTargetSettings settings;
    settings.width = params.m_bEngineFlags[0] ? 1024 : engineWidth;
    settings.height = settings.width * 9 / 16;
    settings.fullWidth = engineWidth;
    settings.fullHeight = engineWidth * 9 / 16;
    settings.reserved0 = 1;
    int quality = 0;
    const LauncherFunctions& launcher = GetLauncherFunctions();
    if (launcher.GetVideoMultiSampleQuality) launcher.GetVideoMultiSampleQuality(&quality);
    settings.multisampleLevel = quality == 2 ? 1 : quality == 4 ? 2 : quality == 6 ? 3 : 0;
    // The terrain's height map: a texel a metre over 128 m round the camera (128 x 128 texels),
    // which a height-map stage's ground is lifted from (the race world's height-map section).
    settings.heightMapDivisor = kHeightMapTexelMetres;
    settings.heightMapExtent = kHeightMapHalfMetres;
    settings.heightMapFullDetailRadius = kHeightMapFullDetailMetres;
    return RenderLib::RenderTargetManager::GetInstance()->Initialize(m_pEngine, settings);
}

namespace {
constexpr const char* kGenericCollisionScript = "Sfx\\Scripts\\Generic\\GenericCollision.col";
} // namespace

void CXR_App::SetupAudio()
{
    ZUN::CSoundManager* device = m_pEngine ? m_pEngine->GetAudioDevice() : nullptr;
    const bool audio = CXR_AudioManager::InitManager(device, false);
    StartReport::Get().Add("audio manager", audio ? StepState::kDone : StepState::kFailed,
                           device ? "" : "no audio device: the game runs silent");
    // The game sound manager reads "sfx\AudioConfig.xml" when it is first asked for.
    CXR_SoundManager* sounds = CXR_SoundManager::GetInstance();
    StartReport::Get().AddResult("game sound manager", sounds != nullptr);
    if (!device || !sounds) return;
    std::string reverbError;
    const bool reverb = device->LoadReverbConfig("Media\\Audio\\ReverbConfig.tml", reverbError);
    sounds->SetReverbAvailable(reverb);
    StartReport::Get().AddResult("reverb configuration", reverb, reverbError);
    const bool wheels = sounds->LoadWheelScript("Sfx\\Scripts\\Generic\\GenericRacingWheels.whl", 4, false);
    StartReport::Get().AddResult("generic wheel sound script", wheels, wheels ? std::string() : sounds->GetLastError());
    const bool collisions = sounds->LoadCollisionScript(kGenericCollisionScript, false);
    StartReport::Get().AddResult("generic collision sound script", collisions,
                                 collisions ? std::string() : sounds->GetLastError());
}

void CXR_App::RefreshMenuInput()
{
    // The UI player binds its pads to the menu action map once it exists.
}

void CXR_App::Init()
{
    ZUN::SEngineParams params;
    if (m_pEngine) m_pEngine->GetEngineParameters(&params);
    const RenderLib::RenderTargetSettings* targets =
        RenderLib::RenderTargetManager::GetInstance()->GetInterface()->GetSettings();
    float width = float(params.m_uiDisplayWidth), height = float(params.m_uiDisplayHeight);
    if (targets && targets->fullWidth) {
        width = float(targets->fullWidth);
        height = float(targets->fullHeight);
    }
    SetUIScreenSize(ZUN::GVector2{width, height});
    StartReport& report = StartReport::Get();
    report.Add("user-interface geometry", StepState::kDone);
    // Wider than 4:3 counts as 16:9: the movies' layout anchors stay where they are.
    CXR_ZView::SetWidescreen(height <= 0.0f || width / height > 1.5f);

    // Movies' textures load on the worker thread; the player reads the setting as it is made.
    CXR_ZPlayer::SetAsyncTextureLoading(true);
    if (!m_pPlayer) m_pPlayer = new CXR_ZPlayer(m_pEngine ? m_pEngine->GetInputManager() : nullptr);
    // Relative texture names from data are taken from the graphics folder.
    UI::TextureManager::SetRootPath("GfxPak");
    m_pPlayer->SetTransitionBehaviour(&CXR_ZFSMMenuTransitionBehaviour::GetGlobal());
    report.Add("movie player", StepState::kDone, CXR_ZView::IsWidescreen() ? "16:9 layout" : "4:3 layout");
    std::string error;
    if (m_pPlayer->LoadNavigationConfig("Data\\UI\\NavigationInputConfigurations.xml", &error))
        report.Add("navigation input configurations", StepState::kDone,
                   std::to_string(m_pPlayer->GetNavigationConfig().GetCount()) + " screen(s)");
    else
        report.Add("navigation input configurations", StepState::kFailed, error);
    if (m_pPlayer->GetColorsDictionary().Load("Data\\ColorsDictionary.xml", &error))
        report.Add("colour dictionary", StepState::kDone,
                   std::to_string(m_pPlayer->GetColorsDictionary().GetCount()) + " colour(s)");
    else
        report.Add("colour dictionary", StepState::kFailed, error);
    // The skin: the game's green, also named "SKIN"; without it pairs keep their own colours.
    m_pSkin = std::make_unique<RGBTechniqueSkinManager>(&m_pPlayer->GetColorsDictionary(),
                                                        ZUN::CObjectId(RGBTechniqueSkinManager::kDefaultSkin));
    m_pPlayer->SetSkinManager(m_pSkin.get());
    if (m_pSkin->IsSkinValid())
        report.Add("UI skin", StepState::kDone, RGBTechniqueSkinManager::kDefaultSkin);
    else
        report.Add("UI skin", StepState::kFailed, std::string("no colour named ") + RGBTechniqueSkinManager::kDefaultSkin);
    // The texture library sets of the game's own data; data packs add theirs under their
    // packages through the named data lists.
    if (TextureLibrarySets* sets = TextureLibrarySets::GetInstance()) {
        ZUN::TString why;
        if (sets->LoadPackage("Data\\UI\\TextureLibrarySets.xml", DB::DefaultContentId, &why))
            report.Add("texture library sets", StepState::kDone, std::to_string(sets->LibrarySets.Count()) + " package(s)");
        else
            report.Add("texture library sets", StepState::kFailed, why);
    }
    // What the menus load ahead of time, kept on this player and the RAM drive.
    if (CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance()) {
        CXR_ZPlixPreloader::Bind(m_pPlayer, CXR_RamDrive::GetInstance());
        ZUN::TString why;
        if (preloader->LoadPackage("Data\\PreloadFiles.xml", DB::DefaultContentId, &why))
            report.Add("menu preloads", StepState::kDone, "Data\\PreloadFiles.xml");
        else
            report.Add("menu preloads", StepState::kFailed, why);
    }
    // The player's options with the dialog movies, then the dialogs themselves (the order of
    // the files matters: a dialog inherits only from one read before it).
    std::string notes;
    if (CXR_ZPlayerCfg::LoadOptions("Data\\ZOptions.xml", &notes))
        report.Add("UI options", StepState::kDone, notes.empty() ? "Data\\ZOptions.xml" : notes);
    else
        report.Add("UI options", StepState::kFailed, notes);
    if (DialogManager* dialogs = DialogManager::GetInstance()) {
        dialogs->SetPlayer(m_pPlayer);
        Registration::RegisterMovieViewCreators();
        // The photo upload's dialog runs the game flow's upload list, so it joins here.
        FrontEnd::MovieViewFactory::SetCreator("ImageUpload", &MakeImageUploadView);
        m_pPlayer->AttachCBView(&Registration::MakeMovieView);
        // The overprints' views come from the same factory; the race flow shows them.
        m_pOverprintHost = std::make_unique<OverprintManagerHost>();
        m_pOverprintProviders = std::make_unique<OLOverprintProviders>();
        RaceMacroController::SetOverprintHost(m_pOverprintHost.get());
        OverprintManager::SetOnlineProviders(m_pOverprintProviders.get());
        // The frame's draw side reads the HUD's show count as it stood at the sync point.
        if (m_pEngine) OverprintEnableDrawThreadsync::Install(m_pEngine->GetThreadManager());
        for (const char* file : {"Data\\SaveDialogs.xml", "Data\\OLDialogs.xml", "Data\\GenericDialogs.xml"}) {
            if (dialogs->LoadDialogDefinitions(file, &notes))
                report.Add(std::string("dialogs ") + file, StepState::kDone, notes);
            else
                report.Add(std::string("dialogs ") + file, StepState::kFailed, notes);
        }
    }
    InitUserInterfaceRest();
}

void CXR_App::InitUserInterfaceRest()
{
    StartReport& report = StartReport::Get();
    // The 2D manager's world: the movies draw into its layers through its orthographic
    // camera over the 1280 x 720 UI.
    if (m_pPlayer->InitRendering(m_pEngine)) {
        // The engine draws the 2D manager's world every frame: it composes the UI and copies
        // it to the display.
        if (m_pEngine && m_pPlayer->Get2dManager()) m_pEngine->GetWorldManager()->AddWorld(m_pPlayer->Get2dManager());
        report.Add("UI renderer", StepState::kDone, "2D manager with its layers and camera");
    }
    else
        report.Add("UI renderer", StepState::kFailed, m_pPlayer->GetLastError());
    // The menu sounds every movie shares, and the count-down's three templates.
    CXR_ZPlayerSndMng& sounds = m_pPlayer->GetSoundMng();
    sounds.LoadMenuSounds();
    bool library = false;
    for (const CXR_ZPlayerSndMng::LibraryEntry& entry : sounds.GetLibraries()) library = library || entry.library;
    if (library) {
        int found = 0;
        std::string missing;
        const char* const names[] = {CXR_ZPlayerSndMng::kSemaphoreSound, CXR_ZPlayerSndMng::kSemaphoreGoSound,
                                     CXR_ZPlayerSndMng::kSemaphoreRedSound};
        for (int i = 0; i < 3; ++i) {
            if (sounds.GetSemaphoreSound(i)) ++found;
            else missing += std::string(missing.empty() ? "; missing: " : ", ") + names[i];
        }
        report.Add("UI sounds", StepState::kDone,
                   std::string(CXR_ZPlayerSndMng::kCommonLibrary) + " with " + std::to_string(found) +
                       " of the 3 count-down sounds" + missing);
    } else {
        report.Add("UI sounds", StepState::kFailed,
                   std::string(CXR_ZPlayerSndMng::kCommonLibrary) +
                       (CXR_AudioManager::GetInstance() ? " does not load" : " not loaded: no audio manager"));
    }
    // The loose sound files the menus play by file.
    std::string listError;
    if (sounds.LoadFileList(CXR_ZPlayerSndMng::kFileList, &listError))
        report.Add("UI sound file list", StepState::kDone,
                   std::string(CXR_ZPlayerSndMng::kFileList) + ", " + std::to_string(sounds.GetFileList().size()) +
                       " sound file(s)");
    else
        report.Add("UI sound file list", StepState::kFailed, listError);
    // The two named 3D worlds the movies show: the menu's and the navigator map's.
    report.AddResult("menu world", m_pPlayer->CreateMenuWorld(ZUN::CObjectId("MenuWorld")) != nullptr,
                     "MenuWorld");
    report.AddResult("map world", m_pPlayer->CreateGPSWorld(ZUN::CObjectId("GPSWorld")) != nullptr, "GPSWorld");
    // The UI fonts, loaded now so that no page waits for one. A font that cannot be read is
    // named; the default font stands in for it.
    CXR_ZFontMng& fonts = m_pPlayer->GetFontMng();
    std::string missing;
    size_t loaded = 0;
    for (const char* name : kUIFonts) {
        CXR_ZFont* font = fonts.GetFont(name);
        if (font && font->GetNameId() == ZUN::CObjectId(CXR_ZFontMng::LookupName(name))) {
            ++loaded;
        } else {
            missing += std::string(missing.empty() ? "" : "; ") + name + " (" + fonts.GetLastError() + ")";
        }
        if (font) m_aUIFonts.push_back(font);
    }
    if (missing.empty())
        report.Add("UI fonts", StepState::kDone, std::to_string(loaded) + " font(s)");
    else
        report.Add("UI fonts", StepState::kFailed,
                   std::to_string(loaded) + " of " + std::to_string(std::size(kUIFonts)) +
                       " font(s); not loaded, the default font stands in: " + missing);
    // The pointer: the standard icon (its picture is never loaded: the pointer stays hidden).
    report.AddResult("pointer icon", m_pPlayer->GetInputMng().GetMouse().AddIcon(0), "PtrStandard, icon 0");
    // The pages that list the devices (the controls) hear of each one plugged in or out.
    if (ZUN::CInputManager* input = m_pEngine ? m_pEngine->GetInputManager() : nullptr) {
        InputDeviceObserver::GetInstance()->Register(input);
        InputDeviceObserver::GetInstance()->Update(true);
        m_bObserverBound = true;
    }
    report.AddResult("device observer", m_bObserverBound, m_bObserverBound ? "on the engine's input" : "no engine input");
    // The texts the game's pages and records ask by key, from the player's dictionaries.
    m_pTexts = std::make_unique<PlixTextsManager>(&m_pPlayer->GetTextDictionarySet());
    SetPlixTextsManager(m_pTexts.get());
    report.Add("UI texts manager", StepState::kDone);
}

void CXR_App::SetupOnlineService()
{
    const bool managerBefore = ONLINE::CXR_OnlineManager::GetInstance() != nullptr;
    // 1. The process's one connection to the online service, made before the manager whose
    // match maker, login and statistics reader reach it (those list themselves with the
    // service that exists when they are made). A service made before this application, or
    // under a manager that is already there, is the process's and stays.
    if (!GameSpy::CGS_System::GetInstance() && !managerBefore)
        m_pMadeOnlineService = GameSpy::CreateOnlineServiceSystem(kOnlineGameName, kOnlineSecretKey, kOnlineGameId,
                                                                  kOnlineProductId, kOnlineVersionWord, 0);
    if (const GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance()) {
        // Where the service is reached is the player's configuration (QEL_ONLINE_SERVICE, off
        // this machine only with TLS); no account text or key is ever part of the report.
        const std::string where = service->GetServiceAddressText();
        if (service->GetAddressError().empty())
            StartReport::Get().Add("online service", StepState::kDone, (kOnlineGameName + (" at " + where)).c_str());
        else
            StartReport::Get().Add("online service", StepState::kFailed,
                                   ("the configured address is refused (" + service->GetAddressError() +
                                    "): the login will find no service")
                                       .c_str());
    } else {
        StartReport::Get().Add("online service", StepState::kFailed, "the online service could not be made");
    }
    // 2. Every match gets the game's session, every online race the start handshake (the
    // machines count down together and start at one network time); then the online memory
    // pool and the manager.
    ONLINE::CXR_OnlineSession::RegisterWithManager();
    SynchronizationHelper::InstallForRaces();
    // The keys a hosted match reports and a search reads back (the host's name and id, the
    // game's version and type, the players): without them no listed match is read, and a
    // search finds nothing.
    NET::RegisterSessionReportKeys();
    if (ONLINE::CXR_OnlineManager* manager = ONLINE::CreateOnlineManager()) {
        if (!managerBefore) m_pMadeOnlineManager = manager;
        // The online cheats follow the process's cheat manager, which the frames step.
        manager->RegisterCheats(&CheatManager::GetInstance());
        // A match's race starts through arbitration with the service's competition session
        // (every machine logged in fully takes part): without it a joined match is lost as
        // soon as its host starts the race.
        if (auto* matchMaker = dynamic_cast<NET::CGS_NetMatchMaker*>(manager->GetMatchMaker())) {
            static NET::GS_CompetitionService s_competition;
            matchMaker->SetArbitrationService(&s_competition);
            // Several games hosting on one machine (the checks side by side) each take a
            // port of their own: a joiner reads the host's address from the service.
            if (g_hostingPort >= 0) matchMaker->SetHostingPort(uint16_t(g_hostingPort));
        }
        // The online pages' dialogs go to the program's dispatcher at each call.
        if (!manager->GetViewHelper()) {
            m_pOnlineViewHelper = std::make_unique<CXR_OLBaseViewHelper>();
            manager->SetViewHelper(m_pOnlineViewHelper.get());
        }
        if (!manager->GetOverprintHolder()) {
            m_pOnlineOverprint = std::make_unique<OLOverprintHolder>();
            manager->SetOverprintHolder(m_pOnlineOverprint.get());
        }
        if (!manager->GetGhostUploadFlow()) {
            m_pGhostUploadFlow = std::make_unique<PhantomUploadFlowHelper>(manager);
            manager->SetGhostUploadFlow(m_pGhostUploadFlow.get());
        }
        // Leaderboards and player statistics are read from the online service the process
        // logs in to, set now that the service exists: the reader is stepped with it. The
        // statistics service asks for the process's owner at each read, so it stays for the
        // process as a manager made before this application does.
        static NET::GS_StatsService* const statsService = new NET::GS_StatsService();
        manager->SetStatsService(statsService);
        SetOnlineSessionStateSource([] {
            const ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
            return online ? online->GetState() : 0;
        });
        StartReport::Get().Add("online manager", StepState::kDone,
                               manager->GetMatchMaker() ? "with the online service's match maker" : "without a match maker");
    } else {
        StartReport::Get().Add("online manager", StepState::kFailed, "the online manager could not be made");
    }
    // The login check reads the downloadable-content table from the service's record storage;
    // its texts join the UI player's dictionaries (none yet: the table alone is taken).
    CheckOnlineLoginState::SetContentTaskMaker([]() -> std::unique_ptr<IContentTableTask> {
        CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
        return std::make_unique<DLCContentTableTask>(player ? &player->GetTextDictionarySet() : nullptr);
    });
    const LauncherFunctions& launcher = GetLauncherFunctions();
    const LauncherSettings* record = launcher.GetGameSettingsStruct ? launcher.GetGameSettingsStruct() : nullptr;
    if (!record) {
        StartReport::Get().Add("online account", StepState::kDone, "no launcher record: skipped");
        return;
    }
    // Profile 0 takes the launcher's account: with all three fields filled in it has an
    // online account, which the online login signs in.
    CXR_PCProfileMng* profiles = dynamic_cast<CXR_PCProfileMng*>(CXR_PCProfileMng::GetOrCreate(3712, 13677));
    if (CXR_PCProfile* first = profiles ? profiles->GetFirstProfile() : nullptr) {
        char nick[31];
        char email[51];
        char password[31];
        DecodeAccountField(nick, sizeof nick, record->accountNick.bytes);
        DecodeAccountField(email, sizeof email, record->accountEmail.bytes);
        DecodeAccountField(password, sizeof password, record->accountPassword.bytes);
        first->SetAccount(nick, email, password);
        ZUN::SecureWipe(email, sizeof email);
        ZUN::SecureWipe(password, sizeof password);
        StartReport::Get().Add("online account", StepState::kDone,
                               first->HasOnlineAccount() ? "profile 0 has an online account"
                                                         : "profile 0 without an online account");
    }
    NotBuilt("voice chat", "voice chat comes later");
}

bool CXR_App::LoadMaterials()
{
    // The catalogue's loaders answer true for a failure.
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    bool failed = catalog->LoadMaterials("Data/Materials.xml");
    for (const char* groups : {"Data/MaterialsGroups.xml", "Sfx\\Scripts\\SoundMaterialsGroup\\Collision.xml",
                               "Sfx\\Scripts\\SoundMaterialsGroup\\Wheels.xml"})
        failed = catalog->LoadGroups(groups) || failed;
    if (failed) m_sLastError = catalog->GetLastError().c_str();
    return !failed;
}

bool CXR_App::LoadGameData()
{
    // The data is the process's: read once, whichever application object asks.
    static bool s_loaded = false;
    static bool s_result = false;
    if (s_loaded) return s_result;
    s_loaded = true;
    StartReport& report = StartReport::Get();
    SetupBulletMemory(0);
    // The factory owns its builder and deletes it when another takes its place.
    Physics::WorldFactory::GetInstance()->SetBuilder(MemNew<Physics::BulletWorld::Builder>(450, 450));
    bool ok = true;
    auto step = [&](const char* name, bool result) {
        report.AddResult(name, result, result ? std::string() : m_sLastError);
        m_sLastError.clear();
        ok = ok && result;
    };
    m_sLastError.clear();
    step("materials", LoadMaterials());
    {
        const bool loaded = Physics::LoadVehicleWorldData(*Physics::WorldFactory::GetInstance());
        if (!loaded) m_sLastError = Physics::WorldFactory::GetInstance()->GetLoadError();
        step("terrains, material physics and tyres", loaded);
    }
    step("race schedule", UpdateScheduler::LoadConfiguration(kRaceSchedulerConfigurationFile));
    step("cloth settings", PhysicsAnimators::LoadClothDictionary("Data/Physics/ClothSettings.xml", &m_sLastError));
    step("vehicle properties", Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml"));
    SettingsPropertiesCatalog* box = SettingsPropertiesCatalog::GetInstance();
    step("set-up box settings", box->Load("Data/Physics/BoxSettings.xml"));
    step("upgrade settings", box->Load("Data/Physics/UpgradeSettings.xml"));
    GameData::Opponents* opponents = GameData::Opponents::GetInstance();
    step("opponents", opponents && opponents->Load(&m_sLastError));
    // The computer drivers' tuning and driver table; what cannot be read keeps its defaults.
    // A value refused (out of its range, not a number) fails the step naming the file and
    // the key, as a refused tyre or vehicle value does: the driver would otherwise race on
    // the default in its place without a word.
    AIConfig* ai = AIConfig::GetInstance();
    if (!ai) m_sLastError += "the computer drivers' configuration: no memory for it\n";
    std::string aiNotes;
    const bool aiRead = ai && ai->Load(&aiNotes);
    m_sLastError += aiNotes;
    step("computer drivers", aiRead && aiNotes.empty());
    // A tuning file that cannot be read leaves its defaults; the effects table stays empty
    // without its file, and the pads then never rumble.
    step("force feedback", ForceFeedbackProperties::Load(ForceFeedbackProperties::kFile));
    step("rumble", RumbleProperties::Load(RumbleProperties::kFile));
    step("rumble effects", LoadRumbleEffects(RumbleEffectTable::kFile));
    s_result = ok;
    return ok;
}

void CXR_App::DecodeAccountField(char* output, size_t capacity, const uint8_t* stored)
{
    if (!output || capacity == 0) return;
    output[0] = '\0';
    if (!stored || stored[0] == 0) return;
    char plain[kStoredAccountBytes + 1] = {};
    for (size_t i = 0; i < kStoredAccountBytes; ++i) plain[i] = char(~stored[i]);
    // A text longer than the field is cut to it: the copy never runs past the output.
    const size_t length = std::min(std::strlen(plain), capacity - 1);
    std::memcpy(output, plain, length);
    output[length] = '\0';
    // The plain text does not outlive the call in this frame.
    volatile char* wipe = plain;
    for (size_t i = 0; i < sizeof plain; ++i) wipe[i] = 0;
}

void CXR_App::Update(float total, float step)
{
    UpdateManagers(total, step);
    if (CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance()) sounds->Update(step, false);
    if (CXR_AudioManager* audio = CXR_AudioManager::GetInstance()) audio->Update(uint32_t(step * 1000.0f));
}

float CXR_App::GameObserverTimeFactor()
{
    const RaceController* race = RaceController::GetInstance();
    const RaceStepController* stepper = race ? race->GetStepController() : nullptr;
    return stepper ? stepper->GetTimeFactor() : 1.0f;
}

double CXR_App::GetRecentFrameSeconds() const
{
    if (m_frameUpdates <= kRecentFrames) return 0.0;
    const size_t slots = kRecentFrames + 1;
    const auto& newest = m_aFrameStarts[(m_frameUpdates - 1) % slots];
    const auto& oldest = m_aFrameStarts[m_frameUpdates % slots];
    return std::chrono::duration<double>(newest - oldest).count() / double(kRecentFrames);
}

void CXR_App::UpdateManagers(float total, float step)
{
    m_aFrameStarts[m_frameUpdates % (kRecentFrames + 1)] = std::chrono::steady_clock::now();
    ++m_frameUpdates;
    m_fLastStep = step;
    if (!m_bWindowBridgeMade) {
        CreateWindowBridge(m_pEngine);
        m_bWindowBridgeMade = true;
    }
    if (m_pDirector)
        while (m_pDirector->Update(step)) {
        }
    // The online manager's frame step: the service's login, search and errors become its
    // states and events here.
    if (ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance()) {
        online->Update(step);
        // The online pages' shared dialogs: a wait the player gave up is told to the pages
        // whatever page is on screen.
        if (CXR_OLBaseViewHelper* helper = online->GetViewHelper()) helper->Update(step);
    }
    // The debug cheats follow this frame's input.
    if (ZUN::CInputManager* input = m_pEngine ? m_pEngine->GetInputManager() : nullptr)
        CheatManager::GetInstance().Update(*input);
    if (m_pDirector) m_pDirector->UpdateFrame(total, step);
    // The UI's first half: pads, then the movies' frames, navigation and transitions.
    if (m_pPlayer) m_pPlayer->Update(step);
    // The game observers (the race observer) watch every frame, at the race's speed.
    dblib::GetGameObserverRegistry()->UpdateAll(step * GameObserverTimeFactor());
    if (DialogManager* dialogs = DialogManager::GetInstance())
        if (GetMessageDispatcher() == dialogs) dialogs->ProcessQueue();
    // One step of the running save flow.
    if (SaveSystem::SaveSystemLayer::HasInstance()) SaveSystem::SaveSystemLayer::GetInstance()->Update();
    // The profiles' pending notifications and platform tasks.
    if (CXR_ProfileMng* profiles = GetProfileManager()) profiles->Update();
    // The browsing sessions poll the save layer's flows right after its step.
    if (ContentBrowser::HasInstance()) ContentBrowser::GetInstance()->Update(step);
    // The devices plugged in or out since the last frame.
    if (m_bObserverBound) InputDeviceObserver::GetInstance()->Update(false);
    Input::GlobalSettingsManager::GetInstance()->Update(step);
    CMixerRTLib::FreeReleasedLibs();
    // The UI's second half: the movies drawn.
    if (m_pPlayer) m_pPlayer->Draw(step);
    m_aFrameWaited[(m_frameUpdates - 1) % kRecentFrames] = m_bLoading;
    if (m_bLoading) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

size_t CXR_App::GetRecentLoadingWaits() const
{
    size_t waits = 0;
    for (bool waited : m_aFrameWaited) waits += waited ? 1 : 0;
    return waits;
}

void CXR_App::ReleaseResources()
{
    // The motion seat's session is let go here once the motion seat exists.
}
