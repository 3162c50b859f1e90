/*
 * Brings the engine up in steps, runs its main loop and takes it down again. The start-up calls
 * create the devices, and the program steps in through numbered callback slots, one of which edits
 * the device description before the device is made. Run repeats one cycle: pump the display and
 * the window's messages, work out the time step, then let RunFrame update, draw and present. The
 * adapter list is built in the constructors, so a display window factory shows in it only when
 * registered before the engine is constructed.
 */
#include "platform/render/Engine.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/Allocator.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/SoundBackend.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/Threads.h"
#include "platform/render/TextureConversion.h"

namespace ZUN {

// Zero counts as "not given", so a default-constructed parameter record still yields a usable
// size: (0, 1024) gives 1024, (1280, 1024) gives 1280.
static uint32_t OrDefault(uint32_t v, uint32_t d) { return v ? v : d; }

// Shared by every engine in the process; registering again replaces it, and null takes it away.
static DisplayWindowFactory s_displayFactory = nullptr;

void CEngine::RegisterDisplayWindowFactory(DisplayWindowFactory factory) { s_displayFactory = factory; }

bool CEngine::HasDisplayWindowFactory() { return s_displayFactory != nullptr; }

// What the machine offers: one adapter with the usual modes and one sound output. The adapter
// is the X display the program's windows open on, when it can make windows and the system
// names one; else a headless adapter.
static DevicesInfo HeadlessDevices()
{
    DevicesInfo info;
    VideoAdapterInfo adapter;
    const char* display = std::getenv("DISPLAY");
    if (s_displayFactory && display && *display)
        adapter.m_szDescription = (std::string("X display ") + display + " (OpenGL 3.3)").c_str();
    else
        adapter.m_szDescription = "Headless display adapter";
    adapter.m_uiDedicatedVideoMemory = 512ull << 20;
    adapter.m_uiAvailableTextureMemory = 1024ull << 20;
    adapter.m_uiSharedSystemMemory = 2048ull << 20;
    for (const auto& mode : {DisplayModeInfo{800, 600, 60}, DisplayModeInfo{1024, 768, 60},
                             DisplayModeInfo{1280, 720, 60}, DisplayModeInfo{1280, 1024, 60},
                             DisplayModeInfo{1920, 1080, 60}})
        adapter.m_vModes.push_back(mode);
    info.m_vVideoAdapters.push_back(adapter);
    AudioDeviceInfo audio;
    audio.m_szDescription = "Headless sound output";
    info.m_vAudioDevices.push_back(audio);
    return info;
}

CEngine::CEngine() : m_pThreads(new CThreadManager()), m_entities(this), m_devices(HeadlessDevices()) {}

CEngine::CEngine(const SEngineParams& params)
    : m_params(params),
      m_pThreads(new CThreadManager()),
      m_pDevice(new CRenderDevice(OrDefault(params.m_uiDisplayWidth, 1024), OrDefault(params.m_uiDisplayHeight, 576))),
      m_entities(this),
      m_devices(HeadlessDevices())
{
}

CEngine::~CEngine()
{
    // Behaviours and worlds are let go while the thread manager and the device still exist. Left
    // to their own destructors, they would go only after this body, when both are already deleted.
    m_entities.RemoveAll();
    m_worlds.RemoveAll();
    // Sync objects may still hold the device: they go first.
    delete m_pThreads;
    delete m_pDevice;
}

void CEngine::GetEngineParameters(SEngineParams* params) const
{
    if (params) *params = m_params;
}

IAllocator* CEngine::GetMemoryManager() const { return IAllocator::Instance(); }

void CEngine::SetCallback(int kind, CallbackFn callback, void* context)
{
    // A kind out of range is ignored silently, while a null callback empties its slot, since
    // HasCallback tests the pointer.
    if (kind < 0 || kind >= kCallbackSlots) return;
    m_callbacks[kind] = callback;
    m_callbackContexts[kind] = context;
}

intptr_t CEngine::InvokeCallback(int kind, void* data)
{
    // A 0 can also be the callback's own answer, so a caller that must tell the two apart asks
    // HasCallback first.
    if (!HasCallback(kind)) return 0;
    return m_callbacks[kind](data, m_callbackContexts[kind]);
}

bool CEngine::HasCallback(int kind) const { return kind >= 0 && kind < kCallbackSlots && m_callbacks[kind]; }

int CEngine::Initialize(const SEngineParams& params)
{
    if (m_uiFailures & kFailInitialize) return kResultFailed;
    m_params = params;
    // A repeated call keeps the existing manager, so pointers handed out by GetInputManager stay
    // valid.
    if (!m_pInput) m_pInput = std::make_unique<CInputManager>();
    m_bInitialized = true;
    return kResultOk;
}

int CEngine::InitRenderDevice(const SEngineParams& params)
{
    if (m_uiFailures & kFailRenderDevice) return kResultFailed;
    m_params = params;
    SDeviceCreation creation;
    creation.m_uiBackBufferWidth = OrDefault(params.m_uiDisplayWidth, 1024);
    creation.m_uiBackBufferHeight = OrDefault(params.m_uiDisplayHeight, 768);
    creation.m_bWindowed = params.m_bFullScreen ? 0 : 1;
    // The callback edits the record in place, so the code below takes size and window mode from
    // creation, not from params. A zero size it writes is not defaulted again.
    InvokeCallback(kCallbackCreateDevice, &creation);
    m_deviceCreation = creation;
    m_renderDeviceError.clear();
    // Held locally until it is known to exist: a failure below returns with the previous device,
    // window and display still in place, though m_params and m_deviceCreation already describe the
    // new attempt.
    std::unique_ptr<IDisplayWindow> display;
    if (params.m_uiDevices == SEngineParams::kDevicesWindow) {
        if (!s_displayFactory) {
            m_renderDeviceError = "this program has no window device";
            return kResultFailed;
        }
        TString error;
        display.reset(s_displayFactory(creation, params, &error));
        if (!display) {
            m_renderDeviceError = error.empty() ? TString("the window could not be made") : error;
            return kResultFailed;
        }
    }
    // The old device goes before m_pDisplay is replaced below, because it may still point at the
    // old display's backend.
    delete m_pDevice;
    m_pDevice = new CRenderDevice(creation.m_uiBackBufferWidth, creation.m_uiBackBufferHeight);
    m_pDevice->SetFullScreen(creation.m_bWindowed == 0);
    m_pDisplay = std::move(display);
    if (m_pDisplay) m_pDevice->SetBackend(m_pDisplay->GetBackend());
    m_pWindow = std::make_unique<CWindow>(creation.m_uiBackBufferWidth, creation.m_uiBackBufferHeight);
    return kResultOk;
}

int CEngine::InitAudioDevice(const SAudioParams& params)
{
    m_audioParams = params;
    if (m_uiFailures & kFailAudioDevice) return kResultFailed;
    m_pAudio = std::make_unique<CSoundManager>();
    m_pAudio->GetParams().m_bDisableSound = params.m_bMute != 0;
    // The backend the program chose makes the device heard; without one, or when it cannot
    // start, the device records only and says why.
    m_audioBackendNote.clear();
    if (const auto& factory = CSoundManager::GetBackendFactory()) {
        std::string reason;
        std::unique_ptr<ISoundBackend> backend = factory(params.m_iVoices, reason);
        if (backend) {
            m_audioBackendNote = backend->GetName();
            m_pAudio->SetBackend(std::move(backend));
        } else {
            m_audioBackendNote = "recording (" + reason + ")";
        }
    }
    return kResultOk;
}

void CEngine::RegisterInputDevice(int kind)
{
    // One bit per kind, so kind 3 sets 0x8 and registering it twice changes nothing. The upper
    // bound keeps the shift within the 32-bit word.
    if (kind >= 0 && kind < 32) m_uiInputDeviceKinds |= 1u << kind;
}

void CEngine::PumpMessages()
{
    if (!m_pWindow) return;
    WindowMessage message;
    // The destroyed test comes first, so messages queued behind a close that destroyed the window
    // are not dispatched.
    while (!m_pWindow->IsDestroyed() && m_pWindow->TakeMessage(message)) {
        SWindowMessageCall call;
        call.window = m_pWindow.get();
        call.message = message.message;
        call.wParam = message.wParam;
        call.lParam = message.lParam;
        call.activity = this;
        InvokeCallback(kCallbackWindowMessage, &call);
        // A callback that marks the close as handled keeps the window open, since Destroy is
        // skipped.
        if (call.handled) continue;
        if (message.message == WM_CLOSE) m_pWindow->Destroy();
    }
}

int CEngine::Run(const SRunOptions& options)
{
    using Clock = std::chrono::steady_clock;
    // Without a display the real clock paces frames at 60 a second.
    constexpr std::chrono::microseconds kRealFrame(16667);
    // A Stop made before Run is forgotten; one made during a frame lets that frame finish first.
    m_bStopRequested = false;
    // Summed in double so that a long run of small steps loses little precision before RunFrame
    // gets it as a float.
    double total = 0.0;
    Clock::time_point last = Clock::now();
    const Clock::time_point start = last;
    const int64_t startAdvance = GetClockAdvance();
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (frame == options.closeAtFrame && m_pWindow) m_pWindow->PostMessage(WM_CLOSE, 0, 0);
        if (m_pDisplay && m_pWindow) m_pDisplay->PumpEvents(*m_pWindow);
        PumpMessages();
        // A window closed by the pump ends the loop here, before another frame is run or counted.
        if (m_pWindow && m_pWindow->IsDestroyed()) break;
        float step = options.frameTime;
        if (step <= 0.0f) {
            // A present that waited for the display's refresh paced the frame already.
            if (!m_bPresentWaited) std::this_thread::sleep_until(last + kRealFrame);
            const Clock::time_point now = Clock::now();
            // The step is the time measured, not the nominal 16667 microseconds, so a late frame
            // moves the game on by as much as really passed.
            step = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        total += step;
        RunFrame(float(total), step);
        ++m_frameCount;
        if (options.frameTime > 0.0f) {
            // The clocks keep at least the frames' pace (see AdvanceClocks); the frame clock
            // keeps exactly that pace.
            const int64_t real =
                IsFrameClock() ? 0 : std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            // The lead is the simulated time not yet covered by real time or by earlier advances.
            // With total at 1.0 s, 250000 microseconds really gone and 400000 already advanced, it
            // is 1000000 - 250000 - 400000 = 350000.
            const int64_t lead = int64_t(total * 1e6) - real - (GetClockAdvance() - startAdvance);
            AdvanceClocks(lead);
        }
        if (m_bStopRequested) break;
    }
    return kResultOk;
}

void CEngine::RunFrame(float time, float elapsed)
{
    if (HasCallback(kCallbackInputPoll)) InvokeCallback(kCallbackInputPoll, m_pInput.get());
    if (m_pDevice) m_pDevice->BeginFrame();
    m_frameTime = elapsed;
    m_pThreads->RunFrame(
        [&] {
            // Behaviours run before the worlds, so a world's update sees what they changed in the
            // same frame.
            m_entities.Update(time, elapsed);
            m_worlds.UpdateWorlds(time, elapsed);
        },
        [&] {
            if (m_pDevice) m_worlds.RenderWorlds(m_pDevice, time, elapsed);
        });
    // The device writes the compressed textures asked of it during the frame.
    if (m_pDevice) CTextureConversion::CompleteConversions(m_pDevice);
    // Runs after the conversions and before the present, so the callback finds the frame complete
    // but not yet shown.
    if (HasCallback(kCallbackFrameDrawn)) InvokeCallback(kCallbackFrameDrawn, this);
    // The frame ends with its present (a headless device shows nothing).
    m_bPresentWaited = m_pDevice && m_pDevice->Present();
}

} // namespace ZUN
