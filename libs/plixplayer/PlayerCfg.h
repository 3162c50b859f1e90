// The UI player's built-in options: how many menu sound libraries it keeps, how many
// voices each movie sound has, which pads the menus listen to at start-up and the mouse's
// standby time. Process-wide values; nothing changes them at run time yet.
#pragma once
#include <cstdint>

class CXR_ZPlayerCfg {
public:
    static constexpr int kDefaultPadCount = 7;

    // Menu sound libraries loaded side by side (the game loads one: the common menu sounds).
    static uint32_t GetSoundLibrarySlots() { return 1; }
    // Voices of one movie sound: that many plays of it can sound at once.
    static uint8_t GetVoicesPerSound() { return 4; }
    // Whether the menus listen to that UI pad at start-up: the first pad only.
    static bool IsDefaultPad(int pad) { return pad == 0; }
    // Seconds without mouse movement before the pointer goes to sleep.
    static float GetMouseStandbyTime() { return 15.0f; }
};
