// Cameras that take turns and cameras placed along the track: the timed set, the spline
// chase, roadside and attached cameras with their set, and the celebration move.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PosedTarget.h"
#include "libs/cameralib/cameras/CelebrationCamera.h"
#include "libs/cameralib/cameras/SplineAttachedCamera.h"
#include "libs/cameralib/cameras/SplineCamera.h"
#include "libs/cameralib/cameras/SplineCameraSet.h"
#include "libs/cameralib/cameras/SplineTVCamera.h"
#include "libs/cameralib/cameras/TimedCamera.h"
#include "libs/cameralib/cameras/TimedCameraSet.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/SampledSplineWrapper.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Threads.h"
#include "platform/render/Camera.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

const uint64_t kShotId = ZUN::Hash64("TestTimedShot");

// A timed camera showing itself for the seconds its record says.
struct ShotParams : CXR_TimedCamera::SXR_Params {
    const uint64_t* GetClassId() const override { return &kShotId; }
    float seconds = 1.0f;
};
struct Shot : CXR_TimedCamera {
    float GetDuration() const override { return static_cast<const ShotParams*>(GetParams())->seconds; }
};
struct Shots : CXR_CameraFactory {
    CXR_Camera* Create(const CXR_Camera::SXR_Params* r) override
    {
        if (r && *r->GetClassId() == kShotId) return Finish(MemNew<Shot>(), r);
        return CXR_CameraFactory::Create(r);
    }
    Shots() { SetCurrent(this); }
    ~Shots() override { SetCurrent(nullptr); }
};

// A manager that records which target the sets ask for and hands out the track curve.
struct RecordingMng : CXR_CameraMng {
    std::vector<int> asked;
    const curvelib::AbstractParametricCurve<V>* curve = nullptr;
    CXR_BaseTarget* GetTarget(int mode) override
    {
        asked.push_back(mode);
        return nullptr;
    }
    const curvelib::AbstractParametricCurve<V>* GetTrackCurve() const override { return curve; }
};

struct Cuts : CXR_CameraMng::Listener {
    int count = 0;
    void OnCut(const void*) override { ++count; }
};

} // namespace

TEST(TimedCameraSet, ShowsEachCameraForItsDurationWithACutAtEachChange)
{
    Shots shots;
    RecordingMng mng;
    CXR_CameraMng::SXR_Params root;
    auto* set = MemNew<CXR_TimedCameraSet::SXR_Params>();
    set->m_bStartWithRandomCamera = set->m_bRadomizeSequence = false;
    set->m_bRandomTargetThen = false;
    for (float seconds : {2.0f, 3.0f, 4.0f}) {
        auto* shot = MemNew<ShotParams>();
        shot->seconds = seconds;
        set->AddEntry(shot);
    }
    root.AddEntry(set);
    mng.SetParams(&root);
    mng.Initialise();
    mng.AttachBehaviours(&mng);
    Cuts cuts;
    cuts.Subscribe(&mng);
    ZUN::CCamera engine;
    auto* timed = static_cast<CXR_TimedCameraSet*>(mng.GetEntry(0));
    std::vector<int> shown;
    for (int frame = 0; frame < 20; ++frame) {
        mng.UpdateFrame(CameraFrameInput(&engine, nullptr, 0.5f));
        shown.push_back(timed->GetCurrentIndex());
    }
    // 2 s is four frames of 0.5 s: the fifth update changes camera.
    const std::vector<int> expected{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(cuts.count, 4); // the start and three changes
    ASSERT_GE(mng.asked.size(), 2u);
    EXPECT_EQ(mng.asked[0], 2); // the human player's car first
    EXPECT_EQ(mng.asked[1], 1); // then the next car

    // On game time a paused game never changes cameras.
    set->m_bRealTime = false;
    const int before = timed->GetCurrentIndex();
    for (int frame = 0; frame < 20; ++frame) mng.UpdateFrame(CameraFrameInput(&engine, nullptr, 0.5f, 0.0f, false));
    EXPECT_EQ(timed->GetCurrentIndex(), before);

    // Back from the first goes to the last.
    timed->SwitchTo(0);
    timed->SelectPreviousCamera();
    EXPECT_EQ(timed->GetRequestedIndex(), 2);
    cuts.Subscribe(nullptr);
}

TEST(TimedCameraSet, RandomChoicesComeFromTheClockSeed)
{
    uint32_t seed = 0;
    ZUN::SetPerformanceCounterSource([](int64_t* count) {
        *count = 123456789;
        return true;
    });
    SeedFromClock(seed);
    uint32_t again = 0;
    SeedFromClock(again);
    EXPECT_EQ(seed, again);
    for (int i = 0; i < 100; ++i) {
        const int index = RandomIndex(seed, 3);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 3);
    }
    ZUN::SetPerformanceCounterSource(nullptr);
}

TEST(TimedCamera, PublishesItsProgressToItsBehaviours)
{
    CXR_SplineAttachedCamera::SXR_Params p;
    CXR_SplineAttachedCamera cam;
    cam.SetParams(&p);
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    struct Case {
        float duration, elapsed, progress;
    } cases[] = {{0.0f, 5.0f, 0.0f}, {4.0f, 1.0f, 0.25f}, {4.0f, 9.0f, 1.0f}, {4.0f, -1.0f, 0.0f}};
    for (const Case& k : cases) {
        cam.SetTimedDuration(k.duration);
        cam.SetElapsed(k.elapsed);
        cam.ApplyBehaviours(c);
        EXPECT_FLOAT_EQ(c.trackParameter, k.progress);
    }
    EXPECT_EQ(cam.GetDuration(), -1.0f); // its record's length
    cam.Update(c);
    EXPECT_TRUE(c.afx.m_MotionBlur.m_bTargetModeSpeed);
}

namespace {

// A straight open (or closed) track along +z, one sample a metre.
struct StraightTrack {
    CXR_SampledSpline spline;
    curvelib::SampledSplineWrapper wrapper;
    explicit StraightTrack(float length, bool closed)
    {
        std::vector<CXR_SplineInfo> samples(size_t(length) + 1);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i].m_vPosition = {0, 0, float(i)};
            samples[i].m_fDistanceToEnd = length - float(i);
        }
        spline.Assign(samples.data(), int(samples.size()), length, closed);
        wrapper.SetSpline(&spline);
    }
};

// A car on the track: its frame, its follower and the track record the game fills.
struct TrackCar : camtest::PosedTarget {
    curvelib::AbstractCurveFollower<V> follower;
    const curvelib::AbstractCurveFollower<V>* GetSplineFollower() const override { return &follower; }
    void At(CameraContext& c, float distance, float length)
    {
        follower.m_fDistance = distance;
        Place(0.0f, {5, 4, distance});
        camtest::Follow(c, *this);
        c.targetState.track.trackLength = length;
        c.targetState.track.distanceToEnd = length - distance;
    }
};

} // namespace

TEST(SplineCameras, ChaseCameraSitsBehindTheAimedPointAlongTheTrack)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    camtest::Follow(c, car);
    c.targetState.track.point = {3, 0, 0};
    c.targetState.track.direction = {0, 0, 1};
    CXR_SplineCamera::SXR_Params p;
    CXR_SplineCamera cam;
    cam.SetParams(&p);
    c.verticalFov = 1.0f;
    cam.Update(c);
    EXPECT_EQ(c.position.x, 0.0f);
    EXPECT_EQ(c.position.y, 2.0f);
    EXPECT_EQ(c.position.z, -5.0f);
    EXPECT_EQ(c.interest.z, 0.0f);
    EXPECT_EQ(c.verticalFov, 1.0f); // no field of view of its own
    p.m_fCameraSideFactor = 1.0f;
    p.m_fTargetSideFactor = 0.5f;
    cam.Update(c);
    EXPECT_EQ(c.position.x, 3.0f);
    EXPECT_EQ(c.interest.x, 1.5f);
    c.target = nullptr;
}

TEST(SplineCameras, RoadsideCameraWaitsAheadUntilTheCarHasPassed)
{
    StraightTrack track(1000.0f, false);
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    TrackCar car;
    car.follower.m_pCurve = &track.wrapper;
    car.At(c, 100.0f, 1000.0f);
    CXR_SplineTVCamera::SXR_Params p;
    CXR_SplineTVCamera cam;
    cam.SetParams(&p);
    cam.Activate(c);
    EXPECT_EQ(cam.GetEye().z, 150.0f);
    EXPECT_EQ(cam.GetEye().y, 4.0f);
    EXPECT_EQ(cam.GetChangeDistance(), 140.0f);
    EXPECT_EQ(cam.GetStartDistance(), 96.0f);
    EXPECT_EQ(cam.GetEye().x, 5.0f); // beside the road, across it
    // 50 from the eye: a 5 m wide view.
    cam.Update(c);
    EXPECT_NEAR(c.verticalFov, 0.0999f, 1e-4f);
    struct Case {
        float at;
        bool moves;
    } cases[] = {{139.0f, false}, {141.0f, true}};
    for (const Case& k : cases) {
        car.At(c, k.at, 1000.0f);
        const float before = cam.GetEye().z;
        cam.Update(c);
        EXPECT_EQ(cam.GetEye().z != before, k.moves) << k.at;
    }
    car.At(c, 100.0f, 1000.0f);
    cam.Activate(c);
    car.At(c, 95.0f, 1000.0f); // fell back behind its start
    cam.Update(c);
    EXPECT_EQ(cam.GetEye().z, 145.0f);
    // Without a follower the spot stays.
    car.follower.m_pCurve = nullptr;
    cam.Activate(c);
    EXPECT_EQ(cam.GetEye().z, 145.0f);
    c.target = nullptr;
}

TEST(SplineCameras, AttachedCamerasTakeTheStretchTheCarIsIn)
{
    for (bool looped : {true, false}) {
        StraightTrack track(1000.0f, looped);
        Shots factory;
        RecordingMng mng;
        mng.curve = &track.wrapper;
        CXR_CameraMng::SXR_Params root;
        auto* set = MemNew<CXR_SplineCameraSet::SXR_Params>();
        for (float at : {400.0f, 100.0f, 800.0f}) {
            auto* cam = MemNew<CXR_SplineAttachedCamera::SXR_Params>();
            cam->m_vActivationPoint = {0, 0, at};
            set->AddEntry(cam);
        }
        root.AddEntry(set);
        mng.SetParams(&root);
        mng.Initialise();
        mng.AttachBehaviours(&mng);
        auto* cams = static_cast<CXR_SplineCameraSet*>(mng.GetEntry(0));
        ASSERT_EQ(cams->GetEntryCount(), 3u);
        EXPECT_EQ(cams->GetEntryPosition(0), 100.0f); // ordered along the track
        EXPECT_EQ(cams->GetEntryPosition(2), 800.0f);
        EXPECT_EQ(static_cast<const CXR_SplineAttachedCamera::SXR_Params*>(set->psCameras[0])->m_vActivationPoint.z,
                  100.0f);
        EXPECT_EQ(static_cast<CXR_TimedCamera*>(cams->GetEntry(2))->GetTimedDuration(), 300.0f);

        cams->SetTargetDistance(50.0f);
        const int index = cams->FindEntry(0);
        EXPECT_EQ(index, 2);
        float distance = 0.0f, length = 0.0f;
        cams->EntryProgress(index, looped, distance, length);
        EXPECT_EQ(length, 300.0f);
        EXPECT_EQ(distance, looped ? 250.0f : length); // open: nearer the first camera
        if (!looped) {
            cams->SetTargetDistance(850.0f);
            cams->EntryProgress(2, false, distance, length);
            EXPECT_EQ(distance, 0.0f); // nearer its own start
        }
        cams->SetTargetDistance(500.0f);
        EXPECT_EQ(cams->FindEntry(2), 1);

        // Run: the car at 450 is in the second stretch, 50 into its 400.
        CameraContext& c = mng.GetContext();
        TrackCar car;
        car.follower.m_pCurve = &track.wrapper;
        car.At(c, 450.0f, 1000.0f);
        ZUN::CCamera engine;
        mng.UpdateFrame(CameraFrameInput(&engine, nullptr, 0.1f));
        mng.UpdateFrame(CameraFrameInput(&engine, nullptr, 0.1f));
        EXPECT_EQ(cams->GetCurrentIndex(), 1);
        EXPECT_FLOAT_EQ(c.trackParameter, 50.0f / 400.0f); // progress, once its behaviours ran
        c.target = nullptr;
    }
}

TEST(CelebrationCamera, GlidesFromStartToEndAndEasesTheView)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    camtest::Follow(c, car);
    c.gameTimeStep = 0.05f;
    CXR_CelebrationCamera::SXR_Params p;
    p.m_vStartPosition = {0, 1, 0};
    p.m_vEndPosition = {4, 1, 0};
    auto* cam = static_cast<CXR_CelebrationCamera*>(CXR_CameraFactory::GetCurrent()->Create(&p));
    ASSERT_NE(cam, nullptr);
    cam->Activate(c);
    cam->Update(c);
    EXPECT_EQ(c.position.x, 0.0f);
    cam->Update(c); // 0.1 s of game time: 100 -> 90 degrees
    EXPECT_NEAR(c.verticalFov / 0.017453292f, 90.0f, 1e-3f);
    for (int i = 0; i < 9; ++i) cam->Update(c);
    EXPECT_NEAR(c.position.x, 3.0f, 1e-5f); // half the time: three quarters of the way
    for (int i = 0; i < 20; ++i) cam->Update(c);
    const float held = c.position.x;
    car.Place(0.0f, {10, 0, 0});
    c.targetState.matrix = car.matrix;
    cam->Update(c);
    EXPECT_EQ(c.position.x, held); // after the move the view stays where it was
    p.m_bForceEndPos = true;
    cam->Update(c);
    EXPECT_NEAR(c.position.x, 14.0f, 1e-5f); // forced: rides with the car at the end pose

    // No move time: only the view eases.
    p.m_bForceEndPos = false;
    p.m_fAnchoredTime = 0.0f;
    cam->Activate(c);
    c.position = {7, 7, 7};
    cam->Update(c);
    EXPECT_EQ(c.position.x, 7.0f);
    EXPECT_LT(c.verticalFov / 0.017453292f, 100.0f);
    MemDeleteObject(cam);
    c.target = nullptr;
}
