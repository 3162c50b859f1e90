// A player's controls each step: reading the driver record through the action table and
// filtering it (axis curves, speed-sensitive damped steering) must stay within 2 us per
// vehicle, and a 40-item input container within 10 us per frame; neither allocates.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <string>

#include "game/input/ImpulsiveInputItem.h"
#include "game/input/InputItemContainer.h"
#include "game/input/InputPeripheral.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/InputManager.h"

namespace {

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
    vehicle.m_oReference.m_vSpeed = ZUN::GVector3{-3.0f, 0.0f, 24.0f};
    InputPeripheral peripheral;
    peripheral.SetActionMapIndex(0);
    InputPeripheralFilter* filter = peripheral.GetFilter();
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
    filter->SetSteerProperties(1, steer);
    InputFilter::Properties axes;
    axes.AxesProperties[InputFilter::kThrottle].LowDeadZone = 0.05f;
    axes.AxesProperties[InputFilter::kSteering].Linearity = 1.3f;
    filter->SetAxisProperties(1, axes);
    peripheral.SetProfile(1);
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
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) container.ProcessAll(&context);
    ReportAllocations(state, before);
}
BENCHMARK(BM_InputItemContainerProcessAll);

} // namespace

BENCHMARK_MAIN();
