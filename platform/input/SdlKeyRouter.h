// Brings a real keyboard's SDL key events to every reader of keys in the game: the action
// maps (CInputManager::SetKey), the PC keyboard that text fields read (ZUN::Keyboard) and the
// window's key messages (WM_KEYDOWN, WM_SYSKEYDOWN with Alt held). Auto-repeats are dropped:
// the menus repeat held keys by themselves. When the window loses the focus every key is let
// go, so that nothing stays held while another window has the keyboard.
#pragma once
#include <bitset>
#include <cstdint>

union SDL_Event;

namespace ZUN {

class CInputManager;
class CWindow;

class SdlKeyRouter {
public:
    static constexpr int kScancodes = 512;

    // Either may be null: that reader is not told.
    SdlKeyRouter(CInputManager* input, CWindow* window) : m_pInput(input), m_pWindow(window) {}

    void SetInput(CInputManager* input) { m_pInput = input; }
    void SetWindow(CWindow* window) { m_pWindow = window; }

    // One event from SDL's queue; true when it was a key or focus event the router acted on.
    // Other events are left to their owners.
    bool HandleEvent(const SDL_Event& event);
    // The same for a window's raw event hook (`context` is the router); no exception escapes.
    static bool OnSdlEvent(void* context, const void* sdlEvent);

    // Lets go of every key held, at once.
    void ReleaseAll();

    // The frame's poll brackets its key events with these. A key is down for two frames at
    // least: one let go sooner (a quick tap, within a frame or two) is held until two polls
    // have read it, and its release comes with the poll after. The menus skip the frame after
    // a named button's press (Back on Escape, say): a release falling there would be lost and
    // leave the button pressed, never acting. Without polls (before the first EndPoll) a
    // release is applied at once.
    void BeginPoll();
    void EndPoll();
    bool IsDown(int scancode) const { return scancode >= 0 && scancode < kScancodes && m_down[size_t(scancode)]; }

    // The window message's lParam of a key: repeat count 1, the scan code, Alt held (bit 29);
    // a release also sets the previous-state and transition bits (30, 31).
    static intptr_t KeyMessageParam(int32_t inputData, bool altHeld, bool release);

private:
    void Key(int scancode, bool down);
    void Apply(int scancode, bool down);

    CInputManager* m_pInput = nullptr;
    CWindow* m_pWindow = nullptr;
    std::bitset<kScancodes> m_down;
    // How many polls have read each key since its press (counted up to the two a key is
    // held for), and the releases waiting for the second.
    static constexpr uint8_t kPollsHeld = 2;
    uint8_t m_polls[kScancodes] = {};
    std::bitset<kScancodes> m_releaseWaiting;
    bool m_polled = false;
};

} // namespace ZUN
