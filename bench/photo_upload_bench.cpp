// The photo upload's check of a loaded photo: the check value over the photo's information
// and a 1 MiB image (the most the photo site takes), as the upload computes it before it
// sends anything. Goal: 150 MB/s or more, and no heap allocation.
#include "bench/BenchSupport.h"

#include <ctime>
#include <string>
#include <cstdint>
#include <vector>

#include "libs/savesystem/PhotoInfo.h"

namespace {

constexpr size_t kPhotoBytes = size_t{1} << 20;
constexpr double kGoalBytesPerSecond = 150.0e6;

void BM_PhotoCheck(benchmark::State& state)
{
    std::vector<uint8_t> photo(kPhotoBytes);
    uint32_t seed = 2463534242u;
    for (uint8_t& b : photo) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        b = uint8_t(seed);
    }
    SaveSystem::PhotoInfo info;
    info.m_uiDriverHash = 0x1111222233334444ull;
    info.m_uiRallyHash = 0x8000000000000001ull;
    info.m_wszCustomDriverTexts[0] = u'J';
    const uint64_t before = AllocationsSoFar();
    // The processor time of the quickest check: a machine busy with other work slows some
    // of them down, never one below what the check itself costs.
    double seconds = 0.0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize(info.ComputeChecksum(photo.data(), photo.size()));
        const double took = double(std::clock() - start) / CLOCKS_PER_SEC;
        if (seconds == 0.0 || (took > 0.0 && took < seconds)) seconds = took;
    }
    const uint64_t made = AllocationsSoFar() - before;
    ReportAllocations(state, before);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kPhotoBytes));
    const double rate = seconds > 0.0 ? double(kPhotoBytes) / seconds : 0.0;
    state.counters["MB/s"] = rate / 1.0e6;
    if (made != 0) state.SkipWithError("the photo check allocated");
    else if (rate < kGoalBytesPerSecond)
        state.SkipWithError(("the photo check is slower than 150 MB/s: " + std::to_string(rate / 1.0e6) + " MB/s").c_str());
}
BENCHMARK(BM_PhotoCheck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
