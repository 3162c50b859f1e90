// The PC keyboard for text fields: polled every update, each key's transitions become press,
// auto-repeat (first after 0.3 s, then every 0.05 s) and release notifications to the
// listeners, with the key's character on the current layout. A key pressed and let go
// between two polls (a quick tap while the field's movie waits for its next frame) counts as
// pressed at the first of them and released at the next, so it still types.
#pragma once
#include <array>
#include <cstdint>

#include "libs/genericlib/IObject.h"

class CXR_PCKeyboard : public IObject {
public:
    // Notifications: (kEventKeyState, key) with 1 while down / 0 released, then (kEventKey,
    // key) for a key that is down.
    enum : int32_t { kEventReleased = 0, kEventPressed = 1, kEventKey = 2 };
    enum : int32_t { kStatePressed = 0, kStateRepeating = 1, kStateUp = 2, kStateReleased = 3 };
    static constexpr float kFirstRepeat = 0.3f;
    static constexpr float kRepeat = 0.05f;

    struct KeyState {
        int32_t state = kStateUp;
        float timer = 0.0f;
    };

    // Reads the whole keyboard and reports every key that changed or repeats (the mouse
    // buttons are not keys). Each read tells the menus that a text field takes the typed keys
    // (ZUN::Keyboard::NoteTextInput), so that the keys that type press no menu button.
    void Poll(float dt);
    // The field opens and takes the typed keys from now on: the menus learn it at once, so a
    // key pressed on the frame it opens is no menu button for the menus' next read (which comes
    // before the field's first poll); presses made before the opening are not this keyboard's.
    void Open();
    // Whether the key's step reports an event.
    static bool StepKey(KeyState& key, bool down, float dt);
    // The character of the last event (0 for a key without one).
    uint16_t GetCharacter(bool* valid) const
    {
        if (valid) *valid = true;
        return m_uiCharacter;
    }
    const KeyState& GetKey(int32_t virtualKey) const { return m_aKeys[size_t(virtualKey & 0xFF)]; }

private:
    std::array<KeyState, 256> m_aKeys{};
    // Each key's count of presses at the last poll; read first at the first poll.
    std::array<uint32_t, 256> m_aPresses{};
    bool m_bPressesRead = false;
    uint16_t m_uiCharacter = 0;
};
