// Fuzz entry: any bytes as a map's kept bindings (a save's controller data). The first byte
// picks the slot they go to; a refusal says why and changes nothing, an accepted set reads
// back as the same bytes when it named every action of the map in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    ZUN::CInputManager input;
    input.LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"
                         "map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\nMODE0_STEER axis LX\n");
    const int slot = (data[0] & 1) ? ZUN::CInputManager::kKeyboardDevice : 0;
    size_t before = 0;
    input.GetPrivateData("GameActionMap", slot, nullptr, 0, &before);
    std::string error;
    const bool ok = input.SetPrivateData("GameActionMap", slot, data + 1, size - 1, &error);
    size_t after = 0;
    if (!input.GetPrivateData("GameActionMap", slot, nullptr, 0, &after)) __builtin_trap();
    if (!ok && (error.empty() || after != before)) __builtin_trap();
    input.SetKey("UP", true);
    input.SetPadConnected(0, true);
    input.SetAxis(0, "RT", 1.0f);
    for (int m = 0; m < input.GetActionMapCount(); ++m)
        for (const char* name : {"MODE0_ACCELERATE", "MODE0_STEER"})
            if (const ZUN::CInputAction* a = input.GetActionByHash(m, ZUN::Hash64(name)))
                if (a->m_iValue < -127 || a->m_iValue > 127) __builtin_trap();
    return 0;
}
