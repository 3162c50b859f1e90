// The camera frame: a tree of 30 cameras in nested sets, 8 behaviours on the current
// camera, while a switch blends the previous view into the new one.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/behaviours/AfxModifier.h"
#include "libs/cameralib/behaviours/AfxTimeLineBehav.h"
#include "libs/cameralib/behaviours/BehavAngularSmorzer.h"
#include "libs/cameralib/behaviours/BellEdgeEllipseCollision.h"
#include "libs/cameralib/behaviours/BehavInterestSmorzer.h"
#include "libs/cameralib/behaviours/BehavLinearSmorzer.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/behaviours/BehavQuickWatch.h"
#include "libs/cameralib/behaviours/BehavReplayZoom.h"
#include "libs/cameralib/behaviours/BehavRotation.h"
#include "libs/cameralib/behaviours/BehavSmorzer.h"
#include "libs/cameralib/behaviours/BehavZoom.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/cameralib/targets/TargetProviderMx.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Hash.h"
#include "platform/engine/InputManager.h"
#include "platform/render/Camera.h"
#include "cmake/TestTempFolder.h"

namespace {

using namespace cameralib;

// The factories below compare these hashes by value with what a record's GetClassId points to. The
// constants live as long as the program, so the addresses handed out by the records never dangle.
const uint64_t kOrbitId = ZUN::Hash64("BenchOrbitCamera");
const uint64_t kNudgeId = ZUN::Hash64("BenchNudge");

struct OrbitParams : CXR_Camera::SXR_Params {
    const uint64_t* GetClassId() const override { return &kOrbitId; }
    float radius = 5.0f;
};

class OrbitCamera : public CXR_Camera {
public:
    // The base update runs first, so the position, interest and up vector written here are the
    // ones that remain. The angle grows by one radian per unit of game time. At angle 0 with
    // radius 3 the eye is at {0, 2, 3}, looking at a point half a unit above the origin.
    void Update(CameraContext& c) override
    {
        CXR_Camera::Update(c);
        m_angle += c.gameTimeStep;
        // The cast has no check of its own. It relies on Cameras::Create, which builds this class
        // only for records whose id is kOrbitId.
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
        // Each instance keeps its own remembered point, starting at the origin, so the first
        // frames ease in from there: with the eye held at z = 3 it yields 1.5, then 2.25. Several
        // in a row on one context compound, and eight of them turn a first z of 3 into 3/256.
        m_last = m_last + (c.position - m_last) * 0.5f;
        c.position = m_last;
    }

private:
    ZUN::GVector3 m_last{0, 0, 0};
};

struct Cameras : CXR_CameraFactory {
    // Records with kOrbitId become orbit cameras. A null record or one with another id, such as a
    // camera set, goes to the library's factory, so a tree can mix both kinds.
    CXR_Camera* Create(const CXR_Camera::SXR_Params* r) override
    {
        if (r && *r->GetClassId() == kOrbitId) return Finish(MemNew<OrbitCamera>(), r);
        return CXR_CameraFactory::Create(r);
    }
};
struct Behaviours : CXR_BehaviourFactory {
    CXR_Behaviour* Create(const CXR_Behaviour::SXR_Params* r) override
    {
        // The null test must come first, because the id is read through the record. Unlike the
        // camera path, which goes through Finish, the new behaviour is given its record here by an
        // explicit Init.
        if (r && *r->GetClassId() == kNudgeId) {
            CXR_Behaviour* b = MemNew<Nudge>();
            b->Init(r);
            return b;
        }
        return CXR_BehaviourFactory::Create(r);
    }
};

// A manager running the cameras of its record tree.
void StartManager(CXR_CameraMng& mng, CXR_CameraMng::SXR_Params& params)
{
    // The manager receives the address of the record, so callers declare the record before the
    // manager, and it is then destroyed after it. The tree is initialised before behaviours are
    // attached, starting from the manager itself.
    mng.SetParams(&params);
    mng.Initialise();
    mng.AttachBehaviours(&mng);
}

// Times whole camera frames, counting the heap allocations they make.
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame& frame, const CameraContext& context)
{
    // The count is read immediately before the loop, so allocations made while building the camera
    // tree stay out of the report.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(context.position);
    }
    ReportAllocations(state, before);
    // kIsRate divides the number of iterations by the measured time: 60,000 frames in half a
    // second are shown as 120,000 per second.
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Builds the tree, brings the manager into a running blend and then times UpdateFrame in that
// state. The blend is checked before and after the loop, so a result without an error means that
// the frames did the work of a transition.
void BM_CameraFrameDuringBlend(benchmark::State& state)
{
    Cameras cameras;
    Behaviours behaviours;
    // Both factories are locals registered in a static slot. They must be current before the
    // manager builds its cameras, and the inner block makes sure the manager is destroyed before
    // the slots are cleared and the factories go away.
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
                // The eight behaviours go on the first camera of the second set. That is the
                // camera the switch brings in, because SwitchTo(0) picks entry 0 in each set and
                // SelectCamera then takes set 1.
                if (s == 1 && i == 0)
                    for (int b = 0; b < 8; ++b) cam->AddBehaviour(MemNew<NudgeParams>());
                set->AddEntry(cam);
            }
            params.AddEntry(set);
        }
        CXR_CameraMng mng;
        StartManager(mng, params);
        mng.BindVirtualCameras(mng.GetLibrary());
        ZUN::CCamera engine;
        // A time step so small the blend never ends.
        CameraFrameInput in(&engine, nullptr, 1e-9f);
        // Every set shows its first camera before the frames start, so that the switch
        // below blends instead of cutting in the set it enters.
        for (size_t s = 0; s < mng.GetEntryCount(); ++s) static_cast<CXR_CameraSet*>(mng.GetEntry(s))->SwitchTo(0);
        // This frame gives the manager a view to blend from. The selection follows, and the second
        // frame starts the transition that the next check looks for.
        mng.UpdateFrame(in);
        mng.SelectCamera(mng.GetEntry(1));
        mng.UpdateFrame(in);
        // SkipWithError does not leave the function. It marks the run as failed and makes the
        // timed loop below run zero times, so the clean-up at the end is still reached.
        if (!mng.GetContext().transition.IsRunning()) state.SkipWithError("no blend running");

        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            mng.UpdateFrame(in);
            benchmark::DoNotOptimize(mng.GetContext().position);
        }
        ReportAllocations(state, before);
        // Even ten million frames of 1e-9 add up to only about 0.01 of blend time. If the
        // transition has stopped all the same, part of the measured frames were plain ones and the
        // figure is rejected.
        if (!mng.GetContext().transition.IsRunning()) state.SkipWithError("the blend ended");
    }
    CXR_CameraFactory::SetCurrent(nullptr);
    CXR_BehaviourFactory::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraFrameDuringBlend);

// A target moving along a straight track of 1 km.
struct TrackTarget : CXR_BaseTarget {
    // The benchmark writes the follower's distance before each frame, and the camera code reads it
    // through the pointer returned below. The follower is a member, so the pointer is good for as
    // long as the target lives.
    curvelib::AbstractCurveFollower<ZUN::GVector3> follower;
    const curvelib::AbstractCurveFollower<ZUN::GVector3>* GetSplineFollower() const override { return &follower; }
};

// Colour grading along the track: samples every 100 m with look-up textures whose names are
// too long for a string's own storage.
std::string WriteTimelineFile()
{
    // Builds the whole document in memory and writes it in one go. The path is returned even when
    // the file cannot be opened, and the caller judges success by the result of LoadFile.
    std::string xml = "<?xml version=\"1.0\"?>\n<AfxFlow><VirtualCamera Name=\"Track\"><Params><CLUT>"
                      "<CLUTTexture>Textures\\Grading\\track_default_grading.dds</CLUTTexture><SplineController>";
    // The samples lie at 50, 150 and so on up to 950, with exposure rising by 0.1 each time:
    // sample 3 is at 350 with an exposure of 1.3 and its own texture name.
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
    // Registered for the lifetime of the inner block. The manager inside it is gone before the
    // slot is reset to null at the end.
    CXR_CameraFactory::SetCurrent(&cameras);
    {
        CXR_SampledSpline track;
        // A thousand intervals of one metre need 1001 points. Point 250 is at z = 250 with 750
        // left to the end, and the last point has 0 left. The count and the length given to Assign
        // must agree with this loop.
        std::vector<CXR_SplineInfo> samples(1001);
        for (int i = 0; i <= 1000; ++i) {
            samples[size_t(i)].m_vPosition = {0.0f, 0.0f, float(i)};
            samples[size_t(i)].m_fDistanceToEnd = 1000.0f - float(i);
        }
        track.Assign(samples.data(), 1001, 1000.0f, false);

        CXR_CameraMng::SXR_Params params;
        // This must equal the Name of the VirtualCamera element in the written file, since binding
        // goes by name. snprintf with the field's size keeps the text terminated and within the
        // array.
        std::snprintf(params.m_szAfxVirtualCameraName, sizeof params.m_szAfxVirtualCameraName, "Track");
        auto* set = MemNew<CXR_CameraSet::SXR_Params>();
        for (int i = 0; i < 10; ++i) set->AddEntry(MemNew<OrbitParams>());
        params.AddEntry(set);
        CXR_CameraMng mng;
        mng.SetParams(&params);
        mng.Initialise();
        // The parser options and the install root outlive this function and are shared with the
        // other benchmarks in the process. The options are saved here and put back after the load,
        // and the root returns to null.
        const uint32_t options = GetXmlManager()->GetOptions();
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        mng.GetLibrary().SetTrackSpline(&track);
        // The temporary string returned by WriteTimelineFile lives until the end of this
        // statement, so its c_str() is valid throughout the call. The track spline is set
        // beforehand because the samples in the file are positions along that track.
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
        // Drives once over the whole track, untimed, at distances 0 to 999. Each of the ten
        // samples is passed, so one-off work such as first-time allocations is done before
        // counting begins.
        for (int warm = 0; warm < 1000; ++warm, distance += 1.0f) {
            target.follower.m_fDistance = distance;
            mng.UpdateFrame(in);
        }
        // Without a bound timeline the loop would time plain orbit cameras, so the leaf camera
        // that is really shown is checked, with the null case tested first.
        CXR_Camera* shown = mng.GetActiveLeafCamera();
        if (!shown || !shown->GetBoundTimeline()) state.SkipWithError("no timeline bound");
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            // The warm-up ends at 1000, so the first timed frame wraps to 0. A lap at 0.37 per
            // frame takes about 2,700 frames. The last one may lie past 1000 by less than a step
            // before the next frame wraps.
            distance = distance >= 1000.0f ? 0.0f : distance + 0.37f;
            target.follower.m_fDistance = distance;
            mng.UpdateFrame(in);
            benchmark::DoNotOptimize(mng.GetContext().afx.m_Bloom.m_CLUT.m_fExposure);
        }
        ReportAllocations(state, before);
        // The target was declared after the manager and is therefore destroyed first. Clearing the
        // pointer keeps the manager from holding the address of a dead object during its own
        // destruction.
        mng.GetContext().target = nullptr;
    }
    CXR_CameraFactory::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraFrameWithTrackGrading);

// A node file of the after-effect time line: twenty nodes along 1 km.
bool WriteNodeFile(const std::string& folder)
{
    // Collects the file as raw bytes and writes them with a single call. A node takes 94 bytes: 12
    // for the leading integer and two reals, 2 for the text, 20 for five reals, 40 for two colour
    // groups and 20 for the last five reals. With the 8 bytes at the front, twenty nodes make
    // 1,888.
    std::vector<uint8_t> bytes;
    // Copies four bytes in the machine's own byte order and without padding. The two helpers below
    // pass the address of their by-value parameter, which is valid for the length of the call.
    auto word = [&bytes](const void* v) {
        const auto* b = static_cast<const uint8_t*>(v);
        bytes.insert(bytes.end(), b, b + 4);
    };
    auto integer = [&word](int32_t v) { word(&v); };
    auto real = [&word](float v) { word(&v); };
    integer(1);
    // The node count has to match the loop below, and the benchmark later expects at least this
    // many nodes in the running time line.
    integer(20);
    for (int n = 0; n < 20; ++n) {
        integer(1);
        real(50.0f * float(n));
        real(n % 2 ? 2.0f : 1.0f);
        // A one-letter text cycling through A, B and C, followed by its terminating zero. These
        // two bytes mean that the values after them no longer start at multiples of four.
        bytes.push_back(uint8_t('A' + n % 3));
        bytes.push_back(0);
        for (int k = 0; k < 5; ++k) real(1.0f + 0.01f * float(n + k));
        for (int colour = 0; colour < 2; ++colour) {
            integer(1);
            for (int k = 0; k < 4; ++k) integer(10 * n + k);
        }
        for (int k = 0; k < 5; ++k) real(1.0f - 0.01f * float(n + k));
    }
    // The name is the join of the file name and sector pair set in the benchmark's time-line
    // record, \"BenchStage\" and \"AB\". Change them together, or the behaviour will look for a
    // different file.
    FILE* f = std::fopen((folder + "/BenchStageAB.sba").c_str(), "wb");
    if (!f) return false;
    // A short write, for example on a full disk, makes this false. The file is closed in either
    // case before the result is returned.
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    return whole;
}

// The frame of a camera carrying the after-effect behaviours: the time line along the
// track, a correction of four values and a modifier blending a second block in.
void BM_CameraFrameWithAfterEffectBehaviours(benchmark::State& state)
{
    // No target is set here. The place on the track is fed straight into the context's track data,
    // and the nodes come from the file written first. The frame is timed only if that file was
    // written whole and the behaviour is found running.
    Cameras cameras;
    CXR_CameraFactory::SetCurrent(&cameras);
    const std::string folder = QelTest::TempFolder();
    const bool written = WriteNodeFile(folder);
    // The install root and the track folder are process-wide settings, made before the behaviours
    // are built and reset to null at the end. The folder string is declared outside the inner
    // block, so it outlives the manager.
    ZUN::SetInstallRoot("/");
    ZUN::IFileSystem::MountDefaultFileSystem();
    FileBinaryStream::SetTrackFolder(folder.c_str());
    {
        CXR_CameraMng::SXR_Params params;
        auto* set = MemNew<CXR_CameraSet::SXR_Params>();
        auto* cam = MemNew<OrbitParams>();
        auto* timeLine = MemNew<CXR_AfxTimeLineBehav::SXR_Params>();
        std::snprintf(timeLine->m_szFileName, sizeof timeLine->m_szFileName, "BenchStage");
        std::snprintf(timeLine->m_szSectorPair, sizeof timeLine->m_szSectorPair, "AB");
        auto* correction = MemNew<CXR_AfxCorrectionBehaviour::SXR_Params>();
        // One parameter is added per value to be corrected, addressed by its dotted name. Fields
        // other than the name keep their defaults.
        for (const char* name : {"CLUT.Exposure", "CLUT.Gamma", "Haze.FarDist", "BloomParams.Strength"}) {
            CXR_AfxCorrectionBehaviour::SXR_Params::Parameter p;
            p.m_szParameterName = name;
            correction->m_aParameters.PushBack(p);
        }
        correction->m_fCurrNormalizedMultiplier = 0.3f;
        auto* modifier = MemNew<CXR_AfxModifier::SXR_Params>();
        // Equal ends give the input a range of no width, so the configured value is 0.4 at both
        // limits.
        modifier->m_sInputConfig.m_fMinValue = 0.4f;
        modifier->m_sInputConfig.m_fMaxValue = 0.4f;
        cam->AddBehaviour(timeLine);
        cam->AddBehaviour(correction);
        cam->AddBehaviour(modifier);
        set->AddEntry(cam);
        params.AddEntry(set);
        CXR_CameraMng mng;
        StartManager(mng, params);
        mng.BindVirtualCameras(mng.GetLibrary());
        ZUN::CCamera engine;
        CameraFrameInput in(&engine, nullptr, 0.02f);
        // The reference points into the manager's context, so writing through it is what the next
        // UpdateFrame sees. Distance is expressed as what remains: 30 m into the track is 970 to
        // the end.
        TrackInfo& track = mng.GetContext().targetState.track;
        track.trackLength = 1000.0f;
        float distance = 0.0f;
        // A hundred untimed frames let the time line start up and cross the nodes at 0 and 50
        // before anything is checked or counted.
        for (int warm = 0; warm < 100; ++warm, distance += 1.0f) {
            track.distanceToEnd = 1000.0f - distance;
            mng.UpdateFrame(in);
        }
        if (!written) state.SkipWithError("no node file");
        // The time line is published while its camera runs, with its file's nodes and ends.
        const ZUN::RegistryBinding* published = GetGlobalMetadataRegistry()->Find(CXR_AfxTimeLineBehav::kRegistryName);
        // The null test guards the lookup. The cast relies on this registry name being used for a
        // time-line behaviour, and the node count shows that the file's content really arrived.
        if (!published || static_cast<CXR_AfxTimeLineBehav*>(published->pObject)->GetNodes().Count() < 20)
            state.SkipWithError("the time line is not running");
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            distance = distance >= 1000.0f ? 0.0f : distance + 0.37f;
            mng.GetContext().targetState.track.distanceToEnd = 1000.0f - distance;
            mng.UpdateFrame(in);
            benchmark::DoNotOptimize(mng.GetContext().afx.m_Haze.FarDist);
        }
        ReportAllocations(state, before);
        state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    }
    FileBinaryStream::SetTrackFolder(nullptr);
    ZUN::SetInstallRoot(nullptr);
    CXR_CameraFactory::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraFrameWithAfterEffectBehaviours);

// A followed car with its frame placed by the race.
struct PlacedTarget : CXR_BaseTarget {
    // The benchmark changes this matrix in place before each frame. The accessor ignores its index
    // and returns the member's address, so readers see the latest placement without a new call.
    ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY;
    const ZUN::GMatrix* GetMatrix(uint32_t) const override { return &matrix; }
};

// Copies a text into a buffer from MemAlloc, terminator included: \"Dazed\" takes 6 bytes. The
// text must not be null. The result belongs to that allocator, so it must not be released with
// free or delete[].
char* OwnedText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// Makes a symmetric input from one or two commands: a full value of 0.05 gives the range -0.05 to
// 0.05. A null negative command leaves that field at its default, which suits one-way controls
// such as triggers.
CXR_ExtendedInput::SXR_Params PadAxis(const char* positive, const char* negative, float full)
{
    CXR_ExtendedInput::SXR_Params p;
    p.m_szActionMap = "FreeCameraControls";
    p.m_szPositiveCmdName = positive;
    if (negative) p.m_szNegativeCmdName = negative;
    p.m_fMinValue = -full;
    p.m_fMaxValue = full;
    p.m_fFilterHalvingTime = 0.1f;
    return p;
}

// The photo-mode free camera while the player flies, turns, zooms and glances with the
// sticks held: the still camera in incremental mode under five player behaviours.
void BM_CameraFrameFreeCamera(benchmark::State& state)
{
    {
        // Declared before the manager, so it outlives the behaviours that read it.
        ZUN::CInputManager input;
        // The map and command names here must match those given to PadAxis and the glance record
        // below. A stick axis serves two commands, one for each sign, while the triggers RT and LT
        // have one command each and no sign.
        input.LoadActionMaps("map FreeCameraControls pad 0\n"
                             "CameraMoveForward axis LY +\nCameraMoveBackward axis LY -\n"
                             "CameraMoveRight axis LX +\nCameraMoveLeft axis LX -\n"
                             "CameraTurnRight axis RX +\nCameraTurnLeft axis RX -\n"
                             "CameraTiltUp axis RY +\nCameraTiltDown axis RY -\n"
                             "CameraZoomIn axis RT\nCameraGlanceBack axis LT\n");
        input.SetPadConnected(0, true);
        // These values are set once and not changed again, so the timed frames all run with the
        // controls held. The -0.2 on LX lies on the side bound to CameraMoveLeft.
        input.SetAxis(0, "LY", 0.4f);
        input.SetAxis(0, "LX", -0.2f);
        input.SetAxis(0, "RX", 0.3f);
        input.SetAxis(0, "RY", 0.1f);
        input.SetAxis(0, "RT", 0.5f);
        input.SetAxis(0, "LT", 0.6f);

        CXR_CameraMng::SXR_Params params;
        auto* cam = MemNew<CXR_StillCamera::SXR_Params>();
        cam->m_bIncrementalMode = true;
        cam->m_vPosition = {0, 2, -8};
        cam->m_vAt = {0, 1, 0};
        auto* mover = MemNew<CXR_BehavMover::SXR_Params>();
        mover->m_sFrontMoveConfig = PadAxis("CameraMoveForward", "CameraMoveBackward", 0.05f);
        mover->m_sHorizontalMoveConfig = PadAxis("CameraMoveRight", "CameraMoveLeft", 0.05f);
        auto* rotation = MemNew<CXR_BehavRotation::SXR_Params>();
        rotation->m_sHorizontalConfig = PadAxis("CameraTurnRight", "CameraTurnLeft", 2.0f);
        rotation->m_sVerticalConfig = PadAxis("CameraTiltUp", "CameraTiltDown", 2.0f);
        rotation->m_fInterestFilter = 0.2f;
        rotation->m_fNormalSpeedDegFocal = 60.0f;
        auto* zoom = MemNew<CXR_BehavZoom::SXR_Params>();
        // The helper's range of -1 to 1 is replaced by 20 to 70 for this behaviour, while the
        // replay zoom below keeps it. Both listen to CameraZoomIn, so the one held trigger drives
        // the two together.
        zoom->m_sZoomControl = PadAxis("CameraZoomIn", nullptr, 1.0f);
        zoom->m_sZoomControl.m_fMinValue = 20.0f;
        zoom->m_sZoomControl.m_fMaxValue = 70.0f;
        auto* replay = MemNew<CXR_BehavReplayZoom::SXR_Params>();
        replay->m_sZoomControl = PadAxis("CameraZoomIn", nullptr, 1.0f);
        replay->m_vTargetShift = {0, 0.5f, 0};
        auto* glance = MemNew<CXR_BehavQuickWatch::SXR_Params>();
        glance->m_szInputScript = OwnedText("FreeCameraControls");
        glance->m_szPositiveCommand = OwnedText("CameraGlanceBack");
        glance->m_vLocalPosition = {0, 1, 12};
        cam->AddBehaviour(mover);
        cam->AddBehaviour(rotation);
        cam->AddBehaviour(zoom);
        cam->AddBehaviour(replay);
        cam->AddBehaviour(glance);
        params.AddEntry(cam);
        CXR_CameraMng mng;
        StartManager(mng, params);
        PlacedTarget car;
        CameraContext& context = mng.GetContext();
        context.target = &car;
        ZUN::CCamera engine;
        CameraFrameInput in(&engine, nullptr, 1.0f / 60.0f);
        in.inputManager = &input;
        float distance = 0.0f;
        // The car's placement has to be updated in both places before UpdateFrame: in the target
        // object, for code that asks it for its matrix, and in the context's target state. The car
        // moves 0.3 along z per frame and starts again after 1000.
        auto frame = [&] {
            distance = distance > 1000.0f ? 0.0f : distance + 0.3f;
            car.matrix.m[3][2] = distance;
            context.targetState.matrix = car.matrix;
            context.targetState.valid = 1;
            mng.UpdateFrame(in);
        };
        // One untimed frame lets the behaviours read the input. The three flag bits tested next
        // must all be set, otherwise the loop would time a camera that ignores the player.
        frame();
        if (!(context.frameFlags & 1) || !(context.frameFlags & 2) || !(context.frameFlags & 4))
            state.SkipWithError("the player's controls are not bound");
        TimeFrames(state, frame, context);
        context.target = nullptr;
    }
}
BENCHMARK(BM_CameraFrameFreeCamera);

// A car publishing its speed, driving a bumpy curve.
struct ChasedCar : CXR_BaseTarget {
    ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY;
    float speed = 25.0f;
    // Publishes the speed under a name, so that a behaviour can look it up by text. The smorzer's
    // dependency in the chase benchmark uses the same \"Speed\", and the two must stay equal.
    ChasedCar() { AddStateVar<ChasedCar>("Speed", &ChasedCar::Speed); }
    float Speed() const { return speed; }
    const ZUN::GMatrix* GetMatrix(uint32_t) const override { return &matrix; }
    float GetSpeed() const override { return speed; }
};

// The chase view: an orbiting eye on the Mx frame of the car, smoothed by a spring whose
// stiffness follows the car's speed, then trailed in height, direction and look-at point.
void BM_CameraFrameChaseCamera(benchmark::State& state)
{
    Cameras cameras;
    CXR_CameraFactory::SetCurrent(&cameras);
    {
        CXR_CameraMng::SXR_Params params;
        auto* cam = MemNew<OrbitParams>();
        cam->m_poTargetProvider = MemNew<CXR_TargetProviderMx::SXR_Params>();
        auto* smorzer = MemNew<CXR_BehavSmorzer::SXR_Params>();
        smorzer->m_fExtraNaturalFrequency = 3.0f;
        smorzer->m_bApplyOnTarget = true;
        // Ties the smorzer to the car's published speed. The benchmark varies that speed between
        // 10 and 30, which stays below the input end of 50, so the dependency keeps changing
        // instead of resting at its upper limit.
        smorzer->m_sDependency.m_sInputName = "Speed";
        smorzer->m_sDependency.m_fInputEnd = 50.0f;
        smorzer->m_sDependency.m_fRaisingErrorHalvingTime = 0.3f;
        auto* linear = MemNew<CXR_BehavLinearSmorzer::SXR_Params>();
        linear->m_fVerticalFactor = 0.5f;
        auto* angular = MemNew<CXR_BehavAngularSmorzer::SXR_Params>();
        angular->m_fYFactor = 0.4f;
        angular->m_fXFactor = 0.6f;
        angular->m_fZFactor = 0.3f;
        angular->m_fMaxYAngle = 40.0f;
        auto* interest = MemNew<CXR_BehavInterestSmorzer::SXR_Params>();
        interest->m_fYFactor = 0.5f;
        cam->AddBehaviour(smorzer);
        cam->AddBehaviour(linear);
        cam->AddBehaviour(angular);
        cam->AddBehaviour(interest);
        params.AddEntry(cam);
        CXR_CameraMng mng;
        StartManager(mng, params);
        ChasedCar car;
        CameraContext& context = mng.GetContext();
        context.target = &car;
        ZUN::CCamera engine;
        CameraFrameInput in(&engine, nullptr, 1.0f / 60.0f);
        float distance = 0.0f;
        // Places the car as a function of distance alone, so each lap repeats a similar path. Over
        // 1000 m the yaw grows to about 2 radians, the roll swings within 0.1 and the height
        // within 0.3, which keeps the smoothing behaviours from settling.
        auto frame = [&] {
            distance = distance > 1000.0f ? 0.0f : distance + 0.4f;
            const float yaw = 0.002f * distance, roll = 0.1f * std::sin(distance * 0.05f);
            car.matrix.SetAxes({std::cos(yaw) * std::cos(roll), std::sin(roll), -std::sin(yaw)}, {0, 1, 0},
                               {std::sin(yaw), 0, std::cos(yaw)}, {std::sin(yaw) * 50.0f, 0.3f * std::sin(distance), distance});
            car.speed = 20.0f + 10.0f * std::sin(distance * 0.01f);
            // The context's target state is filled by hand from the same car, before the update
            // that uses it. Setting valid marks the data as usable.
            context.targetState.matrix = car.matrix;
            context.targetState.velocity = {0, 0, car.speed};
            context.targetState.valid = 1;
            mng.UpdateFrame(in);
        };
        frame();
        // The count of 4 mirrors the four AddBehaviour calls above and must change with them. The
        // leaf camera is tested for null before it is asked for anything.
        if (!mng.GetActiveLeafCamera() || mng.GetActiveLeafCamera()->GetBehaviourCount() != 4 ||
            !mng.GetActiveLeafCamera()->GetTargetProvider())
            state.SkipWithError("the chase camera is not built");
        TimeFrames(state, frame, context);
        context.target = nullptr;
    }
    CXR_CameraFactory::SetCurrent(nullptr);
}
BENCHMARK(BM_CameraFrameChaseCamera);

// The driver's-eye view on a bumpy road: the head swaying, the look leaning towards the
// travel, the dazement after a crash blended into the picture, under a smorzer, an interest
// smorzer and a near-plane adjuster.
void BM_CameraFrameCockpit(benchmark::State& state)
{
    {
        CXR_CameraMng::SXR_Params params;
        auto* cam = MemNew<CXR_PhysicCockpitCamera::SXR_Params>();
        // This name selects the effect block added to the library below. The spelling must be the
        // same in both places for the camera to find it.
        cam->m_sDamageAfxCategory = OwnedText("Dazed");
        cam->m_fSpeedTargetFactor = 0.3f;
        cam->AddBehaviour(MemNew<CXR_BehavSmorzer::SXR_Params>());
        cam->AddBehaviour(MemNew<CXR_BehavInterestSmorzer::SXR_Params>());
        cam->AddBehaviour(MemNew<CXR_NearplaneAdjuster::SXR_Params>());
        params.AddEntry(cam);
        CXR_CameraMng mng;
        // The block is added before the manager starts, and binding follows once the cameras
        // exist. An exposure of 2.5 is far enough above 1 for the later check to notice it in the
        // blended picture.
        mng.GetLibrary().Add("Dazed")->afx.m_Bloom.m_CLUT.m_fExposure = 2.5f;
        StartManager(mng, params);
        mng.BindVirtualCameras(mng.GetLibrary());
        ChasedCar car;
        CameraContext& context = mng.GetContext();
        context.target = &car;
        ZUN::CCamera engine;
        CameraFrameInput in(&engine, nullptr, 1.0f / 60.0f);
        float distance = 0.0f;
        auto frame = [&] {
            distance = distance > 1000.0f ? 0.0f : distance + 0.4f;
            const float yaw = 0.002f * distance;
            car.matrix.SetAxes({std::cos(yaw), 0, -std::sin(yaw)}, {0, 1, 0}, {std::sin(yaw), 0, std::cos(yaw)},
                               {std::sin(yaw) * 50.0f, 0.1f * std::sin(distance), distance});
            context.targetState.matrix = car.matrix;
            // The velocity points along the car's forward axis and has length 25 at any yaw, so it
            // agrees with the speed stored on the next line.
            context.targetState.velocity = {std::sin(yaw) * 25.0f, 0, std::cos(yaw) * 25.0f};
            context.targetState.speed = 25.0f;
            context.targetState.valid = 1;
            ZUN::GMatrix& head = context.secondaryTargetState.matrix;
            // The head frame is reset each time so that the sway is an offset from rest and does
            // not add up. It stays within 0.05 sideways and 0.02 in height, and the two use
            // different frequencies.
            head = ZUN::GMatrix::IDENTITY;
            head.m[3][0] = 0.05f * std::sin(distance * 0.3f);
            head.m[3][1] = 0.02f * std::cos(distance * 0.5f);
            // Keeps the dazement between 0 and 1. It starts near 0.5, peaks at about 157 m and
            // falls to 0 at about 471 m, so the timed frames cover both ends of the blend.
            context.secondaryTargetState.driverDazement = 0.5f + 0.5f * std::sin(distance * 0.01f);
            mng.UpdateFrame(in);
        };
        frame();
        // The first frame has a dazement of about 0.5, enough for the 2.5 exposure to show.
        // Writing the test as a negated comparison also rejects a NaN.
        if (!(context.afx.m_Bloom.m_CLUT.m_fExposure > 1.0f)) state.SkipWithError("the dazement is not blended");
        TimeFrames(state, frame, context);
        context.target = nullptr;
    }
}
BENCHMARK(BM_CameraFrameCockpit);

// The chase view rising over a pack of 16 cars around the followed one: the bell-edge lift
// of the near plane's four corners.
void BM_BellEdgeLift16(benchmark::State& state)
{
    // The manager is never started here. It only supplies a context, and the collision behaviour
    // is called on it directly, so the figure is the cost of Apply without the rest of a frame.
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    c.targetState.followerValue = 0.0f;
    c.nearPlane = 0.5f;
    c.verticalFov = 1.0f;
    ZUN::GMatrix bodies[16];
    // Lays the cars out four by four: x takes -4, -1.5, 1 and 3.5, and z takes -6, -2, 2 and 6.
    // Car 6 has column 2 and row 1, so it stands at x = 1, z = -2. The integer division i / 4 is
    // what keeps a row at one z.
    for (int i = 0; i < 16; ++i) {
        const float yaw = 0.1f * float(i);
        bodies[i].SetAxes({std::cos(yaw), 0.05f, -std::sin(yaw)}, {0, 1, 0}, {std::sin(yaw), 0.02f, std::cos(yaw)},
                          {float(i % 4) * 2.5f - 4.0f, 0.4f, float(i / 4) * 4.0f - 6.0f});
        // The obstacle stores a pointer to the matrix, so the array must stay in place while the
        // list is in use. The position repeats the one in the matrix and has to agree with it.
        c.obstacles.PushBack({&bodies[i], {float(i % 4) * 2.5f - 4.0f, 0.4f, float(i / 4) * 4.0f - 6.0f}, {0, 0, 0}});
    }
    CXR_BellEdgeEllipseCollision::SXR_Params params;
    CXR_BellEdgeEllipseCollision bell;
    bell.Init(&params);
    float lifted = 0.0f;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // Apply works on the context in place, so the view is put back before each call. Otherwise
        // a lift would start from the result of the one before, and the iterations would not
        // measure the same case.
        c.position = {0.3f, 0.2f, -7.0f};
        c.interest = {0.0f, 0.5f, 2.0f};
        c.up = {0, 1, 0};
        bell.Apply(c);
        // Summing the heights makes each result count, and handing the sum to DoNotOptimize after
        // the loop keeps the compiler from dropping the work.
        lifted += c.position.y;
    }
    benchmark::DoNotOptimize(lifted);
    ReportAllocations(state, before);
    state.counters["lifts_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // The matrices were declared after the manager and are destroyed before it, so the list of
    // pointers to them is emptied while they still exist.
    c.obstacles.Clear();
}
BENCHMARK(BM_BellEdgeLift16);

} // namespace

// Expands to the program's main function, which reads the command-line options and runs the
// benchmarks registered above. They share one process, which is why each puts back the global
// settings it changed.
BENCHMARK_MAIN();
