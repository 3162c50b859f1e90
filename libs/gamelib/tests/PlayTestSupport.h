// Track lines and a small race for the play rules' tests: the race's vehicles carry play
// components the test owns, the manager follows them on lines the test draws, and every
// vehicle event the components send is logged.
#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "RaceTestSupport.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/gamelib/RaceFlow.h"
#include "libs/genericlib/Memory.h"

namespace RaceTest {

constexpr float kTwoPi = 6.2831853f;

// A line through the points, driven in their order; each sample 6 m wide on each side.
inline void DrawLine(CXR_SampledSpline& spline, const std::vector<ZUN::GVector3>& points, bool closed,
                     const std::function<uint8_t(int)>& sector = nullptr)
{
    const int n = int(points.size());
    std::vector<float> along(size_t(n), 0.0f);
    for (int i = 1; i < n; ++i) {
        const ZUN::GVector3 d = points[size_t(i)] - points[size_t(i - 1)];
        along[size_t(i)] = along[size_t(i - 1)] + std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    float length = along.back();
    if (closed) {
        const ZUN::GVector3 d = points.front() - points.back();
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    std::vector<CXR_SplineInfo> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        CXR_SplineInfo& s = samples[size_t(i)];
        s.m_vPosition = points[size_t(i)];
        s.m_fDistanceToEnd = length - along[size_t(i)];
        s.m_fLeftWidth = s.m_fRightWidth = 6.0f;
        s.m_ucSector = sector ? sector(i) : 0;
    }
    spline.Assign(samples.data(), n, length, closed);
}

// A circuit of n samples 2 m apart round a circle; `along` metres from its first sample.
struct Circuit {
    int n = 100;
    float Length() const { return 2.0f * float(n); }
    float Radius() const { return Length() / kTwoPi; }
    ZUN::GVector3 At(float along) const
    {
        const float a = along / Radius();
        return {Radius() * std::cos(a), 0.0f, Radius() * std::sin(a)};
    }
    ZUN::GVector3 Heading(float along) const
    {
        const float a = along / Radius();
        return {-std::sin(a), 0.0f, std::cos(a)};
    }
    void Draw(CXR_SampledSpline& spline, const std::function<uint8_t(int)>& sector = nullptr) const
    {
        std::vector<ZUN::GVector3> points;
        for (int i = 0; i < n; ++i) points.push_back(At(2.0f * float(i)));
        DrawLine(spline, points, true, sector);
    }
};

// A straight stage up +z, 2 m between samples, `length` metres long.
inline void DrawStage(CXR_SampledSpline& spline, float length, const std::function<uint8_t(int)>& sector = nullptr)
{
    std::vector<ZUN::GVector3> points;
    for (int i = 0; float(i) * 2.0f <= length; ++i) points.push_back({0.0f, 0.0f, 2.0f * float(i)});
    DrawLine(spline, points, false, sector);
}

// A flow that stands in one state of the given type.
class StandingFlow : public RaceFlow {
public:
    void Restart() override {}
    void ChangeStateById(const ZUN::CObjectId&) override {}
    int GetCurrentStateType() const override { return type; }
    uint64_t GetCurrentStateId() const override { return name ? ZUN::CObjectId(name).Get64() : 0; }
    AbsSemaphoreRaceState* GetSemaphoreState() const override { return nullptr; }
    void PrePhysicsUpdate(const RaceStepContext&) override {}
    void Update(float) override {}
    void Shutdown(CAbsRace*) override {}
    int type = 0;
    const char* name = nullptr; // the current state's name
};

// The offline race whose flow state type a test sets (none until then).
class PlayRace : public TestRace {
public:
    void SetStateType(int type)
    {
        if (!m_pFlow) m_pFlow = MemNew<StandingFlow>();
        static_cast<StandingFlow*>(m_pFlow)->type = type;
    }
    void SetStateName(const char* name)
    {
        SetStateType(GetCurrentStateType());
        static_cast<StandingFlow*>(m_pFlow)->name = name;
    }
};

// A race of n vehicles (the first a local human) with a play component each, no flow (the
// race never holds its vehicles), stepped by hand.
struct PlayRig {
    static constexpr int kMax = 6;
    explicit PlayRig(int n = 2, int laps = 1)
    {
        FillSettings(settings, n);
        settings.NumLaps = laps;
        race.SetComponentsFile(nullptr);
        EXPECT_TRUE(race.Init(&settings));
        manager = race.GetVehicleManager();
        play = manager->GetPlayManager();
        count = n;
        for (int i = 0; i < n; ++i) {
            plays[i].m_iVehicleIndex = i;
            manager->GetVehicle(i)->SetPlayComponent(&plays[i]);
            Physics(i).AddObserver(&log);
            // Who drives, as the race's start sets it.
            Physics(i).SetStateBits(i == 0 ? CXR_PhysicsComponent::kStatePlayerDriven : CXR_PhysicsComponent::kStateAIDriven);
        }
    }
    ~PlayRig()
    {
        for (int i = 0; i < count; ++i) Physics(i).RemoveObserver(&log);
    }
    CXR_PhysicsComponent& Physics(int i) { return *manager->GetVehicle(i)->GetPhysicsComponent(); }
    CAbsVehicleResults& Results(int i) { return settings.Partecipant[size_t(i)]->Results; }
    void Place(int i, const ZUN::GVector3& at, const ZUN::GVector3& heading = {0.0f, 0.0f, 1.0f})
    {
        Physics(i).m_oReference.m_vPos = at;
        Physics(i).m_vDirection = heading;
    }
    // One fixed step of the play rules, as the vehicle manager runs them before physics.
    void Step(float dt = 0.04f)
    {
        play->UpdateGaps(dt);
        play->Update(dt, clock);
        clock += dt;
    }
    // The data words of the logged events with this code, in order.
    std::vector<long> Data(int code) const
    {
        std::vector<long> out;
        for (auto& e : log.events)
            if (e.first == code) out.push_back(long(intptr_t(e.second)));
        return out;
    }

    CAbsRaceSettings settings;
    PlayRace race;
    CXR_BaseVehicleManager* manager = nullptr;
    CXR_PlayManager* play = nullptr;
    CXR_QelPlayComponent plays[kMax];
    EventLog log;
    int count = 0;
    float clock = 0.0f;
};

} // namespace RaceTest
