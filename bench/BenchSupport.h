// Shared by the benchmark programs: how many engine allocations an iteration made.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/engine/Allocator.h"

inline uint64_t AllocationsSoFar() { return ZUN::GetAllocatorStats().allocations; }

// Reports the allocations made since `before`, per iteration of the benchmark.
inline void ReportAllocations(benchmark::State& state, uint64_t before)
{
    uint64_t made = AllocationsSoFar() - before;
    state.counters["allocs/iter"] = benchmark::Counter(double(made) / double(state.iterations()));
}
