// The play manager's fixed step for a full field of 21 cars on a 2 km circuit: the gaps
// between every pair, each car's track progress, lap line, splits, overtakes and the
// standings with their overtake marks, and four play elements a car (the player's respawn
// rule, whose control nobody holds). The cars drive round at slightly different speeds,
// so places change and overtakes are confirmed as they would in a race. Goal: at least
// 20,000 steps a second, none of them allocating.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cmath>
#include <vector>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/genericlib/Memory.h"

namespace {

constexpr int kPlayCars = 21;
constexpr int kPlaySamples = 1000; // 2 m apart
constexpr float kPlayLength = 2.0f * float(kPlaySamples);
constexpr float kPlayRadius = kPlayLength / 6.2831853f;

ZUN::GVector3 PlayLineAt(float along)
{
    const float a = along / kPlayRadius;
    return {kPlayRadius * std::cos(a), 0.0f, kPlayRadius * std::sin(a)};
}

void BM_PlayManagerStep(benchmark::State& state)
{
    CXR_PlayManager manager;
    std::vector<CXR_SplineInfo> samples(kPlaySamples);
    for (int i = 0; i < kPlaySamples; ++i) {
        samples[size_t(i)].m_vPosition = PlayLineAt(2.0f * float(i));
        samples[size_t(i)].m_fDistanceToEnd = kPlayLength - 2.0f * float(i);
        samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 6.0f;
    }
    manager.EditTrackSpline(0).Assign(samples.data(), kPlaySamples, kPlayLength, true);
    manager.UpdateSplineRecords();

    CXR_BaseVehicle* vehicles[kPlayCars];
    CXR_PhysicsComponent* physics[kPlayCars];
    CXR_QelPlayComponent plays[kPlayCars];
    CAbsVehicleResults results[kPlayCars];
    float along[kPlayCars];
    for (int i = 0; i < kPlayCars; ++i) {
        vehicles[i] = MemNew<CXR_BaseVehicle>(nullptr);
        physics[i] = MemNew<CXR_PhysicsComponent>();
        vehicles[i]->SetPhysicsComponent(physics[i]);
        plays[i].m_iVehicleIndex = i;
        vehicles[i]->SetPlayComponent(&plays[i]);
        along[i] = 10.0f + 8.0f * float(i);
        physics[i]->m_oReference.m_vPos = PlayLineAt(along[i]);
    }
    manager.SetVehicles(vehicles, kPlayCars, kPlayCars);
    ManualRespawn::Params rules[4];
    for (ManualRespawn::Params& r : rules) {
        r.PressingTime = 1.0f;
        r.SpeedMax = 5.0f;
        manager.AddPlayElement(r);
    }
    manager.StartRace();
    for (int i = 0; i < kPlayCars; ++i) plays[i].SetResults(&results[i]);

    float clock = 0.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int i = 0; i < kPlayCars; ++i) {
            // 30 m/s, give or take, at 0.04 s a step.
            along[i] += 1.2f + 0.01f * float((i * 7) % kPlayCars);
            physics[i]->m_oReference.m_vPos = PlayLineAt(along[i]);
        }
        manager.UpdateGaps(0.04f);
        manager.Update(0.04f, clock);
        clock += 0.04f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    manager.RemovePlayElements();
    for (int i = 0; i < kPlayCars; ++i) {
        vehicles[i]->SetPlayComponent(nullptr);
        MemDeleteObject(vehicles[i]);
        MemDeleteObject(physics[i]);
    }
}
BENCHMARK(BM_PlayManagerStep);

} // namespace

BENCHMARK_MAIN();
