// The race vehicle's camera target: its reference frames, its published values and its
// smoothed collision intensity; the target list's car cycling.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceCameraSupport.h"
#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "game3d/graphic_component/cameras/QelTargetList.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Driver.h"
#include "libs/physics/MXRider.h"

using cameralib::RowOf;
using ZUN::GMatrix;
using racecam::ExpectNear;
using ZUN::GVector3;

namespace {

// A car leaning to its side: wheels front-left, rear-left, front-right, rear-right.
CXR_QelCameraTarget::FrameInput LeaningCar()
{
    CXR_QelCameraTarget::FrameInput in;
    in.wheelCount = 4;
    in.wheels[0] = {-0.8f, 0.2f, 1.3f};
    in.wheels[1] = {-0.8f, 0.2f, -1.3f};
    in.wheels[2] = {0.8f, 0.0f, 1.3f};
    in.wheels[3] = {0.8f, 0.0f, -1.3f};
    in.centreOfMass = {0.0f, 0.5f, 0.0f};
    in.side = cameralib::Normalized({1.0f, -0.125f, 0.0f});
    in.forward = {0.0f, 0.0f, 1.0f};
    in.massOffset = {0.0f, 0.1f, 0.2f};
    return in;
}

float FloatVar(const CXR_QelCameraTarget& target, const char* name)
{
    const auto* var = target.FindStateVar(ZUN::CObjectId(name));
    EXPECT_NE(var, nullptr) << name;
    return var ? var->GetValue(target) : NAN;
}

} // namespace

TEST(QelCameraTarget, AtRestTheVelocityFrameFacesForwardAndTheFlatFrameStaysLevel)
{
    GMatrix frames[CXR_QelCameraTarget::kFrameCount];
    CXR_QelCameraTarget::ComputeReferenceFrames(LeaningCar(), frames);
    ExpectNear(RowOf(frames[1], 2), {0, 0, 1});
    EXPECT_EQ(RowOf(frames[3], 0).y, 0.0f);
    EXPECT_NEAR(RowOf(frames[3], 0).Length(), 1.0f, 1e-6f);
    // The wheel frame looks from the even wheels to the odd ones (rear to front here), its
    // side from wheels 2 and 3 to wheels 0 and 1 made square to it; frame 6 is the same
    // frame at the centre of mass.
    ExpectNear(RowOf(frames[0], 2), {0, 0, 1});
    ExpectNear(RowOf(frames[0], 0), cameralib::Normalized({-3.2f, 0.4f, 0.0f}));
    ExpectNear(RowOf(frames[0], 3), GVector3{0.0f, 0.1f, 0.0f} - GVector3{0, 0, 0.2f});
    ExpectNear(RowOf(frames[5], 2), RowOf(frames[0], 2));
    ExpectNear(RowOf(frames[5], 3), {0.0f, 0.5f, 0.0f});
    for (int f : {0, 1, 3, 5}) EXPECT_EQ(frames[f].m[3][3], 1.0f);
}

TEST(QelCameraTarget, SpeedThresholdsPickTheBodyAxisOrTheVelocity)
{
    // Moving along x while the body faces z: which frame takes which direction.
    struct Case {
        float speed;
        float forwardComponent; // of the velocity along the body's forward axis
        bool velocityFrameUsesVelocity;
        bool flatFrameUsesVelocity;
    };
    const Case cases[] = {
        {0.5f, 0.3f, false, false}, {0.51f, 0.3f, true, false}, {4.99f, 1.0f, true, false},
        {5.0f, 1.0f, true, true},   {10.0f, -1.0f, true, false},
    };
    for (const Case& c : cases) {
        CXR_QelCameraTarget::FrameInput in = LeaningCar();
        in.side = {1, 0, 0};
        const GVector3 dir = cameralib::Normalized({1.0f, 0.0f, c.forwardComponent});
        in.velocity = dir * c.speed;
        in.speed = c.speed;
        GMatrix frames[CXR_QelCameraTarget::kFrameCount];
        CXR_QelCameraTarget::ComputeReferenceFrames(in, frames);
        SCOPED_TRACE(c.speed);
        ExpectNear(RowOf(frames[1], 2), c.velocityFrameUsesVelocity ? dir : in.forward);
        const GVector3 flat = c.flatFrameUsesVelocity ? cameralib::Normalized({0, 0, dir.z}) : in.forward;
        ExpectNear(RowOf(frames[3], 2), flat);
    }
}

TEST(QelCameraTarget, WithoutARiderFramesThreeAndFiveKeepWhatTheyHeld)
{
    GMatrix frames[CXR_QelCameraTarget::kFrameCount];
    frames[2].SetIdentity();
    frames[2].m[3][0] = 7.0f;
    frames[4] = frames[2];
    CXR_QelCameraTarget::ComputeReferenceFrames(LeaningCar(), frames);
    EXPECT_EQ(frames[2].m[3][0], 7.0f);
    EXPECT_EQ(frames[4].m[3][0], 7.0f);
    // With a rider whose heading points almost straight up, frame 5 faces world forward.
    CXR_QelCameraTarget::FrameInput in = LeaningCar();
    in.hasRider = true;
    in.riderHeading = {0.05f, 1.0f, 0.0f};
    in.riderPosition = {1, 2, 3};
    CXR_QelCameraTarget::ComputeReferenceFrames(in, frames);
    ExpectNear(RowOf(frames[4], 2), {0, 0, 1});
    ExpectNear(RowOf(frames[4], 3), {1, 2, 3});
}

TEST(QelCameraTarget, PublishesItsValuesByName)
{
    racecam::Car car;
    CXR_QelCameraTarget target(&car.vehicle);
    car.physics.m_fSpeed = 20.0f;
    car.physics.m_oReference.m_mRotation.SetIdentity();
    car.physics.m_oReference.m_linearAcceleration = {1.0f, 0.0f, 3.0f};
    EXPECT_FLOAT_EQ(FloatVar(target, "Velocity"), 72.0f);
    EXPECT_FLOAT_EQ(FloatVar(target, "Acceleration"), 3.0f);
    EXPECT_FLOAT_EQ(FloatVar(target, "Deceleration"), -3.0f);
    EXPECT_EQ(FloatVar(target, "KmhVelocityAndTurbo"), 0.0f);
    EXPECT_EQ(FloatVar(target, "FallTimeRatio"), -1.0f);
    for (const char* zero : {"Turbo", "RpmFactor", "TorqueFactor", "Dazement", "RiderFalling"})
        EXPECT_EQ(FloatVar(target, zero), 0.0f) << zero;
    EXPECT_EQ(target.FindStateVar(ZUN::CObjectId("Speed")), nullptr);
}

TEST(QelCameraTarget, ABikesRiderGivesTheFallingAndHeadingFramesAndItsDazement)
{
    racecam::Car bike;
    auto* body = MemNew<Physics::Driver>();
    body->DazementPercentage = 0.4f;
    bike.physics.GetElements().PushBack(body);
    CXR_QelCameraTarget target(&bike.vehicle);
    // A driver alone (a car's) is not dazed for the cameras.
    EXPECT_EQ(FloatVar(target, "Dazement"), 0.0f);

    auto* rider = MemNew<Physics::MXRider>();
    rider->Position = {4.0f, 1.0f, -2.0f};
    rider->m_transform.SetIdentity();
    // Turned a quarter (side row along -z) and heading partly up, partly along x: the frame
    // keeps only the heading's flat part.
    rider->m_transform.m[0][0] = 0.0f;
    rider->m_transform.m[0][2] = -1.0f;
    rider->m_transform.m[2][0] = 0.6f;
    rider->m_transform.m[2][1] = 0.8f;
    rider->m_transform.m[2][2] = 0.0f;
    rider->m_transform.m[3][0] = 9.0f;
    bike.physics.GetElements().PushBack(rider);
    EXPECT_FLOAT_EQ(FloatVar(target, "Dazement"), 0.4f);
    EXPECT_EQ(FloatVar(target, "RiderFalling"), 0.0f);
    rider->SetFallen(true);
    EXPECT_EQ(FloatVar(target, "RiderFalling"), 1.0f);

    CXR_QelCameraTarget::FrameInput in;
    ASSERT_TRUE(target.ReadFrameInput(in));
    ASSERT_TRUE(in.hasRider);
    GMatrix frames[CXR_QelCameraTarget::kFrameCount];
    CXR_QelCameraTarget::ComputeReferenceFrames(in, frames);
    EXPECT_EQ(frames[2].m[3][0], 9.0f); // the rider's own matrix
    ExpectNear(RowOf(frames[4], 2), {1, 0, 0});
    ExpectNear(RowOf(frames[4], 1), {0, 1, 0});
    ExpectNear(RowOf(frames[4], 3), {4.0f, 1.0f, -2.0f});
}

TEST(QelCameraTarget, CollisionsRiseAtOnceAndFallWithTheirHalfLife)
{
    racecam::Car car;
    CXR_QelCameraTarget target(&car.vehicle);
    cameralib::CameraContext context;
    context.gameTimeStep = 0.1f;
    target.OnActivate(context);
    const CXR_QelCameraTarget::Smoother& s = target.GetCollisionSmoother();
    EXPECT_FLOAT_EQ(s.riseGain, 1.0f);
    EXPECT_FLOAT_EQ(s.fallGain, 0.5f);
    // The first contact after the reset is taken as it is, then rises at once and halves
    // over one half-life towards a lower value.
    target.FeedCollision(4.0f);
    EXPECT_FLOAT_EQ(FloatVar(target, "CollisionIntestity"), 4.0f);
    target.FeedCollision(8.0f);
    EXPECT_FLOAT_EQ(FloatVar(target, "CollisionIntestity"), 8.0f);
    target.FeedCollision(0.0f);
    EXPECT_FLOAT_EQ(FloatVar(target, "CollisionIntestity"), 4.0f);
}

TEST(QelCameraTarget, WithoutATrackSampleTheTrackQueriesAreNeutral)
{
    racecam::Car car;
    CXR_QelCameraTarget target(&car.vehicle);
    GVector3 out{9, 9, 9};
    ExpectNear(target.GetTrackPoint(out), {0, 0, 0});
    ExpectNear(target.GetTrackDirection(out), {0, 0, 1});
    ExpectNear(target.GetSideDirection(out), {0, 0, 1});
}

TEST(QelCameraTarget, AVehicleKeepsOneTargetAndFreesIt)
{
    racecam::Car car;
    CXR_QelCameraTarget* first = CXR_QelCameraTarget::AttachTo(&car.vehicle);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CXR_QelCameraTarget::AttachTo(&car.vehicle), first);
    EXPECT_EQ(CXR_QelCameraTarget::VehicleOf(first), &car.vehicle);
    EXPECT_EQ(CXR_QelCameraTarget::AttachTo(nullptr), nullptr);
}

TEST(QelTargetList, CyclingSkipsHiddenCarsAndComesBack)
{
    racecam::RaceOf field(3);
    CXR_QelTargetList list;
    list.SetRace(&field.race, nullptr);
    EXPECT_EQ(list.GetTargetCount(), 3);
    field.Vehicle(1).Visible = false;
    field.Vehicle(2).Visible = false;
    EXPECT_EQ(list.GetNextTarget(field.Target(0)), field.Target(0));
    EXPECT_EQ(list.GetTarget(1), nullptr);
    // All hidden: the default target, the local human's.
    field.Vehicle(0).Visible = false;
    field.Vehicle(0).LocalHuman = true;
    EXPECT_EQ(list.GetNextTarget(field.Target(1)), list.GetDefaultTarget());
    EXPECT_EQ(list.GetDefaultTarget(), field.Target(0));
}

TEST(QelTargetList, BeforeTheStartSlotOrderAfterItTheRunningOrder)
{
    racecam::RaceOf field(3);
    CXR_QelTargetList list;
    list.SetRace(&field.race, nullptr);
    EXPECT_EQ(list.GetPreviousTarget(field.Target(0)), field.Target(2));
    EXPECT_EQ(list.GetNextTarget(field.Target(0)), field.Target(1));
    EXPECT_EQ(list.GetNextTarget(field.Target(2)), field.Target(0));
    // Running order 2, 0, 1: slot 0's car ahead is slot 2, the one behind is slot 1.
    field.cars[0]->play.SetNeighbours(2, 1);
    field.cars[1]->play.SetNeighbours(0, 2);
    field.cars[2]->play.SetNeighbours(1, 0);
    field.race.RestoreRaceClock(1.0f, 25);
    EXPECT_EQ(list.GetNextTarget(field.Target(0)), field.Target(2));
    EXPECT_EQ(list.GetPreviousTarget(field.Target(0)), field.Target(1));
    // The special opponent is never a camera's target.
    field.Vehicle(2).SpecialHuman = true;
    EXPECT_EQ(list.GetNextTarget(field.Target(0)), field.Target(1));
}
