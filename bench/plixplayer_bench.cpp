// A menu page's animation load: 1,000 looping sprite instances on one stage, each showing
// the next frame of its own timeline every movie frame (a placement moved, a frame end; a
// rewind after the fourth). Goal: at least 2 million instance frames a second, and no
// allocation once the first frame has placed everything (the objects come from the
// player's pools).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {

constexpr int kInstances = 1000;

std::vector<uint8_t> ManySprites()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 8, 8, 0xFFFFFFFFu);
    w.BeginSprite(2);
    MovieWriter::Place p;
    p.character = 1;
    p.hasMatrix = true;
    w.PlaceObject2(p);
    w.ShowFrame();
    for (int i = 1; i < 4; ++i) {
        MovieWriter::Place move;
        move.hasMatrix = true;
        move.matrix.tx = float(i * 4);
        w.PlaceObject2(move);
        w.ShowFrame();
    }
    w.EndSprite();
    for (int i = 0; i < kInstances; ++i) {
        MovieWriter::Place s;
        s.depth = uint16_t(i + 1);
        s.character = 2;
        s.hasMatrix = true;
        s.matrix.tx = float(i % 40) * 30.0f;
        s.matrix.ty = float(i / 40) * 28.0f;
        w.PlaceObject2(s);
    }
    w.DoAction(MovieActions().Stop()); // the page waits; its sprites play on
    w.ShowFrame();
    return w.Finish(false);
}

void BM_SpriteInstanceFrames(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManySprites();
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\Bench.mwf", bytes.data(), bytes.size(), true);
    if (!key) {
        state.SkipWithError(player.GetLastError().c_str());
        return;
    }
    const float frame = 1.0f / 30.0f;
    // The first frames place everything and fill the renderer's storage.
    for (int i = 0; i < 8; ++i) {
        player.Update(frame);
        player.Draw(frame);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        player.Update(frame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kInstances);
    state.counters["instance frames/s"] =
        benchmark::Counter(double(state.iterations()) * kInstances, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteInstanceFrames)->Unit(benchmark::kMicrosecond);

void BM_SpriteFramesDrawn(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManySprites();
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\Bench.mwf", bytes.data(), bytes.size(), true);
    if (!key) {
        state.SkipWithError(player.GetLastError().c_str());
        return;
    }
    const float frame = 1.0f / 30.0f;
    for (int i = 0; i < 8; ++i) {
        player.Update(frame);
        player.Draw(frame);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        player.Update(frame);
        player.Draw(frame);
    }
    ReportAllocations(state, before);
    state.counters["instance frames/s"] =
        benchmark::Counter(double(state.iterations()) * kInstances, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteFramesDrawn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
