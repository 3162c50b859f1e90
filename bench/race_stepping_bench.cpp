// The race controller's frame (in-race actions, the recording controller's fixed steps with
// the replay and rewind modes, the race's frame update): over a scripted race it must run at
// least a million frames a second without allocating; with the sample car in the Bullet
// world (aids on) the race must run at least 50 times faster than real time ("realtime").
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/BenchSupport.h"

#include "game/flow/race/RaceController.h"
#include "game/flow/race/VCR.h"
#include "game/flow/tests/RaceStepTestSupport.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/tests/ReplayRaceSupport.h"

namespace {

constexpr float kFrame = 0.04f;
// Recordings start again before the rings fill (a full ring stores nothing, which would
// flatter the figure).
constexpr uint32_t kSteppingFramesPerRecording = 300;

void BM_RaceControllerFrameOverAScriptedRace(benchmark::State& state)
{
    RaceStepTest::ScriptedRace race;
    uint32_t frame = 0;
    CurrentRace = &race;
    auto* controller = new RaceController(RaceStepTest::MakeSettings(&frame, 25));
    auto* vcr = dynamic_cast<VCR*>(controller->GetStepController());
    if (!vcr || !vcr->GetReplayLogic()) {
        state.SkipWithError("no recording controller");
        delete controller;
        CurrentRace = nullptr;
        return;
    }
    race.NotifyCountdownStarted();
    float time = 0.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        if (vcr->GetLastFrame() > kSteppingFramesPerRecording) {
            state.PauseTiming();
            vcr->ResyncObservers();
            race.NotifyCountdownStarted();
            state.ResumeTiming();
        }
        frame = vcr->GetPlaybackFrame();
        time += kFrame;
        controller->UpdateFrame(time, kFrame);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(int64_t(state.iterations()));
    delete controller;
    CurrentRace = nullptr;
}
BENCHMARK(BM_RaceControllerFrameOverAScriptedRace);

using Clock = std::chrono::steady_clock;

void BM_SampleRaceWithOneCar(benchmark::State& state)
{
    ReplayRaceTest::SampleRaceSetup setup;
    std::string why;
    if (!setup.Open(1, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    CurrentRace = setup.race;
    // The installation's replay settings: the main recording, the rewind history.
    auto* controller = new RaceController();
    auto* vcr = dynamic_cast<VCR*>(controller->GetStepController());
    if (!vcr || !vcr->GetReplayLogic()) {
        state.SkipWithError(vcr ? vcr->GetError().c_str() : "no recording controller");
        delete controller;
        CurrentRace = nullptr;
        return;
    }
    setup.race->NotifyCountdownStarted();
    float time = 0.0f;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        time += kFrame;
        controller->UpdateFrame(time, kFrame);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["realtime"] = double(state.iterations()) * double(kFrame) / elapsed;
    state.counters["frames"] = double(vcr->GetLastFrame());
    delete controller;
    CurrentRace = nullptr;
}
BENCHMARK(BM_SampleRaceWithOneCar)->Iterations(1500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
