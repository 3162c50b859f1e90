// A full field's stage, as the game races it: the player's car and 20 computer drivers on
// the sample's long stage (4.7 km from the start line, made by trackgen, 21 places on its
// grid), the race built through the construction's steps on the installation's data with
// every component on and the Bullet world holding each chassis, stepped at the race's fixed
// step to the last finish. Reported: race steps a wall second, the simulated-to-wall ratio,
// allocations a step and the final state's hash (racedemo prints the same hash for its
// races; racedemo_traffic pins the traffic stage's, stage_race_bench_state this race's).
// Goal: at least 150 times real time on one core, 3,750 race steps a second.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/Race.h"
#include "platform/engine/FilePaths.h"
#include "tools/racesetup/FieldRace.h"
#include "tools/racesetup/InstalledRace.h"

namespace {

constexpr char kStageRaceStage[] = "LongStage";
constexpr char kCar[] = "TestCar";
constexpr int kDrivers = 20;
constexpr float kGiveUpAfter = 900.0f;
// The player's keys do not matter: its car is driven by its computer driver.
constexpr char kNoKeys[] = "";

void BM_StageWith21ComputerDrivers(benchmark::State& state)
{
    std::string why;
    static bool loaded = ZUN::SetInstallRoot(QEL_SAMPLE_ROOT) && InstalledRace::LoadRaceData(why);
    static bool staged = loaded && InstalledRace::AddStage({ZUN::CObjectId(kStageRaceStage), kStageRaceStage,
                                                            std::string("Data\\Tracks\\") + kStageRaceStage + "\\" + kStageRaceStage + ".scn", ""});
    if (!loaded || !staged) {
        state.SkipWithError(("the sample installation's race data: " + why).c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    double steps = 0.0, raced = 0.0, wall = 0.0, allocations = 0.0;
    uint64_t hash = 0;
    for (auto _ : state) {
        InstalledRace installed;
        CAbsRaceSettings settings;
        FieldRace::FillSettings(settings, kDrivers, kCar);
        settings.Track = ZUN::CObjectId(kStageRaceStage);
        if (!installed.SetUpInput(kNoKeys, why) || !installed.Build(settings, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        FieldRace field(*installed.Race(), kDrivers + 1, false);
        const uint64_t before = AllocationsSoFar();
        const Clock::time_point start = Clock::now();
        const int run = field.RunToLastFinish(installed, kGiveUpAfter);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        allocations += double(AllocationsSoFar() - before);
        if (!field.AllFinished()) {
            state.SkipWithError("not every car finished the stage");
            return;
        }
        state.SetIterationTime(seconds);
        steps += run;
        raced += installed.Time();
        wall += seconds;
        hash = FieldRace::StateHash(*installed.Race());
    }
    state.counters["steps/s"] = steps / wall;
    state.counters["x_real_time"] = raced / wall;
    state.counters["allocs/step"] = allocations / steps;
    state.counters["race_s"] = raced / double(state.iterations());
    // The hash's two halves, exact in a double each.
    state.counters["hash_hi"] = double(hash >> 32);
    state.counters["hash_lo"] = double(hash & 0xffffffffu);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    state.SetLabel(std::string("final state ") + text);
}
BENCHMARK(BM_StageWith21ComputerDrivers)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A fixed chain of dependent floating-point steps (no memory, no calls), timed beside the
// race: the host's own speed at the moment. A race that runs slower while this does too
// ran on a slower host, not slower code.
void BM_HostReferenceLoop(benchmark::State& state)
{
    for (auto _ : state) {
        double x = 1.0001;
        for (long i = 0; i < 200000000L; ++i) {
            x = x * 1.0000001 + 1e-9;
            if (x > 2.0) x -= 1.0;
        }
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_HostReferenceLoop)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
