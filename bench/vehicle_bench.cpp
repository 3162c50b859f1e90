// Vehicle dynamics run per wheel and per step: a wheel's force phase, its step and its slip
// update, and the bump noise under a tyre (six octaves), must each cost well under a
// microsecond and allocate nothing. Whole cars on the sample stage are stepped beside a bare
// Bullet world of boxes of the same mass and size, and the run ends with their ratio.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/FileSystem.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/RaceVehicleStandIn.h"
#include "libs/physics/VehicleElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "libs/physics/PerlinNoise.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "platform/engine/Allocator.h"

namespace {

// A car on tarmac whose front left wheel rolls with a little slip under load.
struct RollingWheel {
    RollingWheel()
    {
        const ZUN::CObjectId tarmac("TARMAC");
        data.terrains[0].material.id = tarmac;
        data.terrains[0].material.index = 0;
        Physics::SetUpVehicleWorldData(data);
        auto* tyres = static_cast<Physics::TyresCatalogCollection*>(data.tyreCatalogues);
        tyres->AddCatalog(ZUN::CObjectId("Bench"), "");
        Physics::TyreProperties tyre;
        tyre.SetName("SoftSlick");
        Physics::TyreProperties::TerrainSpecificProperties dry;
        dry.m_name = tarmac;
        dry.m_condition = Physics::kDryCondition;
        dry.m_grip.longitudinalGrip.peakValue = dry.m_grip.sideGrip.peakValue = 1.1f;
        dry.m_grip.longitudinalGrip.slipThreshold = dry.m_grip.sideGrip.slipThreshold = 0.1f;
        dry.m_grip.longitudinalGrip.gripReduction = dry.m_grip.sideGrip.gripReduction = 0.7f;
        tyre.Set(dry);
        tyres->GetCurrent()->AddTyre(tyre);
        world = std::make_unique<Physics::World>(&data);
        wheel = car.GetWheel(0);
        wheel->SetWorld(world.get());
        wheel->SetProperties(Physics::Wheel::Properties(), 1.0f);
        wheel->SetRadius(0.3f);
        wheel->Reset();
        wheel->SetTyreType(ZUN::CObjectId("SoftSlick"));
        wheel->SetOnGround(true);
        wheel->SetFrame({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        wheel->SetSpeed({0.5f, 0.0f, 20.0f});
        wheel->m_sData.fRotSpeed = 21.0f / 0.3f;
        car.m_fSpeed = 20.0f;
        car.m_uiFlags = Physics::Vehicle::kFlagPlayerDriven;
        wheel->m_bTireDecayEnabled = true;
        wheel->UpdateSlips();
    }
    Physics::WorldData data;
    std::unique_ptr<Physics::World> world;
    Physics::Vehicle car{4};
    Physics::Wheel* wheel = nullptr;
};

void BM_WheelForcePhase(benchmark::State& state)
{
    RollingWheel r;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        r.wheel->BeginStep();
        r.wheel->AddForce({0.0f, -3500.0f, 0.0f});
        r.wheel->ComputeLoadAndTraction();
        r.wheel->UpdateTorques();
        benchmark::DoNotOptimize(r.wheel->m_vForce);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WheelForcePhase);

void BM_WheelStep(benchmark::State& state)
{
    RollingWheel r;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        r.wheel->m_fTorque = 5.0f;
        r.wheel->Step(1.0f / 100.0f);
        r.wheel->m_sData.fRotSpeed = 70.0f;
        benchmark::DoNotOptimize(r.wheel->m_sData);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WheelStep);

void BM_WheelSlipUpdate(benchmark::State& state)
{
    RollingWheel r;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        r.wheel->UpdateSlips();
        benchmark::DoNotOptimize(r.wheel->m_fSlipRatio);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WheelSlipUpdate);

void BM_NoiseSampleSixOctaves(benchmark::State& state)
{
    PerlinNoise noise;
    noise.octaveCount = 6;
    float x = 0.0f;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(noise.SampleNoise(x, 0.25f, x * 0.5f));
        x += 0.013f;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoiseSampleSixOctaves);

// The sample installation as the race finds it: its archives, the collision materials,
// the sample stage's ground and the shared physics data; the sample car's tuning from its
// catalogue entry.
struct SampleStage {
    SampleStage()
    {
        if (!ZUN::SetInstallRoot(QEL_SAMPLE_ROOT)) { fail("no sample installation"); return; }
        ZUN::IFileSystem::MountDefaultFileSystem();
        CMixerFileSystem::CreateInstance();
        SetGlobalFileSource(kFileSourceDisk);
        const bool mounted = CMixerRTLib::MountArchiveList("mixfiles.lst");
        SetGlobalFileSource(kFileSourceArchives);
        if (!mounted) { fail("the sample archives cannot be mounted"); return; }
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        if (materials->LoadMaterials("Data\\Materials.xml") || materials->LoadGroups("Data\\MaterialsGroups.xml"))
            { fail("the collision materials cannot be loaded"); return; }
        ground.reset(CollisionLib::LoadTrackTerrain("Data\\Tracks\\TestStage\\TestStage.adj"));
        if (!ground) { fail("the sample stage cannot be loaded"); return; }
        Physics::SetUpVehicleWorldData(factory.GetData());
        if (factory.LoadData()) { fail("the physics data cannot be loaded"); return; }
        world = std::make_unique<Physics::World>(&factory.GetData());
        if (!Physics::LoadVehicleProperties("Data\\Physics\\VehicleProperties.xml")) { fail("no vehicle catalogue"); return; }
        Physics::Vehicle probe{ZUN::CObjectId("TestCar")};
        std::string why;
        tuning = Physics::LoadStandInTuning(probe, &why);
        if (!tuning) { fail(why.c_str()); return; }
    }
    ~SampleStage()
    {
        if (tuning) MemDeleteObject(tuning);
    }
    void fail(const char* why) { error = why; }
    struct EngineDelete {
        template <typename T>
        void operator()(T* p) const { MemDeleteObject(p); }
    };
    const char* error = nullptr;
    std::unique_ptr<CollisionLib::Terrain, EngineDelete> ground;
    Physics::WorldFactory factory;
    std::unique_ptr<Physics::World> world;
    Physics::Vehicle::DataProperties* tuning = nullptr;
};

SampleStage& GetSampleStage()
{
    static SampleStage stage;
    return stage;
}

// Where car i of a field starts: four abreast across the road, rows 8 m apart.
void StartingSpot(int64_t i, float& x, float& z)
{
    x = float(i % 4) * 3.0f - 4.5f;
    z = 10.0f + float(i / 4) * 8.0f;
}

// Cars of the sample tuning on the sample stage under full throttle and a weaving steer,
// stepped at the race's 0.04 s; every 100 steps the field goes back to its start (not
// timed). The items are car steps.
void BM_CarStep(benchmark::State& state)
{
    SampleStage& stage = GetSampleStage();
    if (stage.error) {
        state.SkipWithError(stage.error);
        return;
    }
    std::vector<std::unique_ptr<Physics::Vehicle>> cars;
    std::vector<ZUN::GVector3> starts, normals;
    for (int64_t i = 0; i < state.range(0); ++i) {
        cars.push_back(std::make_unique<Physics::Vehicle>(ZUN::CObjectId("TestCar")));
        Physics::Vehicle& car = *cars.back();
        if (*Physics::SetUpStandInVehicle(car, *stage.tuning, stage.world.get())) {
            state.SkipWithError("the sample car cannot be set up");
            return;
        }
        Physics::RealismSettings settings;
        settings.bAutoTransmission = true;
        car.ApplyRealismSettings(settings);
        float x, z;
        StartingSpot(i, x, z);
        if (!Physics::PlaceStandInVehicleOnTerrain(car, *stage.ground, x, z, 0.0f)) {
            state.SkipWithError("no ground at a starting spot");
            return;
        }
        starts.push_back(car.GetWheel(0)->GetContactPatch().GetPosition());
        normals.push_back(car.GetWheel(0)->GetContactPatch().GetNormal());
    }
    int step = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        if (step % 100 == 99) {
            state.PauseTiming();
            for (size_t i = 0; i < cars.size(); ++i) {
                float x, z;
                StartingSpot(int64_t(i), x, z);
                Physics::PlaceStandInVehicle(*cars[i], {x, starts[i].y, z}, 0.0f, normals[i]);
            }
            state.ResumeTiming();
        }
        for (auto& car : cars) {
            car->m_sInput.cThrottle = 127;
            car->m_sInput.cSteer = uint8_t(int8_t((step / 25) % 2 ? 10 : -10));
            Physics::StepStandInVehicle(*car, 0.04f);
        }
        ++step;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CarStep)->Arg(1)->Arg(16);

// The bare Bullet program beside it: a box of the car's mass and size per car on a box
// ground, kept awake, one step of the race's 0.04 s per call.
void BM_BareBulletCarBoxes(benchmark::State& state)
{
    PhysicsTest::EnsureBulletMemory();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btBoxShape groundShape(btVector3(20.0f, 1.0f, 100.0f));
    btBoxShape carShape(btVector3(0.9f, 0.6f, 2.1f)); // 1.8 x 1.2 x 4.2 m
    auto add = [&](btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    };
    add(&groundShape, 0.0f, btVector3(0, -1.0f, 0));
    for (int64_t i = 0; i < state.range(0); ++i) {
        float x, z;
        StartingSpot(i, x, z);
        add(&carShape, 1200.0f, btVector3(x, 0.61f, z - 50.0f));
    }
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (auto& body : bodies)
            if (!body->isStaticObject()) body->activate(true);
        world.stepSimulation(0.04f, 1, 0.04f);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (auto& body : bodies) world.removeRigidBody(body.get());
}
BENCHMARK(BM_BareBulletCarBoxes)->Arg(1)->Arg(16);

// The console report, then each field of cars against its bare Bullet boxes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median"))
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* n : {"1", "16"}) {
            const auto a = m_times.find(std::string("BM_CarStep/") + n);
            const auto b = m_times.find(std::string("BM_BareBulletCarBoxes/") + n);
            if (a == m_times.end() || b == m_times.end() || !(b->second > 0.0)) continue;
            std::printf("ratio %2s car(s) on the stage / bare Bullet boxes %8.2f  (%.0f ns / %.0f ns a race step; %.0f "
                        "race steps/s)\n",
                        n, a->second / b->second, a->second, b->second, 1e9 / a->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
