// Feeds the engine input's pads from SDL2: up to four game controllers and wheels take pads 0
// to 3 in the order they are plugged, under SDL's names for them. A controller's buttons,
// sticks and triggers reach the pad under the names the action maps use (A, B, X, Y, BACK,
// START, LB, RB, LS, RS, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT; axes LX, LY, RX, RY, LT,
// RT). A joystick of SDL's wheel type becomes a wheel pad: its first axis steers (LX), its
// pedals are the triggers (RT the accelerator, LT the brake, split from one axis when the
// pedals are combined), its buttons 0-7 the pad's A, B, X, Y, LB, RB, BACK, START and its
// hat the DPAD. Plugging and unplugging reach the game as the input's change event.
//
// Feedback: the pads' motors drive the devices' rumble while the pad's motors are enabled;
// a wheel offering force feedback plays the spring, damper, constant push and collision
// kicks the game asks of its pad. Stopping every force, Close and StopFeedback stop them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/InputManager.h"
#include "platform/input/HapticEffects.h"

union SDL_Event;

namespace ZUN {

class SdlKeyRouter;

class SdlInputSource {
public:
    // Receives the source's log lines (one line each, no line end).
    using LogFn = void (*)(void* context, const char* line);

    SdlInputSource() = default;
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Starts SDL's controller and joystick support; devices already plugged arrive on the
    // first poll. Without that support (SDL's reason in one log line) the source still opens
    // and its key router plays the keyboard alone. False only without an input.
    bool Open(CInputManager* input, std::string* error = nullptr);
    // Whether the controller and joystick support started.
    bool HasPadSupport() const { return m_padsInit; }
    // What starts SDL's controller and joystick support (SDL_InitSubSystem's form; null: SDL's
    // own). Tests stand in one that fails.
    using PadSupportStart = int (*)(uint32_t flags);
    static void SetPadSupportStart(PadSupportStart start);
    // Once per frame, before the game reads its actions: takes SDL's pending device events
    // (and key events, when a key router is given), then plays the wheels' forces.
    void Poll();
    // One device event a window took from SDL's queue itself; false for other events. The
    // device changes at once; the caller holds the input's refresh until the next Poll when
    // the actions are to be read once a frame (RealInputDevices does).
    bool HandleEvent(const SDL_Event& event);
    // Every pad's rumble and forces off (a pause, the end of the game).
    void StopFeedback();
    void Close();
    bool IsOpen() const { return m_pInput != nullptr; }

    // Key events taken by Poll go to this router (null: they stay queued for the window).
    void SetKeyRouter(SdlKeyRouter* router) { m_pKeys = router; }
    // Where the log lines go (null: the standard error).
    void SetLog(LogFn log, void* context)
    {
        m_log = log;
        m_logContext = context;
    }

    // The engine's frame-start input poll (context: the source); no exception escapes.
    static intptr_t OnFramePoll(void* data, void* context);

    // The action-map names of SDL's controller buttons and axes (empty for those without).
    static std::string_view ButtonName(int sdlButton);
    static std::string_view AxisName(int sdlAxis);
    // A wheel's joystick buttons 0-7 as the pad's buttons (empty for the others).
    static std::string_view WheelButtonName(int button);
    // SDL's axis range (-32768 to 32767) as the input's -1 to 1.
    static float AxisValue(int raw);
    // A pedal's travel: 0 at -32768 (let go), 1 at 32767 (pressed down).
    static float PedalValue(int raw);
    // A pad's motors as SDL's two rumble strengths: the first motor drives the low-frequency
    // (large) one, the second the high-frequency one (the first again for a pad of one motor);
    // values held to 0 to 1 (not-a-number as 0), scaled to 0 to 65535.
    static void RumbleStrengths(int count, const float* values, uint16_t& low, uint16_t& high);

private:
    // Whether the window's focus loss waits in SDL's queue (its key releases come with it).
    static bool FocusLossQueued();
    struct Device {
        void* controller = nullptr; // SDL_GameController*, for a controller
        void* joystick = nullptr;   // SDL_Joystick* (the controller's own, or the wheel)
        void* haptic = nullptr;     // SDL_Haptic*, for a wheel with force feedback
        int instance = -1;
        bool wheel = false;
        // Haptic effect ids: spring, damper, constant, frontal kick, side kick (-1: none).
        int effects[5] = {-1, -1, -1, -1, -1};
        // What the spring, the damper and the constant push play now.
        HapticEffectRecord applied[3];
        uint32_t frontalSeen = 0;
        uint32_t sideSeen = 0;
    };

    void PlugController(int deviceIndex);
    void PlugWheel(int deviceIndex);
    int TakePad(int instance);
    void Unplug(int instanceId);
    int PadOf(int instanceId) const;
    void WheelAxis(int pad, int axis, int raw);
    void WheelHat(int pad, int value);
    void OpenHaptics(int pad, const char* name);
    void CloseHaptics(Device& device);
    void PlayForces(int pad);
    void Log(const char* line);
    // The input's motor sink: the pad's device rumbles for the milliseconds given (0 stops it).
    static void OnMotors(void* context, int pad, int count, const float* values, uint32_t milliseconds);

    CInputManager* m_pInput = nullptr;
    SdlKeyRouter* m_pKeys = nullptr;
    Device m_devices[CInputManager::kPadCount];
    bool m_hapticInit = false;
    bool m_padsInit = false;
    LogFn m_log = nullptr;
    void* m_logContext = nullptr;
};

} // namespace ZUN
