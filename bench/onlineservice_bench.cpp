// The online service's record storage: a leaderboard-like page, 10 records sorted on a
// field, out of a table of 10,000; the game's pages ask for one at a time, several players
// at once, so the service should give at least 500 a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/SqlRecordStore.h"

namespace {

using namespace OnlineService;

constexpr int kRecords = 10000;
constexpr int kOwners = 1000; // ten records each: the default limit

// A store holding the table, made once for every run.
SqlRecordStore& FilledStore()
{
    static SqlRecordStore store;
    static bool filled = false;
    if (filled) return store;
    const std::string path = QelTest::TempFolder() + "bench_records.db";
    std::filesystem::remove(path);
    std::string error;
    if (!store.Open(path, error)) return store;
    uint32_t random = 12345;
    for (int i = 0; i < kRecords; ++i) {
        random = random * 1664525u + 1013904223u;
        RecordValue score{"score", kRecordValueInt, int64_t(random >> 8)};
        RecordValue nick{"STAT_NICK", kRecordValueText};
        nick.text = "driver" + std::to_string(i);
        int32_t id = 0;
        store.Create("Leaderboard", 1 + i % kOwners, {score, nick}, id);
    }
    filled = true;
    return store;
}

void BM_SortedPageOfTenThousandRecords(benchmark::State& state)
{
    SqlRecordStore& store = FilledStore();
    RecordSearch search;
    search.table = "Leaderboard";
    search.fieldNames = {"recordid", "ownerid", "score", "STAT_NICK"};
    search.sort = "score desc";
    search.maxRecords = 10;
    std::vector<RecordValues> page;
    int32_t offset = 0;
    for (auto _ : state) {
        search.offset = offset;
        offset = (offset + 10) % 200;
        if (store.Search(search, page) != kRecordOk || page.size() != 10) {
            state.SkipWithError("the search failed");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["searches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SortedPageOfTenThousandRecords)->Unit(benchmark::kMicrosecond);

void BM_PageAroundOnePlayer(benchmark::State& state)
{
    SqlRecordStore& store = FilledStore();
    RecordSearch search;
    search.table = "Leaderboard";
    search.fieldNames = {"recordid", "ownerid", "score"};
    search.sort = "score desc";
    search.targetFilter = "ownerid = 500";
    search.surroundingCount = 4;
    std::vector<RecordValues> page;
    for (auto _ : state) {
        if (store.Search(search, page) != kRecordOk || page.empty()) {
            state.SkipWithError("the search failed");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["searches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageAroundOnePlayer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
