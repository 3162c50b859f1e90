// The benchmark programs of one area are compiled as one batch (qel_bench_batches in
// cmake/Qel.cmake): each program's name is a link to the batch, and the batch run under that
// name runs that program's benchmarks with that program's own main, as if it were alone.
// The batch's source takes each program's files with the program's benchmarks registered
// through QelBenchHoldFor, which keeps them for their program until main knows which program
// it runs as.
#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>

namespace benchmark::internal {
// Holds a benchmark declared by the program named; the batch's main registers the benchmarks
// of the program it runs as and drops the others. Returns the benchmark, for its settings.
Benchmark* QelBenchHoldFor(const char* program, Benchmark* bench);
} // namespace benchmark::internal

namespace QelBench {

// A program of the batch: its name and its own main.
struct Program {
    const char* name;
    int (*main)(int argc, char** argv);
};

// The batch's main: runs as the program that argv[0]'s file name names, or, under the
// batch's own name, every program's benchmarks under Google Benchmark's plain main. Any
// other name is refused, naming the programs the batch holds.
int RunBatch(const char* batch, const Program* programs, size_t count, int argc, char** argv);

} // namespace QelBench
