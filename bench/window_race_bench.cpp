// The sample's single stage raced in the game's window, 1280 x 720, on a virtual X server
// drawn by Mesa's software rasteriser: Qel2 runs the committed single-stage script at a fixed
// 0.04 s a frame without waiting for the display, and its report says how fast the racing
// frames came and the most draw calls and triangles the GPU was given in one. Goals: at
// least 30 race frames a second, at most 200 draw calls and 15,000 triangles a race frame.
// One run is one iteration (a few seconds); without Xvfb the benchmark skips, saying so.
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
};

// Runs the race in the window; false with the reason.
bool RunRace(RaceFigures& figures, std::string& why)
{
    namespace fs = std::filesystem;
    std::random_device random;
    const fs::path folder = fs::temp_directory_path() / ("window_race_bench" + std::to_string(random()));
    fs::create_directories(folder);
    const fs::path said = folder / "said.txt";
    const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null QEL_APPDATA=" + (folder / "appdata").string() +
                                " XDG_CONFIG_HOME=" + (folder / "config").string() + " sh " QEL_SOURCE_DIR
                                "/cmake/OnVirtualDisplay.sh " QEL_XVFB " - " QEL2_PROGRAM " --installation=" QEL2_SAMPLE
                                " --frame-time=0.04 --frames=6000 --no-window --game-window --windowed"
                                " --resolution=1280x720 --vsync=0 --report --input-script=" QEL_SOURCE_DIR
                                "/game/flow/program/scripts/single_stage.txt >" +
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
    return true;
}

void BM_WindowRaceFrame(benchmark::State& state)
{
    if (std::string(QEL_XVFB).empty()) {
        state.SkipWithError("no Xvfb to open the game's window on");
        return;
    }
    RaceFigures figures;
    for (auto _ : state) {
        std::string why;
        if (!RunRace(figures, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(figures.milliseconds / 1000.0);
    }
    state.counters["race_frames"] = figures.frames;
    state.counters["frames_per_s"] = figures.perSecond;
    state.counters["draw_calls"] = figures.drawCalls;
    state.counters["triangles"] = figures.triangles;
    std::printf("window race: %d race frames, %.2f ms each, %.1f a second (goal at least 30); at most %.0f draw calls "
                "(goal at most 200) and %.0f triangles (goal at most 15000) a frame\n",
                figures.frames, figures.milliseconds, figures.perSecond, figures.drawCalls, figures.triangles);
}
BENCHMARK(BM_WindowRaceFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
