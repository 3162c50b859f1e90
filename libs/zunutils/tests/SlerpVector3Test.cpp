/*
 * Checks that SlerpVector3 turns the direction at an even rate while blending the length linearly,
 * and what it does where two vectors define no plane to turn in.
 */
#include <gtest/gtest.h>

#include "libs/zunutils/SlerpVector3.h"

using ZUN::GVector3;
using ZUNUtilities::SlerpVector3;

TEST(SlerpVector3, TurnsEvenlyAndScalesLinearly)
{
    GVector3 out;
    // Lengths 2 and 4 meet at 3, and half of the right angle is 45 degrees, so x and y are both
    // about 2.121.
    SlerpVector3(out, 0.5f, {2, 0, 0}, {0, 4, 0}, false);
    EXPECT_NEAR(out.Length(), 3.0f, 1e-5f);
    EXPECT_NEAR(out.x, out.y, 1e-5f);
    EXPECT_NEAR(out.z, 0.0f, 1e-6f);
}

TEST(SlerpVector3, ParallelShortAndOppositeCases)
{
    struct Case {
        GVector3 a, b;
        bool noHalfTurn;
        float t;
        GVector3 expected;
    } cases[] = {
        {{1, 0, 0}, {3, 0, 0}, false, 0.5f, {2, 0, 0}},           // same way: straight
        {{0, 0, 0}, {0, 2, 0}, false, 0.25f, {0, 0.5f, 0}},       // short: straight
        {{1, 0, 0}, {-1, 0, 0}, true, 0.7f, {1, 0, 0}},           // opposite, kept
        {{0, 1, 0}, {0, -1, 0}, false, 0.0f, {0, 1, 0}},          // opposite, start
        {{0, 1, 0}, {0, -1, 0}, false, 1.0f, {0, -1, 0}},         // opposite, end
    };
    for (const Case& c : cases) {
        GVector3 out;
        SlerpVector3(out, c.t, c.a, c.b, c.noHalfTurn);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-5f);
    }
    // Half-way through a half turn: square to both ends, at the mean length.
    GVector3 mid;
    // Many perpendicular directions would do, so only y and the length, the mean of 1 and 3, are
    // checked.
    SlerpVector3(mid, 0.5f, {0, 1, 0}, {0, -3, 0}, false);
    EXPECT_NEAR(mid.y, 0.0f, 1e-5f);
    EXPECT_NEAR(mid.Length(), 2.0f, 1e-5f);
}
