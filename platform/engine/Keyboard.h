// The PC keyboard as the Windows calls give it: 256 virtual-key states and each key's
// character on a US layout (shift for the second row of characters). Headless: tests and the
// device script ("key <NAME> down|up" with a single letter or digit, SPACE, BACK, RETURN ...)
// press and release keys here.
#pragma once
#include <cstdint>
#include <string_view>

namespace ZUN {

// Virtual-key codes the game names.
enum : int32_t {
    kVkLeftButton = 0x01,
    kVkRightButton = 0x02,
    kVkMiddleButton = 0x04,
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12, // either Alt key
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkF1 = 0x70, // F1 to F12 follow in order
};

namespace Keyboard {
// Presses or releases a key (codes outside 0-255 change nothing).
void SetKeyDown(int32_t virtualKey, bool down);
void ReleaseAllKeys();
// How often the key went down since the program started (0 for codes outside 0-255): a reader
// that keeps the count it last saw learns of a press that was let go again before it looked.
uint32_t GetPressCount(int32_t virtualKey);
// A text field took the typed keys (its keyboard read them); the count of such reads lets the
// menus learn that someone is typing: while a field takes the keys, a key that types is a
// character, not also a menu button.
void NoteTextInput();
uint32_t GetTextInputCount();
// Whether the key types in a text field: it gives a character of its own (a letter, a digit,
// the space, punctuation) or is the backspace that takes one back. Enter, Escape, Tab and the
// arrows do not.
bool TypesText(int32_t virtualKey);
// The code of a key name ("A", "7", "SPACE", "BACK" or "BACKSPACE", "RETURN" or "ENTER", "SHIFT",
// "CONTROL", "ALT", "ESCAPE", "TAB", "LEFT", "RIGHT", "UP", "DOWN", "F1" to "F12"), or -1.
int32_t VirtualKeyFromName(std::string_view name);
} // namespace Keyboard

// The four Windows calls, in their forms.
// Copies the 256 key states (bit 7 set while down); true.
bool GetKeyboardState(uint8_t state[256]);
// Bit 15 set while the key is down.
int16_t GetKeyState(int32_t virtualKey);
// Map type 0: the key's scan code (0 for none); other map types answer 0.
uint32_t MapVirtualKeyA(uint32_t code, uint32_t mapType);
// The key's character with the given key states (shift from them) written to the buffer:
// 1, or 0 for a key that gives none (also for a buffer of no room).
int32_t ToUnicode(uint32_t virtualKey, uint32_t scanCode, const uint8_t* keyState, char16_t* buffer, int32_t bufferSize,
                  uint32_t flags);

} // namespace ZUN
