// Vehicle dynamics run per wheel and per step: a wheel's force phase, its step and its slip
// update, and the bump noise under a tyre (six octaves), must each cost well under a
// microsecond and allocate nothing. One race's car of the sample (built from its player
// settings as the race builds it) and a field of 16, on flat ground and on the sample stage,
// are stepped through the vehicles' stepper in a world of the race's kind that carries their
// chassis bodies, beside a bare Bullet world of boxes of the same mass and shape on the same
// ground; each case reports their ratio (goal: at most 8 for one car, 10 for 16) and the
// race steps a second.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/FileSystem.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/VehiclePlacement.h"
#include "libs/physics/VehicleElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "libs/physics/PerlinNoise.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/physics/Wheel.h"
#include "libs/physics/tests/TarmacTyre.h"
#include "platform/engine/Allocator.h"

namespace {

// A car on tarmac whose front left wheel rolls with a little slip under load.
struct RollingWheel {
    RollingWheel()
    {
        PhysicsSample::SetUpTarmacSoftSlick(data, "Bench");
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
        if (!MountInstallationArchives("mixfiles.lst")) { fail("the sample archives cannot be mounted"); return; }
        CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
        if (materials->LoadMaterials("Data\\Materials.xml") || materials->LoadGroups("Data\\MaterialsGroups.xml"))
            { fail("the collision materials cannot be loaded"); return; }
        ground.reset(CollisionLib::LoadTrackTerrain("Data\\Tracks\\TestStage\\TestStage.adj"));
        if (!ground) { fail("the sample stage cannot be loaded"); return; }
        if (!Physics::LoadVehicleWorldData(factory)) { fail("the physics data cannot be loaded"); return; }
        if (!Physics::LoadVehicleProperties("Data\\Physics\\VehicleProperties.xml")) { fail("no vehicle catalogue"); return; }
    }
    void fail(const char* why) { error = why; }
    struct EngineDelete {
        template <typename T>
        void operator()(T* p) const { MemDeleteObject(p); }
    };
    const char* error = nullptr;
    std::unique_ptr<CollisionLib::Terrain, EngineDelete> ground;
    Physics::WorldFactory factory;
};

SampleStage& GetSampleStage()
{
    static SampleStage stage;
    return stage;
}

// The grounds a field drives on: a flat tarmac grid, or the sample stage.
enum GroundKind : int64_t { kFlatGround = 0, kSampleStageGround = 1 };

CollisionLib::Terrain* GetGround(int64_t kind)
{
    SampleStage& stage = GetSampleStage();
    if (kind == kSampleStageGround) return stage.ground.get();
    // 120 m across, 240 m along: a field at full throttle stays on it between restarts.
    static std::unique_ptr<CXR_AdjMap> flat = [] {
        PhysicsTest::GridSpec spec;
        spec.cellsX = 30;
        spec.cellsZ = 60;
        spec.cellSize = 4.0f;
        spec.originX = -60.0f;
        spec.originZ = -20.0f;
        return PhysicsTest::MakeGridMap(spec);
    }();
    return flat.get();
}

// Where car i of a field starts: two abreast, 6 m apart across and along.
void StartingSpot(int64_t i, float& x, float& z)
{
    x = float(i % 2) * 6.0f - 3.0f;
    z = 10.0f + float(i / 2) * 6.0f;
}


// A Bullet world of the race's own kind and settings over a ground, stepping at the race's
// fixed 0.04 s.
struct GroundWorld {
    explicit GroundWorld(CollisionLib::Terrain* ground) : ground(ground)
    {
        PhysicsTest::EnsureBulletMemory();
        world = MemNew<Physics::BulletWorld>(&GetSampleStage().factory.GetData(),
                                             Physics::BulletWorld::kDefaultPoolSize,
                                             Physics::BulletWorld::kDefaultPoolSize);
        if (!world->IsReady()) return;
        world->SetFixedStep(0.04f);
        world->SetTerrain(ground);
    }
    ~GroundWorld()
    {
        for (Physics::Object* o : objects) {
            world->RemoveObject(o);
            MemDeleteObject(o);
        }
        if (boxShape) MemDeleteObject(boxShape);
        if (world->IsReady()) world->RemoveTerrain(ground);
        MemDeleteObject(world);
    }
    bool Ready() const { return world->IsReady() && world->GetTerrainError().empty(); }
    // A box of the car's mass and chassis size resting on the ground at (x, z).
    bool AddCarBox(float mass, const ZUN::GVector3& size, float x, float z)
    {
        CollisionLib::TerrainFollower* probe = ground->CreateFollowerAt(x, z);
        if (!probe) return false;
        probe->Update({x, 0.0f, z});
        const float y = probe->GetPosition().y;
        MemDeleteObject(probe);
        if (!boxShape) {
            boxProperties.size = size;
            boxShape = world->CreateCollisionShape(boxProperties);
        }
        Physics::ObjectProperties p(mass);
        p.collisionShapeProperties = &boxProperties;
        p.collisionShape = boxShape;
        auto* object = Physics::BulletObject::From(world->CreateObject(p, nullptr));
        if (!object) return false;
        object->Teleport({x, y + size.y * 0.5f + 0.01f, z}, ZUN::GQuaternion::IDENTITY);
        world->AddObject(object, false, 0);
        objects.push_back(object);
        bodies.push_back(object->GetBody());
        return true;
    }
    // One race step of the bare world in the substeps the vehicles' world takes it in, its
    // boxes kept awake.
    void StepBoxes(float dt)
    {
        for (btRigidBody* body : bodies) body->activate(true);
        const int n = Physics::Vehicle::SubStepCount(dt);
        for (int i = 0; i < n; ++i) world->StepFor(dt / float(n));
    }
    CollisionLib::Terrain* ground;
    Physics::BulletWorld* world = nullptr;
    Physics::BoxCollisionShapeProperties boxProperties;
    Physics::CollisionShape* boxShape = nullptr;
    std::vector<Physics::Object*> objects;
    std::vector<btRigidBody*> bodies;
};

// A field of sample cars on a ground (flat grid or sample stage) under full throttle in
// gear and a gentle weave, stepped at the race's 0.04 s through the vehicles' stepper in a
// world of the race's kind that carries their chassis bodies (the catalogue's shape), beside
// a bare world on the same ground with one box of the same mass and shape per car, stepped
// in the same substeps. Both are stepped in every iteration and timed apart; the reported
// time is the vehicle world's step, bare_ratio its time over the bare world's (goal: at most
// 8 for one car, 10 for 16), steps/s the vehicle world's race steps a second, allocs/iter
// what its step allocated. Every 100 steps the field goes back to its start (not timed).
// Steps after which the field's step must not allocate.
constexpr int kWarmUpSteps = 10;

void BM_CarStep(benchmark::State& state)
{
    SampleStage& stage = GetSampleStage();
    if (stage.error) {
        state.SkipWithError(stage.error);
        return;
    }
    const int64_t count = state.range(1);
    CollisionLib::Terrain* ground = GetGround(state.range(0));
    if (!ground) {
        state.SkipWithError("no flat ground");
        return;
    }
    GroundWorld vehicleWorld(ground), bareWorld(ground);
    if (!vehicleWorld.Ready() || !bareWorld.Ready()) {
        state.SkipWithError("the ground cannot be set in a Bullet world");
        return;
    }
    std::vector<std::unique_ptr<CXR_PhysicsComponent>> cars;
    std::vector<Physics::Vehicle*> field;
    std::vector<ZUN::GVector3> starts, normals;
    for (int64_t i = 0; i < count; ++i) {
        // The race's car, built as the race builds a player's from the sample's settings.
        cars.push_back(std::make_unique<CXR_PhysicsComponent>(ZUN::CObjectId("TestCar")));
        CXR_PhysicsComponent& car = *cars.back();
        field.push_back(&car);
        car.SetWorld(vehicleWorld.world);
        if (!car.BuildFromCatalogue(false)) {
            state.SkipWithError(car.GetBuildError());
            return;
        }
        const Physics::ObjectProperties* chassis = car.GetChassisRecord();
        const Physics::CollisionShapeProperties* shape = chassis ? chassis->collisionShapeProperties : nullptr;
        if (!car.GetBody() || !shape || shape->type != Physics::kBoxShapeType) {
            state.SkipWithError("the sample car's chassis is no box body in the world");
            return;
        }
        Physics::RealismSettings settings;
        settings.bAutoTransmission = true;
        car.ApplyRealismSettings(&settings);
        float x, z;
        StartingSpot(i, x, z);
        const ZUN::GVector3 size = static_cast<const Physics::BoxCollisionShapeProperties*>(shape)->size;
        if (!Physics::VehiclePlacement::PlaceOnTerrain(car, *ground, x, z, 0.0f) ||
            !bareWorld.AddCarBox(car.GetMass(), size, x, z)) {
            state.SkipWithError("no ground at a starting spot");
            return;
        }
        starts.push_back(car.GetWheel(0)->GetContactPatch().GetPosition());
        normals.push_back(car.GetWheel(0)->GetContactPatch().GetNormal());
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration vehicleTime{}, bareTime{};
    uint64_t allocations = 0;
    int step = 0;
    for (auto _ : state) {
        if (step % 100 == 99) {
            state.PauseTiming();
            for (size_t i = 0; i < cars.size(); ++i) {
                float x, z;
                StartingSpot(int64_t(i), x, z);
                Physics::VehiclePlacement::PlaceAtRest(*cars[i], {x, starts[i].y, z}, 0.0f, normals[i]);
                cars[i]->RestoreDetachableParts();
            }
            state.ResumeTiming();
        }
        for (auto& car : cars) {
            car->m_sInput.cThrottle = 127;
            car->m_sInput.cSteer = uint8_t(int8_t((step / 25) % 2 ? 10 : -10));
        }
        const uint64_t before = AllocationsSoFar();
        const Clock::time_point t0 = Clock::now();
        Physics::VehicleStepper::Step(vehicleWorld.world, field.data(), field.size(), 0.04f);
        const Clock::time_point t1 = Clock::now();
        // The first steps fill the world's pools and caches; after them a step allocates nothing.
        if (step >= kWarmUpSteps) allocations += AllocationsSoFar() - before;
        bareWorld.StepBoxes(0.04f);
        const Clock::time_point t2 = Clock::now();
        vehicleTime += t1 - t0;
        bareTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++step;
    }
    const double vehicleSeconds = std::chrono::duration<double>(vehicleTime).count();
    const double bareSeconds = std::chrono::duration<double>(bareTime).count();
    state.counters["bare_ratio"] = benchmark::Counter(bareSeconds > 0.0 ? vehicleSeconds / bareSeconds : 0.0);
    state.counters["steps/s"] = benchmark::Counter(vehicleSeconds > 0.0 ? double(state.iterations()) / vehicleSeconds : 0.0);
    state.counters["bare_steps/s"] = benchmark::Counter(bareSeconds > 0.0 ? double(state.iterations()) / bareSeconds : 0.0);
    state.counters["allocs/iter"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    if (allocations > 0) state.SkipWithError("a car step allocated after the warm-up steps");
    // That the field drives: its mean speed at the end, and how many cars the world carries.
    float speed = 0.0f;
    int carried = 0;
    for (auto& car : cars) {
        speed += car->m_fSpeed / float(count);
        carried += Physics::VehicleStepper::IsCarriedBy(*car, vehicleWorld.world) ? 1 : 0;
    }
    state.counters["m/s"] = benchmark::Counter(speed);
    state.counters["carried"] = benchmark::Counter(carried);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CarStep)
    ->ArgNames({"on_stage", "cars"})
    ->ArgsProduct({{kFlatGround, kSampleStageGround}, {1, 16}})
    ->UseManualTime();
// The same on flat ground for a set number of steps, so that instruction counts (callgrind,
// collecting inside VehicleStepper::Step) compare from build to build.
BENCHMARK(BM_CarStep)
    ->Name("BM_CarStepCounted")
    ->ArgNames({"on_stage", "cars"})
    ->Args({kFlatGround, 1})
    ->Args({kFlatGround, 16})
    ->Iterations(400)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
