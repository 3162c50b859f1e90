// The menus look published objects up and run their query paths on every refresh of a
// page: look-ups by name in registries of realistic size, through a page's child context
// and through a page's prefix context, and a typical filtered path compiled and evaluated
// over a list of drivers. Each benchmark reports the heap allocations it made per
// iteration.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/genericlib/PrefixMetadataRegistryContext.h"

namespace {

struct BenchDriver {
    char m_szName[32] = {};
    char m_szNation[4] = {};
    int32_t m_iRank = 0;
    bool m_bRetired = false;
    float m_fBest = 0.0f;
    ZUN_METADATA_DECLARE(BenchDriver);
};

struct BenchStandings {
    ZUN::CGrowableArray<BenchDriver> m_aDriver;
    int32_t m_iRound = 0;
    ZUN_METADATA_DECLARE(BenchStandings);
};

struct RegistryBenchController {
    BenchStandings m_Standings;
    bool m_bVisible = true;
    ZUN_METADATA_DECLARE(RegistryBenchController);
};

ZUN_METADATA_DEFINE(BenchDriver, "Bench::Driver")
{
    c.Member("Name", &BenchDriver::m_szName).Identifier();
    c.Member("Nation", &BenchDriver::m_szNation);
    c.Member("Rank", &BenchDriver::m_iRank);
    c.Member("Retired", &BenchDriver::m_bRetired);
    c.Member("Best", &BenchDriver::m_fBest);
}
ZUN_METADATA_DEFINE(BenchStandings, "Bench::Standings")
{
    c.Member("Driver", &BenchStandings::m_aDriver);
    c.Member("Round", &BenchStandings::m_iRound);
}
ZUN_METADATA_DEFINE(RegistryBenchController, "Bench::Controller")
{
    c.Member("Standings", &RegistryBenchController::m_Standings);
    c.Member("Visible", &RegistryBenchController::m_bVisible);
}


// Names the way the game publishes them: a subsystem, then the record.
std::vector<std::string> MakeNames(size_t count)
{
    static const char* const kGroups[] = {"Race", "Physics", "AchievData", "Menu", "Career", "Online"};
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
        names.push_back(std::string(kGroups[i % 6]) + ".Record" + std::to_string(i));
    return names;
}

void BM_RegistryFindByName(benchmark::State& state)
{
    ZUN::CXR_MetadataRegistryContext registry;
    RegistryBenchController object;
    std::vector<std::string> names = MakeNames(size_t(state.range(0)));
    for (const std::string& n : names) registry.InsertObject(n.c_str(), &object);
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.Find(names[i].c_str()));
        i = (i + 7) % names.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RegistryFindByName)->Arg(16)->Arg(256)->Arg(4096);

void BM_RegistryFindThroughParent(benchmark::State& state)
{
    ZUN::CXR_MetadataRegistryContext global;
    ZUN::CXR_MetadataRegistryContext page(&global);
    RegistryBenchController object;
    std::vector<std::string> names = MakeNames(256);
    for (const std::string& n : names) global.InsertObject(n.c_str(), &object);
    page.InsertObject("Controller", &object);
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.LookupById(HashName64(names[i].c_str())));
        i = (i + 7) % names.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RegistryFindThroughParent);

// A page's own context publishes under its prefix: each look-up names the full
// "<prefix>.<name>" without building it.
void BM_PrefixContextFind(benchmark::State& state)
{
    ZUN::CXR_MetadataRegistryContext owner;
    ZUN::CXR_PrefixMetadataRegistryContext page(&owner, "Menu.CareerSeasonOverview");
    RegistryBenchController object;
    static const char* const kNames[] = {"Controller", "Standings", "SelectedEvent", "DataPackage"};
    for (const char* n : kNames) page.Register(n, ZUN::MetadataObjectRef::Of(&object), 0);
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(page.Find(kNames[i]));
        i = (i + 1) & 3;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PrefixContextFind);

void BM_RegistryMissingName(benchmark::State& state)
{
    ZUN::CXR_MetadataRegistryContext registry;
    RegistryBenchController object;
    for (const std::string& n : MakeNames(256)) registry.InsertObject(n.c_str(), &object);
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(registry.Find("Race.NotPublished"));
    ReportAllocations(state, before);
}
BENCHMARK(BM_RegistryMissingName);

// A page's context with its controller publishing standings of 32 drivers.
struct Page {
    Page()
    {
        static const char* const kNations[] = {"ITA", "FRA", "FIN", "GBR"};
        for (int i = 0; i < 32; ++i) {
            BenchDriver* d = controller.m_Standings.m_aDriver.EmplaceBack();
            std::snprintf(d->m_szName, sizeof(d->m_szName), "Driver%02d", i);
            std::snprintf(d->m_szNation, sizeof(d->m_szNation), "%s", kNations[i % 4]);
            d->m_iRank = i + 1;
            d->m_bRetired = i % 9 == 0;
            d->m_fBest = 55.0f + float(i);
        }
        registry.InsertObject("Controller", &controller);
    }
    RegistryBenchController controller;
    ZUN::CXR_MetadataRegistryContext registry;
};

constexpr const char* kTypicalPath = "Controller/Standings/Driver[Nation='ITA' AND NOT Retired=true AND Rank<20]";

void BM_QueryCompile(benchmark::State& state)
{
    Page page;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        MetadataPath path;
        benchmark::DoNotOptimize(path.ParseRegistered(kTypicalPath, &page.registry));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_QueryCompile);

void BM_QueryEvaluateCompiled(benchmark::State& state)
{
    Page page;
    MetadataPath path;
    if (!path.ParseRegistered(kTypicalPath, &page.registry)) state.SkipWithError("the path did not compile");
    MetadataObjectList found;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.Evaluate(found));
        benchmark::DoNotOptimize(found.GetCount());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_QueryEvaluateCompiled);

void BM_QuerySelect(benchmark::State& state)
{
    Page page;
    MetadataQuery query(&page.registry);
    MetadataQuery rows;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(query.Select(kTypicalPath, rows));
        benchmark::DoNotOptimize(rows.GetCount());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_QuerySelect);

// What a table does per refresh: one column read from every row.
void BM_QueryReadColumn(benchmark::State& state)
{
    Page page;
    MetadataQuery query(&page.registry);
    MetadataQuery rows;
    if (!query.Select("Controller/Standings/Driver", rows)) state.SkipWithError("no rows");
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t r = 0; r < rows.GetCount(); ++r) sum += rows.GetItemInt("Rank", r);
        benchmark::DoNotOptimize(sum);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_QueryReadColumn);

} // namespace

BENCHMARK_MAIN();
