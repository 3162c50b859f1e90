/*
 * Asks the input manager for the same scrub direction twice, as key and as device input, and
 * returns the larger state: 0 and 90 give 90.
 */
#include "game/menu/controllers/ScrubStrength.h"

#include <algorithm>

#include "platform/engine/InputData.h"
#include "platform/engine/InputManager.h"

int32_t ReadScrubStrength(int32_t keyInput, int32_t deviceInput)
{
    const ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input) return 0;
    const int32_t key = input->GetButtonState(0, ZUN::FindInputData(keyInput, ZUN::kInputDataKeys));
    int32_t device = 0;
    constexpr const char* kMap = "GameActionMap";
    const int map = input->FindActionMap(kMap, 0);
    // A negative index means the map was not found; device then stays 0 and the key alone decides.
    if (map >= 0) {
        const int kind = input->GetDeviceType(kMap, input->GetActionMapDevice(map));
        device = input->GetButtonState(input->GetPhysicalDevice(map), ZUN::FindInputData(deviceInput, kind));
    }
    return std::max(key, device);
}
