/*
 * Carries SDL's controllers and wheels to the input manager's pads, and the pads' rumble and
 * forces back to the devices. Poll pumps SDL, sends the queued device events through HandleEvent
 * and the queued keys to the router, releases the held refresh and then plays the wheels' forces.
 * m_devices ties a pad to a device by SDL's instance id: plugging fills an entry, unplugging
 * empties it, and later events find their pad through that id. Open has to come first; until then
 * events and polls do nothing.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/input/SdlKeyRouter.h"

namespace ZUN {

namespace {

// Null: SDL's own SDL_InitSubSystem.
SdlInputSource::PadSupportStart s_padSupportStart = nullptr;

// The device entries keep their SDL handles as void pointers. A controller and its joystick are
// different objects, so the cast must match the field the pointer came from.
SDL_GameController* Controller(void* p) { return static_cast<SDL_GameController*>(p); }
SDL_Joystick* Joystick(void* p) { return static_cast<SDL_Joystick*>(p); }
SDL_Haptic* Haptic(void* p) { return static_cast<SDL_Haptic*>(p); }

// A wheel's axes: steering, then the accelerator and the brake (or the pedals as one axis).
constexpr int kSteeringAxis = 0;
// With combined pedals this axis carries both of them and the brake axis is ignored.
constexpr int kAcceleratorAxis = 1;
constexpr int kBrakeAxis = 2;

// Slots in a device's effects array. The first three must keep the order of the lasting records in
// PlayForces, which uses one index for the record, the applied copy and the slot; the kicks have
// slots of their own.
enum { kSpring, kDamper, kConstant, kFrontalKick, kSideKick };

// Builds SDL's form of a record. The effect starts zeroed, so what is not set here, such as delays
// and fades, stays 0.
SDL_HapticEffect EffectOf(const HapticEffectRecord& r)
{
    SDL_HapticEffect e{};
    if (r.kind == HapticEffectRecord::kConstant) {
        e.constant.type = SDL_HAPTIC_CONSTANT;
        // Head-on pushes come from the front; side pushes along the steering axis, their sign
        // in the level.
        e.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        // The direction itself does not turn round: a side push with level -16384 goes the
        // opposite way to one with 16384 through its sign alone.
        e.constant.direction.dir[r.direction == HapticEffectRecord::kSide ? 0 : 1] = 1;
        // A length of 0 means lasting until stopped; a kick brings its own 150 ms.
        e.constant.length = r.lengthMs ? r.lengthMs : SDL_HAPTIC_INFINITY;
        e.constant.level = r.level;
        return e;
    }
    e.condition.type = r.kind == HapticEffectRecord::kSpring ? SDL_HAPTIC_SPRING : SDL_HAPTIC_DAMPER;
    e.condition.direction.type = SDL_HAPTIC_CARTESIAN;
    e.condition.direction.dir[0] = 1;
    e.condition.length = SDL_HAPTIC_INFINITY;
    // The mapping leaves a damper's saturation at 0, which as a limit would allow no force at all,
    // so the damper gets the full range.
    const uint16_t saturation = r.kind == HapticEffectRecord::kSpring ? r.saturation : 0xFFFF;
    const int16_t coefficient = r.coefficient;
    // Both sides of the centre get the same values, and only the first axis, the steering, is
    // filled.
    e.condition.right_sat[0] = e.condition.left_sat[0] = saturation;
    e.condition.right_coeff[0] = e.condition.left_coeff[0] = coefficient;
    e.condition.center[0] = r.offset;
    return e;
}

} // namespace

SdlInputSource::~SdlInputSource() { Close(); }

// The input manager's name for a controller button. A button without one gives an empty name,
// which HandleEvent takes as a reason to set nothing.
std::string_view SdlInputSource::ButtonName(int sdlButton)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "BACK";
    case SDL_CONTROLLER_BUTTON_START: return "START";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "LS";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "RS";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "DPAD_UP";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DPAD_DOWN";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "DPAD_LEFT";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "DPAD_RIGHT";
    default: return {};
    }
}

std::string_view SdlInputSource::AxisName(int sdlAxis)
{
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return "LX";
    // SDL's sticks read positive downwards; the maps read up as positive (Poll turns them).
    case SDL_CONTROLLER_AXIS_LEFTY: return "LY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RT";
    default: return {};
    }
}

std::string_view SdlInputSource::WheelButtonName(int button)
{
    // The position in the list is the joystick's button number: 0 is A, 7 is START, and numbers
    // from 8 up have no name.
    static constexpr std::string_view kNames[] = {"A", "B", "X", "Y", "LB", "RB", "BACK", "START"};
    return button >= 0 && button < int(std::size(kNames)) ? kNames[button] : std::string_view{};
}

// SDL's range is lopsided, -32768 to 32767, so each sign has its own divisor: both ends reach
// exactly -1 and 1, and 0 stays 0.
float SdlInputSource::AxisValue(int raw)
{
    const float v = raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

// A pedal uses the whole axis in one direction: -32768 gives 0, 0 gives about 0.5 and 32767 gives
// 1.
float SdlInputSource::PedalValue(int raw) { return std::clamp((float(raw) + 32768.0f) / 65535.0f, 0.0f, 1.0f); }

// The first value drives the low motor and the second the high one; a single value drives both,
// and any beyond two are ignored. No values at all mean a stop. One value of 0.5 gives 32768 for
// both.
void SdlInputSource::RumbleStrengths(int count, const float* values, uint16_t& low, uint16_t& high)
{
    auto scale = [](float v) {
        const float held = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        return uint16_t(std::lround(held * 65535.0f));
    };
    low = high = 0;
    if (!values || count <= 0) return;
    low = scale(values[0]);
    high = scale(values[count > 1 ? 1 : 0]);
}

void SdlInputSource::OnMotors(void* context, int pad, int count, const float* values, uint32_t milliseconds)
{
    auto* self = static_cast<SdlInputSource*>(context);
    // The pad number is checked before it indexes the device array, and a pad without a real
    // device is skipped.
    if (!self || !self->m_pInput || pad < 0 || pad >= CInputManager::kPadCount) return;
    Device& device = self->m_devices[pad];
    if (!device.joystick) return;
    uint16_t low = 0, high = 0;
    // Motors switched off in the options stay still; a stop always goes through.
    if (self->m_pInput->ArePadMotorsEnabled(pad)) RumbleStrengths(count, values, low, high);
    // A device without rumble refuses; nothing else is to be done about it.
    if (device.controller) SDL_GameControllerRumble(Controller(device.controller), low, high, milliseconds);
    else SDL_JoystickRumble(Joystick(device.joystick), low, high, milliseconds);
}

// The engine's frame callback, with the source as context. An exception ends this poll here and
// does not run on into the engine's frame.
intptr_t SdlInputSource::OnFramePoll(void*, void* context)
{
    try {
        if (context) static_cast<SdlInputSource*>(context)->Poll();
    } catch (...) {
    }
    return 0;
}

void SdlInputSource::Log(const char* line)
{
    if (m_log) m_log(m_logContext, line);
    else std::fprintf(stderr, "%s\n", line);
}

// The setting is shared by all sources and is read when one opens; null goes back to SDL's own
// start.
void SdlInputSource::SetPadSupportStart(PadSupportStart start) { s_padSupportStart = start; }

bool SdlInputSource::Open(CInputManager* input, std::string* error)
{
    if (!input) {
        if (error) *error = "no input manager";
        return false;
    }
    // A second Open changes nothing, even with another input manager: the first one stays until
    // Close.
    if (m_pInput) return true;
    const PadSupportStart start = s_padSupportStart ? s_padSupportStart : &SDL_InitSubSystem;
    // A failure here is logged but does not fail Open, since the keyboard needs neither subsystem.
    // The flag tells Close whether there is something to shut down.
    m_padsInit = start(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_padsInit) {
        const std::string line = std::string("input: no game controllers (") + SDL_GetError() + "); the keyboard plays alone";
        Log(line.c_str());
    }
    m_pInput = input;
    // The input manager keeps this pointer for its motor calls, so Close withdraws it.
    input->SetMotorSink(&SdlInputSource::OnMotors, this);
    return true;
}

void SdlInputSource::StopFeedback()
{
    if (!m_pInput) return;
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad) {
        Device& device = m_devices[pad];
        if (device.controller) SDL_GameControllerRumble(Controller(device.controller), 0, 0, 0);
        else if (device.joystick) SDL_JoystickRumble(Joystick(device.joystick), 0, 0, 0);
        if (device.haptic) {
            SDL_HapticStopAll(Haptic(device.haptic));
            // The effects stay uploaded, but their records now say off. Without this PlayForces
            // would find an unchanged wish equal to the applied record, skip it, and the stopped
            // effect would stay silent.
            for (HapticEffectRecord& r : device.applied) r.on = false;
        }
    }
}

void SdlInputSource::Close()
{
    if (!m_pInput) return;
    // The order matters: the devices are silenced and closed while their subsystems still run, and
    // m_pInput is cleared last because Unplug reports to it.
    StopFeedback();
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad)
        if (m_devices[pad].joystick) Unplug(m_devices[pad].instance);
    m_pInput->SetMotorSink(nullptr, nullptr);
    // Only what this source started is shut down; SDL counts the starts of each subsystem, so
    // other users of it keep theirs.
    if (m_hapticInit) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    m_hapticInit = false;
    if (m_padsInit) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    m_padsInit = false;
    m_pInput = nullptr;
}

// Finds the pad of an SDL instance id, or -1. The joystick test comes first, so the id left in an
// empty entry cannot match.
int SdlInputSource::PadOf(int instanceId) const
{
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad)
        if (m_devices[pad].joystick && m_devices[pad].instance == instanceId) return pad;
    return -1;
}

// The first free pad for a new device. It gives -1 both when no pad is free and when the device
// already has one, so a repeated report does not open it twice.
int SdlInputSource::TakePad(int instance)
{
    if (PadOf(instance) >= 0) return -1;
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad)
        if (!m_devices[pad].joystick) return pad;
    return -1; // a fifth device waits unused
}

void SdlInputSource::PlugController(int deviceIndex)
{
    // Wheels are left to PlugWheel even when SDL can also present them as controllers; otherwise
    // one wheel could be taken by either path.
    if (!SDL_IsGameController(deviceIndex) || SDL_JoystickGetDeviceType(deviceIndex) == SDL_JOYSTICK_TYPE_WHEEL) return;
    const int pad = TakePad(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    if (pad < 0) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    Device& device = m_devices[pad];
    // A fresh entry, so no effect ids or collision counts of an earlier device remain.
    device = Device{};
    device.controller = controller;
    // This joystick belongs to the controller and is closed along with it, so Unplug must not
    // close it separately.
    device.joystick = SDL_GameControllerGetJoystick(controller);
    // The device index shifts as devices come and go; the instance id stays with the device while
    // it is plugged in, so that is what is stored.
    device.instance = SDL_JoystickInstanceID(Joystick(device.joystick));
    const char* name = SDL_GameControllerName(controller);
    m_pInput->SetPadName(pad, name ? name : "");
    m_pInput->SetPadWheel(pad, false);
    // Connected is set last, when the pad's name and wheel flag are already right.
    m_pInput->SetPadConnected(pad, true);
}

void SdlInputSource::PlugWheel(int deviceIndex)
{
    // A joystick that is neither a wheel nor a known controller is taken by neither function.
    if (SDL_JoystickGetDeviceType(deviceIndex) != SDL_JOYSTICK_TYPE_WHEEL) return;
    const int pad = TakePad(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    if (pad < 0) return;
    SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
    if (!joystick) return;
    Device& device = m_devices[pad];
    device = Device{};
    device.joystick = joystick;
    device.instance = SDL_JoystickInstanceID(joystick);
    device.wheel = true;
    const char* name = SDL_JoystickName(joystick);
    m_pInput->SetPadName(pad, name ? name : "");
    m_pInput->SetPadWheel(pad, true, name ? name : "");
    m_pInput->SetPadConnected(pad, true);
    // Force feedback is an extra: if it is refused, the wheel stays connected and keeps its
    // rumble.
    OpenHaptics(pad, name ? name : "wheel");
}

// Opens a wheel's force feedback, or logs why it cannot. The handle is kept only if the device can
// play all the lasting effects and the kicks.
void SdlInputSource::OpenHaptics(int pad, const char* name)
{
    Device& device = m_devices[pad];
    const char* reason = nullptr;
    // The haptic subsystem starts with the first wheel and then stays up until Close. A failed
    // start is tried again with the next wheel.
    if (!m_hapticInit && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) m_hapticInit = true;
    if (!m_hapticInit) reason = SDL_GetError();
    else if (SDL_JoystickIsHaptic(Joystick(device.joystick)) != 1) reason = "the device offers no haptics";
    else if (SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(Joystick(device.joystick))) {
        const unsigned needed = SDL_HAPTIC_SPRING | SDL_HAPTIC_DAMPER | SDL_HAPTIC_CONSTANT;
        // Every needed bit must be there: a device with a spring and a constant force but no
        // damper is closed again.
        if ((SDL_HapticQuery(haptic) & needed) == needed) {
            device.haptic = haptic;
            return;
        }
        SDL_HapticClose(haptic);
        reason = "no spring, damper and constant effects";
    } else {
        reason = SDL_GetError();
    }
    char line[256];
    // A long device name is cut to fit the buffer; the line still ends properly.
    std::snprintf(line, sizeof line, "input: %s on pad %d: force feedback refused (%s); rumble only", name, pad,
                  reason && *reason ? reason : "unknown reason");
    Log(line);
}

// Closing also frees the effects uploaded to the device, so their ids mean nothing afterwards.
// Clearing the handle makes a second call harmless.
void SdlInputSource::CloseHaptics(Device& device)
{
    if (!device.haptic) return;
    SDL_HapticStopAll(Haptic(device.haptic));
    SDL_HapticClose(Haptic(device.haptic));
    device.haptic = nullptr;
}

// SDL reports a controller's removal both as a joystick and as a controller. The first report
// empties the entry, and the second finds no pad and returns.
void SdlInputSource::Unplug(int instanceId)
{
    const int pad = PadOf(instanceId);
    if (pad < 0) return;
    Device& device = m_devices[pad];
    // The haptic handle was opened from the joystick, so it is closed before it.
    CloseHaptics(device);
    if (device.controller) SDL_GameControllerClose(Controller(device.controller));
    else SDL_JoystickClose(Joystick(device.joystick));
    // Emptying the entry frees the pad for the next device plugged in.
    device = Device{};
    m_pInput->SetPadConnected(pad, false);
    m_pInput->SetPadWheel(pad, false);
    m_pInput->SetPadName(pad, {});
}

// Turns a wheel's axis into the names a controller uses, so the input maps need no axes of their
// own for wheels. Axes beyond the three are ignored.
void SdlInputSource::WheelAxis(int pad, int axis, int raw)
{
    const CWheelConfig* config = m_pInput->GetWheelConfig(pad);
    const bool combined = config && config->m_bCombinePedals;
    if (axis == kSteeringAxis) {
        m_pInput->SetAxis(pad, "LX", AxisValue(raw));
    } else if (axis == kAcceleratorAxis && combined) {
        // One axis for both pedals: the accelerator pushes it up (negative), the brake down.
        const float v = AxisValue(raw);
        m_pInput->SetAxis(pad, "RT", std::max(-v, 0.0f));
        m_pInput->SetAxis(pad, "LT", std::max(v, 0.0f));
    } else if (axis == kAcceleratorAxis) {
        m_pInput->SetAxis(pad, "RT", PedalValue(raw));
    } else if (axis == kBrakeAxis && !combined) {
        m_pInput->SetAxis(pad, "LT", PedalValue(raw));
    }
}

void SdlInputSource::WheelHat(int pad, int value)
{
    // The value is a set of bits for the hat's present position: up and right together set two
    // buttons. All four are written each time, so a direction that was left is released.
    m_pInput->SetButton(pad, "DPAD_UP", value & SDL_HAT_UP);
    m_pInput->SetButton(pad, "DPAD_DOWN", value & SDL_HAT_DOWN);
    m_pInput->SetButton(pad, "DPAD_LEFT", value & SDL_HAT_LEFT);
    m_pInput->SetButton(pad, "DPAD_RIGHT", value & SDL_HAT_RIGHT);
}

// Brings the wheel's effects in line with the pad's feedback. Lasting effects are compared with
// what was applied last, and only the differences go to the device; kicks are played as they come.
void SdlInputSource::PlayForces(int pad)
{
    Device& device = m_devices[pad];
    const CPadFeedback* feedback = m_pInput->GetPadFeedback(pad);
    if (!device.haptic || !feedback) return;
    SDL_Haptic* haptic = Haptic(device.haptic);
    const HapticEffectSet set = MapFeedbackToHaptics(*feedback, device.frontalSeen, device.sideSeen);
    // The counts are taken over straight after the mapping, so a collision gives its kick in one
    // poll and not again in the next.
    device.frontalSeen = feedback->frontalCollisions;
    device.sideSeen = feedback->sideCollisions;
    const HapticEffectRecord* lasting[3] = {&set.spring, &set.damper, &set.constant};
    for (int i = 0; i < 3; ++i) {
        const HapticEffectRecord& want = *lasting[i];
        HapticEffectRecord& now = device.applied[i];
        if (want == now) continue;
        int& id = device.effects[i];
        if (!want.on) {
            // The effect is stopped but keeps its id and its place on the device, ready to be
            // updated and run again.
            if (id >= 0) SDL_HapticStopEffect(haptic, id);
        } else {
            SDL_HapticEffect effect = EffectOf(want);
            if (id < 0) id = SDL_HapticNewEffect(haptic, &effect);
            else SDL_HapticUpdateEffect(haptic, id, &effect);
            // Run only on the change from off to on: an effect that is already playing takes the
            // update without starting over.
            if (id >= 0 && !now.on) SDL_HapticRunEffect(haptic, id, 1);
        }
        now = want;
    }
    for (int k = 0; k < set.kickCount; ++k) {
        const HapticEffectRecord& kick = set.kicks[k];
        // Front and side have separate slots, so a kick from one side does not overwrite the other
        // when both come in the same poll.
        int& id = device.effects[kick.direction == HapticEffectRecord::kSide ? kSideKick : kFrontalKick];
        SDL_HapticEffect effect = EffectOf(kick);
        if (id < 0) id = SDL_HapticNewEffect(haptic, &effect);
        else SDL_HapticUpdateEffect(haptic, id, &effect);
        // Kicks are not compared with an earlier one: a second of equal strength has to be felt
        // too.
        if (id >= 0) SDL_HapticRunEffect(haptic, id, 1);
    }
}

// Answers whether the event is of a kind handled here, even if no pad matched it. False lets the
// caller offer the event to the key router.
bool SdlInputSource::HandleEvent(const SDL_Event& event)
{
    if (!m_pInput) return false;
    switch (event.type) {
    // For the added events which is a device index, for the removed ones an instance id; the two
    // are not interchangeable.
    case SDL_JOYDEVICEADDED: PlugWheel(event.jdevice.which); break;
    case SDL_CONTROLLERDEVICEADDED: PlugController(event.cdevice.which); break;
    case SDL_JOYDEVICEREMOVED: Unplug(event.jdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Unplug(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int pad = PadOf(event.cbutton.which);
        const std::string_view name = ButtonName(event.cbutton.button);
        if (pad >= 0 && !m_devices[pad].wheel && !name.empty())
            m_pInput->SetButton(pad, name, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int pad = PadOf(event.caxis.which);
        const std::string_view name = AxisName(event.caxis.axis);
        float value = AxisValue(event.caxis.value);
        // SDL counts a stick pushed down as positive, so 32767 on a vertical axis becomes -1 here.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
        if (pad >= 0 && !m_devices[pad].wheel && !name.empty()) m_pInput->SetAxis(pad, name, value);
        break;
    }
    case SDL_JOYAXISMOTION: {
        const int pad = PadOf(event.jaxis.which);
        // An open controller also sends plain joystick events beside its controller events. The
        // wheel test drops them, or one movement would be set twice under different names.
        if (pad >= 0 && m_devices[pad].wheel) WheelAxis(pad, event.jaxis.axis, event.jaxis.value);
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        const int pad = PadOf(event.jbutton.which);
        const std::string_view name = WheelButtonName(event.jbutton.button);
        if (pad >= 0 && m_devices[pad].wheel && !name.empty())
            m_pInput->SetButton(pad, name, event.type == SDL_JOYBUTTONDOWN);
        break;
    }
    case SDL_JOYHATMOTION: {
        const int pad = PadOf(event.jhat.which);
        // Only the first hat becomes the directional buttons; a second one would otherwise
        // overwrite its state.
        if (pad >= 0 && m_devices[pad].wheel && event.jhat.hat == 0) WheelHat(pad, event.jhat.value);
        break;
    }
    default: return false;
    }
    return true;
}

// Peeks at up to 16 queued window events and leaves them in the queue for the window's own pump.
// An error from SDL gives a negative count and so reads as no focus loss.
bool SdlInputSource::FocusLossQueued()
{
    SDL_Event events[16];
    const int count = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_FOCUS_LOST) return true;
    return false;
}

void SdlInputSource::Poll()
{
    if (!m_pInput) return;
    // Taking events by range does not gather new ones, so SDL is pumped first; otherwise the poll
    // would see only what was already queued.
    SDL_PumpEvents();
    // The actions are read once, after every event of the frame (also those the window took
    // from the queue and handed in since the last poll).
    m_pInput->HoldRefresh(true);
    if (m_pKeys) m_pKeys->BeginPoll();
    // The range below runs from the first joystick event to just before the first touch event and
    // so covers joysticks and controllers, including their plugging and unplugging.
    SDL_Event event;
    // Only device events (and key events for the router): the window's own events stay
    // queued for the window layer.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_FINGERDOWN - 1) > 0) HandleEvent(event);
    // When the focus goes, SDL queues a release for every key held and then the window's
    // focus event. Those keys are left to the window's own pump, which hands them over in
    // that order with the focus event: the frame that lets the keys go is the frame that
    // knows the window lost the focus (taken here, the keys went a frame before it).
    if (m_pKeys && !FocusLossQueued())
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYUP) > 0) m_pKeys->HandleEvent(event);
    // Releasing the hold comes after both loops, so the actions are read from the frame's complete
    // state and not halfway through it.
    m_pInput->HoldRefresh(false);
    if (m_pKeys) m_pKeys->EndPoll();
    // The forces come last, so a wheel plugged in during this poll is already served and an
    // unplugged one has no handle left to play on.
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad)
        if (m_devices[pad].haptic) PlayForces(pad);
}

} // namespace ZUN
