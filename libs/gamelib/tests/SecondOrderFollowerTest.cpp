// The damped follower: its first steps worked out by hand, settling on a still target, and
// a reset that keeps the parameters.
#include <gtest/gtest.h>

#include "libs/gamelib/SecondOrderFollower.h"

namespace {

TEST(SecondOrderFollower, StepsAccelerateTowardsTheTargetAndItsRate)
{
    SecondOrderFollower f({2.0f, 0.0f, 0.5f, 0.25f});
    f.Step(0.1f, 1.0f, 0.0f);
    // The value moves with what it had; the new acceleration -4k(k(x - t) + c1 v + c2 (v - r)).
    EXPECT_FLOAT_EQ(f.value, 0.0f);
    EXPECT_FLOAT_EQ(f.acceleration, 16.0f);
    EXPECT_FLOAT_EQ(f.rate, 0.8f);
    f.Step(0.1f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(f.value, 0.16f);
    EXPECT_FLOAT_EQ(f.acceleration, 8.64f);
    EXPECT_FLOAT_EQ(f.rate, 2.032f);
    // A target moving away pulls harder through the rate term.
    SecondOrderFollower moving({2.0f, 0.0f, 0.5f, 0.25f});
    moving.Step(0.1f, 1.0f, 4.0f);
    EXPECT_FLOAT_EQ(moving.acceleration, 24.0f);
}

TEST(SecondOrderFollower, SettlesOnAStillTargetAndResetsItsStateOnly)
{
    SecondOrderFollower f({4.0840702f, 0.026923077f, 0.2f, 0.6f});
    for (int i = 0; i < 400; ++i) f.Step(0.016f, -0.3f, 0.0f);
    EXPECT_NEAR(f.value, -0.3f, 1e-4f);
    EXPECT_NEAR(f.rate, 0.0f, 1e-3f);
    f.lastTarget = 1.0f;
    f.ResetState();
    EXPECT_EQ(f.value, 0.0f);
    EXPECT_EQ(f.rate, 0.0f);
    EXPECT_EQ(f.acceleration, 0.0f);
    EXPECT_EQ(f.lastTarget, 0.0f);
    EXPECT_FLOAT_EQ(f.params.stiffness, 4.0840702f);
}

} // namespace
