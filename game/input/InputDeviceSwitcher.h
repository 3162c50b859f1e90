// The player's input device as saved: the device index used last (4 keyboard, 0-3 pads).
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace ZUN {
class CInputManager;
}

class CXR_InputDeviceSwitcher {
public:
    static constexpr int32_t kKeyboard = 4;

    // The one switcher, created on first use.
    static CXR_InputDeviceSwitcher* GetInstance();

    // After a read from a save: a stored pad that is not among the pads connected from
    // pad 0 on without a gap reads as the keyboard. Without an input manager no pad counts.
    void CheckAfterRead(const ZUN::CInputManager* inputManager);

    int32_t m_iPrevDevice = 0;
    ZUN_METADATA_DECLARE(CXR_InputDeviceSwitcher);
};
