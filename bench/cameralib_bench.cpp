// The camera frame: a tree of 30 cameras in nested sets, 8 behaviours on the current
// camera, while a switch blends the previous view into the new one.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "cmake/TestTempFolder.h"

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

// A target moving along a straight track of 1 km.
struct TrackTarget : CXR_BaseTarget {
    curvelib::AbstractCurveFollower<ZUN::GVector3> follower;
    const curvelib::AbstractCurveFollower<ZUN::GVector3>* GetSplineFollower() const override { return &follower; }
};

// Colour grading along the track: samples every 100 m with look-up textures whose names are
// too long for a string's own storage.
std::string WriteTimelineFile()
{
    std::string xml = "<?xml version=\"1.0\"?>\n<AfxFlow><VirtualCamera Name=\"Track\"><Params><CLUT>"
                      "<CLUTTexture>Textures\\Grading\\track_default_grading.dds</CLUTTexture><SplineController>";
    for (int i = 0; i < 10; ++i)
        xml += "<SplineSample SplineSamplePosition=\"0, 0, " + std::to_string(50 + 100 * i) +
               "\" SplineSampleDirection=\"0, 0, 1\" SplineSampleFadeZone=\"40\"><Exposure>" +
               std::to_string(1.0 + 0.1 * i) + "</Exposure><CLUTTexture>Textures\\Grading\\sector_" +
               std::to_string(i) + "_grading_with_a_long_name.dds</CLUTTexture></SplineSample>";
    xml += "</SplineController></CLUT></Params></VirtualCamera></AfxFlow>\n";
    const std::string path = (std::filesystem::path(QelTest::TempFolder()) / "qel_bench_timeline.xml").string();
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(xml.c_str(), f);
        std::fclose(f);
    }
    return path;
}

// The same frame with every camera grading the picture by a timeline along the track while
// the target drives on.
void BM_CameraFrameWithTrackGrading(benchmark::State& state)
{
    Cameras cameras;
    CXR_CameraFactory::SetCurrent(&cameras);
    {
        CXR_SampledSpline track;
        std::vector<CXR_SplineInfo> samples(1001);
        for (int i = 0; i <= 1000; ++i) {
            samples[size_t(i)].m_vPosition = {0.0f, 0.0f, float(i)};
            samples[size_t(i)].m_fDistanceToEnd = 1000.0f - float(i);
        }
        track.Assign(samples.data(), 1001, 1000.0f, false);

        CXR_CameraMng::SXR_Params params;
        std::snprintf(params.m_szAfxVirtualCameraName, sizeof params.m_szAfxVirtualCameraName, "Track");
        auto* set = MemNew<CXR_CameraSet::SXR_Params>();
        for (int i = 0; i < 10; ++i) set->AddEntry(MemNew<OrbitParams>());
        params.AddEntry(set);
        CXR_CameraMng mng;
        mng.SetParams(&params);
        mng.Initialise();
        const uint32_t options = GetXmlManager()->GetOptions();
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        mng.GetLibrary().SetTrackSpline(&track);
        const bool loaded = mng.GetLibrary().LoadFile(WriteTimelineFile().c_str(), "");
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
        mng.GetLibrary().ComputeAll();
        mng.BindVirtualCameras(mng.GetLibrary());
        if (!loaded) state.SkipWithError("no timeline");

        TrackTarget target;
        mng.GetContext().target = &target;
        ZUN::CCamera engine;
        CameraFrameInput in(&engine, nullptr, 0.02f);
        float distance = 0.0f;
        for (int warm = 0; warm < 1000; ++warm, distance += 1.0f) {
            target.follower.m_fDistance = distance;
            mng.UpdateFrame(in);
        }
        CXR_Camera* shown = mng.GetActiveLeafCamera();
        if (!shown || !shown->GetBoundTimeline()) state.SkipWithError("no timeline bound");
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            distance = distance >= 1000.0f ? 0.0f : distance + 0.37f;
            target.follower.m_fDistance = distance;
            mng.UpdateFrame(in);
            benchmark::DoNotOptimize(mng.GetContext().afx.m_CLUT.m_fExposure);
        }
        ReportAllocations(state, before);
        mng.GetContext().target = nullptr;
    }
    CXR_CameraFactory::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraFrameWithTrackGrading);

} // namespace

BENCHMARK_MAIN();
