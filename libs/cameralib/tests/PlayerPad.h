// The player's pad as the camera tests drive it: one action map "Cam" on pad 0 with both
// sticks, the triggers and four buttons, moved through the scriptable device.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/targets/ExtendedInput.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

namespace camtest {

inline const char* const kCamMaps = R"(map Cam pad 0
MoveRight axis LX +
MoveLeft axis LX -
MoveUp axis LY +
MoveDown axis LY -
TurnRight axis RX +
TurnLeft axis RX -
TiltUp axis RY +
TiltDown axis RY -
ZoomIn axis RT
ZoomOut axis LT
Quarter button A
ResetPos button B
ResetAim button X
Glance button Y
)";

struct PlayerPad {
    ZUN::CInputManager input;
    int map = -1;

    PlayerPad()
    {
        std::string error;
        EXPECT_TRUE(input.LoadActionMaps(kCamMaps, &error)) << error;
        input.SetPadConnected(0, true);
        map = input.FindActionMap("Cam", 0);
    }
    // The stick or trigger at a deflection in [-1, 1] (full deflection reads 127).
    void Stick(const char* axis, float value) { input.SetAxis(0, axis, value); }
    // The stick deflected so that its action reads exactly `raw` (0 to 127).
    void StickRaw(const char* axis, int raw) { input.SetAxis(0, axis, float(raw) / 127.0f); }
    void Button(const char* button, bool down) { input.SetButton(0, button, down); }
    // Holds an action at a raw value; 128 is the full scale no device of ours reaches.
    void Pin(const char* action, int value) { EXPECT_TRUE(input.SetActionValue(map, ZUN::Hash64(action), value)); }
    void Release(const char* action) { input.ClearActionValue(map, ZUN::Hash64(action)); }

    void Attach(cameralib::CameraContext& context, float step = 0.1f)
    {
        context.inputManager = &input;
        context.gameTimeStep = step;
        context.realTimeStep = step;
    }
};

inline cameralib::CXR_ExtendedInput::SXR_Params PadAxis(const char* positive, const char* negative)
{
    cameralib::CXR_ExtendedInput::SXR_Params p;
    p.m_szActionMap = "Cam";
    if (positive) p.m_szPositiveCmdName = positive;
    if (negative) p.m_szNegativeCmdName = negative;
    return p;
}

} // namespace camtest
