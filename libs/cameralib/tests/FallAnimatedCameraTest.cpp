// The fall camera's path beside a car leaving the road, and the cameras the scene
// animation drives.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/cameralib/cameras/AnimatedCamera.h"
#include "libs/cameralib/cameras/FallCamera.h"
#include "libs/cameralib/cameras/SimpleAnimatedCamera.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/Memory.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

// A car going off the road: its frame, velocity and the track beside it.
struct FallingCar : CXR_BaseTarget {
    ZUN::GMatrix matrix = ZUN::GMatrix::IDENTITY;
    V velocity{0, 0, 10};
    V trackPoint{-3, 0, 0};
    V trackDirection{0, 0, 1};
    const ZUN::GMatrix* GetMatrix(uint32_t) const override { return &matrix; }
    const V* GetVelocity() const override { return &velocity; }
    V& GetTrackPoint(V& out) const override { return out = trackPoint; }
    V& GetTrackDirection(V& out) const override { return out = trackDirection; }
    void MoveTo(const V& p)
    {
        matrix.m[3][0] = p.x;
        matrix.m[3][1] = p.y;
        matrix.m[3][2] = p.z;
    }
};

struct Fall : ::testing::Test {
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    FallingCar car;
    CXR_FallCamera::SXR_Params p;
    CXR_FallCamera* cam = nullptr;
    Fall()
    {
        c.target = &car;
        c.gameTimeStep = c.realTimeStep = 0.1f;
        p.m_bStartFromTrackCenter = false;
    }
    ~Fall() override
    {
        MemDeleteObject(cam);
        c.target = nullptr;
    }
    void Start()
    {
        MemDeleteObject(cam);
        cam = static_cast<CXR_FallCamera*>(CXR_CameraFactory::GetCurrent()->Create(&p));
        ASSERT_NE(cam, nullptr);
        c.targetState.matrix = car.matrix;
        cam->Activate(c);
    }
};

} // namespace

TEST_F(Fall, StartOnTheFramesPlaneGoesToTheTracksSide)
{
    p.m_vStartPosition = {0, 1, 3};
    p.m_vEndPosition = {0, 1, -5};
    Start();
    EXPECT_FLOAT_EQ(cam->GetPathStart().x, -0.001f); // the track lies at negative x
    EXPECT_FLOAT_EQ(cam->GetPathEnd().x, -0.001f);
    car.trackPoint = {3, 0, 0};
    Start();
    EXPECT_FLOAT_EQ(cam->GetPathStart().x, 0.001f);

    // From the track's centre, at most the largest distance from the car.
    p.m_bStartFromTrackCenter = true;
    car.trackPoint = {-12, 0, 0};
    Start();
    EXPECT_NEAR(cam->GetPathStart().x, -5.0f, 1e-5f);
}

TEST_F(Fall, TheFrameSlidesWithTheCarAtTheStartHeightAndTheEyeEndsAtTheEndPoint)
{
    p.m_vStartPosition = {2, 1, 3};
    p.m_vEndPosition = {2, 1, -5};
    p.m_fDuration = 1.0f;
    p.m_eInterpolationType = filters::eLinearInterpolation;
    car.trackPoint = {3, 0, 0};
    Start();
    // Halving time 0: on the car from the first frame, whatever its velocity said.
    for (int i = 0; i < 15; ++i) {
        car.MoveTo({1.0f * i, -2.0f * i, 0.5f * i});
        cam->Update(c);
        EXPECT_EQ(c.interest.y, 0.0f); // the look-at point stays at the start height
        EXPECT_EQ(c.interest.x, 1.0f * i);
    }
    // Past the duration: the end point of the frame that moved with the car, level.
    EXPECT_NEAR(c.position.x, 14.0f + 2.0f, 1e-4f);
    EXPECT_NEAR(c.position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(c.position.z, 7.0f - 5.0f, 1e-4f);
    EXPECT_NEAR(c.verticalFov, 65.0f * 0.017453292f, 1e-6f);

    // A halving time: first the start velocity's path, joining the car by the factor.
    p.m_fTargetVelocityHalvingTime = 0.1f;
    car.MoveTo({0, 0, 0});
    Start();
    car.MoveTo({4, 0, 0});
    cam->Update(c);
    EXPECT_NEAR(cam->GetFrame().m[3][0], 2.0f, 1e-5f); // half way from the carried path
    EXPECT_NEAR(cam->GetFrame().m[3][2], 0.0f, 1e-5f);
}

TEST_F(Fall, PathShapes)
{
    struct Case {
        filters::EInterpolationType type;
        V start, end;
        float s;
        float distance; // from the frame origin at s, -1: not checked
        float height;   // along the frame's up at s, -1000: not checked
    } cases[] = {
        {filters::eSphericalInterpolation, {4, 0, 0}, {0, 0, -8}, 0.5f, 6.0f, 0.0f},
        {filters::eSphericalInterpolation, {4, 3, 0}, {0, 0, -8}, 0.5f, 6.5f, -1000.0f},
        {filters::eCylindricalInterpolation, {4, 2, 0}, {0, 6, -4}, 0.5f, -1.0f, 4.0f},
        {filters::eLinearInterpolation, {4, 2, 0}, {0, 6, -4}, 0.5f, -1.0f, 4.0f},
    };
    for (const Case& k : cases) {
        p.m_vStartPosition = k.start;
        p.m_vEndPosition = k.end;
        p.m_eInterpolationType = k.type;
        p.m_fDuration = 1.0f;
        car.MoveTo({0, 0, 0});
        car.velocity = {0, 0, 0};
        car.trackPoint = {5, 0, 0};
        c.gameTimeStep = 0.5f;
        Start();
        cam->Update(c); // s = 0
        cam->Update(c); // s = 0.5
        const V eye = c.position;
        if (k.distance >= 0.0f) EXPECT_NEAR(eye.Length(), k.distance, 1e-4f) << k.type;
        if (k.height > -1000.0f) EXPECT_NEAR(eye.y, k.height, 1e-4f) << k.type;
        if (k.type == filters::eCylindricalInterpolation) {
            // Turning about the up axis: the distance across it changes linearly too.
            EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.z * eye.z), 4.0f, 1e-4f);
        }
    }
}

TEST_F(Fall, WithoutATargetItKeepsItsStateAndWritesNothing)
{
    Start();
    c.target = nullptr;
    c.position = {9, 9, 9};
    cam->Update(c);
    EXPECT_EQ(c.position.x, 9.0f);
    cam->Activate(c);
    c.target = &car;
}

TEST(AnimatedCamera, PlaysItsClipBlendsTheFieldOfViewAndFinishes)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    c.realTimeStep = 0.25f;
    CXR_AnimatedCamera::SXR_Params p;
    p.m_eTimeFunction = eFunctionLinear;
    auto* cam = static_cast<CXR_AnimatedCamera*>(CXR_CameraFactory::GetCurrent()->Create(&p));
    ASSERT_NE(cam, nullptr);

    // Fresh, it only asks for its parent's frame.
    cam->Update(c);
    EXPECT_TRUE(c.attachedToParent);

    ZUN::CAnimation other(3.0f), clip(2.0f);
    ZUN::CAnimator animator;
    animator.AddAnimation(&other);
    animator.AddAnimation(&clip);
    // Engine objects are counted: the clip's parent holds the engine camera while it hangs
    // under it.
    auto* engineCameraObject = new ZUN::CCamera;
    auto* parentObject = new ZUN::CObject3d;
    ZUN::ObjectRef::AddRef(engineCameraObject);
    ZUN::ObjectRef::AddRef(parentObject);
    ZUN::CCamera& engineCamera = *engineCameraObject;
    ZUN::CObject3d& parent = *parentObject;
    cam->SetAnimator(&animator);
    cam->SetCameraObject(&engineCamera);
    cam->AddClip({&parent, &clip, 1.0f, 2.0f, 1.0f});
    cam->AddClip({&parent, &clip, 3.0f, 3.0f, 1.0f}); // no length
    const CXR_AnimatedCamera::Focal wide{80.0f}, narrow{40.0f};
    cam->PlayClip(0, false, &wide, &narrow);
    cam->Update(c);
    EXPECT_EQ(c.parentObject, &parent);
    EXPECT_FLOAT_EQ(animator.GetAnimTime(1), 1.25f);
    EXPECT_EQ(animator.GetAnimBlendingFactor(1), 1.0f);
    EXPECT_EQ(animator.GetAnimBlendingFactor(0), 0.0f);
    EXPECT_EQ(animator.GetManualUpdateCount(), 1u);
    EXPECT_NEAR(c.verticalFov, 70.0f * 0.017453292f, 1e-5f);
    for (int i = 0; i < 3; ++i) cam->Update(c);
    EXPECT_TRUE(cam->IsPlaying());
    cam->Update(c); // 2.25 > 2: done, the narrow field of view is the camera's now
    EXPECT_FALSE(cam->IsPlaying());
    EXPECT_NEAR(engineCamera.GetFov(), 40.0f * 0.017453292f, 1e-5f);

    // Played backwards with an easing curve.
    p.m_eTimeFunction = eFunctionSShapedPolynomial;
    cam->PlayClip(0, true, &narrow, &wide);
    cam->Update(c);
    EXPECT_NEAR(animator.GetAnimTime(1), 2.0f - EvaluateTimeFunction(1, 0.25f), 1e-5f);

    // A clip without length never moves and never ends.
    cam->PlayClip(1, false, &wide, &narrow);
    for (int i = 0; i < 50; ++i) cam->Update(c);
    EXPECT_TRUE(cam->IsPlaying());
    EXPECT_EQ(cam->GetTime(), 3.0f);

    // Adding clips while one plays keeps the one playing.
    for (int i = 0; i < 40; ++i) cam->AddClip({&parent, &other, 0.0f, 1.0f, 1.0f});
    cam->Update(c);
    EXPECT_EQ(cam->GetTime(), 3.0f);
    engineCamera.SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    parent.AddChild(&engineCamera);
    MemDeleteObject(cam); // detaches the engine camera from the clip's parent
    EXPECT_EQ(engineCamera.GetParent(), nullptr);
    ZUN::ObjectRef::Release(engineCameraObject);
    ZUN::ObjectRef::Release(parentObject);
}

TEST(AnimatedCamera, SimpleOneHangsUnderItsParentAndSetsAFieldOfViewAboveZero)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    CXR_SimpleAnimatedCamera::SXR_Params p;
    auto* cam = static_cast<CXR_SimpleAnimatedCamera*>(CXR_CameraFactory::GetCurrent()->Create(&p));
    ASSERT_NE(cam, nullptr);
    ZUN::CObject3d parent; // only pointed at
    cam->SetParentObject(&parent);
    cam->Update(c);
    EXPECT_TRUE(c.attachedToParent);
    EXPECT_EQ(c.parentObject, &parent);
    EXPECT_NEAR(c.verticalFov, 60.0f * 0.017453292f, 1e-6f);
    c.verticalFov = 1.0f;
    cam->SetFieldOfView(0.0f);
    cam->Update(c);
    EXPECT_EQ(c.verticalFov, 1.0f);
    MemDeleteObject(cam);
}
