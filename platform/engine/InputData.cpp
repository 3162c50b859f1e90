/*
 * Turns input numbers and control names into input records, using two constant tables, one for
 * keys and one for pad controls. A key has two numberings: the scan code stored in its record, and
 * the keyboard code, which is simply the record's index, so the order of the key table is part of
 * its meaning. Lookups by number or by name first choose the table from the device kind, then
 * search it front to back. The answers point into the tables themselves, so a caller has nothing
 * to free.
 */
#include "platform/engine/InputData.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace ZUN {

namespace {

// The keyboard's keys by scan code, in scan-code order: their place in this list is their
// keyboard code (0 the escape key ... 143).
constexpr CInputData kKeys[] = {
    {1, CInputData::kKey, "ESCAPE"}, {2, CInputData::kKey, "1"}, {3, CInputData::kKey, "2"},
    {4, CInputData::kKey, "3"}, {5, CInputData::kKey, "4"}, {6, CInputData::kKey, "5"},
    {7, CInputData::kKey, "6"}, {8, CInputData::kKey, "7"}, {9, CInputData::kKey, "8"},
    {10, CInputData::kKey, "9"}, {11, CInputData::kKey, "0"}, {12, CInputData::kKey, "MINUS"},
    {13, CInputData::kKey, "EQUALS"}, {14, CInputData::kKey, "BACK"}, {15, CInputData::kKey, "TAB"},
    {16, CInputData::kKey, "Q"}, {17, CInputData::kKey, "W"}, {18, CInputData::kKey, "E"},
    {19, CInputData::kKey, "R"}, {20, CInputData::kKey, "T"}, {21, CInputData::kKey, "Y"},
    {22, CInputData::kKey, "U"}, {23, CInputData::kKey, "I"}, {24, CInputData::kKey, "O"},
    {25, CInputData::kKey, "P"}, {26, CInputData::kKey, "LBRACKET"}, {27, CInputData::kKey, "RBRACKET"},
    {28, CInputData::kKey, "RETURN"}, {29, CInputData::kKey, "CONTROL"}, {30, CInputData::kKey, "A"},
    {31, CInputData::kKey, "S"}, {32, CInputData::kKey, "D"}, {33, CInputData::kKey, "F"},
    {34, CInputData::kKey, "G"}, {35, CInputData::kKey, "H"}, {36, CInputData::kKey, "J"},
    {37, CInputData::kKey, "K"}, {38, CInputData::kKey, "L"}, {39, CInputData::kKey, "SEMICOLON"},
    {40, CInputData::kKey, "APOSTROPHE"}, {41, CInputData::kKey, "GRAVE"}, {42, CInputData::kKey, "SHIFT"},
    {43, CInputData::kKey, "BACKSLASH"}, {44, CInputData::kKey, "Z"}, {45, CInputData::kKey, "X"},
    {46, CInputData::kKey, "C"}, {47, CInputData::kKey, "V"}, {48, CInputData::kKey, "B"},
    {49, CInputData::kKey, "N"}, {50, CInputData::kKey, "M"}, {51, CInputData::kKey, "COMMA"},
    {52, CInputData::kKey, "PERIOD"}, {53, CInputData::kKey, "SLASH"}, {54, CInputData::kKey, "RSHIFT"},
    {55, CInputData::kKey, "MULTIPLY"}, {56, CInputData::kKey, "ALT"}, {57, CInputData::kKey, "SPACE"},
    {58, CInputData::kKey, "CAPITAL"}, {59, CInputData::kKey, "F1"}, {60, CInputData::kKey, "F2"},
    {61, CInputData::kKey, "F3"}, {62, CInputData::kKey, "F4"}, {63, CInputData::kKey, "F5"},
    {64, CInputData::kKey, "F6"}, {65, CInputData::kKey, "F7"}, {66, CInputData::kKey, "F8"},
    {67, CInputData::kKey, "F9"}, {68, CInputData::kKey, "F10"}, {69, CInputData::kKey, "NUMLOCK"},
    {70, CInputData::kKey, "SCROLL"}, {71, CInputData::kKey, "NUMPAD7"}, {72, CInputData::kKey, "NUMPAD8"},
    {73, CInputData::kKey, "NUMPAD9"}, {74, CInputData::kKey, "SUBTRACT"}, {75, CInputData::kKey, "NUMPAD4"},
    {76, CInputData::kKey, "NUMPAD5"}, {77, CInputData::kKey, "NUMPAD6"}, {78, CInputData::kKey, "ADD"},
    {79, CInputData::kKey, "NUMPAD1"}, {80, CInputData::kKey, "NUMPAD2"}, {81, CInputData::kKey, "NUMPAD3"},
    {82, CInputData::kKey, "NUMPAD0"}, {83, CInputData::kKey, "DECIMAL"}, {86, CInputData::kKey, "OEM_102"},
    {87, CInputData::kKey, "F11"}, {88, CInputData::kKey, "F12"}, {100, CInputData::kKey, "F13"},
    {101, CInputData::kKey, "F14"}, {102, CInputData::kKey, "F15"}, {112, CInputData::kKey, "KANA"},
    {115, CInputData::kKey, "ABNT_C1"}, {121, CInputData::kKey, "CONVERT"}, {123, CInputData::kKey, "NOCONVERT"},
    {125, CInputData::kKey, "YEN"}, {126, CInputData::kKey, "ABNT_C2"}, {141, CInputData::kKey, "NUMPADEQUALS"},
    {144, CInputData::kKey, "PREVTRACK"}, {145, CInputData::kKey, "AT"}, {146, CInputData::kKey, "COLON"},
    {147, CInputData::kKey, "UNDERLINE"}, {148, CInputData::kKey, "KANJI"}, {149, CInputData::kKey, "STOP"},
    {150, CInputData::kKey, "AX"}, {151, CInputData::kKey, "UNLABELED"}, {153, CInputData::kKey, "NEXTTRACK"},
    {156, CInputData::kKey, "NUMPADENTER"}, {157, CInputData::kKey, "RCONTROL"}, {160, CInputData::kKey, "MUTE"},
    {161, CInputData::kKey, "CALCULATOR"}, {162, CInputData::kKey, "PLAYPAUSE"},
    {164, CInputData::kKey, "MEDIASTOP"}, {174, CInputData::kKey, "VOLUMEDOWN"},
    {176, CInputData::kKey, "VOLUMEUP"}, {178, CInputData::kKey, "WEBHOME"},
    {179, CInputData::kKey, "NUMPADCOMMA"}, {181, CInputData::kKey, "DIVIDE"}, {183, CInputData::kKey, "SYSRQ"},
    {184, CInputData::kKey, "RALT"}, {197, CInputData::kKey, "PAUSE"}, {199, CInputData::kKey, "HOME"},
    {200, CInputData::kKey, "UP"}, {201, CInputData::kKey, "PRIOR"}, {203, CInputData::kKey, "LEFT"},
    {205, CInputData::kKey, "RIGHT"}, {207, CInputData::kKey, "END"}, {208, CInputData::kKey, "DOWN"},
    {209, CInputData::kKey, "NEXT"}, {210, CInputData::kKey, "INSERT"}, {211, CInputData::kKey, "DELETE"},
    {219, CInputData::kKey, "LWIN"}, {220, CInputData::kKey, "RWIN"}, {221, CInputData::kKey, "APPS"},
    {222, CInputData::kKey, "POWER"}, {223, CInputData::kKey, "SLEEP"}, {227, CInputData::kKey, "WAKE"},
    {229, CInputData::kKey, "WEBSEARCH"}, {230, CInputData::kKey, "WEBFAVORITES"},
    {231, CInputData::kKey, "WEBREFRESH"}, {232, CInputData::kKey, "WEBSTOP"},
    {233, CInputData::kKey, "WEBFORWARD"}, {234, CInputData::kKey, "WEBBACK"},
    {235, CInputData::kKey, "MYCOMPUTER"}, {236, CInputData::kKey, "MAIL"},
    {237, CInputData::kKey, "MEDIASELECT"},
};
// The index is the keyboard code, so a row added or dropped shifts the codes after it: F11, scan
// code 87, is code 84 only because 84 rows stand before it. This check catches a wrong count but
// not a wrong order.
static_assert(std::size(kKeys) == kKeyboardCodeCount);

// A pad's controls; a wheel is a pad whose triggers are its pedals.
constexpr CInputData kPadControls[] = {
    {0, CInputData::kButton, "A"},
    {1, CInputData::kButton, "B"},
    {2, CInputData::kButton, "X"},
    {3, CInputData::kButton, "Y"},
    {4, CInputData::kButton, "LB"},
    {5, CInputData::kButton, "RB"},
    {6, CInputData::kButton, "BACK"},
    {7, CInputData::kButton, "START"},
    {8, CInputData::kButton, "DPAD_UP"},
    {9, CInputData::kButton, "DPAD_DOWN"},
    {10, CInputData::kButton, "DPAD_LEFT"},
    {11, CInputData::kButton, "DPAD_RIGHT"},
    {14, CInputData::kButton, "LS"},
    {15, CInputData::kButton, "RS"},
    {16, CInputData::kAxisPositive, "LT"},
    {17, CInputData::kAxisPositive, "RT"},
};

// Searches by number instead of indexing, because both tables have gaps: scan codes 84 and 85 and
// pad numbers 12 and 13 have no row and give null. Taking the array by reference lets the loop
// know its length.
template <size_t N>
const CInputData* Find(const CInputData (&table)[N], int32_t id)
{
    for (const CInputData& input : table)
        if (input.m_iId == id) return &input;
    return nullptr;
}

} // namespace

int32_t ScanCodeOfKeyboardCode(int32_t code)
{
    // The range test comes first because the code is used directly as an index. Code 83 gives scan
    // code 86, not 84, since the table skips 84 and 85.
    return code >= 0 && code < kKeyboardCodeCount ? kKeys[code].m_iId : -1;
}

int32_t KeyboardCodeOfScanCode(int32_t scanCode)
{
    // There is no index for this direction, so the table is walked. Scan codes are unique in it,
    // so the first match is the only one: 86 gives 83, while 84 gives -1.
    for (int32_t code = 0; code < kKeyboardCodeCount; ++code)
        if (kKeys[code].m_iId == scanCode) return code;
    return -1;
}

const CInputData* FindInputDataByControl(std::string_view control, int32_t kind)
{
    // "ENTER" and "BACKSPACE" are the names the real keyboard gives two of the keys.
    const bool keys = kind == kInputDataKeyboard || kind == kInputDataKeys;
    // Only the local view is changed, so the record found for "ENTER" still carries "RETURN" as
    // its control name. The pad kinds are left out: their names are looked up exactly as given.
    if (keys && control == "ENTER") control = "RETURN";
    if (keys && control == "BACKSPACE") control = "BACK";
    // Compares the whole text with its case, so "F1" does not match "F10" and "q" finds nothing.
    // The control is captured by value, so this must stay below the two renamings.
    const auto named = [control](const CInputData& input) { return control == input.m_szControl; };
    switch (kind) {
    case kInputDataKeyboard:
    case kInputDataKeys: {
        const auto it = std::find_if(std::begin(kKeys), std::end(kKeys), named);
        // Turns the iterator into a pointer to the constant table row, which stays valid after the
        // call.
        return it == std::end(kKeys) ? nullptr : &*it;
    }
    case kInputDataPad:
    case kInputDataWheel: {
        const auto it = std::find_if(std::begin(kPadControls), std::end(kPadControls), named);
        return it == std::end(kPadControls) ? nullptr : &*it;
    }
    // Kinds without a table, 3 among them, give null instead of falling back to the keys.
    default: return nullptr;
    }
}

// The kind decides what a number means: 16 is the Q key for the two keyboard kinds, but the LT
// trigger for a pad or a wheel.
const CInputData* FindInputData(int32_t id, int32_t kind)
{
    switch (kind) {
    case kInputDataKeyboard:
    case kInputDataKeys: return Find(kKeys, id);
    case kInputDataPad:
    case kInputDataWheel: return Find(kPadControls, id);
    default: return nullptr;
    }
}

} // namespace ZUN
