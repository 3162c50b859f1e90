// The sample's single stage raced in the game's window, 1280 x 720, on a virtual X server
// drawn by Mesa's software rasteriser, on the sunny gravel stage (the test stage standing in)
// and on the rain stage (the forest stage): Qel2 runs the committed single-stage script (on the
// rain stage, whose bends the script's keys do not steer, the first 10 s of its race) at a fixed
// 0.04 s a frame without waiting for the display, and its report says how fast the racing
// frames came, the most draw calls and triangles the GPU was given in one, how long the
// median main-menu frame took, and, in the same window through the race and at the end of the
// run, how long a frame of one full-screen textured quad takes (the baseline: the median of its
// batches, a batch after every 24 racing frames and five at the end). The frames' costs are told
// as multiples of that baseline, which stays much the same from one machine to another where
// frames a second do not. Goals: a race frame at most 8 baselines on the sunny stage and 12
// on the rain stage, a menu frame at most 3;
// at most 200 draw calls and 15,000 triangles a race frame; frames a second are reported for
// the machine it ran on (30 or more on four software-rasteriser threads is the player's goal).
// One run of each stage is one iteration (a few seconds); without Xvfb the benchmark skips,
// saying so.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>

#include "BenchSupport.h"

namespace {

struct RaceFigures {
    int frames = 0;
    double milliseconds = 0.0, perSecond = 0.0;
    double drawCalls = 0.0, triangles = 0.0;
    double menuMilliseconds = 0.0, baselineMilliseconds = 0.0;
};

// Runs the race on the stage standing in (a key of Tracks.xml) in the window; false with the
// reason.
bool RunRace(const std::string& stage, const std::string& script, RaceFigures& figures, std::string& why)
{
    namespace fs = std::filesystem;
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("window_race_bench" + std::to_string(random()));
    fs::create_directories(folder);
    const fs::path said = folder / "said.txt";
    const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=${LP_NUM_THREADS:-4} ALSOFT_DRIVERS=null QEL_APPDATA=" + (folder / "appdata").string() +
                                " XDG_CONFIG_HOME=" + (folder / "config").string() + " sh " QEL_SOURCE_DIR
                                "/cmake/OnVirtualDisplay.sh " QEL_XVFB " - " QEL2_PROGRAM " --installation=" QEL2_SAMPLE
                                " --frame-time=0.04 --frames=6000 --no-window --game-window --windowed"
                                " --resolution=1280x720 --vsync=0 --report --stage-stand-in=" + stage + " --input-script=" QEL_SOURCE_DIR
                                "/game/flow/program/scripts/" + script + " >" +
                                said.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(said);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    const std::regex line(R"(Qel2 race frames in the window: ([0-9]+), ([0-9.]+) ms each \(([0-9.]+) a second\), at most )"
                          R"(([0-9]+) draw calls and ([0-9]+) triangles a frame)");
    std::smatch m;
    if (status != 0 || !std::regex_search(text, m, line)) {
        why = "Qel2 did not race in its window (exit " + std::to_string(status) + "): " + text.substr(0, 2000);
        return false;
    }
    figures.frames = std::stoi(m[1].str());
    figures.milliseconds = std::stod(m[2].str());
    figures.perSecond = std::stod(m[3].str());
    figures.drawCalls = std::stod(m[4].str());
    figures.triangles = std::stod(m[5].str());
    const std::regex menu(R"(Qel2 menu frames in the window: [0-9]+, ([0-9.]+) ms the median)");
    const std::regex baseline(R"(Qel2 baseline frames in the window: [0-9]+ full-screen textured quads at [0-9x]+, ([0-9.]+) ms each)");
    if (!std::regex_search(text, m, baseline)) {
        why = "Qel2 timed no baseline frames: " + text.substr(0, 2000);
        return false;
    }
    figures.baselineMilliseconds = std::stod(m[1].str());
    if (std::regex_search(text, m, menu)) figures.menuMilliseconds = std::stod(m[1].str());
    return true;
}

void BM_WindowRaceFrame(benchmark::State& state, const char* stage, const char* script, const char* called,
                        double goal)
{
    if (std::string(QEL_XVFB).empty()) {
        state.SkipWithError("no Xvfb to open the game's window on");
        return;
    }
    RaceFigures figures;
    for (auto _ : state) {
        std::string why;
        if (!RunRace(stage, script, figures, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(figures.milliseconds / 1000.0);
    }
    state.counters["race_frames"] = figures.frames;
    state.counters["frames_per_s"] = figures.perSecond;
    state.counters["draw_calls"] = figures.drawCalls;
    state.counters["triangles"] = figures.triangles;
    const double base = figures.baselineMilliseconds > 0.0 ? figures.baselineMilliseconds : 1.0;
    state.counters["baseline_ms"] = figures.baselineMilliseconds;
    state.counters["race_baselines"] = figures.milliseconds / base;
    state.counters["menu_baselines"] = figures.menuMilliseconds / base;
    std::printf("window race on the %s: %d race frames, %.2f ms each, %.1f a second; at most %.0f draw calls "
                "(goal at most 200) and %.0f triangles (goal at most 15000) a frame\n",
                called, figures.frames, figures.milliseconds, figures.perSecond, figures.drawCalls, figures.triangles);
    std::printf("window frames in baselines (one full-screen textured quad, %.2f ms here): race %.2f (goal at most %.0f), "
                "main menu %.2f (goal at most 3; %.2f ms, %.1f a second)\n",
                figures.baselineMilliseconds, figures.milliseconds / base, goal, figures.menuMilliseconds / base,
                figures.menuMilliseconds, figures.menuMilliseconds > 0.0 ? 1000.0 / figures.menuMilliseconds : 0.0);
}
BENCHMARK_CAPTURE(BM_WindowRaceFrame, sunny_stage, "TestStage", "single_stage.txt", "sunny stage", 8.0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowRaceFrame, rain_stage, "ForestStage", "window_race_bonfire.txt", "rain stage", 12.0)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
