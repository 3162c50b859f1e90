// SDL's key events as the game hears them: the maps' actions, the PC keyboard and the
// window's key messages; repeats dropped, every key let go when the focus goes.
#include "platform/input/SdlKeyRouter.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <vector>

#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Window.h"

namespace {

SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id)
{
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    return e;
}

class Router : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZUN::Keyboard::ReleaseAllKeys();
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\n"
                                         "MODE0_ACCELERATE key UP\n"
                                         "MODE0_GOTO_PAUSE key ENTER\n"
                                         "map PLIX_MENU_SCRIPT keyboard\n"
                                         "XR_BUTTON_OK key RETURN\n"
                                         "XR_BUTTON_CANCEL key BACKSPACE\n"
                                         "XR_BUTTON_BACK key ESCAPE\n"
                                         "XR_POV_UP key UP\n"));
    }
    int Action(const char* map, const char* name) const
    {
        const ZUN::CInputAction* a = input.GetActionByHash(input.FindActionMap(map, 0), ZUN::Hash64(name));
        return a ? a->m_iValue : -999;
    }
    void Send(const SDL_Event& e) { router.HandleEvent(e); }

    ZUN::CInputManager input;
    ZUN::CWindow window{640, 360};
    ZUN::SdlKeyRouter router{&input, &window};
};

} // namespace

TEST_F(Router, EnterPressesTheGamesAndTheMenusKeyAndTheWindowHearsIt)
{
    Send(KeyEvent(SDL_SCANCODE_RETURN, true));
    EXPECT_EQ(Action("GameActionMap", "MODE0_GOTO_PAUSE"), 127);
    EXPECT_EQ(Action("PLIX_MENU_SCRIPT", "XR_BUTTON_OK"), 127);
    EXPECT_LT(ZUN::GetKeyState(ZUN::kVkReturn), 0);
    ZUN::WindowMessage m;
    ASSERT_TRUE(window.TakeMessage(m));
    EXPECT_EQ(m.message, uint32_t(ZUN::WM_KEYDOWN));
    EXPECT_EQ(m.wParam, uintptr_t(ZUN::kVkReturn));
    EXPECT_EQ(m.lParam, intptr_t(1 | (28 << 16)));
    Send(KeyEvent(SDL_SCANCODE_RETURN, false));
    EXPECT_EQ(Action("GameActionMap", "MODE0_GOTO_PAUSE"), 0);
    EXPECT_EQ(Action("PLIX_MENU_SCRIPT", "XR_BUTTON_OK"), 0);
    EXPECT_EQ(ZUN::GetKeyState(ZUN::kVkReturn), 0);
    EXPECT_FALSE(window.TakeMessage(m));
}

TEST_F(Router, RepeatsAreDroppedAndAltMakesSystemKeys)
{
    Send(KeyEvent(SDL_SCANCODE_UP, true));
    for (int i = 0; i < 5; ++i) Send(KeyEvent(SDL_SCANCODE_UP, true, true));
    EXPECT_EQ(Action("GameActionMap", "MODE0_ACCELERATE"), 127);
    Send(KeyEvent(SDL_SCANCODE_LALT, true));
    Send(KeyEvent(SDL_SCANCODE_RETURN, true));
    Send(KeyEvent(SDL_SCANCODE_RETURN, true, true));
    Send(KeyEvent(SDL_SCANCODE_RETURN, false));
    Send(KeyEvent(SDL_SCANCODE_LALT, false));
    struct Seen {
        uint32_t message;
        uintptr_t key;
        bool alt;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    ZUN::WindowMessage m;
    while (window.TakeMessage(m)) seen.push_back({m.message, m.wParam, (m.lParam & (1 << 29)) != 0});
    const std::vector<Seen> expected = {
        {ZUN::WM_KEYDOWN, ZUN::kVkUp, false},       {ZUN::WM_SYSKEYDOWN, ZUN::kVkMenu, true},
        {ZUN::WM_SYSKEYDOWN, ZUN::kVkReturn, true}, {ZUN::WM_SYSKEYUP, ZUN::kVkReturn, true},
        {ZUN::WM_SYSKEYUP, ZUN::kVkMenu, false},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].message, expected[i].message) << i;
        EXPECT_EQ(seen[i].key, expected[i].key) << i;
        EXPECT_EQ(seen[i].alt, expected[i].alt) << i;
    }
}

TEST_F(Router, LosingTheFocusLetsGoOfEveryKey)
{
    Send(KeyEvent(SDL_SCANCODE_UP, true));
    Send(KeyEvent(SDL_SCANCODE_BACKSPACE, true));
    Send(KeyEvent(SDL_SCANCODE_LSHIFT, true));
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(Action("GameActionMap", "MODE0_ACCELERATE"), 127);
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(Action("GameActionMap", "MODE0_ACCELERATE"), 0);
    EXPECT_EQ(Action("PLIX_MENU_SCRIPT", "XR_BUTTON_CANCEL"), 0);
    uint8_t keys[256];
    ASSERT_TRUE(ZUN::GetKeyboardState(keys));
    for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(keys[vk], 0) << vk;
    EXPECT_FALSE(router.IsDown(SDL_SCANCODE_UP));
    // The key pressed again after the focus came back reads down again.
    Send(KeyEvent(SDL_SCANCODE_UP, true));
    EXPECT_EQ(Action("GameActionMap", "MODE0_ACCELERATE"), 127);
}

TEST_F(Router, TheTwoShiftsAreOneKeyUpWhenTheLastGoesUp)
{
    Send(KeyEvent(SDL_SCANCODE_LSHIFT, true));
    Send(KeyEvent(SDL_SCANCODE_RSHIFT, true));
    Send(KeyEvent(SDL_SCANCODE_LSHIFT, false));
    EXPECT_LT(ZUN::GetKeyState(ZUN::kVkShift), 0);
    Send(KeyEvent(SDL_SCANCODE_RSHIFT, false));
    EXPECT_EQ(ZUN::GetKeyState(ZUN::kVkShift), 0);
}

TEST_F(Router, OtherEventsAndUnknownKeysAreLeftAlone)
{
    EXPECT_FALSE(router.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MOVED)));
    SDL_Event motion;
    SDL_zero(motion);
    motion.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(ZUN::SdlKeyRouter::OnSdlEvent(&router, &motion));
    EXPECT_FALSE(ZUN::SdlKeyRouter::OnSdlEvent(nullptr, &motion));
    Send(KeyEvent(SDL_SCANCODE_CAPSLOCK, true));
    EXPECT_EQ(window.GetQueuedCount(), 0u);
    ZUN::SdlKeyRouter quiet(nullptr, nullptr);
    quiet.HandleEvent(KeyEvent(SDL_SCANCODE_A, true));
    EXPECT_LT(ZUN::GetKeyState('A'), 0);
}

// Every key is down for two polls at least, however quickly it is let go: pressed and let
// go before a poll, or after one poll read it, it reads down through the two polls and up
// from the third. (The menus skip the frame after a named button's press: Back on Escape
// let go in that frame would stay pressed.) A key held longer goes up at its release.
TEST_F(Router, EveryKeyIsDownForTwoPollsAtLeast)
{
    const struct {
        SDL_Scancode scancode;
        const char* action;
    } keys[] = {{SDL_SCANCODE_ESCAPE, "XR_BUTTON_BACK"}, {SDL_SCANCODE_RETURN, "XR_BUTTON_OK"},
                {SDL_SCANCODE_UP, "XR_POV_UP"}, {SDL_SCANCODE_BACKSPACE, "XR_BUTTON_CANCEL"}};
    router.BeginPoll();
    router.EndPoll();
    for (const auto& k : keys)
        // The polls that read the key before its release (0 for a tap within a frame), and
        // what the menus read from the poll after the press on.
        for (const auto& [readBefore, expected] :
             {std::pair{0, std::vector<int>{127, 127, 0, 0}}, std::pair{1, std::vector<int>{127, 127, 0, 0}},
              std::pair{3, std::vector<int>{127, 127, 127, 0}}}) {
            std::vector<int> read;
            router.BeginPoll();
            Send(KeyEvent(k.scancode, true));
            for (int poll = 0; poll < 4; ++poll) {
                if (poll == readBefore) Send(KeyEvent(k.scancode, false));
                router.EndPoll();
                read.push_back(Action("PLIX_MENU_SCRIPT", k.action));
                router.BeginPoll();
            }
            router.EndPoll();
            EXPECT_EQ(read, expected) << k.action << " let go after " << readBefore << " polls";
            EXPECT_FALSE(router.IsDown(k.scancode)) << k.action;
        }
}
