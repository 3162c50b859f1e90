// Feeds the engine input's pads from SDL2 game controllers: up to four controllers take
// pads 0 to 3 in the order they are plugged; buttons, sticks and triggers reach the pad
// under the names the action maps use (A, B, X, Y, BACK, START, LB, RB, LS, RS, DPAD_UP,
// DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT; axes LX, LY, RX, RY, LT, RT). Plugging and unplugging
// reach the game as the input's change event. The pads' motors drive the controllers'
// rumble.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/engine/InputManager.h"

namespace ZUN {

class SdlInputSource {
public:
    SdlInputSource() = default;
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Starts SDL's controller support; false (with SDL's reason in `error`) when it cannot.
    bool Open(CInputManager* input, std::string* error = nullptr);
    // Once per frame, before the game reads its actions: takes SDL's pending events.
    void Poll();
    void Close();
    bool IsOpen() const { return m_pInput != nullptr; }

    // The action-map names of SDL's controller buttons and axes (empty for those without).
    static std::string_view ButtonName(int sdlButton);
    static std::string_view AxisName(int sdlAxis);
    // SDL's axis range (-32768 to 32767) as the input's -1 to 1.
    static float AxisValue(int raw);
    // A pad's motors as SDL's two rumble strengths: the first motor drives the low-frequency
    // (large) one, the second the high-frequency one (the first again for a pad of one motor);
    // values held to 0 to 1 (not-a-number as 0), scaled to 0 to 65535.
    static void RumbleStrengths(int count, const float* values, uint16_t& low, uint16_t& high);

private:
    void Plug(int deviceIndex);
    void Unplug(int instanceId);
    int PadOf(int instanceId) const;
    // The input's motor sink: the pad's controller rumbles for the milliseconds given (0
    // stops it).
    static void OnMotors(void* context, int pad, int count, const float* values, uint32_t milliseconds);

    CInputManager* m_pInput = nullptr;
    void* m_controllers[CInputManager::kPadCount] = {};
    int m_instances[CInputManager::kPadCount] = {-1, -1, -1, -1};
};

} // namespace ZUN
