// A player's controls each step: reading the driver record through the action table and
// filtering it (axis curves, speed-sensitive damped steering) must stay within 2 us per
// vehicle, and a 40-item input container within 10 us per frame; neither allocates. A frame's
// poll of the real devices (four pads moving their sticks and triggers, a key going down or
// up) and its mapping into the actions must stay within 20 us, without allocating.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/input/ImpulsiveInputItem.h"
#include "game/input/InputItemContainer.h"
#include "game/input/InputPeripheral.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/Window.h"
#include "platform/input/SdlInputSource.h"
#include "platform/input/SdlKeyRouter.h"

namespace {

// The first line names the map and its device, and each later line ties an action to a key. The
// benchmark holds UP and RIGHT, so those two names must stay here for MODE0_ACCELERATE and
// MODE0_RIGHT to be driven.
constexpr const char* kMap = "map GameActionMap keyboard\n"
                             "MODE0_ACCELERATE key UP\nMODE0_FRONTBRAKE key DOWN\nMODE0_REARBRAKE key SPACE\n"
                             "MODE0_LEFT key LEFT\nMODE0_RIGHT key RIGHT\nMODE0_SHIFTUP key A\n"
                             "MODE0_SHIFTDOWN key Z\nMODE0_REVERSE key R\nMODE0_RESPAWN key BACK\n";

void BM_InputPeripheralRead(benchmark::State& state)
{
    ZUN::CInputManager input;
    input.LoadActionMaps(kMap);
    input.SetKey("UP", true);
    input.SetKey("RIGHT", true);
    Physics::Vehicle vehicle(4);
    vehicle.m_wheelbase = 2.5f;
    vehicle.m_fMaxSteer = 0.6f;
    vehicle.m_fSpeed = 25.0f;
    vehicle.m_oReference.m_mRotation.SetIdentity();
    // Under the identity rotation the car's axes match the world's, so the velocity has a sideways
    // part: 3 against 24 along z, about 7 degrees off straight ahead.
    vehicle.m_oReference.m_vSpeed = ZUN::GVector3{-3.0f, 0.0f, 24.0f};
    InputPeripheral peripheral;
    peripheral.SetActionMapIndex(0);
    InputPeripheralFilter* filter = peripheral.GetFilter();
    // The filter is given the vehicle's address. The vehicle is declared before the peripheral, so
    // it is destroyed after it.
    filter->SetVehicle(&vehicle);
    InputFilter::SpecialSteerFilterProperties steer;
    steer.SteerK = 400.0f;
    steer.SteerDamp = 40.0f;
    steer.SteerLinearity = 1.5f;
    steer.SteerSpeedResponseFactor = 0.5f;
    steer.SteerSpeedMultiplier = 0.1f;
    steer.SteerMultiplier = 1.0f;
    steer.OverSteerMultiplier = 1.2f;
    steer.RealigningOverSteerMultiplier = 0.8f;
    steer.SteerBrakeMultiplier = 0.7f;
    steer.CountersteerSpeedMultiplier = 2.0f;
    // Steering and axis properties are both stored under number 1, the number SetProfile is given
    // afterwards; the three must agree.
    filter->SetSteerProperties(1, steer);
    InputFilter::Properties axes;
    axes.AxesProperties[InputFilter::kThrottle].LowDeadZone = 0.05f;
    axes.AxesProperties[InputFilter::kSteering].Linearity = 1.3f;
    filter->SetAxisProperties(1, axes);
    peripheral.SetProfile(1);
    // Taken after all the setup, so that only allocations made by the reads count.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        peripheral.Read(1.0f / 60.0f);
        benchmark::DoNotOptimize(peripheral.GetFilteredInput());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_InputPeripheralRead);

void BM_InputItemContainerProcessAll(benchmark::State& state)
{
    std::string map = "map ReplayMap keyboard\n";
    // For i = 7 this adds the line "ACTION_7 key K7"; the items and the held keys below build
    // their names the same way.
    for (int i = 0; i < 40; ++i) map += "ACTION_" + std::to_string(i) + " key K" + std::to_string(i) + "\n";
    ZUN::CInputManager input;
    input.LoadActionMaps(map);
    Input::InputItemContainer container;
    for (int i = 0; i < 40; ++i) {
        auto* item = MemNew<Input::ImpulsiveInputItem>();
        item->ActionMap = "ReplayMap";
        item->CommandName.SetFromName(("ACTION_" + std::to_string(i)).c_str());
        container.InputItems.PushBack(item);
        if (i % 2 == 0) input.SetKey("K" + std::to_string(i), true); // half of them held
    }
    InputProcessContext context{&input, 1.0f / 60.0f, nullptr, nullptr};
    container.ProcessAll(&context); // binds every item
    // Counted only after the first pass, which keeps the cost of binding out of the result.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) container.ProcessAll(&context);
    ReportAllocations(state, before);
}
BENCHMARK(BM_InputItemContainerProcessAll);

// The sample's maps: the game's for the keyboard and pads 0-3, the menus' likewise.
std::string SampleActionMaps()
{
    std::string text;
    for (const char* name : {"/sample/installation/files/Data/GameActionMap.map",
                             "/sample/installation/files/Data/JoyMenuScript.tml"}) {
        const std::string path = std::string(QEL_SOURCE_DIR) + name;
        // A file that does not open adds nothing but the line break below; the caller learns of
        // trouble from LoadActionMaps.
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            // The buffer has no terminating zero, so each block is appended by its length; a read
            // of 0 bytes ends the loop.
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
            std::fclose(f);
        }
        // Keeps the last line of one file from running into the first line of the next.
        text += "\n";
    }
    return text;
}

void BM_RealDevicesFramePoll(benchmark::State& state)
{
    ZUN::CInputManager input;
    std::string error;
    if (!input.LoadActionMaps(SampleActionMaps(), &error)) {
        state.SkipWithError(("the sample's action maps: " + error).c_str());
        return;
    }
    ZUN::SdlInputSource source;
    // SDL needs its joystick subsystem running before a virtual pad can be attached, so the source
    // is opened first.
    if (!source.Open(&input, &error)) {
        state.SkipWithError(("no SDL joystick support: " + error).c_str());
        return;
    }
    ZUN::CWindow window(1280, 720);
    ZUN::SdlKeyRouter keys(&input, &window);
    source.SetKeyRouter(&keys);
    std::vector<int> indices;
    std::vector<SDL_Joystick*> pads;
    for (int i = 0; i < ZUN::CInputManager::kPadCount; ++i) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // One axis and one button per controller constant, which lets the frames below use those
        // constants directly as joystick indices.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Bench Pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        indices.push_back(index);
        // The calls that move a virtual pad take an open joystick, not a device index, so both are
        // kept: the handle for the frames, the index for detaching.
        pads.push_back(SDL_JoystickOpen(index));
    }
    source.Poll();
    const int map = input.FindActionMapForDevice("GameActionMap", 0);
    // Hashed once here, so that a frame looks its actions up by number.
    const uint64_t accelerate = ZUN::Hash64("MODE0_ACCELERATE");
    const uint64_t steer = ZUN::Hash64("MODE0_STEER");
    SDL_Event key;
    SDL_zero(key);
    key.key.keysym.scancode = SDL_SCANCODE_UP;
    // One frame as a player gives it: every pad's stick and triggers move, a key changes.
    auto frame = [&](int n) {
        for (size_t p = 0; p < pads.size(); ++p) {
            // For a sum that is not negative the remainder is 0 to 65534, giving -32767 to 32767,
            // so the negation below also fits in 16 bits. With n = 1 and p = 1: 997 + 4099 = 5096,
            // and v = -27671.
            const Sint16 v = Sint16((n * 997 + int(p) * 4099) % 65535 - 32767);
            SDL_JoystickSetVirtualAxis(pads[p], SDL_CONTROLLER_AXIS_LEFTX, v);
            SDL_JoystickSetVirtualAxis(pads[p], SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Sint16(-v));
            SDL_JoystickSetVirtualAxis(pads[p], SDL_CONTROLLER_AXIS_TRIGGERLEFT, Sint16(v / 2));
            SDL_JoystickSetVirtualButton(pads[p], SDL_CONTROLLER_BUTTON_A, Uint8(n & 1));
        }
        key.type = (n & 1) ? SDL_KEYDOWN : SDL_KEYUP;
        // SDL copies the event into its queue, so one struct serves every frame. It is pushed
        // ahead of the poll to be there in the same frame.
        SDL_PushEvent(&key);
        source.Poll();
        // The engine's pump takes the window's key messages each frame.
        ZUN::WindowMessage m;
        while (window.TakeMessage(m)) benchmark::DoNotOptimize(m);
        // The look-up may give null, in which case 0 is consumed below instead of the action's
        // value.
        const ZUN::CInputAction* a = input.GetActionByHash(map, accelerate);
        const ZUN::CInputAction* s = input.GetActionByHash(map, steer);
        benchmark::DoNotOptimize(a ? a->m_iValue : 0);
        benchmark::DoNotOptimize(s ? s->m_iValue : 0);
    };
    // Every control once, so that the device model has met each name it keeps.
    for (int n = 0; n < 64; ++n) frame(n);
    int n = 0;
    // Taken after the 64 warm-up frames, so that first-time allocations stay out of the count.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) frame(++n);
    ReportAllocations(state, before);
    for (SDL_Joystick* j : pads) SDL_JoystickClose(j);
    // Detaching a pad moves down the device indices above it, so the last goes first: with pads 0
    // to 3, removing 0 would turn 3 into 2.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) SDL_JoystickDetachVirtual(*it);
    source.Close();
}
BENCHMARK(BM_RealDevicesFramePoll);

} // namespace

BENCHMARK_MAIN();
