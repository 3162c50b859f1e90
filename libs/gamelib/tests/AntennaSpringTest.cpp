// The antenna tip's springs: it lags an acceleration and swings back within its bounds,
// keeps its rod length, and a jump of the car leaves its motion alone.
#include <gtest/gtest.h>

#include "libs/gamelib/AntennaSpring.h"

namespace {

// Anchors 1 m apart give a rod of length 1. For each axis the first number is the bound, the
// second the stiffness and the third the damping, so with 100 the bound is far away.
AntennaSpring Rod()
{
    AntennaSpring s;
    s.SetAnchors(ZUN::GVector3{0, 1, 0}, ZUN::GVector3{0, 2, 0});
    s.SetMass(0.5f);
    s.SetLongitudinalAxis(100, 50, 3);
    s.SetLateralAxis(100, 50, 5);
    s.Reset(ZUN::GVector3{0, 0, 0}, ZUN::GMatrix::IDENTITY);
    return s;
}

TEST(AntennaSpring, AForwardAccelerationBendsTheTipBackAndTheRodKeepsItsLength)
{
    AntennaSpring s = Rod();
    EXPECT_FLOAT_EQ(s.GetRodLength(), 1.0f);
    ZUN::GVector3 p{0, 0, 0};
    float speed = 0.0f;
    for (int i = 0; i < 10; ++i) {
        speed += 0.1f; // forward (+z) acceleration of 10 m/s² at 0.01 s steps
        p.z += speed * 0.01f;
        s.Step(0.01f, p, ZUN::GMatrix::IDENTITY);
    }
    EXPECT_LT(s.GetLongitudinal().displacement, 0.0f) << "the tip lags behind";
    EXPECT_FLOAT_EQ(s.GetLateral().displacement, 0.0f);
    EXPECT_LT(s.GetTipPoint().z, p.z);
    EXPECT_NEAR((s.GetTipPoint() - s.GetBaseWorldPoint()).Length(), 1.0f, 1e-4f);
}

TEST(AntennaSpring, AJumpOfTheCarLeavesTheSpringsMotionUnchanged)
{
    AntennaSpring s = Rod();
    ZUN::GVector3 p{0, 0, 0};
    // A small move first gives the spring a velocity; the assertion below guards against comparing
    // zero with zero.
    s.Step(0.01f, ZUN::GVector3{0, 0, 0.005f}, ZUN::GMatrix::IDENTITY);
    const float velocity = s.GetLongitudinal().velocity;
    const float displacement = s.GetLongitudinal().displacement;
    ASSERT_NE(velocity, 0.0f);
    // A squared jump of 0.81: a teleport.
    s.Step(0.01f, ZUN::GVector3{0, 0, 0.005f + 0.9f}, ZUN::GMatrix::IDENTITY);
    EXPECT_FLOAT_EQ(s.GetLongitudinal().velocity, velocity);
    EXPECT_FLOAT_EQ(s.GetLongitudinal().displacement, displacement);
    // 0.77: an acceleration.
    AntennaSpring t = Rod();
    t.Step(0.01f, ZUN::GVector3{0, 0, 0.005f}, ZUN::GMatrix::IDENTITY);
    // 0.88 squared is 0.7744, so the limit between an acceleration and a jump lies between 0.7744
    // and 0.81.
    t.Step(0.01f, ZUN::GVector3{0, 0, 0.005f + 0.88f}, ZUN::GMatrix::IDENTITY);
    EXPECT_NE(t.GetLongitudinal().velocity, velocity);
    (void)p;
}

TEST(AntennaSpring, AnAxisStopsAtItsBoundAndBouncesBackAtThreeTenthsOfItsSpeed)
{
    AntennaSpring::Axis a;
    a.Set(0.1f, 0.0f, 0.0f);
    a.mass = 1.0f;
    a.velocity = 20.0f;
    // Without stiffness and damping the speed stays 20, so the step would move it 20 * 0.01 = 0.2,
    // past the bound of 0.1; it stops there and turns to -0.3 * 20 = -6.
    a.Step(0.0f, 0.01f);
    EXPECT_FLOAT_EQ(a.displacement, 0.1f);
    EXPECT_FLOAT_EQ(a.velocity, -6.0f);
    EXPECT_FLOAT_EQ(a.lowerBound, -0.1f);
    AntennaSpring::Axis b;
    b.Set(100, 50, 3);
    b.mass = 0.5f;
    b.displacement = 0.2f;
    b.Step(0.0f, 0.01f);
    // a = -(3·0 + 50·0.2) / 0.5 = -20
    EXPECT_FLOAT_EQ(b.acceleration, -20.0f);
    EXPECT_FLOAT_EQ(b.velocity, -0.2f);
    // The new velocity moves the axis: 0.2 - 0.2 * 0.01 = 0.198. With the old velocity of 0 it
    // would stay at 0.2.
    EXPECT_FLOAT_EQ(b.displacement, 0.198f);
}

} // namespace
