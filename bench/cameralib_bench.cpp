// The camera frame: a tree of 30 cameras in nested sets, 8 behaviours on the current
// camera, while a switch blends the previous view into the new one.
#include <cmath>
#include <cstddef>

#include "BenchSupport.h"
#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"

namespace {

using namespace cameralib;

const uint64_t kOrbitId = ZUN::Hash64("BenchOrbitCamera");
const uint64_t kNudgeId = ZUN::Hash64("BenchNudge");

struct OrbitParams : CXR_Camera::SXR_Params {
    const uint64_t* GetClassId() const override { return &kOrbitId; }
    float radius = 5.0f;
};

class OrbitCamera : public CXR_Camera {
public:
    void Update(CameraContext& c) override
    {
        CXR_Camera::Update(c);
        m_angle += c.gameTimeStep;
        float r = static_cast<const OrbitParams*>(GetParams())->radius;
        c.position = {r * std::sin(m_angle), 2.0f, r * std::cos(m_angle)};
        c.interest = {0, 0.5f, 0};
        c.up = {0, 1, 0};
    }

private:
    float m_angle = 0.0f;
};

struct NudgeParams : CXR_Behaviour::SXR_Params {
    const uint64_t* GetClassId() const override { return &kNudgeId; }
};

// Eases the eye towards where it was: a stand-in for the smoothing behaviours.
class Nudge : public CXR_Behaviour {
public:
    void Apply(CameraContext& c) override
    {
        m_last = m_last + (c.position - m_last) * 0.5f;
        c.position = m_last;
    }

private:
    ZUN::GVector3 m_last{0, 0, 0};
};

struct Cameras : CXR_CameraFactory {
    CXR_Camera* Create(const CXR_Camera::SXR_Params* r) override
    {
        if (r && *r->GetClassId() == kOrbitId) return Finish(MemNew<OrbitCamera>(), r);
        return CXR_CameraFactory::Create(r);
    }
};
struct Behaviours : CXR_BehaviourFactory {
    CXR_Behaviour* Create(const CXR_Behaviour::SXR_Params* r) override
    {
        if (r && *r->GetClassId() == kNudgeId) {
            CXR_Behaviour* b = MemNew<Nudge>();
            b->Init(r);
            return b;
        }
        return CXR_BehaviourFactory::Create(r);
    }
};

void BM_CameraFrameDuringBlend(benchmark::State& state)
{
    Cameras cameras;
    Behaviours behaviours;
    CXR_CameraFactory::SetCurrent(&cameras);
    CXR_BehaviourFactory::SetCurrent(&behaviours);
    {
        // Three sets of ten orbit cameras under the manager; all blend with each other.
        CXR_CameraMng::SXR_Params params;
        params.m_szSmoothingCategory = ZUN::CObjectId("bench");
        for (int s = 0; s < 3; ++s) {
            auto* set = MemNew<CXR_CameraSet::SXR_Params>();
            for (int i = 0; i < 10; ++i) {
                auto* cam = MemNew<OrbitParams>();
                cam->radius = 3.0f + float(i);
                if (s == 1 && i == 0)
                    for (int b = 0; b < 8; ++b) cam->AddBehaviour(MemNew<NudgeParams>());
                set->AddEntry(cam);
            }
            params.AddEntry(set);
        }
        CXR_CameraMng mng;
        mng.SetParams(&params);
        mng.Initialise();
        mng.AttachBehaviours(&mng);
        mng.BindVirtualCameras(mng.GetLibrary());
        ZUN::CCamera engine;
        // A time step so small the blend never ends.
        CameraFrameInput in(&engine, nullptr, 1e-9f);
        // Every set shows its first camera before the frames start, so that the switch
        // below blends instead of cutting in the set it enters.
        for (size_t s = 0; s < mng.GetEntryCount(); ++s) static_cast<CXR_CameraSet*>(mng.GetEntry(s))->SwitchTo(0);
        mng.UpdateFrame(in);
        mng.SelectCamera(mng.GetEntry(1));
        mng.UpdateFrame(in);
        if (!mng.GetContext().transition.IsRunning()) state.SkipWithError("no blend running");

        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            mng.UpdateFrame(in);
            benchmark::DoNotOptimize(mng.GetContext().position);
        }
        ReportAllocations(state, before);
        if (!mng.GetContext().transition.IsRunning()) state.SkipWithError("the blend ended");
    }
    CXR_CameraFactory::SetCurrent(nullptr);
    CXR_BehaviourFactory::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraFrameDuringBlend);

} // namespace

BENCHMARK_MAIN();
