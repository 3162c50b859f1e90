// The engine object: its render device, its frame's thread manager, its worlds, the window
// and audio device it brings up, the behaviours it updates and the main loop that runs them.
// Without a display it records what the game asks of it (parameters, callbacks, device
// description) so that the start-up can be checked.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/DevicesInfo.h"
#include "platform/engine/String.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Window.h"
#include "platform/render/DisplayWindow.h"
#include "platform/render/EntityManager.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/WorldManager.h"

namespace ZUN {

class CInputManager;
class CSoundManager;
class IAllocator;

// The engine's start parameters. Default-constructed all zero but the flags, the name, the
// engine flags word and the fields the engine gives a meaning of its own.
struct SEngineParams {
    static constexpr uint32_t kFlagWindowed = 1;
    // The picture is drawn at the render size and scaled up to the display.
    static constexpr uint32_t kFlagUpscaling = 2;

    uint32_t m_uiFlags = kFlagWindowed;
    uint32_t m_uiDisplayWidth = 0;
    uint32_t m_uiDisplayHeight = 0;
    uint32_t m_uiMultisample = 0;
    TFixedStringA<32> m_szName{"Engine"};

    // The window (null: the engine makes it) and the second handle read back after start-up.
    void* m_hWindow = nullptr;
    void* m_hSecond = nullptr;
    int32_t m_iSetting0 = 0;
    // A non-negative value lengthens the wait of the loaders when the window loses focus.
    int32_t m_iActivityWait = 0;
    uint8_t m_bEngineFlag0 = 0;
    TFixedStringA<32> m_szTitle;
    uint32_t m_uiColourBits = 0;
    uint32_t m_uiDepthBits = 0;
    uint8_t m_bFullScreen = 0;
    // The display is 1.777:1 wide.
    uint8_t m_bAspect1777 = 0;
    // The first forces the 1024-wide render size.
    uint8_t m_bEngineFlags[3] = {0, 0, 0};
    int32_t m_iSetting1 = 0;
    int32_t m_iVSync = 0;
    int32_t m_iSetting2 = 0;
    TFixedStringA<64> m_szLogConfiguration;
    uint8_t m_bLogFlag = 0;
    uint32_t m_uiEngineFlagsWord = 0x1007C;
    int32_t m_iSetting3 = 0;
    int32_t m_iSetting4 = 0;
    int32_t m_iSetting5 = 0;
    // The clear colour as its bytes lie in memory: blue, green, red, alpha.
    uint8_t m_aClearColour[4] = {0, 0, 0, 0};
    // Which devices InitRenderDevice makes: the recording device alone, or a window that
    // shows its frames (made by the factory the program registered).
    static constexpr uint32_t kDevicesHeadless = 0;
    static constexpr uint32_t kDevicesWindow = 1;
    uint32_t m_uiDevices = kDevicesHeadless;
    // Where a windowed game's window stands on the screen (its top-left corner); centred
    // unless both are given.
    static constexpr int32_t kWindowCentred = INT32_MIN;
    int32_t m_iWindowX = kWindowCentred;
    int32_t m_iWindowY = kWindowCentred;

    bool IsUpscaling() const { return (m_uiFlags & kFlagUpscaling) != 0; }
};

// The audio device's parameter record.
struct SAudioParams {
    uint32_t m_uiKind = 0;
    uint32_t m_uiReserved = 0;
    char m_szSettingsFile[64] = {};
    uint8_t m_bMute = 0;
    int32_t m_iVoices = 0;
};

// What the device-creation callback is handed just before the device is made: the creation
// flags and the presentation parameters, which it may change.
struct SDeviceCreation {
    static constexpr uint32_t kCreateMultithreaded = 4;
    static constexpr uint32_t kFormatA8R8G8B8 = 21;
    static constexpr uint32_t kFormatD24S8 = 75;
    static constexpr uint32_t kFormatX8R8G8B8 = 22;

    uint32_t m_uiCreationFlags = 0;
    uint32_t m_uiBackBufferWidth = 0;
    uint32_t m_uiBackBufferHeight = 0;
    uint32_t m_uiBackBufferFormat = kFormatX8R8G8B8;
    uint8_t m_bWindowed = 1;
    uint8_t m_bEnableAutoDepthStencil = 0;
    uint32_t m_uiAutoDepthStencilFormat = 0;
    uint32_t m_uiFullScreenRefreshRate = 0;
};

// A window message handed to the game's window callback. The callback sets `handled` when the
// engine is to use `result` instead of its own handling.
struct SWindowMessageCall {
    CWindow* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool handled = false;
    intptr_t result = 0;
    // The engine's activity switch (whether the application counts as active).
    CEngine* activity = nullptr;
};

struct SDeviceCreation;

// Makes the window of the devices for the description the device-creation callback left;
// null with the reason when there is no display or no suitable drawing context.
using DisplayWindowFactory = IDisplayWindow* (*)(const SDeviceCreation& creation, const SEngineParams& params,
                                                 TString* o_error);

// How the main loop runs.
struct SRunOptions {
    // Frames to run; negative: until the window closes or the engine is stopped.
    int64_t frames = -1;
    // Seconds each frame advances the clocks without waiting; 0: the real clock.
    float frameTime = 0.0f;
    // The frame at whose start a close message is posted to the window; negative: none.
    int64_t closeAtFrame = -1;
};

class CEngine {
public:
    // Engine results of this kind mean success when they equal 1.
    static constexpr int kResultOk = 1;
    static constexpr int kResultFailed = 0;

    // kCallbackFrameDrawn: at the end of every frame, once the worlds have drawn (data: the
    // engine), while the device still holds the frame's log.
    // kCallbackInputPoll: at the start of every frame, before anything reads the input (data:
    // the engine's input manager): real devices bring their pending events in here.
    enum ECallback : int {
        kCallbackActivated = 1,
        kCallbackWindowMessage = 4,
        kCallbackCreateDevice = 10,
        kCallbackFrameDrawn = 11,
        kCallbackInputPoll = 12
    };
    static constexpr int kCallbackSlots = 16;
    // `data`: the callback's record (SDeviceCreation*, SWindowMessageCall*, or the engine for
    // the activation); the result's meaning belongs to the callback.
    using CallbackFn = intptr_t (*)(void* data, void* context);

    // Start-up steps a test can make fail.
    enum EFailure : uint32_t { kFailInitialize = 1, kFailRenderDevice = 2, kFailAudioDevice = 4 };

    // The engine before start-up: no device until InitRenderDevice.
    CEngine();
    // One hardware device of the display size given, at once.
    explicit CEngine(const SEngineParams& params);
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;
    ~CEngine();

    void GetEngineParameters(SEngineParams* params) const;
    // The device that draws the frame (the first hardware device).
    CRenderDevice* GetRenderDevice() const { return m_pDevice; }
    CRenderDevice* GetHardwareDevice(uint32_t index) const { return index == 0 ? m_pDevice : nullptr; }
    CThreadManager* GetThreadManager() const { return m_pThreads; }
    CWorldManager* GetWorldManager() { return &m_worlds; }
    CEntityManager* GetEntityManager() { return &m_entities; }
    IAllocator* GetMemoryManager() const;
    CSoundManager* GetAudioDevice() const { return m_pAudio.get(); }
    // The engine's input, made by Initialize.
    CInputManager* GetInputManager() const { return m_pInput.get(); }
    CWindow* GetWindow() const { return m_pWindow.get(); }

    // --- Start-up, in the order the game calls them ---
    // The machine's display adapters and sound devices.
    const DevicesInfo& GetEngineDevicesInfo() const { return m_devices; }
    void SetCallback(int kind, CallbackFn callback, void* context);
    // Calls the callback of `kind` with `data`; 0 when none is set.
    intptr_t InvokeCallback(int kind, void* data);
    bool HasCallback(int kind) const;
    int Initialize(const SEngineParams& params);
    // Describes the device, lets the device-creation callback change the description, then
    // makes the device and the window; with `m_uiDevices` asking for a window, the window of
    // the registered factory too (failed, with GetRenderDeviceError, when none is registered
    // or it cannot be made).
    int InitRenderDevice(const SEngineParams& params);
    // Why the last InitRenderDevice failed; empty after a success.
    const TString& GetRenderDeviceError() const { return m_renderDeviceError; }
    // The program's maker of display windows (null: none; tools and tests register none).
    static void RegisterDisplayWindowFactory(DisplayWindowFactory factory);
    static bool HasDisplayWindowFactory();
    // The window showing the device's frames; null for a headless engine.
    IDisplayWindow* GetDisplayWindow() const { return m_pDisplay.get(); }
    void ShowLogo(bool show) { m_bLogoShown = show; }
    int InitAudioDevice(const SAudioParams& params);
    void SetMultiThreadStatus(int status) { m_iMultiThreadStatus = status; }
    // Declares an input device kind the game reads.
    void RegisterInputDevice(int kind);
    // Runs frames as the options say; returns 1.
    int Run(const SRunOptions& options);
    // Ends the main loop after the current frame.
    void Stop() { m_bStopRequested = true; }

    // --- What the start-up left (tests, reports) ---
    bool IsInitialized() const { return m_bInitialized; }
    bool IsLogoShown() const { return m_bLogoShown; }
    int GetMultiThreadStatus() const { return m_iMultiThreadStatus; }
    const SDeviceCreation& GetDeviceCreation() const { return m_deviceCreation; }
    const SAudioParams& GetAudioParams() const { return m_audioParams; }
    // What the sound device plays through when the program chose a backend ("openal" ...,
    // or "recording (why)" when it could not start); empty when none was asked for.
    const std::string& GetAudioBackendNote() const { return m_audioBackendNote; }
    uint32_t GetRegisteredInputDevices() const { return m_uiInputDeviceKinds; }
    int64_t GetFrameCount() const { return m_frameCount; }
    void SetFailures(uint32_t failures) { m_uiFailures = failures; }
    bool IsApplicationActive() const { return m_bApplicationActive; }
    void SetApplicationActive(bool active) { m_bApplicationActive = active; }

    // One frame: a new device log, the sync objects' first hooks, the behaviours' and worlds'
    // updates, the synchronisation point, the second hooks, then the worlds' renders.
    void RunFrame(float time, float elapsed);
    // The frame time of the frame being run (what its hooks and worlds were given).
    float GetFrameTime() const { return m_frameTime; }

private:
    // Hands the queued window messages to the window callback; the engine's own handling of
    // an unhandled close destroys the window.
    void PumpMessages();

    SEngineParams m_params;
    CThreadManager* m_pThreads;
    CRenderDevice* m_pDevice = nullptr;
    CWorldManager m_worlds;
    CEntityManager m_entities;
    std::unique_ptr<CWindow> m_pWindow;
    // Destroyed after the device (members go in reverse order), which only points at it.
    std::unique_ptr<IDisplayWindow> m_pDisplay;
    TString m_renderDeviceError;
    bool m_bPresentWaited = false;
    std::unique_ptr<CSoundManager> m_pAudio;
    std::unique_ptr<CInputManager> m_pInput;
    DevicesInfo m_devices;
    CallbackFn m_callbacks[kCallbackSlots] = {};
    void* m_callbackContexts[kCallbackSlots] = {};
    SDeviceCreation m_deviceCreation;
    SAudioParams m_audioParams;
    std::string m_audioBackendNote;
    uint32_t m_uiFailures = 0;
    uint32_t m_uiInputDeviceKinds = 0;
    int m_iMultiThreadStatus = 0;
    int64_t m_frameCount = 0;
    float m_frameTime = 0.0f;
    bool m_bInitialized = false;
    bool m_bLogoShown = false;
    bool m_bStopRequested = false;
    bool m_bApplicationActive = true;
};

} // namespace ZUN
