// Event results and containers find each participant's entry in a sorted participant map
// whenever a race ends or a standings page refreshes. A full field is 21 participants:
// four players, sixteen computer drivers and one online player. Goal: at least 20 million
// look-ups per second, none of them allocating.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>

#include "game/gamedata/results/ParticipantMap.h"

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

} // namespace

BENCHMARK_MAIN();
