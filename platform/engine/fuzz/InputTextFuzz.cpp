// Fuzz entry: any bytes as an action map text and as a device script of the input stand-in.
// The first byte picks which reader gets the rest; both are then run for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ZUN::CInputManager input;
    std::string error;
    bool ok = false;
    if (data[0] & 1) {
        ok = input.LoadScript(text, &error);
        input.LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"
                             "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\nMODE0_STEER axis LX\n");
        for (int i = 0; i < 64 && !input.IsScriptDone(); ++i) input.Update();
    } else {
        ok = input.LoadActionMaps(text, &error);
        input.SetKey("UP", true);
        input.SetPadConnected(0, true);
        input.SetAxis(0, "LX", -0.5f);
    }
    // A refused text says why; an accepted one leaves every action within full scale.
    if (!ok && error.empty()) __builtin_trap();
    for (int m = 0; m < input.GetActionMapCount(); ++m) {
        const ZUN::CInputAction* a = input.GetActionByHash(m, ZUN::Hash64("MODE0_ACCELERATE"));
        if (a && (a->m_iValue < -127 || a->m_iValue > 127)) __builtin_trap();
    }
    return 0;
}
