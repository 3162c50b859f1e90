// The engine's numbered inputs: pages that read a key, a button or a trigger directly,
// past the action maps, name it by a number and the kind of device it is on. Keyboard
// inputs are numbered by the key's scan code (16 Q, 17 W, 63 F5, 64 F6 ...); pad and wheel
// inputs by the pad's controls (0-13 buttons, 14-15 stick clicks, 16 the left trigger, 17
// the right trigger).
#pragma once
#include <cstdint>
#include <string_view>

namespace ZUN {

// Device kinds of the numbered inputs: the kinds CInputManager::GetDeviceType answers
// (keyboard 0, pad 1, wheel 2), and 4 for the keyboard's keys read without a map.
enum eInputDataKind : int32_t {
    kInputDataKeyboard = 0,
    kInputDataPad = 1,
    kInputDataWheel = 2,
    kInputDataKeys = 4,
};

// What a numbered input reads: a key, a pad button, or the positive half of a pad axis
// (a trigger), by the names the action maps and the device model use.
struct CInputData {
    enum eSource : uint8_t { kKey, kButton, kAxisPositive };
    int32_t m_iId;
    eSource m_eSource;
    const char* m_szControl;
};

// The keyboard's keys are also counted 0 to 143 in scan-code order (their keyboard codes: 0
// the escape key, 15 Q, 120 the up arrow), the numbers a page that lists every key walks.
inline constexpr int32_t kKeyboardCodeCount = 144;
// The scan code of a keyboard code; -1 outside 0-143.
int32_t ScanCodeOfKeyboardCode(int32_t code);
// The keyboard code of a scan code; -1 for a scan code that is no key.
int32_t KeyboardCodeOfScanCode(int32_t scanCode);
// The input a control of an action map names on that kind of device ("Q", "RETURN" or
// "ENTER" on a keyboard, "A" or "RT" on a pad or wheel); null for a name the kind lacks.
const CInputData* FindInputDataByControl(std::string_view control, int32_t kind);

// The input of that number on that kind of device (both keyboard kinds share the keys, pad
// and wheel the pad's controls); null when the kind has no such input. The record lives as
// long as the process.
const CInputData* FindInputData(int32_t id, int32_t kind);

} // namespace ZUN
