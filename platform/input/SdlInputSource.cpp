#include "platform/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace ZUN {

namespace {

SDL_GameController* Controller(void* p) { return static_cast<SDL_GameController*>(p); }

} // namespace

SdlInputSource::~SdlInputSource() { Close(); }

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
    // SDL's sticks read positive downwards; the maps read up as positive (below).
    case SDL_CONTROLLER_AXIS_LEFTY: return "LY";
    case SDL_CONTROLLER_AXIS_RIGHTX: return "RX";
    case SDL_CONTROLLER_AXIS_RIGHTY: return "RY";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RT";
    default: return {};
    }
}

float SdlInputSource::AxisValue(int raw)
{
    const float v = raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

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
    if (!self || pad < 0 || pad >= CInputManager::kPadCount || !self->m_controllers[pad]) return;
    uint16_t low = 0, high = 0;
    RumbleStrengths(count, values, low, high);
    // A controller without rumble refuses; nothing else is to be done about it.
    SDL_GameControllerRumble(Controller(self->m_controllers[pad]), low, high, milliseconds);
}

bool SdlInputSource::Open(CInputManager* input, std::string* error)
{
    if (!input) {
        if (error) *error = "no input manager";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    m_pInput = input;
    input->SetMotorSink(&SdlInputSource::OnMotors, this);
    // Controllers already plugged arrive as "added" events on the first poll.
    return true;
}

void SdlInputSource::Close()
{
    if (!m_pInput) return;
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad)
        if (m_controllers[pad]) Unplug(m_instances[pad]);
    m_pInput->SetMotorSink(nullptr, nullptr);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_pInput = nullptr;
}

int SdlInputSource::PadOf(int instanceId) const
{
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad)
        if (m_controllers[pad] && m_instances[pad] == instanceId) return pad;
    return -1;
}

void SdlInputSource::Plug(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex)) return;
    const int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (PadOf(instance) >= 0) return;
    for (int pad = 0; pad < CInputManager::kPadCount; ++pad) {
        if (m_controllers[pad]) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return;
        m_controllers[pad] = controller;
        m_instances[pad] = instance;
        m_pInput->SetPadConnected(pad, true);
        return;
    }
}

void SdlInputSource::Unplug(int instanceId)
{
    const int pad = PadOf(instanceId);
    if (pad < 0) return;
    SDL_GameControllerClose(Controller(m_controllers[pad]));
    m_controllers[pad] = nullptr;
    m_instances[pad] = -1;
    m_pInput->SetPadConnected(pad, false);
}

void SdlInputSource::Poll()
{
    if (!m_pInput) return;
    SDL_PumpEvents();
    SDL_Event event;
    // Only controller events: the window's own events stay queued for the window layer.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: Plug(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Unplug(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int pad = PadOf(event.cbutton.which);
            const std::string_view name = ButtonName(event.cbutton.button);
            if (pad >= 0 && !name.empty()) m_pInput->SetButton(pad, name, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int pad = PadOf(event.caxis.which);
            const std::string_view name = AxisName(event.caxis.axis);
            float value = AxisValue(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) value = -value;
            if (pad >= 0 && !name.empty()) m_pInput->SetAxis(pad, name, value);
            break;
        }
        default: break;
        }
    }
}

} // namespace ZUN
