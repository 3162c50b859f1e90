// The unlock checks the race makes every frame and the look-up of the live statistics.
// "DURING_RACE" over 100 bound achievements whose compiled queries are kept between
// frames: goal, under 0.1 ms a report and no allocation after the first. The game-stats
// registry's look-up by type id over 16 entries: goal, at least 20 million a second.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"

#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/StatisticRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr int kBound = 100;

// Published statistics that no condition's test passes: every achievement stays locked
// and is checked at every report.
struct BenchStats {
    dblib::GlobalStats stats;
    BenchStats()
    {
        stats.General.Tracks.Resize(8);
        for (size_t i = 0; i < 8; ++i) stats.General.Tracks[i].iRacedTimes = int32_t(i);
        stats.Race.Position = 9;
        GetGlobalMetadataRegistry()->InsertObject("Bench_StatsContainer", &stats);
    }
};

std::string AchievementsXml()
{
    static const char* const kQueries[] = {
        R"(<QueryCondition Query="Bench_StatsContainer/General/Tracks/iRacedTimes" Aggregation="max" Operand="100" Comparaison="greater"/>)",
        R"(<QueryCondition Query="Bench_StatsContainer/Race/Position" Operand="1" Comparaison="equals"/>)",
        R"(<QueryCondition Query="Bench_StatsContainer/Race/MaxSpeed" Operand="300.5" Comparaison="greater_or_equal"/>)",
        R"(<QueryCondition Query="Bench_StatsContainer/Race/HumanPilot/Aid_Abs" Operand="true"/>)",
    };
    std::string xml = "<Achievements>\n";
    for (int i = 0; i < kBound; ++i) {
        xml += "<Achievement Name=\"ACH_" + std::to_string(i) + "\" Context=\"DURING_RACE\"><AndCondition>";
        xml += R"(<QueryCondition Query="Bench_StatsContainer/OnlineQuickraceWon" Operand="0" Comparaison="equals"/>)";
        xml += kQueries[i % 4];
        xml += "</AndCondition></Achievement>\n";
    }
    // Unlockables of other events, skipped by the per-frame report.
    for (int i = 0; i < kBound; ++i) xml += "<Achievement Name=\"END_" + std::to_string(i) + "\" Context=\"END_STAGE\"/>\n";
    return xml + "</Achievements>\n";
}

void BM_DuringRaceOverBoundAchievements(benchmark::State& state)
{
    static BenchStats s_stats;
    ZUN::SetInstallRoot("/");
    const std::string path = QelTest::TempFolder() + "DB_Achievements.xml";
    WriteXmlWithImage(path, AchievementsXml());
    dblib::UnlockableMng manager;
    if (!manager.LoadFromFile(path.c_str()) || manager.GetCount() != 2 * kBound) {
        state.SkipWithError("the achievements did not load");
        return;
    }
    manager.NotifyEvent("DURING_RACE", false); // compiles the queries
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) manager.NotifyEvent("DURING_RACE", false);
    ReportAllocations(state, before);
    if (manager.IsUnlockedById(ZUN::CObjectId("ACH_0"))) state.SkipWithError("an achievement unlocked");
}
BENCHMARK(BM_DuringRaceOverBoundAchievements)->Unit(benchmark::kMicrosecond);

struct KeyedStats : dblib::Statistic {
    uint64_t typeId = 0;
    const uint64_t* GetTypeId() const override { return &typeId; }
};

void BM_GameStatsRegistryFind(benchmark::State& state)
{
    dblib::GameStatsRegistry registry;
    KeyedStats stats[16];
    uint64_t ids[16];
    for (int i = 0; i < 16; ++i) {
        ids[i] = ZUN::Hash64(("Stats" + std::to_string(i)).c_str());
        stats[i].typeId = ids[i];
        *registry.GetOrAdd(ids[i]) = &stats[i];
    }
    const uint64_t before = AllocationsSoFar();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(registry.Find(ids[i]));
        i = (i + 7) & 15;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
}
BENCHMARK(BM_GameStatsRegistryFind);

} // namespace

BENCHMARK_MAIN();
