// The content browser's per-frame costs: moving a sliding window over a long list must
// not touch the heap (galleries and menu bars move it whenever the cursor moves).
#include "bench/BenchSupport.h"

#include <cstdint>
#include <vector>

#include "libs/contentbrowser/SlidingWindow.h"
#include "ui/render/IBrowserContentManagement.h"

namespace {

constexpr int32_t kItems = 1000;
constexpr int32_t kMoves = 10000;

// Sums the runs so the calls cannot be optimised away.
struct CountingListener : UI::IBrowserContentManagement {
    int64_t loaded = 0;
    int64_t released = 0;
    void LoadItems(int32_t, int32_t count) override { loaded += count; }
    void ReleaseItems(int32_t, int32_t count) override { released += count; }
};

// Cursor steps one by one with the odd jump across the list, as a player scrolls.
std::vector<int32_t> MakeMoves()
{
    std::vector<int32_t> moves(kMoves);
    uint32_t state = 12345u;
    int32_t at = 0;
    for (int32_t& m : moves) {
        state = state * 1664525u + 1013904223u;
        if ((state >> 24) < 16) at = int32_t((state >> 8) % kItems);
        else at = (at + ((state >> 16) & 1 ? 1 : kItems - 1)) % kItems;
        m = at;
    }
    return moves;
}

void RunMoves(benchmark::State& state, bool circular)
{
    const std::vector<int32_t> moves = MakeMoves();
    CountingListener listener;
    SlidingWindow window;
    window.InitWithListener(&listener);
    window.SetGeometry(6, 2, 4, 4);
    window.SetWrap(circular);
    window.SetLoadVisibleFirst(true);
    window.SetItemCount(uint32_t(kItems));
    // One pass measured on its own: the framework's own bookkeeping stays out of it.
    const uint64_t passBefore = AllocationsSoFar();
    for (int32_t index : moves) window.MoveTo(index, false);
    const uint64_t passAllocations = AllocationsSoFar() - passBefore;

    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int32_t index : moves) window.MoveTo(index, false);
        benchmark::DoNotOptimize(listener.loaded);
    }
    ReportAllocations(state, before);
    state.counters["pass allocs"] = double(passAllocations);
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
    if (passAllocations != 0) state.SkipWithError("a move allocated");
}

void BM_SlidingWindowMoves(benchmark::State& state) { RunMoves(state, false); }
void BM_SlidingWindowMovesCircular(benchmark::State& state) { RunMoves(state, true); }

} // namespace

BENCHMARK(BM_SlidingWindowMoves);
BENCHMARK(BM_SlidingWindowMovesCircular);
BENCHMARK_MAIN();
