// Id look-ups and comparisons sit on every hot path (registry, property tables, texts):
// they must not allocate. Each benchmark reports the allocations it made per iteration.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/SortedIdMap.h"

namespace {

std::vector<ZUN::CObjectId> MakeIds(size_t n)
{
    std::vector<ZUN::CObjectId> ids;
    for (size_t i = 0; i < n; ++i) ids.emplace_back(std::string("Menu.Page.") + std::to_string(i));
    return ids;
}


void BM_SortedIdMapFind(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    auto ids = MakeIds(n);
    SortedIdMap<int> map;
    for (size_t i = 0; i < n; ++i) map.InsertOrAssign(ids[i], int(i));
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Get(ids[i]));
        i = (i + 7) % n;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SortedIdMapFind)->Arg(64)->Arg(1024)->Arg(16384);

void BM_ObjectIdCompare(benchmark::State& state)
{
    auto ids = MakeIds(1024);
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ids[i].IsLess(ids[(i + 1) & 1023]));
        benchmark::DoNotOptimize(ids[i].IsEqual(ids[(i + 3) & 1023]));
        i = (i + 1) & 1023;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ObjectIdCompare);

void BM_ObjectIdFromName(benchmark::State& state)
{
    const char* name = "Race.Settings";
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(ZUN::CObjectId(name).EqualsName("Race.FSM"));
    ReportAllocations(state, before);
}
BENCHMARK(BM_ObjectIdFromName);

} // namespace

BENCHMARK_MAIN();
