// At the end of each online race the host stores the race, rebuilds the series' standings
// and sends the whole series; each client reads it back. A full series is 13 races of 16
// players. Goal: the three together at least 20,000 times a second, without a heap
// allocation once the series is set up.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/online/OLRaceResults.h"
#include "libs/db/Database.h"
#include "libs/network/base/BitStream.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {

constexpr uint32_t kRaces = GameData::OLChampionship::kMaxRaces;
constexpr uint32_t kPlayers = 16;

void LoadOnlineDataPointsTables()
{
    // The benchmark library may enter each benchmark function several times, so the table loaded
    // by the first entry serves the later ones.
    if (DB::g_database) return;
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string folder = QelTest::TempFolder() + "onlinedata_bench_";
    // The stream is a temporary, closed at the end of this statement, so the whole table is on
    // disk before LoadList reads it.
    std::ofstream(folder + "DB_PointsTables.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><PointsTables><PointsTable Key=\"Championship\"><Item>25</Item><Item>18</Item>"
           "<Item>15</Item><Item>12</Item><Item>10</Item><Item>8</Item><Item>6</Item><Item>4</Item><Item>2</Item>"
           "<Item>1</Item><DefaultPoints>0</DefaultPoints><RetirePoints>0</RetirePoints></PointsTable></PointsTables>";
    std::remove((folder + "DB_PointsTables.bml").c_str());
    DB::Database* db = DB::CreateDatabase(folder.c_str());
    db->LoadList(db->m_PointsTableList, "DB_PointsTables.xml");
}

enum Part { kAll, kFinish, kWrite, kRead };

// Sets up a host one race short of the full series, then repeats only the steps that `part`
// selects. With kWrite and kRead the last race is never finished, so the series sent holds one
// result fewer than with kAll.
void RunSeries(benchmark::State& state, Part part)
{
    LoadOnlineDataPointsTables();
    GameData::OLRaceResults race;
    race.CreateOLSingleStageItems(kPlayers);
    for (uint64_t id = 1; id <= kPlayers; ++id) {
        GameData::OLPlayerData p;
        // Ids start at 1 and the multiplier is odd, so the wrapping 64-bit product differs for
        // each player and is never zero.
        p.m_uiPlayerId = id * 0x9E3779B97F4A7C15ull;
        p.m_uiParticipantType = id & 1;
        race.AddParticipantResult(p);
        auto* item = static_cast<GameData::OLSingleStageItemResult*>(race.GetResult(uint32_t(id - 1)));
        // Total times run from 101 for the first player to 116 for the sixteenth, so no two
        // players tie.
        item->GetLapResults().SetTotalLapTime(100.0f + float(id));
    }
    GameData::OLChampionship host;
    host.Setup(kRaces, 0, true, GameData::OLChampionship::kRuleChampionship);
    host.SetCurrentRaceToFirst();
    for (uint32_t r = 0; r + 1 < kRaces; ++r) {
        // Changes the order between races: r = 0 swaps places 0 and 3, r = 1 swaps 1 and 10, r = 2
        // swaps 2 and 1.
        race.SwapResults(r % kPlayers, (r * 7 + 3) % kPlayers);
        host.OnRaceFinished(race);
        host.AdvanceRace();
    }
    GameData::OLChampionship client;
    client.SetLocalParticipant(race.GetResult(0)->GetParticipant().GetCustomGuid());
    NET::BitStream stream(64 * 1024);

    const uint64_t before = AllocationsSoFar();
    // Gives the read-only run a series to read. It comes after the count is taken, so whatever
    // this write allocates is reported too.
    host.WriteAll(stream);
    for (auto _ : state) {
        // The current race does not advance here, so each pass finishes the same last race again.
        if (part == kAll || part == kFinish) host.OnRaceFinished(race);
        if (part == kAll || part == kWrite) {
            stream.Rewind();
            host.WriteAll(stream);
        }
        if (part == kAll || part == kRead) {
            // A new reader for each pass starts at the first byte, so the same written series can
            // be read again and again.
            NET::BitStream in(stream.GetData(), stream.GetByteLength());
            if (!client.ReadAll(in, true)) state.SkipWithError("the client refused the series");
        }
        benchmark::DoNotOptimize(client.GetCurrentRaceIndex());
    }
    ReportAllocations(state, before);
    state.counters["bytes"] = double(stream.GetByteLength());
}
// The host's race end and the client's read together, then each alone.
void BM_OnlineSeriesRaceEnd(benchmark::State& state) { RunSeries(state, kAll); }
void BM_OnlineSeriesOnRaceFinished(benchmark::State& state) { RunSeries(state, kFinish); }
void BM_OnlineSeriesWriteAll(benchmark::State& state) { RunSeries(state, kWrite); }
void BM_OnlineSeriesReadAll(benchmark::State& state) { RunSeries(state, kRead); }
BENCHMARK(BM_OnlineSeriesRaceEnd);
BENCHMARK(BM_OnlineSeriesOnRaceFinished);
BENCHMARK(BM_OnlineSeriesWriteAll);
BENCHMARK(BM_OnlineSeriesReadAll);

} // namespace

BENCHMARK_MAIN();
