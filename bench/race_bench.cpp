// A race runs one fixed step (each vehicle's input, then the scheduled pre-physics,
// physics and post-physics work) and one frame update per iteration, with a full field of
// 21 vehicles whose physics is scripted. Goal: at least 100,000 iterations a second, none
// of them allocating once the race has started.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"

namespace {

class ScriptedPhysics : public CXR_PhysicsComponent {
public:
    void PhysicsPostStep(float dt) override { m_fDistance += dt * 30.0f; }
    float GetDistanceDriven() const override { return m_fDistance; }
    float m_fDistance = 0.0f;
};

class BenchRace : public CAbsRace {
public:
    void StepVehicle(int index) override
    {
        // The player's input record goes into the vehicle, as the offline race does.
        if (VData* v = GetVData(index); v && v->vehicle && v->vehicle->GetPhysicsComponent())
            v->vehicle->GetPhysicsComponent()->GetDriverInput().cThrottle = uint8_t(GetStepCount());
    }
};

void BM_RaceStepAndFrame(benchmark::State& state)
{
    constexpr int kVehicles = 21;
    UpdateScheduler scheduler;
    scheduler.Frequency = 25;
    scheduler.Updater.PushBack(MemNew<PrePhysicsUpdater>());
    scheduler.Updater.PushBack(MemNew<PhysicsUpdater>());
    scheduler.Updater.PushBack(MemNew<PostPhysicsUpdater>());
    for (BaseUpdater* u : scheduler.Updater) u->Frequency = 25;
    if (!scheduler.BuildSchedule()) {
        state.SkipWithError("no schedule");
        return;
    }

    CAbsRaceSettings settings;
    for (int i = 0; i < kVehicles; ++i) settings.AddParticipant()->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
    settings.NumVehicles = kVehicles;
    settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeLaps);
    settings.NumLaps = 3;
    ScriptedPhysics physics[kVehicles];
    BenchRace race;
    race.SetComponentsFile(nullptr);
    race.SetScheduler(&scheduler);
    if (!race.Init(&settings)) {
        state.SkipWithError("race refused its settings");
        return;
    }
    for (int i = 0; i < kVehicles; ++i) race.GetVehicleManager()->GetVehicle(i)->SetPhysicsComponent(&physics[i]);
    race.GetVehicleManager()->AddRaceListener(&race);
    race.Start(0);
    race.BeginRace();

    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        race.FixedStep();
        race.RunScheduledUpdates();
        race.Update(0, 0.04f, 0.04f);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    for (ScriptedPhysics& p : physics) p.RemoveObserver(&race);
}
BENCHMARK(BM_RaceStepAndFrame);

} // namespace

BENCHMARK_MAIN();
