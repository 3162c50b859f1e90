// Vehicle dynamics run per wheel and per step: the bump noise under a tyre (six octaves)
// must cost well under a microsecond and allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "libs/physics/PerlinNoise.h"
#include "platform/engine/Allocator.h"

namespace {

void BM_NoiseSampleSixOctaves(benchmark::State& state)
{
    PerlinNoise noise;
    noise.octaveCount = 6;
    float x = 0.0f;
    uint64_t before = ZUN::GetAllocatorStats().allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(noise.SampleNoise(x, 0.25f, x * 0.5f));
        x += 0.013f;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoiseSampleSixOctaves);

} // namespace

BENCHMARK_MAIN();
