// A race runs one fixed step (each vehicle's input, then the scheduled pre-physics,
// physics and post-physics work) and one frame update per iteration, with a full field of
// 21 vehicles whose physics is scripted. Goal: at least 100,000 iterations a second, none
// of them allocating once the race has started.
//
// A field of 21 sample cars built headless by the race construction's three steps from the
// scene file of the sample's long stage (21 places on its grid), in the race's Bullet world
// (goal: under 250 ms a race); the same field with every car, its crew and the player's
// cockpit built as resources of the installation's sets through the pre-loading, loading
// and set-up steps (goal: under 1 s a race; after each race the sets go back to the menu's,
// as on leaving a race); and the frame of that race with its game world on the recording
// device: the race's update, then the engine's frame (the world's update, synchronisation
// and render). Goal: at least 20,000 frames a second, none of them allocating after the
// first frames.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <chrono>
#include <cstring>
#include <string>

#include "game3d/graphic_component/cockpit/GameVehicleComponentMaker.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceFactory.h"
#include "libs/gamelib/RaceResourceManagers.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Object.h"
#include "platform/engine/Threads.h"
#include "platform/render/Engine.h"
#include "platform/render/WorldManager.h"
#include "tools/racesetup/InstalledRace.h"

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

constexpr char kStage[] = "LongStage";

// The built sample installation, opened once through the racing tools' own loader (its
// archives, race flows, schedule, collision materials, the Bullet world, vehicle catalogue
// and computer drivers), with the graphics entry of the long stage, whose grid holds the
// full field. Empty when it opened, else the reason.
const std::string& OpenSample()
{
    static const std::string s_error = [] () -> std::string {
        if (!ZUN::SetInstallRoot(QEL_SAMPLE_ROOT)) return "no sample installation";
        std::string why;
        if (!InstalledRace::LoadRaceData(why)) return "the sample installation's race data: " + why;
        const std::string scene = std::string("Data\\Tracks\\") + kStage + "\\" + kStage + ".scn";
        if (!InstalledRace::AddStage({ZUN::CObjectId(kStage), kStage, scene, ""}))
            return "no memory for the stage's graphics entry";
        return std::string();
    }();
    return s_error;
}

void FillField(CAbsRaceSettings& settings)
{
    for (int i = 0; i < kMaxRaceVehicles; ++i) {
        CVehicleCfg* p = settings.AddParticipant();
        p->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
        p->Vehicle = ZUN::CObjectId("TestCar");
        p->RealismSettings.bAutoTransmission = true;
    }
    settings.NumVehicles = kMaxRaceVehicles;
    settings.Track = ZUN::CObjectId(kStage);
}

// Runs the engine's frames until the construction has run; false when it failed.
bool Construct(ZUN::CEngine& engine, RaceConstruction::RaceFactory& factory, const CAbsRaceSettings& settings,
               WorkingThread& worker, RaceConstruction::RaceData*& data)
{
    data = factory.CreateRaceData(settings, RaceConstruction::RaceRequest{}, engine.GetThreadManager(), nullptr, &worker);
    // Frames as fast as they come; the worker may need a while for a field built as resources.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (data && !data->m_bReady && std::chrono::steady_clock::now() < giveUp) {
        engine.RunFrame(0.0f, 0.04f);
        if (!data->m_bReady) ZUN::Sleep(0);
    }
    return data && data->m_bReady && !data->IsFailed() && data->m_pRace;
}

void BM_BuildRaceOf21Cars(benchmark::State& state)
{
    if (const std::string& error = OpenSample(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    ZUN::CEngine engine{ZUN::SEngineParams()};
    WorkingThread worker;
    worker.Start(engine.GetThreadManager());
    CAbsRaceSettings settings;
    FillField(settings);
    for (auto _ : state) {
        RaceConstruction::RaceFactory factory;
        RaceConstruction::RaceData* data = nullptr;
        const bool built = Construct(engine, factory, settings, worker, data);
        RaceConstruction::ReleaseRaceData(data);
        if (!built) {
            state.SkipWithError("the race was not built");
            break;
        }
    }
    worker.Stop();
}
BENCHMARK(BM_BuildRaceOf21Cars)->Unit(benchmark::kMillisecond);

void BM_BuildRaceOf21CarsAsResources(benchmark::State& state)
{
    if (const std::string& error = OpenSample(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    ZUN::CEngine engine{ZUN::SEngineParams()};
    WorkingThread worker;
    worker.Start(engine.GetThreadManager());
    CAbsRaceSettings settings;
    FillField(settings);
    // The stage's resource set.
    settings.GameMode = ZUN::CObjectId("SingleStage");
    {
        std::string why;
        RaceConstruction::RaceResourceManagers resources(worker);
        if (!resources.SetUp(*engine.GetThreadManager(), &GameVehicleComponentMaker::GetInstance(), why)) {
            worker.Stop();
            state.SkipWithError(("the resource sets cannot be set up: " + why).c_str());
            return;
        }
        for (auto _ : state) {
            RaceConstruction::RaceFactory factory;
            resources.HandTo(factory);
            RaceConstruction::RaceData* data = nullptr;
            bool built = Construct(engine, factory, settings, worker, data);
            std::string why = data ? data->m_report : std::string("no memory");
            for (int i = 0; built && i < kMaxRaceVehicles; ++i) {
                built = data->m_pRace->GetVehicleManager()->GetVehicle(i)->GetGraphicComponent() != nullptr;
                if (!built) why = "car " + std::to_string(i) + " has no graphics; " + why;
            }
            RaceConstruction::ReleaseRaceData(data);
            // The next race builds its cars again: none is left in the sets.
            resources.GetSets().RequestSet(ZUN::CObjectId("Menu"), {});
            for (int i = 0; i < 100 && resources.GetSets().GetPendingCount() != 0; ++i) engine.RunFrame(0.0f, 0.04f);
            if (!built) {
                state.SkipWithError(("the race's cars were not built: " + why).c_str());
                break;
            }
        }
        worker.Stop();
        // The cars' graphics go at the engine's synchronisation point.
        resources.UnloadAll();
        engine.RunFrame(0.0f, 0.04f);
    }
}
BENCHMARK(BM_BuildRaceOf21CarsAsResources)->Unit(benchmark::kMillisecond);

void BM_RaceFrameWithItsWorld(benchmark::State& state)
{
    if (const std::string& error = OpenSample(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    ZUN::CEngine engine{ZUN::SEngineParams()};
    RenderLib::PrivateRenderTargetManager targets;
    targets.Initialize(&engine, RenderLib::RenderTargetSettings());
    WorkingThread worker;
    worker.Start(engine.GetThreadManager());
    CAbsRaceSettings settings;
    FillField(settings);
    RaceConstruction::RaceFactory factory;
    RaceConstruction::RaceData* data = nullptr;
    if (!Construct(engine, factory, settings, worker, data)) {
        RaceConstruction::ReleaseRaceData(data);
        worker.Stop();
        state.SkipWithError("the race was not built");
        return;
    }
    worker.Stop();
    CRace& race = *data->m_pRace;
    ZUN::CGameWorld* world = data->m_pWorld;
    world->AttachToEngine(&engine, &targets);
    engine.GetWorldManager()->AddWorld(world);
    world->SetEnabledAll(ZUN::kWorldAll);
    world->SetupRaceScenes();
    world->ActivateForRace();
    race.BeginRace();
    // The warm-up frames, and the first ones after them that size what they reuse.
    for (int i = 0; i < 8; ++i) {
        race.Update(0, 0.04f, 0.04f);
        engine.RunFrame(0.0f, 0.04f);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        race.Update(0, 0.04f, 0.04f);
        engine.RunFrame(0.0f, 0.04f);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    world->Shutdown();
    engine.RunFrame(0.0f, 0.04f);
    engine.GetWorldManager()->RemoveWorld(world);
    RaceConstruction::ReleaseRaceData(data);
}
BENCHMARK(BM_RaceFrameWithItsWorld);

} // namespace

BENCHMARK_MAIN();
