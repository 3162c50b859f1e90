// The headless keyboard: key states set by tests and scripts, characters of a US layout.
#include "platform/engine/Keyboard.h"

#include <array>
#include <atomic>
#include <cstring>

namespace ZUN {

namespace {
// Indexed by virtual key: 0x80 while the key is down, 0 while it is up.
std::array<uint8_t, 256> s_keys{};
// Counts changes from up to down and is not reset by ReleaseAllKeys, so comparing two counts
// reveals a press that came and went in between.
std::array<uint32_t, 256> s_presses{};
// Read by the menus' input on the main thread; atomic so that a reader elsewhere stays defined.
std::atomic<uint32_t> s_textInputs{0};

// Scan codes of the US keyboard's main block, by virtual key (0: none).
uint32_t ScanCode(uint32_t vk)
{
    // One character per letter, in the order A to Z, as the index is vk - 'A'.
    static constexpr char kLetters[] = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
    if (vk >= 'A' && vk <= 'Z') return uint8_t(kLetters[vk - 'A']);
    // '1' gives 2 and '9' gives 10; '0' sits after '9' on the keyboard, hence 0x0B on the next
    // line.
    if (vk >= '1' && vk <= '9') return vk - '1' + 2;
    if (vk == '0') return 0x0B;
    switch (vk) {
    case kVkBack: return 0x0E;
    case kVkTab: return 0x0F;
    case kVkReturn: return 0x1C;
    case kVkShift: return 0x2A;
    case kVkControl: return 0x1D;
    case kVkEscape: return 0x01;
    case kVkSpace: return 0x39;
    default: return 0;
    }
}

// The virtual keys of letters and digits equal their ASCII codes, capitals for the letters, so a
// shifted letter is the key itself and an unshifted 0x41 becomes 0x61. Returns 0 for a key that
// has no character.
char16_t Character(uint32_t vk, bool shift)
{
    if (vk >= 'A' && vk <= 'Z') return char16_t(shift ? vk : vk - 'A' + 'a');
    // The string starts with the shifted 0, so '1' picks index 1, the '!'.
    if (vk >= '0' && vk <= '9') return char16_t(shift ? u")!@#$%^&*("[vk - '0'] : vk);
    if (vk >= 0x60 && vk <= 0x69) return char16_t(u'0' + (vk - 0x60)); // the keypad's digits
    struct Oem {
        uint32_t vk;
        char16_t plain, shifted;
    };
    static constexpr Oem kOem[] = {{0xBA, u';', u':'}, {0xBB, u'=', u'+'}, {0xBC, u',', u'<'}, {0xBD, u'-', u'_'},
                                   {0xBE, u'.', u'>'}, {0xBF, u'/', u'?'}, {0xC0, u'`', u'~'}, {0xDB, u'[', u'{'},
                                   {0xDC, u'\\', u'|'}, {0xDD, u']', u'}'}, {0xDE, u'\'', u'"'}};
    for (const Oem& o : kOem)
        if (o.vk == vk) return shift ? o.shifted : o.plain;
    switch (vk) {
    case kVkBack: return 8;
    case kVkTab: return 9;
    case kVkReturn: return 13;
    case kVkEscape: return 27;
    case kVkSpace: return u' ';
    default: return 0;
    }
}
} // namespace

void Keyboard::SetKeyDown(int32_t virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255) return;
    uint8_t& key = s_keys[size_t(virtualKey)];
    // Must run before the state is overwritten: a down repeated while the key is held finds 0x80
    // set and adds nothing.
    if (down && !(key & 0x80)) ++s_presses[size_t(virtualKey)];
    key = down ? 0x80 : 0;
}

uint32_t Keyboard::GetPressCount(int32_t virtualKey)
{
    return virtualKey < 0 || virtualKey > 255 ? 0 : s_presses[size_t(virtualKey)];
}

// Relaxed order is enough for a bare count that publishes no other data.
void Keyboard::NoteTextInput() { s_textInputs.fetch_add(1, std::memory_order_relaxed); }

uint32_t Keyboard::GetTextInputCount() { return s_textInputs.load(std::memory_order_relaxed); }

bool Keyboard::TypesText(int32_t virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255) return false;
    const char16_t c = Character(uint32_t(virtualKey), false);
    // Tab, Return and Escape give 9, 13 and 27, which lie below the space and do not count as
    // text; neither does the 0 of a key without a character. Backspace is let in by comparing its
    // character with its virtual key, which works as long as both are 8.
    return c == kVkBack || c >= u' ';
}

void Keyboard::ReleaseAllKeys() { s_keys.fill(0); }

// A single letter is taken in either case, but longer names must match in capitals. An unknown
// name gives -1.
int32_t Keyboard::VirtualKeyFromName(std::string_view name)
{
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z') return c;
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (c >= '0' && c <= '9') return c;
        return -1;
    }
    struct Named {
        const char* name;
        int32_t vk;
    };
    static constexpr Named kNames[] = {{"SPACE", kVkSpace}, {"BACK", kVkBack},     {"RETURN", kVkReturn},
                                       {"SHIFT", kVkShift}, {"ESCAPE", kVkEscape}, {"TAB", kVkTab},
                                       {"LEFT", kVkLeft},   {"RIGHT", kVkRight},   {"UP", kVkUp},
                                       {"DOWN", kVkDown},   {"CONTROL", kVkControl},
                                       {"BACKSPACE", kVkBack}, {"ENTER", kVkReturn},
                                       {"ALT", kVkMenu}};
    for (const Named& n : kNames)
        if (name == n.name) return n.vk;
    if (name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return -1;
            number = number * 10 + (c - '0');
        }
        // "F12" gives kVkF1 + 11, while "F0", "F05" and "F13" fall through to -1. name[1] exists
        // here, since one-character names have returned above.
        if (name[1] != '0' && number >= 1 && number <= 12) return kVkF1 + number - 1;
    }
    return -1;
}

bool GetKeyboardState(uint8_t state[256])
{
    if (!state) return false;
    std::memcpy(state, s_keys.data(), s_keys.size());
    return true;
}

int16_t GetKeyState(int32_t virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255) return 0;
    // Down sets only the top bit, so the result is negative; the low bit, which Windows uses for a
    // toggled key, stays 0.
    return (s_keys[size_t(virtualKey)] & 0x80) ? int16_t(0x8000) : int16_t(0);
}

uint32_t MapVirtualKeyA(uint32_t code, uint32_t mapType) { return mapType == 0 && code < 256 ? ScanCode(code) : 0; }

// Shift is read from the caller's keyState, not from s_keys, and a null keyState means unshifted.
// The key '2' with shift down writes '@' and returns 1. The terminating 0 is written only when the
// buffer has room for it, so callers should go by the returned count.
int32_t ToUnicode(uint32_t virtualKey, uint32_t, const uint8_t* keyState, char16_t* buffer, int32_t bufferSize,
                  uint32_t)
{
    if (!buffer || bufferSize < 1 || virtualKey > 255) return 0;
    const bool shift = keyState && (keyState[kVkShift] & 0x80);
    const char16_t c = Character(virtualKey, shift);
    if (!c) return 0;
    buffer[0] = c;
    if (bufferSize > 1) buffer[1] = 0;
    return 1;
}

} // namespace ZUN
