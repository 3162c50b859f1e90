// The particle affectors' frame over 10,000 particles (goal: 20 million particles a second
// each, no allocation) and a skid trail's segment (goal: under 2 us, no allocation).
#include <benchmark/benchmark.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "BenchSupport.h"
#include "libs/gamelib/graphics/ExhaustParticleAffector.h"
#include "libs/gamelib/graphics/LocalParticleAffector.h"
#include "libs/gamelib/graphics/SkidTrail.h"
#include "libs/gamelib/graphics/SmokeAffector.h"
#include "libs/gamelib/graphics/SparksParticleAffector.h"
#include "libs/gamelib/graphics/WaterParticleAffector.h"

namespace {

constexpr uint32_t kParticles = 10000;

// Owns the particle data that Arrays() only points into, so it must outlive the returned value and
// its vectors must not be resized. Each from entry points at this object's own emitter, so a copy
// would still refer to the first one's.
struct Field {
    Field() : pos(kParticles), vel(kParticles), sr(kParticles), col(kParticles), age(kParticles), from(kParticles)
    {
        for (uint32_t i = 0; i < kParticles; ++i) {
            // A 100 x 100 grid: particle 4,321 stands at x = 21, z = 43.
            pos[i] = {float(i % 100), 0.0f, float(i / 100), 0.0f};
            vel[i] = {1.0f, 2.0f, 0.5f, 0.0f};
            sr[i] = {1.0f, 1.0f, 0.0f, 0.1f};
            // Ages repeat every 50 particles from 0.01 to 0.50, so none starts at zero.
            age[i] = float(i % 50) * 0.01f + 0.01f;
            from[i] = &emitter;
        }
    }
    ZUN::CParticleUpdateArray Arrays()
    {
        return {pos.data(), vel.data(), sr.data(), col.data(), age.data(), from.data(), kParticles};
    }
    ZUN::CPointEmitter emitter;
    std::vector<ZUN::SParticleVec4> pos, vel, sr, col;
    std::vector<float> age;
    std::vector<ZUN::CPointEmitter*> from;
};

template <typename Affector>
void BM_Affector(benchmark::State& state)
{
    Field field;
    Affector affector;
    AffectorParams params;
    // With steps of 0.0001, it takes ten million updates to add up to this limit.
    params.ageLimit = 1000.0f; // nothing dies during the run
    params.acceleration[1] = -9.8f;
    params.colourStart[3] = 1.0f;
    affector.Configure(0, kParticles, params, nullptr);
    // True for ZUN_LocalParticleAffector itself as well as for classes derived from it. For other
    // affectors the branch is discarded at compile time, so they need no AddEmitterEntry or
    // BindParticle.
    if constexpr (std::is_base_of_v<ZUN::ZUN_LocalParticleAffector, Affector>) {
        affector.Configure(0, kParticles, params, nullptr);
        affector.AddEmitterEntry(&field.emitter, ZUN::GMatrix::IDENTITY, params, ZUN::GMatrix::IDENTITY);
        // Binds to the same emitter that the entry above was added for and that Field stores for
        // every particle.
        for (uint32_t i = 0; i < kParticles; ++i) affector.BindParticle(&field.emitter, i, false);
    }
    ZUN::CParticleUpdateArray arrays = field.Arrays();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        affector.Update(arrays, 0.0001f, 0.0f);
        benchmark::DoNotOptimize(field.pos.data());
    }
    ReportAllocations(state, before);
    // Items are particles, so 2,000 updates a second make the goal of 20 million.
    state.SetItemsProcessed(int64_t(state.iterations()) * kParticles);
}

void BM_SkidTrailAddSegment(benchmark::State& state)
{
    SkidTrail trail;
    SkidTrailConfig config;
    // Past 512 iterations the loop has added more segments than this, so a long run also measures
    // a trail filled to capacity.
    config.segmentCapacity = 512;
    if (!trail.Create(nullptr, config)) {
        state.SkipWithError("no trail");
        return;
    }
    SkidSegment s;
    for (int i = 0; i < 4; ++i) s.colours[i][3] = 255;
    float z = 0.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        s.points[0] = {-0.1f, 0.0f, z};
        s.points[1] = {0.1f, 0.0f, z};
        s.points[2] = {-0.1f, 0.0f, z + 0.5f};
        s.points[3] = {0.1f, 0.0f, z + 0.5f};
        // The next segment starts where this one ended: points 2 and 3 at z = 0.5 become points 0
        // and 1 of the second segment.
        z += 0.5f;
        trail.AddSegment(s);
    }
    ReportAllocations(state, before);
}

} // namespace

BENCHMARK(BM_Affector<ZUN::ZUN_SmokeAffector>);
BENCHMARK(BM_Affector<ZUN::ZUN_LocalParticleAffector>);
BENCHMARK(BM_Affector<ZUN::ZUN_ExhaustParticleAffector>);
BENCHMARK(BM_Affector<ZUN::ZUN_SparksParticleAffector>);
BENCHMARK(BM_Affector<ZUN::ZUN_WaterParticleAffector>);
BENCHMARK(BM_SkidTrailAddSegment);
BENCHMARK_MAIN();
