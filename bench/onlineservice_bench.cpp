// The online service's record storage: a leaderboard-like page, 10 records sorted on a
// field, out of a table of 10,000; the game's pages ask for one at a time, several players
// at once, so the service should give at least 500 a second. And the leaderboard as the game
// reads it from a player table of 200,000 accounts, each record's place ("row") with it: the
// top ten at least 500 a second, a player's own place with its neighbours at least 100, and
// the places of a hundred listed players.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/SqlDatabase.h"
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

constexpr int kPlayers = 200000;

// A player table of 200,000 accounts' points (some of them none), filled in one transaction.
SqlRecordStore& PlayerTable()
{
    static std::unique_ptr<SqlDatabase> database;
    static SqlRecordStore store;
    if (database) return store;
    const std::string path = QelTest::TempFolder() + "bench_players.db";
    std::filesystem::remove(path);
    std::string error;
    database = SqlDatabase::Open(path, error);
    if (!database || !store.Attach(database.get(), error)) return store;
    SqlTransaction fill(database.get());
    uint32_t random = 777;
    for (int i = 0; i < kPlayers; ++i) {
        random = random * 1664525u + 1013904223u;
        RecordValue points{"STAT_POINTS_ALL", kRecordValueInt64, int64_t(i % 10 == 0 ? 0 : random >> 12)};
        RecordValue nick{"STAT_NICK", kRecordValueText};
        nick.text = "driver" + std::to_string(i);
        int32_t id = 0;
        store.Create("PlayerStats", 1 + i, {points, nick}, id);
    }
    fill.Commit();
    return store;
}

RecordSearch LeaderboardRead()
{
    RecordSearch search;
    search.table = "PlayerStats";
    search.fieldNames = {"STAT_POINTS_ALL", "row", "ownerid", "STAT_NICK"};
    search.filter = "NOT STAT_POINTS_ALL = 0";
    search.sort = "STAT_POINTS_ALL desc";
    return search;
}

void BM_LeaderboardTopTenOf200000WithPlaces(benchmark::State& state)
{
    SqlRecordStore& store = PlayerTable();
    RecordSearch search = LeaderboardRead();
    search.maxRecords = 10;
    std::vector<RecordValues> page;
    for (auto _ : state) {
        if (store.Search(search, page) != kRecordOk || page.size() != 10 || page[9][1].integer != 10) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["reads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LeaderboardTopTenOf200000WithPlaces)->Unit(benchmark::kMicrosecond);

void BM_LeaderboardMyPlaceOf200000(benchmark::State& state)
{
    SqlRecordStore& store = PlayerTable();
    RecordSearch search = LeaderboardRead();
    search.maxRecords = 9;
    search.surroundingCount = 4;
    uint32_t owner = 12345;
    std::vector<RecordValues> page;
    for (auto _ : state) {
        // Players all over the table, never one without points (every tenth has none).
        owner = owner * 1103515245u + 12345u;
        const uint32_t player = 2 + (owner >> 8) % (kPlayers - 2);
        search.targetFilter = "ownerid = " + std::to_string(player % 10 == 1 ? player + 1 : player);
        if (store.Search(search, page) != kRecordOk || page.empty()) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["reads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LeaderboardMyPlaceOf200000)->Unit(benchmark::kMicrosecond);

// The places of a hundred listed players (a friends' board) among the 200,000: one ranking
// of the filter's records for all of them, not two counts each.
void BM_LeaderboardPlacesOf100ListedOwners(benchmark::State& state)
{
    SqlRecordStore& store = PlayerTable();
    RecordSearch search = LeaderboardRead();
    search.maxRecords = 100;
    for (int i = 0; i < 100; ++i) search.ownerIds.push_back(2 + i * 1999);
    std::vector<RecordValues> page;
    for (auto _ : state) {
        if (store.Search(search, page) != kRecordOk || page.size() < 80) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["reads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LeaderboardPlacesOf100ListedOwners)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
