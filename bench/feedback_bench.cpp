// A race frame's feedback: the sound input of 16 cars written by their providers, and one
// player's pad rumble mixed and sent. Neither may allocate once running.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundManager.h"
#include "game/feedback/SoundInputProvider.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/RumbleEffectTable.h"
#include "libs/gamelib/RumbleManager.h"
#include "platform/engine/InputManager.h"

namespace {

constexpr int kFeedbackCars = 16;

const char kEffects[] = "<R><E name=\"WallColli\"><C><S val=\"1\"/><S val=\"0.5\"/><S val=\"0\"/></C>"
                        "<C><S val=\"0.5\"/><S val=\"0\"/></C></E>"
                        "<E name=\"TerrainVibration\"><C><S val=\"1\"/></C><C><S val=\"0.5\"/></C></E></R>";

// Builds sixteen cars with their physics, sound and provider, then times a frame in which all the
// providers update and pad 0 has its motors mixed once.
void BM_RaceFeedbackFrame(benchmark::State& state)
{
    // The effect table is shared by the process. It is cleared before loading and again at the
    // end, so only the two effects above are present during the run.
    RumbleEffectTable::Get().Clear();
    // sizeof counts the terminating zero of the literal, which is not part of the text, hence the
    // minus one.
    RumbleEffectTable::Get().LoadText(kEffects, sizeof kEffects - 1);
    std::vector<std::unique_ptr<CXR_PhysicsComponent>> physics;
    std::vector<std::unique_ptr<CXR_SoundComponent>> sounds;
    std::vector<std::unique_ptr<CXR_BaseVehicle>> cars;
    std::vector<std::unique_ptr<SoundInputProvider>> providers;
    for (int i = 0; i < kFeedbackCars; ++i) {
        physics.push_back(std::make_unique<CXR_PhysicsComponent>());
        sounds.push_back(std::make_unique<CXR_SoundComponent>("", 4));
        cars.push_back(std::make_unique<CXR_BaseVehicle>());
        // The car receives plain pointers, while the vectors keep ownership. Both components are
        // in place before the provider is created for the car and attached.
        cars.back()->SetPhysicsComponent(physics.back().get());
        cars.back()->PutComponent<CXR_SoundComponent*, 0>(CXR_BaseVehicle::kSlotSound, sounds.back().get());
        providers.push_back(std::make_unique<SoundInputProvider>(cars.back().get(), 1));
        providers.back()->Attach();
    }
    CRumbleManager rumble;
    ZUN::CInputManager input;
    const ZUN::CObjectId wall("WallColli"), terrain("TerrainVibration");
    int frame = 0;
    // One round first: whatever grows once has grown.
    for (auto& p : providers) p->Update(1.0f / 60.0f);
    // The count starts after the warming round, so allocations made while building the cars or in
    // the providers' first update are left out.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int i = 0; i < kFeedbackCars; ++i) {
            // The speed climbs from 0 to 49 and starts over, so the providers do not see a
            // constant input.
            physics[size_t(i)]->m_fSpeed = float(frame % 50);
            // The collision flag is raised before the provider's update in each frame, so the
            // event is part of the measured work throughout.
            sounds[size_t(i)]->GetInput()->SetEventFlag(VehicleSound::kEventCollision, true);
            providers[size_t(i)]->Update(1.0f / 60.0f);
        }
        // At 1/60 second a frame, this starts the wall effect every half second, beginning with
        // frame 0. The terrain effect below is given its value in each frame, so the mixing
        // usually has more than one source.
        if (frame % 30 == 0) rumble.Play(0, wall, 0.8f, 0.5f);
        rumble.SetDirectValues(0, terrain, 0.3f);
        rumble.UpdateMotors(&input, 0, 1.0f / 60.0f);
        benchmark::DoNotOptimize(input.GetPadFeedback(0)->motors[0]);
        ++frame;
    }
    ReportAllocations(state, before);
    state.counters["wheels"] = double(physics[0]->GetWheelCount());
    // Teardown runs from user to used: providers point to cars, and cars point to sounds and
    // physics. The sound manager goes only after the sound components are destroyed.
    providers.clear();
    cars.clear();
    sounds.clear();
    physics.clear();
    CXR_SoundManager::DestroyInstance();
    RumbleEffectTable::Get().Clear();
}
BENCHMARK(BM_RaceFeedbackFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
