// The computer drivers' work. The AI manager's step for 20 computer drivers on a 2 km
// circuit (each follower moved on, the aim, the speed profile's target, the steering law
// and the pedals in "FollowSpline", then the rubber band; the play rules, stepped apart,
// are left out): goal at least 20,000 steps a
// second, none of them allocating. The speed profile of a 1,000-sample line: goal under
// 2 ms. Against the physics: 20 sample cars racing a stage of bends in the race's Bullet
// world, each race step's AI manager work and the vehicles' physics step timed apart;
// ai_share is the first over the second (goal: under 0.05).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/TrackCentreLine.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/collisionlib/SampledSplineBuilder.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/iolib/FileLayer.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/FilePaths.h"
#include "libs/physics/BumpGeneratorTable.h"

#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AIManager.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/genericlib/Memory.h"

namespace {

constexpr int kCars = 20;
constexpr int kSamples = 1000; // 2 m apart
constexpr float kLength = 2.0f * float(kSamples);
// The circumference equals kLength, so 2,000 m gives a radius of about 318.3 m and the last sample
// lies 2 m before the first.
constexpr float kRadius = kLength / 6.2831853f;

// Distance over radius is the angle in radians, so 500 m gives a quarter turn and the point (0, 0,
// 318.3). Because sine and cosine repeat, a distance beyond kLength goes round again and callers
// need not wrap it.
ZUN::GVector3 At(float along)
{
    const float a = along / kRadius;
    return {kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)};
}

// Writes straight into the shared AIConfig instance instead of loading a file. The benchmarks call
// it before they build a Field, so the values are in place for whatever the start reads, and clear
// the instance when they finish.
void SetParams()
{
    AIParams& p = AIConfig::GetInstance()->GetParams();
    p.GetTarget_SpeedFactor = 0.3f;
    p.NodesAtSpeedZero = 4;
    p.AngleSteerFactor = 2.5f;
    p.FollowSplineTarget_Treshold = 0.01f;
    p.LeaveAccAngle = 0.9f;
    p.SplineThrottle_MultTreshold = 0.1f;
    p.SplineBrake_MultTreshold = 0.1f;
    p.RallyCurveSteerMult = 1.0f;
    p.NormalLimit = 0.9f;
    p.FollowerNOfNodes = 20;
    p.RubberBand[0] = {20.0f, 200.0f, 1.0f, 0.85f};
}

// A ring of cars placed by hand, without a physics world. The vehicles and their physics
// components are heap objects this struct frees; the play and AI components are its own members,
// which the vehicles hold by address, so a Field must not be moved or copied.
struct Field {
    Field()
    {
        std::vector<CXR_SplineInfo> samples(kSamples);
        // Sample i lies 2i metres along, so the distance to the end falls from 2,000 at sample 0
        // to 2 at sample 999.
        for (int i = 0; i < kSamples; ++i) {
            samples[size_t(i)].m_vPosition = At(2.0f * float(i));
            samples[size_t(i)].m_fDistanceToEnd = kLength - 2.0f * float(i);
            samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 6.0f;
        }
        // The line has to be assigned before its records are updated, and both must precede the
        // two StartRace calls below.
        play.EditTrackSpline(0).Assign(samples.data(), kSamples, kLength, true);
        play.UpdateSplineRecords();
        for (int i = 0; i < kCars; ++i) {
            vehicles[i] = MemNew<CXR_BaseVehicle>(nullptr);
            physics[i] = MemNew<CXR_PhysicsComponent>();
            vehicles[i]->SetPhysicsComponent(physics[i]);
            plays[i].m_iVehicleIndex = i;
            vehicles[i]->SetPlayComponent(&plays[i]);
            ai[i].Owner = vehicles[i];
            vehicles[i]->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
            // The first is the player, whom the rubber band measures from.
            vehicles[i]->LocalHuman = i == 0;
            physics[i]->SetStateBits(i == 0 ? CXR_PhysicsComponent::kStatePlayerDriven
                                            : CXR_PhysicsComponent::kStateAIDriven);
            // Car 0 starts rearmost at 10 m and car 19 foremost at 162 m. Move reads along[i] and
            // physics[i], so it comes after both are set.
            along[i] = 10.0f + 8.0f * float(i);
            Move(i);
        }
        play.SetVehicles(vehicles, kCars, kCars);
        play.StartRace();
        manager.SetVehicles(vehicles, kCars);
        const CXR_SampledSpline* lines[1] = {play.GetTrackSpline(0)};
        manager.StartRace(lines, 1, lines[0], nullptr);
        manager.ResetAll();
    }
    ~Field()
    {
        // The AI and play components are detached first because they are array members of this
        // struct; each vehicle is then destroyed without a pointer to them. The physics component
        // goes after the vehicle that refers to it.
        for (int i = 0; i < kCars; ++i) {
            vehicles[i]->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
            vehicles[i]->SetPlayComponent(nullptr);
            MemDeleteObject(vehicles[i]);
            MemDeleteObject(physics[i]);
        }
    }
    // Sets the pose from along[i] alone: the heading is the normalised chord to the point 1 m
    // ahead, close enough to the tangent on this radius.
    void Move(int i)
    {
        const ZUN::GVector3 p = At(along[i]);
        const ZUN::GVector3 ahead = At(along[i] + 1.0f);
        ZUN::GVector3 f = ahead - p;
        f = f * (1.0f / f.Length());
        physics[i]->m_oReference.m_vPos = p;
        physics[i]->m_fSpeed = 30.0f;
        ZUN::GMatrix& m = physics[i]->m_oReference.m_mRotation;
        m = ZUN::GMatrix::IDENTITY;
        // Index 2 holds the forward vector and index 0 the horizontal vector at right angles to
        // it; index 1 stays straight up from the identity. For f = (1, 0, 0) index 0 becomes (0,
        // 0, -1). The result is a pure rotation only because f has unit length and no height.
        m.m[0][0] = f.z, m.m[0][2] = -f.x;
        m.m[2][0] = f.x, m.m[2][2] = f.z;
    }

    // Declared before the manager, so it is destroyed after it and the spline handed to the
    // manager outlives its user.
    CXR_PlayManager play;
    CXR_AIManager manager;
    CXR_BaseVehicle* vehicles[kCars];
    CXR_PhysicsComponent* physics[kCars];
    CXR_QelPlayComponent plays[kCars];
    CXR_CarAIComponent ai[kCars];
    float along[kCars];
};

void BM_AIManagerStep(benchmark::State& state)
{
    SetParams();
    Field field;
    float clock = 0.0f;
    // Read after the Field is built, so that set-up allocations stay out of the figure.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {
            // Car 0 advances 1.2 m per 0.04 s step, which is the 30 m/s Move writes. Car 19
            // advances 1.39 m, so the gaps between cars keep changing.
            field.along[i] += 1.2f + 0.01f * float(i);
            field.Move(i);
        }
        field.manager.UpdateFollowers();
        field.manager.Update(clock, 0.04f);
        clock += 0.04f;
    }
    // One item is one manager step, so the items per second can be read directly against the goal.
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    AIConfig::GetInstance()->Clear();
}
BENCHMARK(BM_AIManagerStep);

void BM_BuildSpeedProfile(benchmark::State& state)
{
    SetParams();
    Field field;
    for (auto _ : state) {
        // Car 1 is the first AI-driven one. Reading a speed back through DoNotOptimize keeps the
        // compiler from discarding the profile as unused.
        field.ai[1].BuildSpeedProfile(0);
        benchmark::DoNotOptimize(field.ai[1].GetProfileSpeed(0, 10));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    AIConfig::GetInstance()->Clear();
}
BENCHMARK(BM_BuildSpeedProfile)->Unit(benchmark::kMicrosecond);

void BM_AIStepAgainstPhysicsStep(benchmark::State& state)
{
    // The built sample installation, as the game reads it.
    static const char* s_error = []() -> const char* {
        // This initialises a function-local static, so the installation is mounted once per
        // process and later runs reuse the answer. Null means success; otherwise the first failing
        // step gives the reason.
        if (!ZUN::SetInstallRoot(QEL_SAMPLE_ROOT)) return "no sample installation";
        if (!MountInstallationArchives("mixfiles.lst")) return "the sample archives cannot be mounted";
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        // These loaders return non-zero on failure, the opposite sense to the calls around them.
        if (materials->LoadMaterials("Data\\Materials.xml") || materials->LoadGroups("Data\\MaterialsGroups.xml"))
            return "no collision materials";
        if (!Physics::LoadVehicleProperties("Data\\Physics\\VehicleProperties.xml")) return "no vehicle catalogue";
        return nullptr;
    }();
    if (s_error) {
        state.SkipWithError(s_error);
        return;
    }
    // Drops parameters left by an earlier benchmark before the installation's own are loaded.
    AIConfig::GetInstance()->Clear();
    std::string report;
    if (!AIConfig::GetInstance()->Load(&report)) {
        state.SkipWithError(report.c_str());
        return;
    }
    CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
    if (!materials->FindMaterial(ZUN::CObjectId("TARMAC"))) materials->AddMaterial(ZUN::CObjectId("TARMAC"));
    // Bends of 150 to 40 m and a long straight: 80 s of racing for the whole field.
    CollisionLib::TrackCentreLine centre;
    centre.SetPieces({{150.0f, 0.0f, 0.0f}, {0.0f, 150.0f, 40.0f}, {80.0f, 0.0f, 0.0f}, {0.0f, 60.0f, -70.0f},
                      {60.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 90.0f}, {1500.0f, 0.0f, 0.0f}});
    CollisionLib::AdjMapBuilder mesh;
    ZUN::TString error;
    ZUN::CGrowableArray<uint8_t> bytes;
    CXR_AdjMap ground;
    // The order matters: the text is parsed, Build fills the bytes, and the map is loaded from
    // them, with 0 meaning success.
    if (!mesh.ParseText(centre.GroundMesh(), error) || !mesh.Build(bytes, error) ||
        ground.LoadFromMemory(bytes.Data(), bytes.Count()) != 0) {
        state.SkipWithError("the ground cannot be built");
        return;
    }
    using Pool = Physics::PhysicsMemoryPool;
    const Pool::SetupResult pool = SetupBulletMemory(0);
    Physics::WorldFactory* worlds = Physics::WorldFactory::GetInstance();
    worlds->SetBuilder(MemNew<Physics::BulletWorld::Builder>());
    Physics::SetUpVehicleWorldData(worlds->GetData());
    // AlreadySet is accepted because the pool may have been set up by an earlier run in this
    // process.
    if (pool != Pool::SetupResult::Ready && pool != Pool::SetupResult::AlreadySet) {
        state.SkipWithError("no memory pool for the Bullet world");
        return;
    }
    if (worlds->LoadData()) {
        state.SkipWithError("the shared physics data cannot be loaded");
        return;
    }
    CAbsRaceSettings settings;
    for (int i = 0; i < kCars; ++i) {
        CVehicleCfg* p = settings.AddParticipant();
        p->Vehicle = ZUN::CObjectId("TestCar");
        // The three driver names are used in turn: cars 0, 3 and 6 get AI_Driver_1, and car 19
        // gets AI_Driver_2.
        p->Pilot = ZUN::CObjectId(("AI_Driver_" + std::to_string(i % 3 + 1)).c_str());
        p->RealismSettings.bAutoTransmission = true;
    }
    settings.NumVehicles = kCars;
    // If Init fails the race is deleted directly; from then on every exit goes through Release.
    // Either way it ends before the ground, a local whose address it is given.
    CRace& race = *MemNew<CRace>();
    race.SetComponentsFile(nullptr);
    if (!race.Init(&settings)) {
        state.SkipWithError("the race cannot be set up");
        MemDeleteObject(&race);
        return;
    }
    race.SetTrackSurface(&ground);
    race.Start(1);
    race.BeginRace();
    CXR_BaseVehicleManager* manager = race.GetVehicleManager();
    CXR_PlayManager* play = manager->GetPlayManager();
    CollisionLib::SampledSplineBuilder line;
    if (!line.ParseCsv(centre.SplineCsv(), error) || !line.Build(play->EditTrackSpline(0), false, &ground, error)) {
        state.SkipWithError("the stage's line cannot be built");
        race.Release();
        return;
    }
    play->UpdateSplineRecords();
    // Sized once and never grown, because the vehicles keep the addresses of the elements.
    std::vector<CXR_QelPlayComponent> plays(kCars);
    std::vector<CXR_CarAIComponent> drivers(kCars);
    for (int i = 0; i < kCars; ++i) {
        CXR_BaseVehicle* v = manager->GetVehicle(i);
        plays[size_t(i)].m_iVehicleIndex = i;
        v->SetPlayComponent(&plays[size_t(i)]);
        drivers[size_t(i)].Owner = v;
        v->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &drivers[size_t(i)]);
        CXR_PhysicsComponent* car = v->GetPhysicsComponent();
        car->FollowTerrain(ground);
        // Two by two up the first straight, 10 m between rows.
        car->PlaceOnGround({i % 2 ? -2.5f : 2.5f, 0.0f, 120.0f - 10.0f * float(i / 2)}, {0.0f, 0.0f, 1.0f});
    }
    play->SetStartPoint({0.0f, 0.0f, 0.0f});
    play->StartRace();
    manager->StartAI();
    const float dt = GetRaceCycleLength();
    CXR_AIManager& ai = manager->GetAIManager();
    using Clock = std::chrono::steady_clock;
    Clock::duration aiTime{}, physicsTime{};
    float clock = 0.0f;
    for (auto _ : state) {
        // The race's own step, the gaps and the play rules run before the first clock reading, so
        // they count in neither share.
        race.FixedStep();
        play->UpdateGaps(dt);
        play->Update(dt, clock);
        const Clock::time_point a = Clock::now();
        ai.UpdateFollowers();
        ai.Update(clock, dt);
        const Clock::time_point b = Clock::now();
        race.StepVehiclesPhysics(dt);
        const Clock::time_point c = Clock::now();
        race.VehiclesPostPhysicsStep(dt);
        race.StepRaceClock();
        clock += dt;
        // Summed after the last reading, so the bookkeeping is not timed.
        aiTime += b - a;
        physicsTime += c - b;
    }
    // For example, 0.1 s of AI and 4 s of physics over 2,000 steps give 20,000 AI steps a second
    // and a share of 0.025. A zero total reports 0 instead of dividing by it.
    const double aiSeconds = std::chrono::duration<double>(aiTime).count();
    const double physicsSeconds = std::chrono::duration<double>(physicsTime).count();
    state.counters["ai_steps/s"] = aiSeconds > 0.0 ? double(state.iterations()) / aiSeconds : 0.0;
    state.counters["physics_steps/s"] = physicsSeconds > 0.0 ? double(state.iterations()) / physicsSeconds : 0.0;
    state.counters["ai_share"] = physicsSeconds > 0.0 ? aiSeconds / physicsSeconds : 0.0;
    // The vehicles must let go of the components before Release, since the vectors holding them
    // die with this function.
    for (int i = 0; i < kCars; ++i) {
        manager->GetVehicle(i)->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
        manager->GetVehicle(i)->SetPlayComponent(nullptr);
    }
    race.Release();
    AIConfig::GetInstance()->Clear();
}
// 2,000 race steps: 80 s of racing, the field spread over the stage's bends.
BENCHMARK(BM_AIStepAgainstPhysicsStep)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
