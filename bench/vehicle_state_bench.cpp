// A vehicle's whole state written and read back, exact and compact, on the sample car after
// a short drive. A peer sends and takes one compact state per car and frame: the round trip
// must run well over 100,000 times a second.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>

#include "libs/physics/fuzz/SampleCar.h"

namespace {

void RoundTrip(benchmark::State& state, bool compact)
{
    PhysicsSample::SampleCar sample;
    if (*sample.fault) {
        state.SkipWithError(sample.fault);
        return;
    }
    for (int i = 0; i < 100; ++i) sample.Step(120, 0, int8_t(i % 40 < 20 ? 30 : -30));
    NET::BitStream stream;
    if (compact) sample.car.WriteCompactState(stream);
    else sample.car.WriteState(stream);
    state.counters["bits"] = benchmark::Counter(double(stream.GetBitLength()));
    static bool printed[2] = {};
    if (!printed[compact]) std::printf("%s state of the sample car: %u bits\n", compact ? "compact" : "full", stream.GetBitLength());
    printed[compact] = true;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        stream.Rewind();
        if (compact) sample.car.WriteCompactState(stream);
        else sample.car.WriteState(stream);
        stream.SetCursor(0);
        const bool taken = compact ? sample.car.ReadCompactState(stream) : sample.car.ReadState(stream);
        benchmark::DoNotOptimize(taken);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}

void BM_VehicleFullStateRoundTrip(benchmark::State& state) { RoundTrip(state, false); }
BENCHMARK(BM_VehicleFullStateRoundTrip);

void BM_VehicleCompactStateRoundTrip(benchmark::State& state) { RoundTrip(state, true); }
BENCHMARK(BM_VehicleCompactStateRoundTrip);

} // namespace

BENCHMARK_MAIN();
