// A menu table scrolling through a long list: 9 rows of 8 cells (6 labels, 2 pictures)
// refreshed from a 200-row model, one row further each time. Goal: at least 200,000
// refreshes a second, and no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/PTK_DefaultObjectSetModel.h"
#include "libs/widget/PTK_Table.h"

namespace {

constexpr int kRows = 9;
constexpr int kTablesItems = 200;
constexpr uint32_t kLabels = 6;
constexpr uint32_t kPictures = 2;

void BM_TableRefresh(benchmark::State& state)
{
    PTK_DefaultObjectSetModel model;
    char name[32];
    for (int i = 0; i < kTablesItems; ++i) {
        std::snprintf(name, sizeof name, "DRIVER_%03d", i);
        model.SetRowText(i, TextLib::TextEntry(name, uint16_t(i % 4)));
        std::snprintf(name, sizeof name, "IMG_flag_%03d", i);
        model.SetRowImage(i, name);
    }
    PTK_Table table;
    if (!table.Setup(kRows, 0, kLabels, kPictures, 0, 0, true, "", "ROW", "TABLE")) {
        state.SkipWithError("the table was not built");
        return;
    }
    for (uint32_t c = 0; c < kLabels; ++c) {
        std::snprintf(name, sizeof name, "TXT_%u", c);
        table.SetItemNameInRows(c, name);
    }
    table.SetObjectSet(&model);
    // One pass over the list first: every cell has held a text and a picture.
    for (int first = 0; first <= kTablesItems - kRows; ++first) table.SetFirstItem(first);

    int32_t first = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        first = first == kTablesItems - kRows ? 0 : first + 1;
        table.SetFirstItem(first);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["refreshes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
