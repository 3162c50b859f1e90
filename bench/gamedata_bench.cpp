// Event results and containers find each participant's entry in a sorted participant map
// whenever a race ends or a standings page refreshes. A full field is 21 participants:
// four players, sixteen computer drivers and one online player. Goals: at least 20 million
// look-ups per second; a championship's standings of 21 over 14 rallies rebuilt in under
// 0.5 ms; a race's 21 results taken in under 20 us; none of them allocating.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "game/gamedata/history/EventHistory.h"
#include "game/gamedata/playermade/PhantomDataSlots.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/ParticipantMap.h"
#include "game/gamedata/results/RaceResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/Standings.h"
#include "libs/db/Database.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {

constexpr size_t kParticipants = 21;

struct Field {
    GameData::ParticipantMap<int32_t> map;
    ParticipantId keys[kParticipants * 2]; // every participant, then as many absent ones
};

Field& GetField()
{
    static Field field = [] {
        Field f;
        char name[32];
        for (size_t i = 0; i < kParticipants; ++i) {
            ParticipantId id;
            if (i < 4) {
                std::snprintf(name, sizeof(name), "Player%zu", i);
                id = ParticipantId(ZUN::CObjectId(name));
            } else if (i < kParticipants - 1) {
                std::snprintf(name, sizeof(name), "Driver_%02zu", i);
                id = ParticipantId(ZUN::CObjectId(name));
            } else {
                id = ParticipantId::ConstructFromGuid(0x1234567890ull);
            }
            f.map.InsertOrAssign(id, int32_t(i));
            f.keys[i] = id;
            std::snprintf(name, sizeof(name), "Absent_%02zu", i);
            f.keys[kParticipants + i] = ParticipantId(ZUN::CObjectId(name));
        }
        return f;
    }();
    return field;
}

void BM_ParticipantMapLookup(benchmark::State& state)
{
    Field& field = GetField();
    const size_t keyCount = state.range(0) ? kParticipants * 2 : kParticipants;
    size_t next = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        const int32_t* value = field.map.Get(field.keys[next]);
        benchmark::DoNotOptimize(value);
        if (++next == keyCount) next = 0;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
}
// 0: every look-up finds its participant; 1: half of them ask for one who is absent.
BENCHMARK(BM_ParticipantMapLookup)->Arg(0)->Arg(1);

constexpr int32_t kRallies = 14;

ParticipantId FieldMember(size_t i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Driver_%02zu", i);
    return ParticipantId(ZUN::CObjectId(name));
}

// The championship points tables, read as the game reads them.
void LoadPointsTables()
{
    if (DB::g_database) return;
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string folder = QelTest::TempFolder() + "gamedata_bench_";
    std::ofstream(folder + "DB_PointsTables.xml", std::ios::binary)
        << "<?xml version=\"1.0\"?><PointsTables><PointsTable Key=\"Championship\"><Item>25</Item><Item>18</Item>"
           "<Item>15</Item><Item>12</Item><Item>10</Item><Item>8</Item><Item>6</Item><Item>4</Item><Item>2</Item>"
           "<Item>1</Item><DefaultPoints>0</DefaultPoints><RetirePoints>0</RetirePoints></PointsTable>"
           "<PointsTable Key=\"PowerStage\"><Item>3</Item><Item>2</Item><Item>1</Item>"
           "<DefaultPoints>0</DefaultPoints></PointsTable></PointsTables>";
    std::remove((folder + "DB_PointsTables.bml").c_str());
    DB::Database* db = DB::CreateDatabase(folder.c_str());
    db->LoadList(db->m_PointsTableList, "DB_PointsTables.xml");
}

// A championship of 14 finished rallies of the full field, each finishing in another order.
struct ChampionshipField {
    GameData::EventHistory history{size_t(kRallies)};
    GameData::HistoryItems items;
    GameData::EventResult standings;

    ChampionshipField()
    {
        const ZUN::CObjectId row = GameData::kRallyContainerType.GetId();
        history.AddRallyRow(row, kRallies);
        for (int32_t r = 0; r < kRallies; ++r) {
            GameData::EventResult& rally = history.SetHistoryItem(r, row)->GetResults();
            for (size_t place = 0; place < kParticipants; ++place) {
                rally.AddResult(FieldMember((place * 5 + size_t(r) * 3) % kParticipants), ZUN::CObjectId());
                auto* record = static_cast<GameData::RallyItemResults*>(rally.GetResult(uint32_t(place)));
                record->SetPowerStagePosition(int32_t((place + size_t(r)) % kParticipants) + 1);
            }
        }
        history.GetHistoryItems(items);
        standings.CreateChampItems(uint32_t(kParticipants));
    }
};

// 0: without points tables every participant has 0 points and the place tie-breaks decide
// every comparison (the slowest case); 1: with the points tables.
void BM_ChampionshipStandings(benchmark::State& state)
{
    if (state.range(0)) LoadPointsTables();
    ChampionshipField field;
    GameData::ChampionshipStandings(field.items, kRallies - 1, field.standings);
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        GameData::ChampionshipStandings(field.items, kRallies - 1, field.standings);
        benchmark::DoNotOptimize(field.standings.GetResult(0));
    }
    ReportAllocations(state, before);
    if (state.range(0)) DB::DestroyDatabase();
}
BENCHMARK(BM_ChampionshipStandings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A race's finish: every participant's record taken from his vehicle results.
void BM_RaceResultSetResult(benchmark::State& state)
{
    GameData::RaceResult race;
    race.CreateSingleStageItems(uint32_t(kParticipants));
    CAbsVehicleResults vehicles[kParticipants];
    for (size_t i = 0; i < kParticipants; ++i) {
        race.AddResult(FieldMember(i), ZUN::CObjectId());
        vehicles[i].bFinish = i % 7 != 3;
        vehicles[i].bWreck = i % 5 == 1;
        vehicles[i].fRaceTime = 300.0f + float(i);
        for (int s = 0; s < 4; ++s) vehicles[i].fBestPartialTime[s] = 70.0f + float(s + i);
    }
    uint64_t before = AllocationsSoFar();
    for (auto _ : state)
        for (size_t i = 0; i < kParticipants; ++i)
            benchmark::DoNotOptimize(race.SetResult(FieldMember(i), ZUN::CObjectId(), vehicles[i], false));
    ReportAllocations(state, before);
}
BENCHMARK(BM_RaceResultSetResult)->Unit(benchmark::kMicrosecond);

// A ghost replayed in the race: 64 recorded samples (position and time) read back from the
// standard slot's buffer through its reading stream. The goal is a million read-backs a
// second with no allocation.
void BM_GhostSlotReadBack(benchmark::State& state)
{
    struct Sample {
        float x, y, z, t;
    };
    constexpr int kElements = 64;
    GameData::PhantomDataSlots slots(1, GameData::PhantomDataSlots::kStandardBufferSize,
                                     GameData::PhantomDataSlots::kStandardTimeLimit);
    GameData::PhantomDataSlots::PhantomDataStruct& slot = *slots.GetSlot(0);
    for (int i = 0; i < kElements; ++i) {
        const Sample sample{float(i), 0.5f * float(i), 2.0f, 0.1f * float(i)};
        slot.GetOutputStream().Write(&sample, sizeof sample);
    }
    Sample read[kElements];
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        slot.RewindStreams();
        ZUN::MemInputStream& in = *slots.GetInputStream(0);
        for (Sample& sample : read) in.Read(&sample, sizeof sample);
        benchmark::DoNotOptimize(read);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GhostSlotReadBack);

} // namespace

BENCHMARK_MAIN();
