// The race observer samples the player's car every frame of every race, and the statistics
// pages sum every category into the hall of fame. Goals: an observer frame with two children
// at least 2 million a second without allocating; the hall of fame of 12 full categories
// summed in under 50 us.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <string>

#include "fsm/PortalsManager.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game/gamedata/stats/observer/QELRaceObserver.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "libs/db/progression/GameStatsRegistry.h"

namespace {

// Does nothing but count, so the timing is the observer's own work plus the call, and the count
// can be checked against the iterations afterwards.
struct CountingChild : QELChildRaceObserver {
    void Update(float, CXR_BaseVehicle*, CAbsRace*) override { ++frames; }
    int64_t frames = 0;
};

void BM_ObserverFrameWithTwoChildren(benchmark::State& state)
{
    ReplayRaceTest::SampleRaceSetup race;
    std::string why;
    if (!race.Open(3, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    CurrentRace = race.race;
    GameStats::StatsContainer stats;
    // The registry is given the address of a local, so the entry is removed before this function
    // returns. The inner block makes the observer live wholly between the two calls.
    dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
    {
        QELRaceObserver observer;
        CountingChild first, second;
        observer.AddChild(&first);
        observer.AddChild(&second);
        PortalsManager::GetInstance()->NotifyRaceRunning(true, race.race);
        race.race->Notify(RaceEvent_StateChanged, 3);
        for (int i = 0; i < 30; ++i) race.Step(); // the car moving
        // Taken after the thirty warm-up steps, so setting up and getting the car moving do not
        // count as frame allocations.
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) observer.Update(1.0f / 60.0f);
        state.SetItemsProcessed(int64_t(state.iterations()));
        ReportAllocations(state, before);
        // Each child must have had exactly one update per timed iteration. An update reaching the
        // children during the warm-up steps would also break the equality and fail the run.
        if (first.frames != int64_t(state.iterations()) || second.frames != first.frames)
            state.SkipWithError("a child missed a frame");
        // The race is reported as left while the observer and its children still exist.
        PortalsManager::GetInstance()->NotifyRaceLeft(race.race);
    }
    dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    CurrentRace = nullptr;
}
BENCHMARK(BM_ObserverFrameWithTwoChildren);

// Every table of every category full of distinct ids.
void BM_AggregateHallOfFameOfTwelveFullCategories(benchmark::State& state)
{
    // Static storage keeps the tables off the stack. The library may call this function several
    // times while it settles the iteration count, so the same object is initialised and filled
    // again on each call.
    static GameStats::GlobalStats half;
    half.Init(12, 16);
    for (uint64_t c = 0; c < 12; ++c) {
        GameStats::CategoryStats& category = *half.CategoriesStats.FindOrClaim(1000 + c, true);
        // Ids run from 1 without repeats, so each claim is for a new id, while the values vary: t
        // = 9 gives id 10 with 2 and 0.
        for (uint64_t t = 0; t < GameStats::GenericStats::kTracks; ++t)
            *category.General.Tracks.FindOrClaim(1 + t, true) = {1 + t, int32_t(t % 7), int32_t(t % 3)};
        for (uint64_t s = 0; s < GameStats::GenericStats::kSurfaces; ++s)
            *category.General.Surfaces.FindOrClaim(1 + s, true) = {1 + s, 4, 2};
        for (uint64_t r = 0; r < GameStats::EventExtendedStats::kRallies; ++r)
            *category.SinglePlayerOnlyStats.Rallies.FindOrClaim(1 + r, true) = {1 + r, 6, 2, 1};
        category.General.RacedTime = 3600;
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // Every pass begins from reset totals, so the sums of one pass cannot carry into the next,
        // however many iterations run.
        half.HallOfFameStats.Reset(true);
        half.AggregateHallOfFame();
        benchmark::DoNotOptimize(half.HallOfFameStats.General.RacedStages);
    }
    ReportAllocations(state, before);
    // Each of the 12 categories was given 3600, so the last pass must leave 43200; a skipped
    // category would give less, and one counted twice would give more.
    if (half.HallOfFameStats.General.RacedTime != 12 * 3600) state.SkipWithError("the categories were not summed");
}
BENCHMARK(BM_AggregateHallOfFameOfTwelveFullCategories)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
