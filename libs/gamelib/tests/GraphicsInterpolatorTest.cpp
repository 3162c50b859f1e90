// The shown pose of a vehicle whose simulated pose jumps.
#include "libs/gamelib/GraphicsInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/physics/Vehicle.h"

namespace {

// Builds a rigid pose from a turn about the y axis and a position. The translation goes into row 3
// (row-vector convention) and must be written after the D3DX call, which fills the whole matrix.
ZUN::GMatrix Pose(float yaw, const ZUN::GVector3& position)
{
    const ZUN::GQuaternion q = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, yaw);
    ZUN::GMatrix m;
    D3DXMatrixRotationQuaternion(&m, &q);
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

// Gives the angle in radians of the turn from one unit quaternion to the other. The absolute value
// is needed because q and -q are the same rotation.
float AngleBetween(const ZUN::GQuaternion& a, const ZUN::GQuaternion& b)
{
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product above 1, where acos gives NaN. Just below 1, the smallest
    // non-zero result is about 0.0007 rad.
    return dot >= 1.0f ? 0.0f : 2.0f * std::acos(dot);
}

} // namespace

TEST(GraphicsInterpolator, InactiveItShowsTheSimulatedPose)
{
    CXR_GraphicsInterpolator interpolator;
    Physics::Vehicle vehicle(4);
    interpolator.AddPositionError({1.0f, 0.0f, 0.0f});
    const ZUN::GMatrix simulated = Pose(0.5f, {3.0f, 1.0f, 2.0f});
    ZUN::GMatrix out;
    interpolator.Interpolate(out, simulated, &vehicle);
    EXPECT_TRUE(out.Equals(simulated));
    EXPECT_EQ(interpolator.m_vError.x, 0.0f) << "the error is dropped";
    // Active from here on, so the null vehicle alone accounts for the unchanged pose.
    interpolator.SetActive(true);
    interpolator.Interpolate(out, simulated, nullptr);
    EXPECT_TRUE(out.Equals(simulated)) << "no vehicle: nothing to smooth";

    CXR_GraphicsInterpolator other;
    EXPECT_NE(other.GetInstanceNumber(), interpolator.GetInstanceNumber());
    EXPECT_FLOAT_EQ(CXR_GraphicsInterpolator::GetProperties().QUAT_ALPHA, 0.07f);
    EXPECT_FLOAT_EQ(CXR_GraphicsInterpolator::GetProperties().SMOOTH_DIST_LIMIT_HIGH, 3600.0f);
}

TEST(GraphicsInterpolator, ARotationJumpIsTurnedThroughAndAnErrorFades)
{
    CXR_GraphicsInterpolator interpolator;
    Physics::Vehicle vehicle(4);
    interpolator.SetActive(true);
    ZUN::GMatrix out;
    interpolator.Interpolate(out, Pose(0.0f, {}), &vehicle);
    interpolator.Interpolate(out, Pose(0.0f, {}), &vehicle);

    // The simulated heading jumps by 1 rad: the shown one follows over several steps.
    const ZUN::GQuaternion target = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, 1.0f);
    float previous = AngleBetween(interpolator.GetShownOrientation(), target);
    EXPECT_NEAR(previous, 1.0f, 1e-4f);
    // Added after the settling calls, so exactly the ten steps below fade it.
    interpolator.AddPositionError({2.0f, 0.0f, 0.0f});
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        interpolator.Interpolate(out, Pose(1.0f, {10.0f, 0.0f, 0.0f}), &vehicle);
        const float left = AngleBetween(interpolator.GetShownOrientation(), target);
        // Once the gap reads exactly 0 it cannot shrink further, so the strict comparison applies
        // only while some angle is left.
        if (previous > 0.0f) {
            EXPECT_LT(left, previous) << i;
            ++steps;
        }
        previous = left;
    }
    EXPECT_EQ(previous, 0.0f) << "turned through";
    EXPECT_GE(steps, 3) << "over several steps, not at once";
    // Each step keeps 0.925 of the error: after ten, 2 * 0.4586 is about 0.917, which puts the
    // shown x near 10.917.
    EXPECT_NEAR(interpolator.m_vError.x, 2.0f * std::pow(0.925f, 10.0f), 1e-4f);
    EXPECT_NEAR(out.m[3][0], 10.0f + interpolator.m_vError.x, 1e-4f) << "shown at the simulated position plus the error";
    for (int i = 0; i < 200; ++i) interpolator.Interpolate(out, Pose(1.0f, {10.0f, 0.0f, 0.0f}), &vehicle);
    EXPECT_NEAR(AngleBetween(interpolator.GetShownOrientation(), target), 0.0f, 1e-3f);
}

TEST(GraphicsInterpolator, SwitchingOnKeepsHowLongItWasOff)
{
    CXR_GraphicsInterpolator interpolator;
    Physics::Vehicle vehicle(4);
    interpolator.SetActive(true);
    EXPECT_FLOAT_EQ(interpolator.GetActivationTime(), 0.3f) << "at least the shortest time";
    ZUN::GMatrix out;
    // 25 steps of 0.04 s add up to 1 s, past the 0.6 s limit, which is applied only at the
    // switch-off below.
    for (int i = 0; i < 25; ++i) interpolator.Interpolate(out, Pose(0.0f, {}), &vehicle, 0.04f);
    EXPECT_NEAR(interpolator.GetTimer(), 1.0f, 1e-4f);
    interpolator.SetActive(false);
    EXPECT_FLOAT_EQ(interpolator.GetTimer(), 0.6f) << "clamped to the longest time";
    // Switching on takes the clamped 0.6 as the activation time and restarts the timer from zero.
    interpolator.SetActive(true);
    EXPECT_FLOAT_EQ(interpolator.GetActivationTime(), 0.6f);
    EXPECT_FLOAT_EQ(interpolator.GetTimer(), 0.0f);
}
