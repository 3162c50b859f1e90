// The race's cloth at its busiest: all 64 instances hung as 10 by 4 nets and disturbed, so
// that one update steps every inner point and relaxes every link twice. The goal is under
// 100 microseconds an update, and an update allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "game/race/animators/ClothManager.h"
#include "game/race/animators/tests/ClothTestSupport.h"
#include "libs/collisionlib/Wind.h"

namespace {

void BM_ClothUpdate(benchmark::State& state)
{
    using namespace PhysicsAnimators;
    ClothProperties net;
    net.HorizontalSteps = 9;
    net.VerticalSteps = 3;
    net.TopAttachPoint = {0.0f, 2.0f, 0.0f};
    net.BottomAttachPoint = {0.0f, 0.5f, 0.0f};
    net.LinkReductionFactor = 0.02f;
    ClothTest::SetKinds(net);

    ClothManager manager;
    ClothTest::PolePairs poles(ClothManager::kInstanceCount);
    poles.Hang(manager, ClothDictionary::kNet);
    size_t simulating = 0;
    for (size_t i = 0; i < manager.GetInstanceCount(); ++i) {
        manager.GetInstance(i).simulating = true;
        simulating += manager.GetInstance(i).active ? 1 : 0;
    }
    if (simulating != ClothManager::kInstanceCount) {
        state.SkipWithError("not every cloth was hung");
        return;
    }
    Physics::Wind wind(11u);
    wind.m_vWind = {3.0f, 0.0f, 1.0f};
    const ZUN::GVector3 car{3.0f, 0.5f, 6.0f}, forward{0, 0, 1}, up{0, 1, 0};
    manager.Update(1.0f / 60.0f, car, forward, up, &wind);
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, car, forward, up, &wind);
        benchmark::DoNotOptimize(manager.GetInstance(0).Position(1, 1));
    }
    ReportAllocations(state, before);
    state.counters["links"] = double(manager.GetInstance(0).LinkCount() * int32_t(simulating));
    SetClothDictionary(nullptr);
}

} // namespace

BENCHMARK(BM_ClothUpdate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
