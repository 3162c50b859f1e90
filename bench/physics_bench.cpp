// The race steps its physics world once per fixed step: these measure a step with 16 boxes
// on a small track and with 200 bodies on a 100,000-triangle track, a ground ray on that
// track, and the peak use of the 2 MiB physics pool (counters "pool peak KiB" and
// "pool overflows": blocks the full pool passed on to the engine allocator).
//
// Each is measured beside a bare Bullet program on the same bodies (the "BM_Bare" runs:
// Bullet's default configuration, a box for the small track's ground, Bullet's own
// triangle-mesh shape for the large one), and the run ends with the ratio of each of ours
// to its bare counterpart.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// The bare Bullet program: a discrete dynamics world on Bullet's default configuration,
// stepped as ours is (one fixed step of 1/60 s per call).
struct BareWorld {
    BareWorld()
    {
        PhysicsTest::EnsureBulletMemory();
        world.setGravity(btVector3(0, -9.81f, 0));
    }
    ~BareWorld()
    {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& position)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            for (auto& body : bodies)
                if (!body->isStaticObject()) body->activate(true);
            world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_BareBullet16BoxesOnABox(benchmark::State& state)
{
    BareWorld w;
    btBoxShape ground(btVector3(10.0f, 1.0f, 10.0f));
    w.Add(&ground, 0.0f, btVector3(0, -1.0f, 0));
    btBoxShape box(btVector3(0.5f, 0.3f, 1.0f));
    for (int i = 0; i < 16; ++i)
        w.Add(&box, 100.0f,
              btVector3(float(i % 4) * 3.0f - 4.5f, 1.0f + 0.2f * float(i / 4), float(i / 4) * 3.0f - 4.5f));
    w.Step(60);
    for (auto _ : state) w.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBullet16BoxesOnABox)->Unit(benchmark::kMicrosecond);

// The large track as Bullet's own triangle mesh: the same 224 x 224 cells and slope.
struct BareTrackMesh {
    BareTrackMesh()
    {
        const GridSpec spec = LargeTrack();
        const int n = spec.cellsX, m = spec.cellsZ;
        for (int r = 0; r <= m; ++r)
            for (int c = 0; c <= n; ++c) {
                const float x = spec.originX + float(c) * spec.cellSize, z = spec.originZ + float(r) * spec.cellSize;
                vertices.push_back(btVector3(x, spec.height + spec.slopeX * x, z));
            }
        auto vid = [n](int c, int r) { return r * (n + 1) + c; };
        for (int r = 0; r < m; ++r)
            for (int c = 0; c < n; ++c)
                for (int v : {vid(c, r), vid(c + 1, r), vid(c + 1, r + 1), vid(c, r), vid(c + 1, r + 1), vid(c, r + 1)})
                    indices.push_back(v);
        array = std::make_unique<btTriangleIndexVertexArray>(int(indices.size() / 3), indices.data(), 3 * int(sizeof(int)),
                                                             int(vertices.size()), &vertices[0][0], int(sizeof(btVector3)));
        shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true, true);
    }
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

void BM_BareBullet200BodiesOnTriangleMesh(benchmark::State& state)
{
    BareTrackMesh track;
    BareWorld w;
    w.Add(track.shape.get(), 0.0f, btVector3(0, 0, 0));
    btBoxShape box(btVector3(0.9f, 0.6f, 2.0f));
    btSphereShape sphere(0.4f);
    for (int i = 0; i < 200; ++i) {
        float x = float(i % 20) * 20.0f - 190.0f, z = float(i / 20) * 35.0f - 170.0f;
        float ground = 0.02f * x;
        if (i % 2) w.Add(&box, 1200.0f, btVector3(x, ground + 1.0f, z));
        else w.Add(&sphere, 20.0f, btVector3(x, ground + 0.6f, z));
    }
    w.Step(60);
    for (auto _ : state) w.Step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBullet200BodiesOnTriangleMesh)->Unit(benchmark::kMicrosecond);

void BM_BareBulletGroundRayOnTriangleMesh(benchmark::State& state)
{
    BareTrackMesh track;
    BareWorld w;
    w.Add(track.shape.get(), 0.0f, btVector3(0, 0, 0));
    float x = -200.0f;
    for (auto _ : state) {
        x = x > 200.0f ? -200.0f : x + 0.37f;
        const btVector3 from(x, 50.0f, 13.0f), to(x, -50.0f, 13.0f);
        btCollisionWorld::ClosestRayResultCallback result(from, to);
        w.world.rayTest(from, to, result);
        benchmark::DoNotOptimize(result.hasHit());
    }
}
BENCHMARK(BM_BareBulletGroundRayOnTriangleMesh)->Unit(benchmark::kMicrosecond);

// The console report, then each of ours against its bare Bullet counterpart.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const char* pairs[][3] = {
            {"BM_Step16Boxes", "BM_BareBullet16BoxesOnABox", "16 boxes, ours / bare Bullet on a box ground"},
            {"BM_Step200BodiesOnLargeTrack", "BM_BareBullet200BodiesOnTriangleMesh",
             "200 bodies on 100,352 triangles, ours / Bullet's triangle mesh"},
            {"BM_GroundRayOnLargeTrack", "BM_BareBulletGroundRayOnTriangleMesh",
             "ground ray on 100,352 triangles, ours / Bullet's triangle mesh"},
        };
        for (const auto& [ours, bare, what] : pairs) {
            const auto a = m_times.find(ours), b = m_times.find(bare);
            if (a == m_times.end() || b == m_times.end() || !(b->second > 0.0)) continue;
            std::printf("ratio %-66s %6.2f  (%.2f us / %.2f us)\n", what, a->second / b->second, a->second, b->second);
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
