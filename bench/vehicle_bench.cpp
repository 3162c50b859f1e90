// Vehicle dynamics run per wheel and per step: a wheel's force phase, its step and its slip
// update, and the bump noise under a tyre (six octaves), must each cost well under a
// microsecond and allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <memory>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/physics/BumpGeneratorTable.h"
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
    uint64_t before = ZUN::GetAllocatorStats().allocations;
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
    uint64_t before = ZUN::GetAllocatorStats().allocations;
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
    uint64_t before = ZUN::GetAllocatorStats().allocations;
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
    uint64_t before = ZUN::GetAllocatorStats().allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(noise.SampleNoise(x, 0.25f, x * 0.5f));
        x += 0.013f;
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoiseSampleSixOctaves);

} // namespace

BENCHMARK_MAIN();
