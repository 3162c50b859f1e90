// The keys a player presses on a real keyboard, under every name the game reads them by: one
// row per SDL scancode with the action maps' name, the PC keyboard's virtual key and the
// numbered input's code. Enter is "ENTER" in the maps, the virtual key RETURN and code 28:
// one key.
#pragma once
#include <cstdint>
#include <span>

namespace ZUN {

struct SdlKey {
    int32_t scancode;   // SDL_Scancode
    const char* name;   // the action maps' name (CInputManager::SetKey)
    int32_t virtualKey; // ZUN::Keyboard's virtual key
    int32_t inputData;  // the numbered input's code (FindInputData); -1 for none
};

// Every row, in scancode order.
std::span<const SdlKey> SdlKeys();
// The row of a scancode, or null for a key the game does not read.
const SdlKey* FindSdlKey(int32_t scancode);

} // namespace ZUN
