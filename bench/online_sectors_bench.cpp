// The sector times page refilled as split times arrive: sixteen participants, five sector
// tables of two rows and the full list of the sector in focus, each ranked by its own
// durations; after the first fill nothing is allocated.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "game/online/controllers/OL_SectorsResultsController.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

void BM_SectorTablesForSixteen(benchmark::State& state)
{
    std::vector<GameData::OLSingleStageItemResult> rows(16);
    for (size_t i = 0; i < rows.size(); ++i) {
        GameData::OLSingleStageItemResult& row = rows[i];
        row.GetPlayer().m_uiPlayerId = 100 + i;
        const std::u16string name = u"Driver " + std::u16string(1, char16_t(u'A' + i));
        row.GetPlayer().SetName(name.c_str());
        row.GetPlayer().m_bIsLocal = i == 11;
        // Sector durations that cross each other, so that every sector has its own order.
        GameData::SectorTime splits[4];
        float t = 0.0f;
        for (size_t s = 0; s < 4; ++s) {
            t += 10.0f + float((i * (s + 3)) % 7);
            splits[s] = GameData::SectorTime(t);
        }
        row.GetLapResults().SetTimes(splits, 4, t + 12.0f + float(i % 5));
        row.SetFinished(true);
    }
    OL_SectorsResultsController::Links links;
    links.rows = [&rows](const GameData::OLSingleStageItemResult** out, size_t room) {
        size_t n = 0;
        for (auto& row : rows)
            if (n < room) out[n++] = &row;
        return n;
    };
    ZUN::CXR_MetadataRegistryContext registry;
    OL_SectorsResultsController page(nullptr, &registry, nullptr, nullptr, links);
    // The first fill made the room every later one reuses.
    if (page.GetStandings().CurrentSectorTotals.Result.Count() != 16) state.SkipWithError("the full list is short");
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        page.HandleEvent("UPDATE_RESULTS", ZUN::GVariant());
        benchmark::DoNotOptimize(page.GetStandings().Sector2.Result.Count());
    }
    const uint64_t made = AllocationsSoFar() - before;
    ReportAllocations(state, before);
    if (made != 0) state.SkipWithError("a refill allocated");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SectorTablesForSixteen);

} // namespace

BENCHMARK_MAIN();
