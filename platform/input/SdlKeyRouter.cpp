/*
 * Turns SDL key and focus-loss events into key changes and tells them to the input, the PC
 * keyboard and the window. HandleEvent filters the events, Key decides whether a release must
 * wait, and Apply alone changes m_down and tells the readers. BeginPoll lets go of keys whose wait
 * is over and EndPoll counts the poll for keys still down, so a frame's key events belong between
 * the two.
 */
#include "platform/input/SdlKeyRouter.h"

#include <SDL2/SDL_events.h>

#include "platform/engine/InputManager.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Window.h"
#include "platform/input/SdlKeyTable.h"

namespace ZUN {

// For Up, inputData 200 is 0x48 with bit 7 set: a press without Alt gives 0x01480001, its release
// 0xC1480001. A code of -1, as Alt has, leaves the scan code bits at zero.
intptr_t SdlKeyRouter::KeyMessageParam(int32_t inputData, bool altHeld, bool release)
{
    uint32_t param = 1;
    if (inputData > 0) {
        // Codes above 127 are the extended keys (the arrows): their scan code and bit 24.
        param |= uint32_t(inputData & 0x7F) << 16;
        if (inputData & 0x80) param |= 1u << 24;
    }
    if (altHeld) param |= 1u << 29;
    if (release) param |= 3u << 30;
    // Through int32_t a release, with bit 31 set, stays negative where intptr_t has 64 bits.
    return intptr_t(int32_t(param));
}

void SdlKeyRouter::Key(int scancode, bool down)
{
    if (scancode < 0 || scancode >= kScancodes || !FindSdlKey(scancode)) return;
    const size_t at = size_t(scancode);
    if (down) {
        // Pressed again before its waiting release: it simply stays down.
        m_releaseWaiting[at] = false;
        // A press of a key still down keeps its count, so quick repeated taps do not start the
        // wait again.
        if (!m_down[at]) m_polls[at] = 0;
    } else if (m_polled && m_down[at] && m_polls[at] < kPollsHeld) {
        m_releaseWaiting[at] = true;
        return;
    }
    Apply(scancode, down);
}

void SdlKeyRouter::BeginPoll()
{
    for (int scancode = 0; scancode < kScancodes; ++scancode) {
        const size_t at = size_t(scancode);
        if (m_releaseWaiting[at] && m_polls[at] >= kPollsHeld) {
            m_releaseWaiting[at] = false;
            Apply(scancode, false);
        }
    }
}

void SdlKeyRouter::EndPoll()
{
    for (int scancode = 0; scancode < kScancodes; ++scancode) {
        uint8_t& polls = m_polls[size_t(scancode)];
        if (m_down[size_t(scancode)] && polls < kPollsHeld) ++polls;
    }
    m_polled = true;
}

void SdlKeyRouter::Apply(int scancode, bool down)
{
    const SdlKey* key = FindSdlKey(scancode);
    if (!key || scancode >= kScancodes || m_down[size_t(scancode)] == down) return;
    m_down[size_t(scancode)] = down;
    // The left and right keys of a pair (Shift, Control, Alt, both Enters) are one key for
    // the game: it goes up when the last of them does.
    bool twinDown = false;
    for (const SdlKey& other : SdlKeys())
        if (other.virtualKey == key->virtualKey && other.scancode != scancode && m_down[size_t(other.scancode)])
            twinDown = true;
    // This key is already up in m_down, so the twin's own release later finds no other key down
    // and tells the readers.
    if (!down && twinDown) return;
    if (m_pInput) m_pInput->SetKey(key->name, down);
    Keyboard::SetKeyDown(key->virtualKey, down);
    if (!m_pWindow) return;
    // As Windows tells them: keys pressed with Alt held (and Alt itself) are system keys.
    const bool alt = GetKeyState(kVkMenu) < 0;
    // Alt's state is read after SetKeyDown, so Alt's own press is a system key; on its release alt
    // is already false, hence the test of kVkMenu below. Other releases without Alt post nothing.
    if (down) m_pWindow->PostMessage(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, uintptr_t(key->virtualKey),
                                     KeyMessageParam(key->inputData, alt, false));
    else if (alt || key->virtualKey == kVkMenu)
        m_pWindow->PostMessage(WM_SYSKEYUP, uintptr_t(key->virtualKey), KeyMessageParam(key->inputData, alt, true));
}

void SdlKeyRouter::ReleaseAll()
{
    // The releases below go through Apply, since Key would make a key read by fewer than two polls
    // wait.
    m_releaseWaiting.reset();
    for (int scancode = 0; scancode < kScancodes; ++scancode)
        if (m_down[size_t(scancode)]) Apply(scancode, false);
}

bool SdlKeyRouter::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat) return true;
        Key(int(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
        return true;
    case SDL_WINDOWEVENT:
        if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
        ReleaseAll();
        return true;
    default: return false;
    }
}

bool SdlKeyRouter::OnSdlEvent(void* context, const void* sdlEvent)
{
    if (!context || !sdlEvent) return false;
    try {
        return static_cast<SdlKeyRouter*>(context)->HandleEvent(*static_cast<const SDL_Event*>(sdlEvent));
    } catch (...) {
        return false;
    }
}

} // namespace ZUN
