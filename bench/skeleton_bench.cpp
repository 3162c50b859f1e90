// A hard hit on the largest car skeleton: 64 points round the body joined by 150 links, the
// contact pushing the points near it in, relaxing every link four times and recomputing the
// offsets, weights and damage. The goal is under 20 microseconds a dent, and a dent on a
// built skeleton allocates nothing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchSupport.h"
#include "game/race/animators/DeformableSkeleton.h"
#include "game/race/animators/DeformableSkeletonFile.h"
#include "libs/physics/Vehicle.h"

namespace {

// Four rings of 16 points along the body; each point linked to its ring neighbour, to the
// same point of the next ring and diagonally: 64 points, 150 links.
PhysicsAnimators::DeformableSkeletonFile LargestSkeleton()
{
    PhysicsAnimators::DeformableSkeletonFile file;
    for (int ring = 0; ring < 4; ++ring)
        for (int k = 0; k < 16; ++k) {
            const float a = float(k) * 0.3926991f;
            file.points.push_back({0.9f * std::cos(a), 0.6f + 0.3f * std::sin(a), -1.8f + 1.2f * float(ring),
                                   1.0f + float(k % 3), 0.12f});
        }
    auto at = [](int ring, int k) { return uint32_t(ring * 16 + (k + 16) % 16); };
    for (int ring = 0; ring < 4; ++ring)
        for (int k = 0; k < 16; ++k) file.links.push_back({at(ring, k), at(ring, k + 1)});
    for (int ring = 0; ring < 3 && file.links.size() < 150; ++ring)
        for (int k = 0; k < 16 && file.links.size() < 150; ++k) {
            file.links.push_back({at(ring, k), at(ring + 1, k)});
            if (file.links.size() < 150) file.links.push_back({at(ring, k), at(ring + 1, k + 1)});
        }
    return file;
}

void BM_SkeletonDent(benchmark::State& state)
{
    const PhysicsAnimators::DeformableSkeletonFile file = LargestSkeleton();
    if (file.points.size() != 64 || file.links.size() != 150) {
        state.SkipWithError("the skeleton is not 64 points and 150 links");
        return;
    }
    Physics::Vehicle vehicle(4);
    PhysicsAnimators::DeformableSkeleton::Properties properties;
    properties.DamageFactor = 1.0f;
    PhysicsAnimators::DeformableSkeleton skeleton(file, 0.0f, 0.0f);
    skeleton.Init(vehicle, properties);
    Physics::CollisionReport hit;
    hit.localPoint = {0.2f, 0.6f, 2.0f};
    hit.impulse = 8000.0f;
    // Warm: the changed list has held every point once.
    skeleton.OnCollision(hit);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        skeleton.ResetPoints();
        skeleton.OnCollision(hit);
        benchmark::DoNotOptimize(skeleton.GetDamageLevel());
    }
    ReportAllocations(state, before);
    state.counters["changed"] = double(skeleton.GetChangedIndices().size());
}

} // namespace

BENCHMARK(BM_SkeletonDent)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
