#include "game/flow/program/Launcher.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/audio/SoundManager.h"
#include "game/flow/program/App.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game/flow/program/AppBehaviour.h"
#include "game/flow/program/ExitThreadSync.h"
#include "game/flow/modules/LauncherFunctions.h"
#include "game3d/resources/WorkingThread.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game/flow/program/ProgramEntry.h"
#include "game/flow/modules/StartReport.h"
#include "libs/renderlib/scene/RenderTargetManager.h"
#include "libs/soundlib/AudioManager.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/PCFileSystem.h"
#include "platform/engine/ProcessEnd.h"
#include "platform/engine/SoundManager.h"
#include "platform/input/RealInputDevices.h"
#include "platform/render/DisplayWindow.h"

namespace {

// The start-up values wherever a launcher getter fails.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
// At most this many live objects are listed in the engine's dumps.
constexpr int32_t kMaxDumpedObjects = 100;

// The window mode's open devices, for the ends that know no launcher.
ZUN::RealInputDevices* g_openInput = nullptr;

} // namespace

CLauncher::CLauncher() = default;

CLauncher::~CLauncher()
{
    if (m_pInput && g_openInput == m_pInput.get()) CloseInputDevices();
}

bool CLauncher::Init()
{
    ZUN::Object::EnableInstancesRegistry(true);
    ZUN::Object::SetMaxDumpedObjectsNumber(kMaxDumpedObjects);
    m_pEngine = new (std::nothrow) ZUN::CEngine();
    return m_pEngine != nullptr;
}

int CLauncher::ShowDialog()
{
    const LauncherFunctions& launcher = GetLauncherFunctions();
    if (!launcher.ShowConfigurationDialog) return 1;
    const int result = launcher.ShowConfigurationDialog(0, m_pEngine ? &m_pEngine->GetEngineDevicesInfo() : nullptr);
    // A dialog kept from its window plays without standing anywhere on the screen.
    m_bLauncherPlayed = result == 1 && m_bLauncherWindowAllowed;
    return result;
}

int CLauncher::Start() { return StartEngine() ? kStarted : kNotStarted; }

void CLauncher::UseApplicationDataFolder()
{
    // The player's folder the launcher keeps its settings in holds the cache drive and the
    // saves; the installation is never written.
    const LauncherFunctions& launcher = GetLauncherFunctions();
    int length = 0;
    if (!launcher.GetApplicationDataPath || !launcher.GetApplicationDataPath(nullptr, &length) || length <= 0) return;
    std::string folder(size_t(length) + 1, '\0');
    char* buffer = folder.data();
    if (!launcher.GetApplicationDataPath(&buffer, &length)) return;
    folder.resize(size_t(length));
    ZUN::SetSaveRoot(folder.c_str());
}

bool CLauncher::StartEngine()
{
    StartReport& report = StartReport::Get();
    auto fail = [&](const char* step) {
        m_failedStep = step;
        report.Add(step, StartReport::State::kFailed);
        return false;
    };
    if (!m_pEngine) return fail("engine object");
    if (!ZUN::IFileSystem::MountDefaultFileSystem()) return fail("default file system");
    UseApplicationDataFolder();
    // The cache drive lives in the player's folder. Without one (its settings folder cannot
    // be used) the drive would fall back to the installation, which is never written: the
    // game runs without it, as it runs without its settings.
    if (ZUN::GetSaveRoot().empty()) {
        report.Add("cache drive", StartReport::State::kFailed,
                   "no settings folder to keep it in; the installation is not written");
    } else if (!ZUN::CPCFileSystem::GetInstance()->MountCacheDrive("cache:\\", "Qel2", true)) {
        return fail("cache drive");
    }
    if (!MountGameArchives(m_pEngine)) return fail("archives listed in mixfiles.lst");
    report.Add("archives", StartReport::State::kDone);

    const LauncherFunctions& launcher = GetLauncherFunctions();
    int width = kDefaultWidth, height = kDefaultHeight, vsync = 1, windowed = 0, voices = 0, mute = 0, samples = 0;
    if (launcher.GetVideoDeviceResolution) launcher.GetVideoDeviceResolution(&width, &height);
    // The dialog's multisampling (samples a pixel, 0 for none) for the window's back buffer.
    if (launcher.GetVideoMultiSampleQuality) launcher.GetVideoMultiSampleQuality(&samples);
    if (launcher.GetVideoVSyncState) launcher.GetVideoVSyncState(&vsync);
    if (launcher.GetVideoWindowedState) launcher.GetVideoWindowedState(&windowed);
    if (launcher.GetAudioVoices) launcher.GetAudioVoices(&voices);
    if (launcher.GetAudioMute) launcher.GetAudioMute(&mute);
    m_iVSync = vsync;

    ZUN::SEngineParams params;
    params.m_hWindow = nullptr;
    params.m_hSecond = nullptr;
    params.m_iSetting0 = 0;
    params.m_iActivityWait = -1;
    params.m_bEngineFlag0 = 1;
    params.m_szTitle = std::string_view("Qel 2");
    params.m_uiDisplayWidth = uint32_t(width);
    params.m_uiDisplayHeight = uint32_t(height);
    params.m_uiMultisample = samples > 0 && samples <= 16 ? uint32_t(samples) : 0;
    params.m_uiColourBits = 32;
    params.m_uiDepthBits = 24;
    params.m_bFullScreen = windowed ? 0 : 1;
    params.m_uiFlags = windowed ? ZUN::SEngineParams::kFlagWindowed : 0;
    params.m_bAspect1777 = MatchesAspect1777(uint32_t(width), uint32_t(height)) ? 1 : 0;
    params.m_iSetting1 = 0;
    params.m_iVSync = m_iVSync;
    params.m_iSetting2 = 0x8000;
    params.m_szLogConfiguration = std::string_view("LogManagerConfig.tml");
    params.m_bLogFlag = 1;
    params.m_iSetting3 = 0;
    params.m_iSetting4 = 512;
    params.m_iSetting5 = 128;
    // Red, green and blue 242, alpha 255, as the bytes lie: blue, green, red, alpha.
    const uint8_t colour[4] = {242, 242, 242, 255};
    std::memcpy(params.m_aClearColour, colour, sizeof colour);
    params.m_uiDevices = m_bGameWindow ? ZUN::SEngineParams::kDevicesWindow : ZUN::SEngineParams::kDevicesHeadless;
    // The launcher's dialog stands at the screen's top-left corner; a windowed game opened
    // from it stands there too, so the player's eye stays where it was.
    if (m_bLauncherPlayed) {
        params.m_iWindowX = 0;
        params.m_iWindowY = 0;
    }

    m_pEngine->SetCallback(ZUN::CEngine::kCallbackCreateDevice, &OnCreateDevice, m_pEngine);
    if (m_pEngine->Initialize(params) != ZUN::CEngine::kResultOk) return fail("engine initialisation");
    if (m_pEngine->InitRenderDevice(params) != ZUN::CEngine::kResultOk) {
        const ZUN::TString& reason = m_pEngine->GetRenderDeviceError();
        m_failedStep = reason.empty() ? "render device" : "render device: " + std::string(reason.c_str());
        report.Add("render device", StartReport::State::kFailed, reason.empty() ? "" : reason.c_str());
        return false;
    }
    report.Add("engine and render device", StartReport::State::kDone);
    if (m_bGameWindow) OpenInputDevices();
    m_pEngine->ShowLogo(true);
    InitAudio(voices, mute != 0);
    m_pEngine->SetMultiThreadStatus(2);
    if (!AddGameBehaviour()) return fail("game behaviour");
    return true;
}

void CLauncher::InitAudio(int32_t voices, bool mute)
{
    ZUN::SAudioParams audio;
    audio.m_uiKind = 4;
    audio.m_uiReserved = 0;
    std::strncpy(audio.m_szSettingsFile, "Media\\Audio\\XACTGlobalSettings.xgs", sizeof audio.m_szSettingsFile - 1);
    audio.m_bMute = mute ? 1 : 0;
    audio.m_iVoices = voices;
    // The game goes on without sound when the device does not start.
    const bool started = m_pEngine->InitAudioDevice(audio) == ZUN::CEngine::kResultOk;
    StartReport::Get().Add("audio device", started ? StartReport::State::kDone : StartReport::State::kFailed,
                           started ? m_pEngine->GetAudioBackendNote() : "the game runs silent");
    // A backend was asked for: the player learns what the sound plays through, and why not.
    if (started && !m_pEngine->GetAudioBackendNote().empty()) {
        std::printf("audio device: %s\n", m_pEngine->GetAudioBackendNote().c_str());
        std::fflush(stdout);
    }
}

void CLauncher::OpenInputDevices()
{
    ZUN::IDisplayWindow* display = m_pEngine->GetDisplayWindow();
    if (!display) return;
    if (!m_pInput) m_pInput = std::make_unique<ZUN::RealInputDevices>();
    std::string reason;
    const bool opened = m_pInput->Open(*m_pEngine, &reason);
    StartReport::Get().Add("input devices", opened ? StartReport::State::kDone : StartReport::State::kFailed,
                           reason);
    if (!opened) {
        std::fprintf(stderr, "Qel2: the keyboard and pads could not be opened: %s\n", reason.c_str());
        return;
    }
    g_openInput = m_pInput.get();
    display->SetRawEventListener(&ZUN::RealInputDevices::OnWindowEvent, m_pInput.get());
}

void CLauncher::CloseInputDevices()
{
    ZUN::RealInputDevices* input = g_openInput;
    if (!input) return;
    g_openInput = nullptr;
    input->Close();
}

bool CLauncher::AddGameBehaviour()
{
    ZUN::IBehaviourBase* behaviour = nullptr;
    CreateGameBehaviour(&behaviour, m_pEngine->GetMemoryManager());
    if (!behaviour) return false;
    const bool added = m_pEngine->GetEntityManager()->AddBehaviour(behaviour, "QEL2Behaviour");
    // The entity manager keeps its own reference.
    ZUN::ObjectRef::Release(behaviour);
    return added;
}

int CLauncher::Run(const ZUN::SRunOptions& options) { return m_pEngine ? m_pEngine->Run(options) : 0; }

int CLauncher::Shutdown(int exitCode)
{
    if (!m_pEngine) return 1;
    if (ZUN::CSoundManager* audio = m_pEngine->GetAudioDevice()) audio->SetActive(false);
    CloseInputDevices();
    ReleaseNativeDevice(m_pEngine);
    if (CXR_App* app = CXR_App::GetInstance()) app->ReleaseResources();
    ZUN::EndProcess(exitCode);
    return exitCode;
}

void CLauncher::DestroyEngine()
{
    if (!m_pEngine) return;
    // What holds the engine's devices lets them go first: the window stops telling the input
    // devices its events before they close.
    if (ZUN::IDisplayWindow* display = m_pEngine->GetDisplayWindow()) display->SetRawEventListener(nullptr, nullptr);
    CloseInputDevices();
    CXR_SoundManager::DestroyInstance();
    GCLib::BufferControllersManager::Instance().Stop();
    CXR_AudioManager::ShutdownManager();
    if (auto* targets = dynamic_cast<RenderLib::PrivateRenderTargetManager*>(
            RenderLib::RenderTargetManager::GetInstance()->GetInterface()))
        if (targets->GetEngine() == m_pEngine) targets->ReleaseAll();
    if (EngineInstance == m_pEngine) EngineInstance = nullptr;
    // A work still running (the game data's load) reports to the application the engine is
    // about to destroy: the worker finishes it and stops first.
    WorkingThread::GetInstance().Stop();
    // The texture sequence's hook object lives in the engine's thread manager.
    ResourceManagement::QEL_GraphicResourceManager::GetInstance().DestroyTextureSequence();
    delete m_pEngine;
    m_pEngine = nullptr;
}
