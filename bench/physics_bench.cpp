// The race steps its physics world once per fixed step: these measure a step with 16 boxes
// on a small track and with 200 bodies on a 100,000-triangle track, a ground ray on that
// track, and the peak use of the 2 MiB physics pool (counters "pool peak KiB" and
// "pool overflows": blocks the full pool passed on to the engine allocator).
#include <benchmark/benchmark.h>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"

namespace {

using PhysicsTest::GridSpec;
using PhysicsTest::TestWorld;

// 224 x 224 cells of two triangles: 100,352 triangles over 448 m.
GridSpec LargeTrack()
{
    GridSpec spec;
    spec.cellsX = spec.cellsZ = 224;
    spec.cellSize = 2.0f;
    spec.originX = spec.originZ = -224.0f;
    spec.slopeX = 0.02f;
    return spec;
}

void ReportPool(benchmark::State& state)
{
    const Physics::PhysicsMemoryPool& pool = Physics::GetBulletMemoryPool();
    state.counters["pool peak KiB"] = double(pool.PeakBytes()) / 1024.0;
    state.counters["pool overflows"] = double(pool.OverflowCount());
}

void KeepAwake(TestWorld& t)
{
    for (Physics::Object* o : t.objects) o->Activate();
}

void BM_Step16Boxes(benchmark::State& state)
{
    TestWorld t;
    for (int i = 0; i < 16; ++i)
        t.AddBox({1.0f, 0.6f, 2.0f}, 100.0f, {float(i % 4) * 3.0f - 4.5f, 1.0f + 0.2f * float(i / 4), float(i / 4) * 3.0f - 4.5f});
    t.Step(60); // settled on the ground, in contact
    for (auto _ : state) {
        KeepAwake(t);
        t.world->Step();
    }
    state.SetItemsProcessed(state.iterations());
    ReportPool(state);
}
BENCHMARK(BM_Step16Boxes)->Unit(benchmark::kMicrosecond);

void BM_Step200BodiesOnLargeTrack(benchmark::State& state)
{
    TestWorld t(LargeTrack());
    for (int i = 0; i < 200; ++i) {
        float x = float(i % 20) * 20.0f - 190.0f, z = float(i / 20) * 35.0f - 170.0f;
        float ground = 0.02f * x;
        if (i % 2) t.AddBox({1.8f, 1.2f, 4.0f}, 1200.0f, {x, ground + 1.0f, z});
        else t.AddSphere(0.4f, 20.0f, {x, ground + 0.6f, z});
    }
    t.Step(60);
    for (auto _ : state) {
        KeepAwake(t);
        t.world->Step();
    }
    state.SetItemsProcessed(state.iterations());
    ReportPool(state);
}
BENCHMARK(BM_Step200BodiesOnLargeTrack)->Unit(benchmark::kMicrosecond);

void BM_GroundRayOnLargeTrack(benchmark::State& state)
{
    TestWorld t(LargeTrack());
    ZUN::GVector3 point, normal;
    float x = -200.0f;
    for (auto _ : state) {
        x = x > 200.0f ? -200.0f : x + 0.37f;
        benchmark::DoNotOptimize(t.world->RayTest({x, 50.0f, 13.0f}, {x, -50.0f, 13.0f}, point, normal, 0));
    }
    ReportPool(state);
}
BENCHMARK(BM_GroundRayOnLargeTrack)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
