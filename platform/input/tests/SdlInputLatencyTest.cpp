// The latency the window mode promises: a key event queued before a frame's input poll is the
// action's value in that very frame, through the engine's frame-start poll. The keys are
// queued between frames, where the window's messages are pumped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Window.h"
#include "platform/input/RealInputDevices.h"
#include "platform/render/Engine.h"

namespace {

// Reads the throttle every frame and has key events queued between frames: a message posted
// to the window in frame 1 (and in the release's frame) is pumped before the next frame
// starts, and its handler queues the key.
struct Driver : ZUN::IBehaviourBase {
    ZUN::CEngine* engine = nullptr;
    int map = -1;
    // The frame the key is let go in: 1 is a quick tap (pressed and let go before any frame
    // read it), 2 a press let go after one frame read it, 4 a key held.
    size_t releaseFrame = 4;
    std::vector<int> throttle;
    void SetEngine(ZUN::CEngine* e) override { engine = e; }
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return true; }
    int Update(float, float) override
    {
        const ZUN::CInputAction* a = engine->GetInputManager()->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"));
        throttle.push_back(a ? a->m_iValue : -1);
        const size_t frame = throttle.size() - 1;
        // Queued during a frame: read in the next.
        if (frame == 1) engine->GetWindow()->PostMessage(ZUN::WM_SETCURSOR, SDL_KEYDOWN, 0);
        if (frame == releaseFrame) engine->GetWindow()->PostMessage(ZUN::WM_SETCURSOR, SDL_KEYUP, 0);
        return 0;
    }
    // The window's message handler queues the key; with `devices` given it then empties
    // SDL's queue itself and hands each event over, as the game's window does.
    static intptr_t OnMessage(void* data, void* devices)
    {
        auto* call = static_cast<ZUN::SWindowMessageCall*>(data);
        if (call->message != ZUN::WM_SETCURSOR) return 0;
        Push(Uint32(call->wParam));
        call->handled = true;
        SDL_Event e;
        if (devices)
            while (SDL_PollEvent(&e)) ZUN::RealInputDevices::OnWindowEvent(&e, devices);
        return 0;
    }
    static void Push(Uint32 type)
    {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_UP;
        EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

} // namespace

// (the window empties SDL's queue itself, the frame the key is let go in)
class SdlInputLatency : public ::testing::TestWithParam<std::tuple<bool, int>> {};

// A key is read from the frame after its press on, and for two frames at least: a tap shorter
// than a frame, or let go after one frame, is down in two frames and up in the next (the
// menus skip the frame after a button's press, where a release would be lost); a key held
// longer goes up in the frame after its release.
TEST_P(SdlInputLatency, AKeyQueuedBeforeAFramesPollIsReadInThatFrame)
{
    const bool windowTakesEvents = std::get<0>(GetParam());
    const size_t releaseFrame = size_t(std::get<1>(GetParam()));
    ZUN::Keyboard::ReleaseAllKeys();
    ZUN::CEngine engine;
    ZUN::SEngineParams params;
    ASSERT_EQ(engine.Initialize(params), 1);
    ASSERT_EQ(engine.InitRenderDevice(params), 1);
    ZUN::CInputManager* input = engine.GetInputManager();
    ASSERT_TRUE(input->LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
    ZUN::RealInputDevices devices;
    std::string error;
    ASSERT_TRUE(devices.Open(engine, &error)) << error;
    engine.SetCallback(ZUN::CEngine::kCallbackWindowMessage, &Driver::OnMessage,
                       windowTakesEvents ? &devices : nullptr);
    Driver driver;
    driver.releaseFrame = releaseFrame;
    driver.map = input->FindActionMap("GameActionMap", 0);
    ZUN::ObjectRef::AddRef(&driver);
    ASSERT_TRUE(engine.GetEntityManager()->AddBehaviour(&driver, "Driver"));
    ZUN::SRunOptions options;
    options.frames = 6;
    options.frameTime = 0.02f;
    engine.Run(options);
    EXPECT_EQ(driver.throttle, releaseFrame < 3 ? (std::vector<int>{0, 0, 127, 127, 0, 0})
                                                : (std::vector<int>{0, 0, 127, 127, 127, 0}));
    engine.GetEntityManager()->RemoveAll();
    devices.Close();
}

INSTANTIATE_TEST_SUITE_P(QueueTakenByThePollOrByTheWindowHeldOrTapped, SdlInputLatency,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2, 4)));

TEST(SdlInputDevices, ClosedDevicesLetGoOfTheKeysAndAreNoLongerPolled)
{
    ZUN::Keyboard::ReleaseAllKeys();
    ZUN::CEngine engine;
    ZUN::SEngineParams params;
    ZUN::RealInputDevices devices;
    std::string error;
    EXPECT_FALSE(devices.Open(engine, &error));
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(engine.Initialize(params), 1);
    ASSERT_EQ(engine.InitRenderDevice(params), 1);
    ZUN::CInputManager* input = engine.GetInputManager();
    ASSERT_TRUE(input->LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
    ASSERT_TRUE(devices.Open(engine, &error)) << error;
    EXPECT_TRUE(engine.HasCallback(ZUN::CEngine::kCallbackInputPoll));
    // The events a window took itself reach the keys too, the window hears them, and the
    // game reads them from the next frame's poll on.
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_UP;
    ZUN::RealInputDevices::OnWindowEvent(&e, &devices);
    SDL_Event moved;
    SDL_zero(moved);
    moved.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(devices.HandleWindowEvent(&moved));
    const int map = input->FindActionMap("GameActionMap", 0);
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 0);
    devices.GetSource().Poll();
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 127);
    EXPECT_EQ(engine.GetWindow()->GetQueuedCount(), 1u);
    e.type = SDL_KEYUP;
    ZUN::RealInputDevices::OnWindowEvent(&e, &devices);
    ZUN::RealInputDevices::OnWindowEvent(&e, nullptr);
    // Let go after one poll read it, the key is down through a second poll.
    devices.GetSource().Poll();
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 127);
    devices.GetSource().Poll();
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 0);
    e.type = SDL_KEYDOWN;
    EXPECT_TRUE(devices.HandleWindowEvent(&e));
    devices.Close();
    EXPECT_FALSE(engine.HasCallback(ZUN::CEngine::kCallbackInputPoll));
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 0);
    EXPECT_EQ(ZUN::GetKeyState(ZUN::kVkUp), 0);
}

// The focus taken while Up is held: SDL queues Up's release and then the focus loss. The poll
// leaves both to the window's pump, so the throttle goes in the frame the window learns it
// lost the focus, not the frame before.
TEST(SdlInputDevices, KeysLetGoForALostFocusGoWithTheFocusEvent)
{
    ZUN::Keyboard::ReleaseAllKeys();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ZUN::CEngine engine;
    ZUN::SEngineParams params;
    ASSERT_EQ(engine.Initialize(params), 1);
    ASSERT_EQ(engine.InitRenderDevice(params), 1);
    ZUN::CInputManager* input = engine.GetInputManager();
    ASSERT_TRUE(input->LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
    ZUN::RealInputDevices devices;
    std::string error;
    ASSERT_TRUE(devices.Open(engine, &error)) << error;
    const int map = input->FindActionMap("GameActionMap", 0);
    const auto throttle = [&] { return input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue; };
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_UP;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    devices.GetSource().Poll();
    ASSERT_EQ(throttle(), 127);
    key.type = SDL_KEYUP;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&focus), 1) << SDL_GetError();
    devices.GetSource().Poll();
    EXPECT_EQ(throttle(), 127) << "the release went before the window heard of the focus";
    // The window's pump: the release, then the focus event, in SDL's order.
    SDL_Event e;
    std::vector<Uint32> pumped;
    while (SDL_PollEvent(&e)) {
        pumped.push_back(e.type);
        ZUN::RealInputDevices::OnWindowEvent(&e, &devices);
    }
    EXPECT_EQ(pumped, (std::vector<Uint32>{SDL_KEYUP, SDL_WINDOWEVENT}));
    devices.GetSource().Poll();
    EXPECT_EQ(throttle(), 0);
    // Without a focus event waiting, the poll takes the keys itself as before.
    key.type = SDL_KEYDOWN;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
    devices.GetSource().Poll();
    EXPECT_EQ(throttle(), 127);
    devices.Close();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(SdlInputDevices, WithoutControllerSupportTheKeyboardPlaysAloneAndSaysWhyOnce)
{
    ZUN::Keyboard::ReleaseAllKeys();
    // The window's own SDL: the event queue is there, the controller support is not.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ZUN::SdlInputSource::SetPadSupportStart([](uint32_t) -> int { return SDL_SetError("no joystick driver here"); });
    ZUN::CEngine engine;
    ZUN::SEngineParams params;
    ASSERT_EQ(engine.Initialize(params), 1);
    ASSERT_EQ(engine.InitRenderDevice(params), 1);
    ZUN::CInputManager* input = engine.GetInputManager();
    ASSERT_TRUE(input->LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
    ZUN::RealInputDevices devices;
    std::vector<std::string> lines;
    devices.GetSource().SetLog([](void* context, const char* line) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
                               &lines);
    std::string error;
    EXPECT_TRUE(devices.Open(engine, &error)) << error;
    ZUN::SdlInputSource::SetPadSupportStart(nullptr);
    EXPECT_FALSE(devices.GetSource().HasPadSupport());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no joystick driver here"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("the keyboard plays alone"), std::string::npos) << lines[0];
    EXPECT_TRUE(engine.HasCallback(ZUN::CEngine::kCallbackInputPoll));
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_UP;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    devices.GetSource().Poll();
    const int map = input->FindActionMap("GameActionMap", 0);
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 127);
    devices.Close();
    EXPECT_EQ(input->GetActionByHash(map, ZUN::Hash64("MODE0_ACCELERATE"))->m_iValue, 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
