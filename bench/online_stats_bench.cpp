// The leaderboard tables' model scrolled down a thousand rows by a table of six: each row's
// rank and name asked as the table asks them, a row not read yet asking for its window and
// the service's answer arriving before the table asks again. Reports the reads started a
// scroll against the windows a scroll needs, and the allocations of the text queries alone
// (the answers' rows are the service's); the program fails if a text query allocates or a
// window is asked for twice.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench/BenchSupport.h"
#include "game/online/models/OL_StatsBaseModel.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/text/TextEntry.h"

namespace {

constexpr int32_t kRows = 1000;
constexpr int32_t kTableRows = 6;
constexpr int32_t kWindowRows = 48;

// Reads nothing itself: it counts the reads; the answer fills the window in place.
class ScrolledModel : public OL_StatsBaseModel {
public:
    using OL_StatsBaseModel::OL_StatsBaseModel;
    void StartQuery() override
    {
        ++reads;
        GetResultSet()->pendingRequest = int32_t(reads);
    }
    bool IsTimeQuery() const override { return false; }
    void Arrive()
    {
        ResultSet& set = *GetResultSet();
        set.rows.resize(size_t(kWindowRows));
        for (int32_t i = 0; i < kWindowRows; ++i) {
            Row& row = set.rows[size_t(i)];
            row.rank = set.firstRow + i + 1;
            row.name = u"Driver";
            row.playerId = uint64_t(100 + set.firstRow + i);
        }
        if (set.firstRow + kWindowRows > set.rowCount) set.rows.resize(size_t(set.rowCount - set.firstRow));
    }
    uint64_t reads = 0;
};

void BM_LeaderboardScrollThousandRows(benchmark::State& state)
{
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScrolledModel model{&manager};
    model.GetResultSet()->rows.reserve(size_t(kWindowRows));
    model.GetResultSet()->rowCount = kRows;
    TextLib::TextEntry text;
    text.SetText(u"reserved room for a rank or a name");
    uint64_t queryAllocations = 0, queries = 0, reads = 0, asked = 0;
    for (auto _ : state) {
        model.reads = 0;
        model.FetchFrom(OL_StatsBaseModel::kFetchFromTop);
        model.Arrive();
        for (int32_t top = 0; top + kTableRows <= kRows; top += kTableRows) {
            for (int32_t row = top; row < top + kTableRows; ++row) {
                for (uint32_t column = 0; column < 2; ++column) {
                    const uint64_t before = AllocationsSoFar();
                    const bool read = model.GetTextAt(row, column, &text);
                    queryAllocations += AllocationsSoFar() - before;
                    ++queries;
                    if (read) continue;
                    ++asked;
                    model.Arrive();
                    const uint64_t again = AllocationsSoFar();
                    if (!model.GetTextAt(row, column, &text)) std::abort(); // its window came
                    queryAllocations += AllocationsSoFar() - again;
                    ++queries;
                }
            }
            benchmark::DoNotOptimize(text);
        }
        reads += model.reads;
    }
    if (queryAllocations != 0) state.SkipWithError("a text query allocated");
    // Each row not read asks once, and its window answers it: as many reads as asks, plus
    // the first read from the top.
    if (reads != asked + uint64_t(state.iterations())) state.SkipWithError("a window was asked for twice");
    state.counters["reads/scroll"] = benchmark::Counter(double(reads) / double(state.iterations()));
    state.counters["least reads"] = double((kRows + kWindowRows - 1) / kWindowRows);
    state.counters["query allocs"] = double(queryAllocations);
    state.counters["queries/s"] = benchmark::Counter(double(queries), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_LeaderboardScrollThousandRows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
