/*
 * Holds the constant table that ties each SDL scancode to the names and codes the game reads, and
 * looks rows up by scancode. The rows must stay in strictly rising scancode order, because
 * FindSdlKey uses a binary search; a check at compile time enforces it. Keys of a pair, such as
 * the two Shifts, have a row each with the same virtual key, which is how the key router finds a
 * key's twin.
 */
#include "platform/input/SdlKeyTable.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>

#include "platform/engine/Keyboard.h"

namespace ZUN {

namespace {

// Letters and digits are their own virtual keys; the codes are the US keyboard's scan codes
// (the arrows in their extended form, 0xE0 folded in as 128 + code).
constexpr SdlKey kKeys[] = {
    {SDL_SCANCODE_A, "A", 'A', 30},
    {SDL_SCANCODE_B, "B", 'B', 48},
    {SDL_SCANCODE_C, "C", 'C', 46},
    {SDL_SCANCODE_D, "D", 'D', 32},
    {SDL_SCANCODE_E, "E", 'E', 18},
    {SDL_SCANCODE_F, "F", 'F', 33},
    {SDL_SCANCODE_G, "G", 'G', 34},
    {SDL_SCANCODE_H, "H", 'H', 35},
    {SDL_SCANCODE_I, "I", 'I', 23},
    {SDL_SCANCODE_J, "J", 'J', 36},
    {SDL_SCANCODE_K, "K", 'K', 37},
    {SDL_SCANCODE_L, "L", 'L', 38},
    {SDL_SCANCODE_M, "M", 'M', 50},
    {SDL_SCANCODE_N, "N", 'N', 49},
    {SDL_SCANCODE_O, "O", 'O', 24},
    {SDL_SCANCODE_P, "P", 'P', 25},
    {SDL_SCANCODE_Q, "Q", 'Q', 16},
    {SDL_SCANCODE_R, "R", 'R', 19},
    {SDL_SCANCODE_S, "S", 'S', 31},
    {SDL_SCANCODE_T, "T", 'T', 20},
    {SDL_SCANCODE_U, "U", 'U', 22},
    {SDL_SCANCODE_V, "V", 'V', 47},
    {SDL_SCANCODE_W, "W", 'W', 17},
    {SDL_SCANCODE_X, "X", 'X', 45},
    {SDL_SCANCODE_Y, "Y", 'Y', 21},
    {SDL_SCANCODE_Z, "Z", 'Z', 44},
    {SDL_SCANCODE_1, "1", '1', 2},
    {SDL_SCANCODE_2, "2", '2', 3},
    {SDL_SCANCODE_3, "3", '3', 4},
    {SDL_SCANCODE_4, "4", '4', 5},
    {SDL_SCANCODE_5, "5", '5', 6},
    {SDL_SCANCODE_6, "6", '6', 7},
    {SDL_SCANCODE_7, "7", '7', 8},
    {SDL_SCANCODE_8, "8", '8', 9},
    {SDL_SCANCODE_9, "9", '9', 10},
    {SDL_SCANCODE_0, "0", '0', 11},
    {SDL_SCANCODE_RETURN, "ENTER", kVkReturn, 28},
    {SDL_SCANCODE_ESCAPE, "ESCAPE", kVkEscape, 1},
    {SDL_SCANCODE_BACKSPACE, "BACKSPACE", kVkBack, 14},
    {SDL_SCANCODE_TAB, "TAB", kVkTab, 15},
    {SDL_SCANCODE_SPACE, "SPACE", kVkSpace, 57},
    {SDL_SCANCODE_F1, "F1", kVkF1 + 0, 59},
    {SDL_SCANCODE_F2, "F2", kVkF1 + 1, 60},
    {SDL_SCANCODE_F3, "F3", kVkF1 + 2, 61},
    {SDL_SCANCODE_F4, "F4", kVkF1 + 3, 62},
    {SDL_SCANCODE_F5, "F5", kVkF1 + 4, 63},
    {SDL_SCANCODE_F6, "F6", kVkF1 + 5, 64},
    {SDL_SCANCODE_F7, "F7", kVkF1 + 6, 65},
    {SDL_SCANCODE_F8, "F8", kVkF1 + 7, 66},
    {SDL_SCANCODE_F9, "F9", kVkF1 + 8, 67},
    {SDL_SCANCODE_F10, "F10", kVkF1 + 9, 68},
    {SDL_SCANCODE_F11, "F11", kVkF1 + 10, 87},
    {SDL_SCANCODE_F12, "F12", kVkF1 + 11, 88},
    {SDL_SCANCODE_RIGHT, "RIGHT", kVkRight, 205},
    {SDL_SCANCODE_LEFT, "LEFT", kVkLeft, 203},
    {SDL_SCANCODE_DOWN, "DOWN", kVkDown, 208},
    {SDL_SCANCODE_UP, "UP", kVkUp, 200},
    {SDL_SCANCODE_KP_ENTER, "ENTER", kVkReturn, 28},
    {SDL_SCANCODE_LCTRL, "CONTROL", kVkControl, 29},
    {SDL_SCANCODE_LSHIFT, "SHIFT", kVkShift, 42},
    {SDL_SCANCODE_LALT, "ALT", kVkMenu, -1},
    {SDL_SCANCODE_RCTRL, "CONTROL", kVkControl, 29},
    {SDL_SCANCODE_RSHIFT, "SHIFT", kVkShift, 42},
    {SDL_SCANCODE_RALT, "ALT", kVkMenu, -1},
};

// Compares each row with the one before it. Equal scancodes fail as well as falling ones, so a
// scancode can have only one row. A new key therefore goes where its SDL scancode falls, not at
// the end of the table.
constexpr bool InScancodeOrder()
{
    for (size_t i = 1; i < std::size(kKeys); ++i)
        if (kKeys[i - 1].scancode >= kKeys[i].scancode) return false;
    return true;
}
static_assert(InScancodeOrder(), "the key table is searched by scancode");

} // namespace

// The span is a view of the static table: it owns nothing and stays valid for the whole run, as do
// the row pointers FindSdlKey returns.
std::span<const SdlKey> SdlKeys() { return kKeys; }

const SdlKey* FindSdlKey(int32_t scancode)
{
    // Finds the first row whose scancode is not below the one asked for, which need not be the
    // same key. Scancode 82 (Up) stops at its own row; 83 has no row and stops at the keypad
    // Enter, 88.
    const auto* it = std::lower_bound(std::begin(kKeys), std::end(kKeys), scancode,
                                      [](const SdlKey& key, int32_t code) { return key.scancode < code; });
    // The end must be ruled out before the row is read: a scancode above the right Alt's 230 gets
    // there. A negative scancode stops at the first row, A, fails the comparison and gives null
    // too.
    return it != std::end(kKeys) && it->scancode == scancode ? it : nullptr;
}

} // namespace ZUN
