// Menu records read by path: the calendar page's controller publishes its calendar, and a
// view reads the last stage choice of the last rally, compiled once and evaluated per read.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "game/dataviews/RallyRecords.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

constexpr const char* kStagePath = "Controller.CalendarSelection/CustomRallies/Rally[12]/CustomStages[6]";

void BM_CalendarStageByPath(benchmark::State& state)
{
    DataView::CalendarSelection calendar;
    calendar.NumRallies = 13;
    calendar.CustomRallies.Rally[12].CustomStages[6] = 5;
    ZUN::CXR_MetadataRegistryContext registry;
    registry.InsertObject("Controller.CalendarSelection", &calendar);
    MetadataPath path;
    if (!path.ParseRegistered(kStagePath, &registry)) state.SkipWithError("the path did not compile");
    MetadataObjectList found;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.Evaluate(found));
        benchmark::DoNotOptimize(found.GetCount());
    }
    if (found.GetCount() != 1 || found.GetObject(0) != &calendar.CustomRallies.Rally[12].CustomStages[6])
        state.SkipWithError("the path reached something else");
    ReportAllocations(state, before);
}
BENCHMARK(BM_CalendarStageByPath);

} // namespace

BENCHMARK_MAIN();
