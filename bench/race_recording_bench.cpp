// The replay mode records the race every fixed step through the main controller of the
// installation's replay settings (positions every frame, whole frames every 25). With 21
// sample cars in the Bullet world, aids on, one recording step must cost at most 10 % of the
// cars' fixed step and allocate nothing. "ratio" is the recording's share of the step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"

#include "game/race/replay/ReplayController.h"
#include "game/race/replay/ReplaySettings.h"
#include "game/race/tests/ReplayRaceSupport.h"

namespace {

constexpr int kCars = 21;
// Recordings start again before the main controller's rings fill (a full ring stores
// nothing, which would flatter the figure).
constexpr uint32_t kFramesPerRecording = 2000;

struct Field {
    bool Open(std::string& why)
    {
        if (!setup.Open(kCars, why)) return false;
        settings = Replay::ReplaySettings::Load(Replay::kReplaySettingsFile, why);
        if (!settings) return false;
        main = settings->CreateController(Replay::ReplaySettings::kMain, setup.race, true, why);
        return main != nullptr;
    }
    ~Field()
    {
        main.reset();
        MemDeleteObject(settings);
    }
    ReplayRaceTest::SampleRaceSetup setup;
    Replay::ReplaySettings* settings = nullptr;
    std::unique_ptr<Replay::ReplayController> main;
};

using Clock = std::chrono::steady_clock;

void BM_MainRecordingBesideTheFixedStep(benchmark::State& state)
{
    Field field;
    std::string why;
    if (!field.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Clock::duration recording{}, stepping{};
    uint64_t recordingAllocations = 0;
    for (auto _ : state) {
        if (field.main->GetCurrentFrame() > kFramesPerRecording) field.main->Reset();
        const uint64_t before = AllocationsSoFar();
        const Clock::time_point a = Clock::now();
        field.main->RecordStep();
        const Clock::time_point b = Clock::now();
        recordingAllocations += AllocationsSoFar() - before;
        field.setup.Step();
        stepping += Clock::now() - b;
        recording += b - a;
    }
    state.counters["ratio"] = double(recording.count()) / double(stepping.count());
    state.counters["record_us"] = std::chrono::duration<double, std::micro>(recording).count() / double(state.iterations());
    state.counters["step_us"] = std::chrono::duration<double, std::micro>(stepping).count() / double(state.iterations());
    state.counters["record_allocs"] = double(recordingAllocations);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCars);
}
BENCHMARK(BM_MainRecordingBesideTheFixedStep)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The recording step alone, over the race standing at one frame.
void BM_MainRecordStep(benchmark::State& state)
{
    Field field;
    std::string why;
    if (!field.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (int i = 0; i < 50; ++i) field.setup.Step();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        if (field.main->GetCurrentFrame() > kFramesPerRecording) {
            state.PauseTiming();
            field.main->Reset();
            state.ResumeTiming();
        }
        field.main->RecordStep();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCars);
}
BENCHMARK(BM_MainRecordStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
