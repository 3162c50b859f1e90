// The computer drivers' work. The AI manager's step for 20 computer drivers on a 2 km
// circuit (each follower moved on, the aim, the speed profile's target, the steering law
// and the pedals in "FollowSpline", then the rubber band; the play rules, stepped apart,
// are left out): goal at least 20,000 steps a
// second, none of them allocating. The speed profile of a 1,000-sample line: goal under
// 2 ms.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cmath>
#include <vector>

#include "libs/gamelib/AIConfig.h"
#include "libs/gamelib/AIManager.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/CarAIComponent.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/genericlib/Memory.h"

namespace {

constexpr int kCars = 20;
constexpr int kSamples = 1000; // 2 m apart
constexpr float kLength = 2.0f * float(kSamples);
constexpr float kRadius = kLength / 6.2831853f;

ZUN::GVector3 At(float along)
{
    const float a = along / kRadius;
    return {kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)};
}

void SetParams()
{
    AIParams& p = AIConfig::GetInstance()->GetParams();
    p.GetTarget_SpeedFactor = 0.3f;
    p.NodesAtSpeedZero = 4;
    p.AngleSteerFactor = 2.5f;
    p.FollowSplineTarget_Treshold = 0.01f;
    p.LeaveAccAngle = 0.9f;
    p.SplineThrottle_MultTreshold = 0.1f;
    p.SplineBrake_MultTreshold = 0.1f;
    p.RallyCurveSteerMult = 1.0f;
    p.NormalLimit = 0.9f;
    p.FollowerNOfNodes = 20;
    p.RubberBand[0] = {20.0f, 200.0f, 1.0f, 0.85f};
}

struct Field {
    Field()
    {
        std::vector<CXR_SplineInfo> samples(kSamples);
        for (int i = 0; i < kSamples; ++i) {
            samples[size_t(i)].m_vPosition = At(2.0f * float(i));
            samples[size_t(i)].m_fDistanceToEnd = kLength - 2.0f * float(i);
            samples[size_t(i)].m_fLeftWidth = samples[size_t(i)].m_fRightWidth = 6.0f;
        }
        play.EditTrackSpline(0).Assign(samples.data(), kSamples, kLength, true);
        play.UpdateSplineRecords();
        for (int i = 0; i < kCars; ++i) {
            vehicles[i] = MemNew<CXR_BaseVehicle>(nullptr);
            physics[i] = MemNew<CXR_PhysicsComponent>();
            vehicles[i]->SetPhysicsComponent(physics[i]);
            plays[i].m_iVehicleIndex = i;
            vehicles[i]->SetPlayComponent(&plays[i]);
            ai[i].Owner = vehicles[i];
            vehicles[i]->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, &ai[i]);
            // The first is the player, whom the rubber band measures from.
            vehicles[i]->LocalHuman = i == 0;
            physics[i]->SetStateBits(i == 0 ? CXR_PhysicsComponent::kStatePlayerDriven
                                            : CXR_PhysicsComponent::kStateAIDriven);
            along[i] = 10.0f + 8.0f * float(i);
            Move(i);
        }
        play.SetVehicles(vehicles, kCars, kCars);
        play.StartRace();
        manager.SetVehicles(vehicles, kCars);
        const CXR_SampledSpline* lines[1] = {play.GetTrackSpline(0)};
        manager.StartRace(lines, 1, lines[0], nullptr);
        manager.ResetAll();
    }
    ~Field()
    {
        for (int i = 0; i < kCars; ++i) {
            vehicles[i]->PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotAI, nullptr);
            vehicles[i]->SetPlayComponent(nullptr);
            MemDeleteObject(vehicles[i]);
            MemDeleteObject(physics[i]);
        }
    }
    void Move(int i)
    {
        const ZUN::GVector3 p = At(along[i]);
        const ZUN::GVector3 ahead = At(along[i] + 1.0f);
        ZUN::GVector3 f = ahead - p;
        f = f * (1.0f / f.Length());
        physics[i]->m_oReference.m_vPos = p;
        physics[i]->m_fSpeed = 30.0f;
        ZUN::GMatrix& m = physics[i]->m_oReference.m_mRotation;
        m = ZUN::GMatrix::IDENTITY;
        m.m[0][0] = f.z, m.m[0][2] = -f.x;
        m.m[2][0] = f.x, m.m[2][2] = f.z;
    }

    CXR_PlayManager play;
    CXR_AIManager manager;
    CXR_BaseVehicle* vehicles[kCars];
    CXR_PhysicsComponent* physics[kCars];
    CXR_QelPlayComponent plays[kCars];
    CXR_CarAIComponent ai[kCars];
    float along[kCars];
};

void BM_AIManagerStep(benchmark::State& state)
{
    SetParams();
    Field field;
    float clock = 0.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int i = 0; i < kCars; ++i) {
            field.along[i] += 1.2f + 0.01f * float(i);
            field.Move(i);
        }
        field.manager.UpdateFollowers();
        field.manager.Update(clock, 0.04f);
        clock += 0.04f;
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    ReportAllocations(state, before);
    AIConfig::GetInstance()->Clear();
}
BENCHMARK(BM_AIManagerStep);

void BM_BuildSpeedProfile(benchmark::State& state)
{
    SetParams();
    Field field;
    for (auto _ : state) {
        field.ai[1].BuildSpeedProfile(0);
        benchmark::DoNotOptimize(field.ai[1].GetProfileSpeed(0, 10));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    AIConfig::GetInstance()->Clear();
}
BENCHMARK(BM_BuildSpeedProfile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
