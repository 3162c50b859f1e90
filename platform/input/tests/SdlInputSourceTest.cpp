// The SDL device source: names and scaling, the motors' rumble strengths, a headless start
// with no controller, and SDL's virtual controllers and wheels played through it as a person
// plays real ones (no display needed).
#include "platform/input/SdlInputSource.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Hash.h"

// Checks an SDL device source from both ends: static conversions are compared with fixed numbers,
// and devices are driven through SDL and read back as action values. In the fixture, a raw axis or
// button change goes into SDL, a poll of the source carries it to the input manager, and Action
// looks it up through the loaded maps. Rumble travels the other way, from the input manager
// through the source to a recording callback. The fixture's helpers poll after a change, so the
// order is change, poll, read. Tests share the fixture's log and listener and compare their
// contents exactly.
TEST(SdlInputSource, ControlsReachTheMapsUnderTheirNames)
{
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_A), "A");
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_START), "START");
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), "LB");
    EXPECT_EQ(ZUN::SdlInputSource::ButtonName(SDL_CONTROLLER_BUTTON_INVALID), "");
    EXPECT_EQ(ZUN::SdlInputSource::AxisName(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), "RT");
    EXPECT_EQ(ZUN::SdlInputSource::AxisName(SDL_CONTROLLER_AXIS_LEFTX), "LX");
    EXPECT_EQ(ZUN::SdlInputSource::AxisName(SDL_CONTROLLER_AXIS_INVALID), "");
    // Both ends must reach exactly one although the raw range is lopsided. Dividing by 32767 alone
    // would give about -1.00003 at -32768, and dividing by 32768 alone would give about 0.99997 at
    // 32767.
    EXPECT_FLOAT_EQ(ZUN::SdlInputSource::AxisValue(32767), 1.0f);
    EXPECT_FLOAT_EQ(ZUN::SdlInputSource::AxisValue(-32768), -1.0f);
    EXPECT_FLOAT_EQ(ZUN::SdlInputSource::AxisValue(0), 0.0f);
}

TEST(SdlInputSource, OpensHeadlessAndPollsNothingWithoutControllers)
{
    ZUN::CInputManager input;
    ZUN::SdlInputSource source;
    std::string error;
    // The same object is opened again on the next line, so a refused Open must leave it usable.
    EXPECT_FALSE(source.Open(nullptr, &error));
    // A machine whose SDL cannot open controllers skips the test instead of failing it.
    if (!source.Open(&input, &error)) GTEST_SKIP() << "no SDL controller support here: " << error;
    source.Poll();
    source.Close();
    EXPECT_FALSE(source.IsOpen());
}

// Strengths are the motor value times 65535, rounded: 0.5 gives 32767.5 and so 32768, 0.25 gives
// 16383.75 and so 16384. Values outside 0 to 1 are clamped, NaN counts as 0, and no motors means
// no rumble. With a count of one, the first value drives both outputs and the second is ignored,
// which is why 0.9 leaves no trace in its row.
TEST(SdlInputSource, MotorsBecomeRumbleStrengthsHeldToTheirRange)
{
    const float nan = std::nanf("");
    const struct {
        int count;
        float m0, m1;
        uint16_t low, high;
    } cases[] = {
        {2, 1.0f, 0.5f, 65535, 32768}, {2, 0.0f, 1.0f, 0, 65535}, {1, 0.25f, 0.9f, 16384, 16384},
        {2, 2.0f, -1.0f, 65535, 0},   {2, nan, 0.5f, 0, 32768},  {0, 1.0f, 1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        const float values[2] = {c.m0, c.m1};
        // Starting from 1 makes a call that leaves an output unwritten fail in the rows that
        // expect 0.
        uint16_t low = 1, high = 1;
        ZUN::SdlInputSource::RumbleStrengths(c.count, values, low, high);
        EXPECT_EQ(low, c.low) << c.count << " " << c.m0;
        EXPECT_EQ(high, c.high) << c.count << " " << c.m1;
    }
    uint16_t low = 1, high = 1;
    ZUN::SdlInputSource::RumbleStrengths(2, nullptr, low, high);
    // The two 16-bit values are added as int, so the sum cannot wrap and is 0 only when both are
    // 0.
    EXPECT_EQ(low + high, 0);
}

TEST(SdlInputSource, MotorsOfAPadWithoutAControllerAreOnlyRecorded)
{
    ZUN::CInputManager input;
    ZUN::SdlInputSource source;
    std::string error;
    if (!source.Open(&input, &error)) GTEST_SKIP() << "no SDL controller support here: " << error;
    // No controller on pad 0: the motors are recorded and nothing else happens.
    const float motors[2] = {1.0f, 0.5f};
    input.SetMotors(0, 2, motors, 100);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 1u);
    source.Close();
    // The input manager outlives the open source: with the source closed, the call must still be
    // counted.
    input.SetMotors(0, 2, motors, 100);
    EXPECT_EQ(input.GetPadFeedback(0)->motorCalls, 2u);
}

namespace {

// Pad 1 maps only acceleration and steering, so tests on a second controller can read just those
// two actions.
constexpr const char* kMaps = "map GameActionMap pad 0\n"
                              "MODE0_ACCELERATE axis RT +\n"
                              "MODE0_FRONTBRAKE axis LT +\n"
                              "MODE0_STEER axis LX\n"
                              "MODE0_REARBRAKE button X\n"
                              "MODE0_GOTO_PAUSE button START\n"
                              "map GameActionMap pad 1\n"
                              "MODE0_ACCELERATE axis RT +\n"
                              "MODE0_STEER axis LX\n";

// Keeps the pad of a change event in arrival order, duplicates included. Plugging in and
// unplugging both arrive as the same event, so tests ask IsDeviceConnected which of the two it
// was.
struct Listener : ZUN::IInputDeviceListener {
    std::vector<int> pads;
    void OnDeviceEvent(int pad, ZUN::eEngineInputDeviceEvent event) override
    {
        if (event == ZUN::kInputDeviceChanged) pads.push_back(pad);
    }
};

// What a virtual device's rumble callback was given last.
struct Rumble {
    int calls = 0;
    uint16_t low = 0, high = 0;
    // SDL calls this as a plain C callback, hence static with the object passed as userdata.
    // Returning 0 tells SDL the rumble succeeded.
    static int SDLCALL Record(void* userdata, Uint16 low, Uint16 high)
    {
        auto* r = static_cast<Rumble*>(userdata);
        ++r->calls;
        r->low = low;
        r->high = high;
        return 0;
    }
};

// A source opened on an input with the maps above, and SDL's virtual devices to plug into it.
class VirtualDevices : public ::testing::Test {
protected:
    // The log is connected after Open, so it holds only lines written from then on. A failed
    // ASSERT here makes GoogleTest skip the test body but still run TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(input.LoadActionMaps(kMaps));
        input.RegisterDeviceEventListener(&listener);
        std::string error;
        ASSERT_TRUE(source.Open(&input, &error)) << error;
        source.SetLog(&VirtualDevices::Collect, &log);
    }
    // The fixture never starts SDL's joystick support itself but relies on the source for it, so
    // handles and devices are dealt with before the source is closed.
    void TearDown() override
    {
        for (SDL_Joystick* j : handles) SDL_JoystickClose(j);
        for (int index : attached) SDL_JoystickDetachVirtual(index);
        source.Close();
        // The listener is declared after the input manager and so is destroyed first;
        // unregistering keeps the manager from holding a dead pointer.
        input.UnregisterDeviceEventListener(&listener);
    }
    static void Collect(void* context, const char* line) { static_cast<std::vector<std::string>*>(context)->push_back(line); }

    // Attaches a virtual device and polls once; returns the test's own handle on it.
    SDL_Joystick* Attach(SDL_JoystickType type, const char* name, int axes, int buttons, Rumble* rumble = nullptr)
    {
        SDL_VirtualJoystickDesc desc;
        // Clearing the description leaves the callbacks that are not set below null.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = Uint16(type);
        desc.naxes = Uint16(axes);
        desc.nbuttons = Uint16(buttons);
        desc.nhats = 1;
        desc.name = name;
        desc.userdata = rumble;
        if (rumble) desc.Rumble = &Rumble::Record;
        // The result is a device index, a position in SDL's current list that can shift as devices
        // come and go, not the lasting instance id.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        // ASSERT macros cannot be used in a function that returns a value, so failure is reported
        // by EXPECT and passed on as null, which callers must check.
        if (index < 0) return nullptr;
        attached.push_back(index);
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        if (j) handles.push_back(j);
        source.Poll();
        return j;
    }
    // The instance id is read first because the handle is unusable once closed, and the handle
    // leaves the list so that TearDown does not close it twice. The device's index is then looked
    // up by that id, and the final poll lets the source see the removal.
    void Detach(SDL_Joystick* j)
    {
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        std::erase(handles, j);
        SDL_JoystickClose(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        attached.clear();
        source.Poll();
    }
    int Action(int pad, const char* name) const
    {
        const int map = input.FindActionMapForDevice("GameActionMap", pad);
        const ZUN::CInputAction* a = input.GetActionByHash(map, ZUN::Hash64(name));
        // A missing action reads as -999, so it cannot be mistaken for an action at rest, which
        // reads 0.
        return a ? a->m_iValue : -999;
    }
    // Moves an axis and lets a frame's poll bring it in.
    void Axis(SDL_Joystick* j, int axis, int value)
    {
        // A failed ASSERT leaves only this helper, not the calling test. SDL applies the new value
        // at its next joystick update, which is why a poll must follow.
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(j, axis, Sint16(value)), 0) << SDL_GetError();
        source.Poll();
    }
    void Button(SDL_Joystick* j, int button, bool down)
    {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0), 0) << SDL_GetError();
        source.Poll();
    }

    // Members are destroyed in reverse order, so the source goes before the input manager it was
    // opened on.
    ZUN::CInputManager input;
    ZUN::SdlInputSource source;
    Listener listener;
    std::vector<std::string> log;
    std::vector<int> attached;
    std::vector<SDL_Joystick*> handles;
};

} // namespace

TEST_F(VirtualDevices, APluggedControllerIsPadZeroWithItsNameAndTheListenersAreTold)
{
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Virtual Pad One", SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 0));
    EXPECT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 1));
    // Exactly one event is expected; a repeated announcement of the same pad would fail.
    EXPECT_EQ(listener.pads, std::vector<int>{0});
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 0, &info));
    EXPECT_EQ(info.m_szName, "Virtual Pad One");
    EXPECT_FALSE(input.IsPadWheel("GameActionMap", 0));
}

TEST_F(VirtualDevices, TriggerStickAndButtonsReadAsTheGamesActions)
{
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Virtual Pad", SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(pad, nullptr);
    Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(Action(0, "MODE0_ACCELERATE"), 127);
    // The virtual trigger rests at the bottom of the raw range, so -32768 means released, not a
    // negative pull.
    Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    EXPECT_EQ(Action(0, "MODE0_ACCELERATE"), 0);
    Axis(pad, SDL_CONTROLLER_AXIS_LEFTX, -16384);
    const int steer = Action(0, "MODE0_STEER");
    // Half left is -0.5 times 127, or -63.5, so either way of rounding is accepted.
    EXPECT_TRUE(steer == -63 || steer == -64) << steer;
    Button(pad, SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Action(0, "MODE0_REARBRAKE"), 127);
    Button(pad, SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_EQ(Action(0, "MODE0_REARBRAKE"), 0);
}

TEST_F(VirtualDevices, UnpluggingDisconnectsAndASecondControllerIsPadOne)
{
    SDL_Joystick* first = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "First", SDL_CONTROLLER_AXIS_MAX,
                                 SDL_CONTROLLER_BUTTON_MAX);
    SDL_Joystick* second = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Second", SDL_CONTROLLER_AXIS_MAX,
                                  SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 1));
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 1, &info));
    EXPECT_EQ(info.m_szName, "Second");
    Axis(second, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(Action(1, "MODE0_ACCELERATE"), 127);
    EXPECT_EQ(Action(0, "MODE0_ACCELERATE"), 0);
    // Forgets the events from plugging in, so the later check sees only those from unplugging.
    listener.pads.clear();
    // A pad unplugged in a race: the change event the game acts on, and its actions at rest.
    Axis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(Action(0, "MODE0_ACCELERATE"), 127);
    Detach(first);
    EXPECT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 0));
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 1));
    // Only pad 0 is reported: the second controller keeps its number instead of moving down.
    EXPECT_EQ(listener.pads, std::vector<int>{0});
    EXPECT_EQ(Action(0, "MODE0_ACCELERATE"), 0);
}

TEST_F(VirtualDevices, MotorsReachTheControllersRumbleWhileTheyAreEnabled)
{
    Rumble rumble;
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Rumbling", SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX, &rumble);
    ASSERT_NE(pad, nullptr);
    const float motors[2] = {1.0f, 0.5f};
    uint16_t low = 0, high = 0;
    ZUN::SdlInputSource::RumbleStrengths(2, motors, low, high);
    // Switched off in the options: the device stays still.
    input.SetMotors(0, 2, motors, 100);
    // The call count is left open here: a call with zero strengths would also pass.
    EXPECT_EQ(rumble.high, 0);
    EXPECT_EQ(rumble.low, 0);
    input.SetPadMotorsEnabled(0, true);
    input.SetMotors(0, 2, motors, 100);
    EXPECT_GE(rumble.calls, 1);
    // No poll comes between SetMotors and this check, so the strengths must reach the device
    // within the call itself.
    EXPECT_EQ(rumble.low, low);
    EXPECT_EQ(rumble.high, high);
    input.StopAllForces(0);
    EXPECT_EQ(rumble.low, 0);
    EXPECT_EQ(rumble.high, 0);
    // Stopping the forces does not block later ones: the next SetMotors must rumble again without
    // the motors being re-enabled.
    input.SetMotors(0, 2, motors, 100);
    EXPECT_EQ(rumble.low, low);
    // A pause or the end of the game.
    source.StopFeedback();
    EXPECT_EQ(rumble.low + rumble.high, 0);
    input.SetMotors(0, 2, motors, 100);
    EXPECT_EQ(rumble.low, low);
    source.Close();
    EXPECT_EQ(rumble.low + rumble.high, 0);
}

TEST_F(VirtualDevices, AWheelIsAWheelPadWithSteeringPedalsAndButtons)
{
    Rumble rumble;
    SDL_Joystick* wheel = Attach(SDL_JOYSTICK_TYPE_WHEEL, "Virtual Wheel", 3, 8, &rumble);
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(input.IsDeviceConnected(ZUN::kInputDevicePad, 0));
    EXPECT_TRUE(input.IsPadWheel("GameActionMap", 0));
    EXPECT_EQ(input.GetDeviceType("GameActionMap", 0), ZUN::CInputManager::kTypeWheel);
    ZUN::CInputDeviceInfo info;
    ASSERT_TRUE(input.GetDeviceInfos(ZUN::kInputDevicePad, 0, &info));
    EXPECT_EQ(info.m_szName, "Virtual Wheel");
    struct Case {
        bool combined;
        int axis, raw;
        const char* action;
        int value;
    };
    // With separate pedals, axis 1 accelerates and axis 2 brakes, from -32768 released to 32767
    // fully pressed, so raw 0 is half, about 64. Combined pedals share axis 1: -32768 is full
    // acceleration, 32767 full braking, and 0 neither.
    const Case cases[] = {
        {false, 0, -16384, "MODE0_STEER", -64},     {false, 0, 32767, "MODE0_STEER", 127},
        {false, 1, 32767, "MODE0_ACCELERATE", 127}, {false, 1, -32768, "MODE0_ACCELERATE", 0},
        {false, 1, 0, "MODE0_ACCELERATE", 64},      {false, 2, 32767, "MODE0_FRONTBRAKE", 127},
        {false, 2, -32768, "MODE0_FRONTBRAKE", 0},  {true, 1, -32768, "MODE0_ACCELERATE", 127},
        {true, 1, -32768, "MODE0_FRONTBRAKE", 0},   {true, 1, 32767, "MODE0_FRONTBRAKE", 127},
        {true, 1, 32767, "MODE0_ACCELERATE", 0},    {true, 1, 0, "MODE0_ACCELERATE", 0},
    };
    for (const Case& c : cases) {
        // Set again for each row, because the same raw value on axis 1 means different things in
        // the two modes.
        input.SetWheelConfig(0, false, 900, c.combined);
        Axis(wheel, c.axis, c.raw);
        const int got = Action(0, c.action);
        // The tolerance of 1 absorbs the rounding of half values such as 63.5.
        EXPECT_NEAR(got, c.value, 1) << c.action << " axis " << c.axis << " at " << c.raw
                                     << (c.combined ? " combined" : "");
    }
    // The wheel's buttons 0-7 are the pad's A, B, X, Y, LB, RB, BACK, START.
    Button(wheel, 2, true);
    EXPECT_EQ(Action(0, "MODE0_REARBRAKE"), 127);
    Button(wheel, 7, true);
    EXPECT_EQ(Action(0, "MODE0_GOTO_PAUSE"), 127);
    Button(wheel, 2, false);
    EXPECT_EQ(Action(0, "MODE0_REARBRAKE"), 0);
    // No force feedback on a virtual wheel: rumble only, said in one line.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Virtual Wheel"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("rumble only"), std::string::npos) << log[0];
    input.SetPadMotorsEnabled(0, true);
    const float motors[2] = {0.5f, 0.25f};
    input.SetMotors(0, 2, motors, 50);
    // Neither force has a device effect to play on here, so after two polls the rumble must still
    // be what SetMotors asked for, and no second log line may appear.
    input.PlaySpringForce(0, 0.0f, 0.5f, 1.0f);
    input.PlayFrontalCollisionForce(0, 1.0f);
    source.Poll();
    source.Poll();
    EXPECT_EQ(rumble.low, 32768);
    EXPECT_EQ(rumble.high, 16384);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(VirtualDevices, NoDeviceLeavesTheKeyboardAloneWithoutError)
{
    // Loaded on top of the pad maps from SetUp, which have no keyboard section.
    ASSERT_TRUE(input.LoadActionMaps("map GameActionMap keyboard\nMODE0_ACCELERATE key UP\n"));
    source.Poll();
    EXPECT_FALSE(input.IsDeviceConnected(ZUN::kInputDevicePad, 0));
    EXPECT_TRUE(input.IsDeviceConnected(ZUN::kInputDeviceKeyboard, 0));
    input.SetKey("UP", true);
    EXPECT_EQ(Action(ZUN::CInputManager::kKeyboardDevice, "MODE0_ACCELERATE"), 127);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(listener.pads.empty());
}

TEST_F(VirtualDevices, EventsAWindowTookFromTheQueueReachThePads)
{
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "Window's Pad", SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX);
    ASSERT_NE(pad, nullptr);
    // Set directly rather than through Axis, whose poll would let the source take the change
    // before the loop below could.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767), 0);
    SDL_PumpEvents();
    SDL_Event e;
    int handled = 0;
    while (SDL_PollEvent(&e)) handled += source.HandleEvent(e) ? 1 : 0;
    EXPECT_GE(handled, 1);
    // The source was not polled since the change, so the value can only have come through
    // HandleEvent.
    EXPECT_EQ(Action(0, "MODE0_ACCELERATE"), 127);
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    // An event that is not the source's own must be reported as unhandled, so the caller can tell
    // it apart.
    EXPECT_FALSE(source.HandleEvent(e));
}
