// Shared by the benchmark programs: how many heap allocations an iteration made. Every
// allocation counts, whoever asks for it: the engine allocator, a std::string or a
// std::map alike (BenchSupport.cpp counts the C heap's entry points, which operator new
// goes through too).
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/engine/Allocator.h" // the engine allocator's own counters, for benchmarks that read them

// Heap allocations made by the program so far (every thread).
uint64_t AllocationsSoFar();

// Reports the allocations made since `before`, per iteration of the benchmark.
inline void ReportAllocations(benchmark::State& state, uint64_t before)
{
    uint64_t made = AllocationsSoFar() - before;
    state.counters["allocs/iter"] = benchmark::Counter(double(made) / double(state.iterations()));
}
