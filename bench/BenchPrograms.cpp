#include "bench/BenchPrograms.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct HeldBenchmark {
    const char* program;
    std::unique_ptr<benchmark::internal::Benchmark> bench;
};

// Every benchmark declared in the batch, in the order declared (filled before main).
std::vector<HeldBenchmark>& HeldBenchmarks()
{
    static std::vector<HeldBenchmark> held;
    return held;
}

// Registers the held benchmarks of the program named (every program's when null), in the
// order they were declared, and drops the others.
void RegisterHeldBenchmarks(const char* program)
{
    for (HeldBenchmark& h : HeldBenchmarks()) {
        if (program == nullptr || std::strcmp(program, h.program) == 0)
            benchmark::internal::RegisterBenchmarkInternal(h.bench.release());
    }
    HeldBenchmarks().clear();
}

// The file name of the path the program was started by.
std::string StartedAsName(const char* arg0)
{
    std::string name = arg0 ? arg0 : "";
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

namespace benchmark::internal {

Benchmark* QelBenchHoldFor(const char* program, Benchmark* bench)
{
    HeldBenchmarks().push_back({program, std::unique_ptr<Benchmark>(bench)});
    return bench;
}

} // namespace benchmark::internal

namespace QelBench {

int RunBatch(const char* batch, const Program* programs, size_t count, int argc, char** argv)
{
    const std::string self = StartedAsName(argc > 0 ? argv[0] : nullptr);
    for (size_t i = 0; i < count; ++i) {
        if (self == programs[i].name) {
            RegisterHeldBenchmarks(programs[i].name);
            return programs[i].main(argc, argv);
        }
    }
    if (self != batch) {
        std::string names;
        for (size_t i = 0; i < count; ++i) names += std::string(names.empty() ? "" : ", ") + programs[i].name;
        std::fprintf(stderr, "%s: started as \"%s\", which is none of its benchmark programs (%s): run one of them by its name\n",
                     batch, self.c_str(), names.c_str());
        return 2;
    }
    RegisterHeldBenchmarks(nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace QelBench
