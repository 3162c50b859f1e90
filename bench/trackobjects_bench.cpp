// The track objects' physics step on a long stage: 5,000 static and 1,000 movable objects
// along a 2 km spline in a Bullet world, 64 pooled bodies each, a car driving up the stage at
// 30 m/s. Goal: no allocation once the scene is processed, under 50 us a step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/DynamicObjectsProcessor.h"
#include "game/race/trackobjects/StaticObjectsProcessor.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/render/Object3d.h"

namespace {

// Samples lie 1 m apart from z = 0, so 2,001 of them span 2,000 m.
constexpr int kTrackObjectsSamples = 2001;

// Owns everything the step touches. The constructor fills the spline and the property map before
// any object is added, since AddObject takes the map and the processors hold a pointer to the
// spline.
struct Stage {
    Stage()
    {
        std::vector<CXR_SplineInfo> samples(kTrackObjectsSamples);
        for (int i = 0; i < kTrackObjectsSamples; ++i) {
            samples[size_t(i)].m_vPosition = {0, 0, float(i)};
            // Counts down along the stage: 2000 at sample 0, 0 at sample 2000.
            samples[size_t(i)].m_fDistanceToEnd = float(kTrackObjectsSamples - 1 - i);
        }
        spline.Assign(samples.data(), kTrackObjectsSamples, float(kTrackObjectsSamples - 1), false);
        for (const char* id : {"Post", "Cone"}) {
            Physics::ObjectProperties p;
            p.id = ZUN::CObjectId(id);
            // The first letter picks the kind: a Cone weighs 5 and gets behaviour 0x10, a Post has
            // mass 0 and behaviour 0.
            p.mass = id[0] == 'C' ? 5.0f : 0.0f;
            p.collisionBehaviourType = id[0] == 'C' ? 0x10 : 0;
            Physics::BoxCollisionShapeProperties box;
            box.size = {0.4f, 1, 0.4f};
            // The map keeps only a raw pointer to this shape; the destructor frees it.
            p.collisionShape = world.world->CreateCollisionShape(box);
            properties.InsertOrReplace(p.id.Get64(), p);
        }
        statics = std::make_unique<StaticObjectsProcessor>(&spline, nullptr, 64, 0.0f, 100.0f, 0u);
        dynamics = std::make_unique<DynamicObjectsProcessor>(&spline, nullptr, 64, 0.0f, 100.0f, 0u);
        for (int i = 0; i < 6000; ++i) {
            // One object in six is a cone, giving 1,000 cones and 5,000 posts. Such an i is always
            // odd, so every cone stands at x = 7, while posts stand on both sides.
            const bool movable = i % 6 == 5;
            ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
            object->SetId(ZUN::CObjectId(movable ? "Cone" : "Post").Get64());
            ZUN::TRef<CDeformableCollidableObj3d> record(new CDeformableCollidableObj3d(object.Get()));
            ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
            // Three objects per metre: the last, i = 5999, stands at z = 1999.67, still inside the
            // spline. The height of 0.5 puts the base of the 1 m tall box at y = 0.
            m.SetTranslation({(i % 2) ? 7.0f : -7.0f, 0.5f, float(i) / 3.0f});
            record->SetMatrix(m);
            record->SetBoundingBox({{-0.2f, -0.5f, -0.2f}, {0.2f, 0.5f, 0.2f}});
            // Integer division gives the sample at or just before the object: i = 5 stands at z =
            // 1.67 and gets hint 1.
            record->SetSplineHint(i / 3);
            if (movable)
                dynamics->AddObject(record.Get(), properties);
            else
                statics->AddObject(record.Get(), properties);
            objects.push_back(object);
            records.push_back(record);
        }
        statics->Initialize(world.world, properties);
        dynamics->Initialize(world.world, properties);
        follower.Initialize(&spline, nullptr, {0, 0, 0});
    }
    ~Stage()
    {
        // The processors go first, because their bodies may still use the shapes freed below.
        statics.reset();
        dynamics.reset();
        for (size_t i = 0; i < properties.Count(); ++i) MemDeleteObject(properties.At(i).properties.collisionShape);
    }

    // Declared first, so it is destroyed last, after the processors and records.
    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    CollidableObjectPropertyMap properties;
    std::unique_ptr<StaticObjectsProcessor> statics;
    std::unique_ptr<DynamicObjectsProcessor> dynamics;
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    std::vector<ZUN::TRef<CDeformableCollidableObj3d>> records;
    CXR_CurveFollower follower;
};

void BM_TrackObjectsStep(benchmark::State& state)
{
    Stage stage;
    // Carried from the warm-up into the timed loop, so the first timed step drives on without a
    // jump.
    float z = 0.0f;
    // One lap up the stage first, so that every slide has been made once.
    for (int i = 0; i < 100; ++i) {
        z += 1.2f;
        stage.follower.Update({0, 0, z}, 10);
        stage.statics->Update(stage.properties, stage.follower);
        stage.dynamics->Update(stage.properties, stage.follower);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // 30 m/s at 25 steps a second, back to the start at the end of the stage.
        z += 1.2f;
        // Turns back 10 m before the spline ends. The follower is initialised anew for the jump to
        // z = 0, and this restart is timed and its allocations counted like any other step.
        if (z > 1990.0f) {
            z = 0.0f;
            stage.follower.Initialize(&stage.spline, nullptr, {0, 0, 0});
        }
        stage.follower.Update({0, 0, z}, 10);
        stage.statics->Update(stage.properties, stage.follower);
        stage.dynamics->Update(stage.properties, stage.follower);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_TrackObjectsStep)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
