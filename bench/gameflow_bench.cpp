// An idle frame of the game program: the engine's frame with the game behaviour, the
// application's managers, the director's ticks and the mixer, on the sample installation
// with nothing loading. Goal: at least 200,000 frames a second and no allocation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchSupport.h"
#include "game/flow/program/Launcher.h"
#include "game/flow/modules/LauncherFunctions.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "game/gamedata/results/ParticipantId.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ProcessEnd.h"
#include "cmake/TestTempFolder.h"

namespace {

// The launcher's choices as a player's: a window at 1280 x 720, settings in a folder of the
// benchmark's own.
std::string g_appData;
bool Fails(int*) { return false; }
const LauncherFunctions kLauncher = {
    [](int, const ZUN::DevicesInfo*) { return 1; },
    [] { return static_cast<const LauncherSettings*>(nullptr); },
    [](int* w, int* h) {
        *w = 1280;
        *h = 720;
        return true;
    },
    &Fails, [](int* v) {
        *v = 1;
        return true;
    },
    &Fails, &Fails, &Fails, &Fails,
    [](char** buffer, int* length) {
        if (buffer && *buffer) g_appData.copy(*buffer, g_appData.size());
        *length = int(g_appData.size());
        return true;
    },
    [](int, const char* const*) {},
};

void BM_IdleFrame(benchmark::State& state)
{
    std::string pattern = (std::filesystem::path(QelTest::TempFolder()) / "gameflow-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no folder of its own");
        return;
    }
    g_appData = pattern;
    SetLauncherFunctions(&kLauncher);
    ZUN::SetProcessEndHook([](int, void*) {}, nullptr);
    ZUN::SetInstallRoot(QEL_SAMPLE_ROOT);
    ZUN::SetSaveRoot(g_appData.c_str());
    CLauncher launcher;
    if (!launcher.Init() || launcher.Start() != CLauncher::kStarted) {
        state.SkipWithError("the sample installation does not start");
        return;
    }
    ZUN::CEngine* engine = launcher.GetEngine();
    float total = 0.0f;
    // Start-up frames: the application's initialisation and the game data.
    for (int i = 0; i < 8; ++i) engine->RunFrame(total += 1.0f / 60.0f, 1.0f / 60.0f);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) engine->RunFrame(total += 1.0f / 60.0f, 1.0f / 60.0f);
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    launcher.DestroyEngine();
    SetLauncherFunctions(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(g_appData, ec);
}
BENCHMARK(BM_IdleFrame);

class IBenchMusic : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kType{"IMusicGame", &IModule::kType};
};
class BenchMusic : public IBenchMusic {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"MusicGame", &IBenchMusic::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
};

// A module of the start-up controller asked for from a race controller: three controllers
// searched, one binary search each. Goal: at least 10 million a second, no allocation.
void BM_GetModuleThroughThreeControllers(benchmark::State& state)
{
    CMacroController startUp;
    BenchMusic music;
    startUp.RegisterModule(&music);
    CMacroController mainMenu;
    CMacroController gameMode;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(gameMode.GetModule(IBenchMusic::kType));
    ReportAllocations(state, before);
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetModuleThroughThreeControllers);

// The in-race results of a rally of seven stages with 21 drivers: the current standings
// copied to the page's target each frame. Goal: no allocation once the first call is made.
class SevenStages : public IInRaceResultsCalculator {
public:
    bool Build(InRaceResultsModule& module, GameData::EventContainer*) override
    {
        for (int s = 0; s < 7; ++s) {
            InRaceResultsModule::StageNode* node = module.AppendStage(ZUN::CObjectId(("S" + std::to_string(s)).c_str()));
            if (!node || !node->total.CreateSingleStageItems(21)) return false;
            for (int d = 0; d < 21; ++d) {
                const ZUN::CObjectId id(("D" + std::to_string((d * 5 + s) % 21)).c_str());
                node->total.AddResult(ParticipantId(id), id);
            }
        }
        return true;
    }
};

void BM_InRaceCurrentResults(benchmark::State& state)
{
    InRaceResultsModule module;
    module.SetCalculator(std::make_unique<SevenStages>());
    GameData::EventResult target;
    if (!module.BuildResults() || !target.CreateSingleStageItems(21)) {
        state.SkipWithError("the results could not be built");
        return;
    }
    module.SetResultsTarget(&target);
    module.GetCurrentResults();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(module.GetCurrentResults());
    ReportAllocations(state, before);
}
BENCHMARK(BM_InRaceCurrentResults);

} // namespace

BENCHMARK_MAIN();