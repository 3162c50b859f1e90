// Keyboard polling: per-key press, repeat and release steps.
#include "libs/widget/PCKeyboard.h"

#include "platform/engine/Keyboard.h"

// Turns polled key states into press, repeat and release notifications. Poll works out for each
// key whether it counts as down, StepKey moves that key's state and timer on and says whether to
// report, and Poll then looks up the character and notifies. A release is reported once, and the
// next poll with the key up settles it silently.
bool CXR_PCKeyboard::StepKey(KeyState& key, bool down, float dt)
{
    bool report = false;
    if (!down) {
        if (key.state == kStatePressed || key.state == kStateRepeating) {
            key.state = kStateReleased;
            key.timer = 0.0f;
            return true;
        }
        if (key.state == kStateReleased) key.state = kStateUp;
        return false;
    }
    if (key.state == kStateUp || key.state == kStateReleased) {
        key.state = kStatePressed;
        report = true;
    } else if (key.state == kStatePressed) {
        if (key.timer >= kFirstRepeat) {
            key.state = kStateRepeating;
            report = true;
        }
    } else if (key.state == kStateRepeating) {
        report = key.timer >= kRepeat;
    }
    // The timer restarts at each report and then takes this poll's dt, so a poll gives at most one
    // repeat. With dt 0.25 the press leaves 0.25, the second poll stays silent and leaves 0.5, and
    // the third repeats.
    if (report) key.timer = 0.0f;
    key.timer += dt;
    return report;
}

void CXR_PCKeyboard::Open()
{
    ZUN::Keyboard::NoteTextInput();
    for (int32_t vk = 0; vk < 256; ++vk) m_aPresses[size_t(vk)] = ZUN::Keyboard::GetPressCount(vk);
    m_bPressesRead = true;
}

void CXR_PCKeyboard::Poll(float dt)
{
    uint8_t states[256];
    ZUN::GetKeyboardState(states);
    ZUN::Keyboard::NoteTextInput();
    // Presses before the first poll are not this keyboard's: a field opens on what is up.
    if (!m_bPressesRead)
        for (int32_t vk = 0; vk < 256; ++vk) m_aPresses[size_t(vk)] = ZUN::Keyboard::GetPressCount(vk);
    m_bPressesRead = true;
    for (int32_t vk = 0; vk < 256; ++vk) {
        if (vk == ZUN::kVkLeftButton || vk == ZUN::kVkRightButton || vk == ZUN::kVkMiddleButton) continue;
        const uint32_t presses = ZUN::Keyboard::GetPressCount(vk);
        // Only a difference counts, so several taps between two polls make one press.
        const bool tapped = presses != m_aPresses[size_t(vk)];
        m_aPresses[size_t(vk)] = presses;
        const bool down = (ZUN::GetKeyState(vk) & 0x8000) != 0 || tapped;
        KeyState& key = m_aKeys[size_t(vk)];
        if (!StepKey(key, down, dt)) continue;
        char16_t buffer[3] = {};
        const uint32_t scan = ZUN::MapVirtualKeyA(uint32_t(vk), 0);
        // Anything but exactly one character, such as a dead key, gives 0. The character is stored
        // before the notifications so that a listener can read it with GetCharacter while handling
        // them.
        m_uiCharacter = ZUN::ToUnicode(uint32_t(vk), scan, states, buffer, 3, 0) == 1 ? uint16_t(buffer[0]) : 0;
        const bool isDown = key.state == kStatePressed || key.state == kStateRepeating;
        Notify(isDown ? kEventPressed : kEventReleased, uintptr_t(vk));
        if (isDown) Notify(kEventKey, uintptr_t(vk));
    }
}
