/*
 * Runs the camera library's equation solvers, matrix clean-up, easing curves and interpolators on
 * inputs whose answers can be worked out by hand. Besides the values, the expectations fix
 * conventions that callers depend on: result codes, the order of roots, and what comes back when
 * there is no usable answer. The tests share no state, so each stands alone.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/targets/MathFunctions.h"

using namespace cameralib;

TEST(MathFunctions, QuadraticCodesAndRoots)
{
    // Code 2 is two real roots, larger first: x² - 3x + 2 gives 2, then 1. Code 1 is a double
    // root, stored twice. Code 0 is a complex pair stored as real and imaginary part: 1, 2, 5 has
    // discriminant 4 - 20 = -16, so -1 and 2. Code 3 is the linear case and code 4 has no x term
    // at all, giving FLT_MAX.
    struct Case {
        float a, b, c;
        int code;
        float r0, r1;
    } cases[] = {
        {0, 0, 5, 4, FLT_MAX, 0}, {1, -3, 2, 2, 2, 1}, {1, 2, 5, 0, -1, 2}, {0, 2, -1, 3, 0.5f, 0}, {1, -2, 1, 1, 1, 1},
    };
    for (const Case& k : cases) {
        // No case expects -9 in a slot or -1 as code, so an output left unwritten shows up as a
        // failure.
        float out[2] = {-9, -9};
        int code = -1;
        SolveQuadratic(k.a, k.b, k.c, out, code);
        EXPECT_EQ(code, k.code) << k.a << " " << k.b << " " << k.c;
        EXPECT_FLOAT_EQ(out[0], k.r0);
        EXPECT_FLOAT_EQ(out[1], k.r1);
    }
}

TEST(MathFunctions, CubicBranches)
{
    float out[3];
    float disc = 1;
    // The arguments are the coefficients after a leading 1: s³ + 2.5s² = s²(s + 2.5), with roots
    // -2.5 and a double 0.
    SolveCubic(2.5f, 0, 0, out, disc);
    EXPECT_EQ(out[0], -2.5f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(disc, 0.0f);

    // s³ - 1.5s² + 0.25 = (s - 0.5)(s² - s - 0.5). A negative disc means three real roots, and
    // they come unsorted: largest, smallest, middle.
    SolveCubic(-1.5f, 0, 0.25f, out, disc);
    EXPECT_LT(disc, -1e-10f);
    EXPECT_NEAR(out[0], 1.3660254f, 1e-5f);
    EXPECT_NEAR(out[1], -0.3660254f, 1e-5f);
    EXPECT_NEAR(out[2], 0.5f, 1e-5f);

    // s³ - 1 = 0: one real root 1 and the pair -0.5 ± 0.866i.
    SolveCubic(0, 0, -1, out, disc);
    // With a positive disc the last two slots hold a real and an imaginary part, not roots, so
    // disc must be looked at before they are used.
    EXPECT_GT(disc, 1e-10f);
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(out[1], -0.5f, 1e-5f);
    EXPECT_NEAR(out[2], 0.8660254f, 1e-5f);

    // (s - 1)²(s + 2) = s³ - 3s + 2: a double root.
    SolveCubic(0, -3, 2, out, disc);
    EXPECT_EQ(disc, 0.0f);
    EXPECT_NEAR(out[0], -2.0f, 1e-4f);
    EXPECT_NEAR(out[1], 1.0f, 1e-4f);
}

TEST(MathFunctions, TimeToParameterSolvesTheTimeCurve)
{
    EXPECT_NEAR(TimeToParameter(0.5f, 0, 0, 1, 0), 0.5f, 1e-6f);
    // With end values 0 and 1 and both slopes 1 the cubic collapses to s itself, so the parameter
    // must equal the time.
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) EXPECT_NEAR(TimeToParameter(t, 0, 1, 1, 1), t, 1e-6f) << t;
    // Ease-in-out keys: the solved parameter puts the curve back on t.
    for (float t : {0.2f, 0.7f}) {
        float s = TimeToParameter(t, 0, 0, 1, 0);
        EXPECT_NEAR(-2 * s * s * s + 3 * s * s, t, 1e-5f);
    }
    // The only solution is s = 5. The 0 returned instead looks the same as a genuine answer for t
    // = 0.
    EXPECT_EQ(TimeToParameter(5.0f, 0, 1, 1, 1), 0.0f); // no root in [0, 1]
}

TEST(MathFunctions, PickUnitRootTakesTheFirstInRange)
{
    float a[] = {-1, 1.5f, 0.3f, 0.7f};
    EXPECT_EQ(PickUnitRoot(a, 4), 0.3f);
    // The count bounds the search: the first two entries, -1 and 1.5, are both out of range, which
    // leaves the fallback 0.
    EXPECT_EQ(PickUnitRoot(a, 2), 0.0f);
    float b[] = {0, 0.5f};
    // Shows that 0 counts as in range; if it did not, 0.5 would come back.
    EXPECT_EQ(PickUnitRoot(b, 2), 0.0f);
}

TEST(MathFunctions, OrthonormalizeKeepsForwardAndPosition)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m(0, 0) = 2, m(0, 1) = 0.3f;
    m(1, 0) = 0.2f, m(1, 1) = 3;
    m(2, 0) = 0, m(2, 1) = 0, m(2, 2) = 4;
    m(3, 0) = 7, m(3, 1) = 8, m(3, 2) = 9;
    OrthonormalizeMatrix(m);
    EXPECT_FLOAT_EQ(m(2, 2), 1.0f);
    // Up comes from forward x right, so it leans with the old right row.
    EXPECT_NEAR(m(1, 0), -0.3f / std::sqrt(4.09f), 1e-6f);
    // Dot products of the three axis rows: 1 with themselves, 0 with each other.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float d = m(i, 0) * m(j, 0) + m(i, 1) * m(j, 1) + m(i, 2) * m(j, 2);
            EXPECT_NEAR(d, i == j ? 1.0f : 0.0f, 1e-6f) << i << j;
        }
    EXPECT_EQ(m(3, 0), 7.0f);
    EXPECT_EQ(m(3, 2), 9.0f);
}

TEST(CameraMaths, EasingCurves)
{
    // Inputs outside 0 to 1 give the end values (-2 gives 0, 4 gives 1), and the unknown types 8
    // and -1 give 0. Type 2 stops just short of 1, at about 0.9933.
    struct Case {
        int type;
        float x, value;
    } cases[] = {
        {0, 0.3f, 0.3f},       {1, 0.5f, 0.4375f}, {2, 1.0f, 1.0f - std::exp(-5.0f)}, {3, 0.5f, 0.875f},
        {4, 1.0f, 1.0f},       {5, 1.0f, 1.0f},    {6, 1.0f, 1.0f},                   {7, 1.0f, 1.0f},
        {1, -2.0f, 0.0f},      {3, 4.0f, 1.0f},    {8, 0.5f, 0.0f},                   {-1, 0.5f, 0.0f},
        {4, 0.5f, (0.4375f + (1 - (1 - 0.4375f * 0.4375f) * (1 - 0.4375f * 0.4375f))) / 2},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateTimeFunction(c.type, c.x), c.value, 1e-6f) << c.type << " " << c.x;
}

TEST(CameraMaths, PlanarInterpolateOppositeVectorsTurnCounterClockwise)
{
    // A half turn has no shorter side, so the direction is a convention: from (1, 0) through (0,
    // 1), 45 degrees at t = 0.25.
    struct Case {
        float t, x, y;
    } cases[] = {{0.25f, 0.70710678f, 0.70710678f}, {0.5f, 0, 1}, {0.75f, -0.70710678f, 0.70710678f}};
    for (const Case& c : cases) {
        ZUN::GVector2 r = PlanarInterpolate(c.t, {1, 0}, {-1, 0}, false);
        EXPECT_NEAR(r.x, c.x, 1e-5f);
        EXPECT_NEAR(r.y, c.y, 1e-5f);
        // With the last argument true, opposite vectors are not turned and the first one comes
        // back.
        ZUN::GVector2 kept = PlanarInterpolate(c.t, {1, 0}, {-1, 0}, true);
        EXPECT_EQ(kept.x, 1.0f);
        EXPECT_EQ(kept.y, 0.0f);
    }
    // Length and angle are blended separately: halfway from 2 to 4 is 3, at 45 degrees.
    ZUN::GVector2 half = PlanarInterpolate(0.5f, {2, 0}, {0, 4}, false);
    EXPECT_NEAR(half.Length(), 3.0f, 1e-5f);
    EXPECT_NEAR(half.x, half.y, 1e-5f);
}

TEST(CameraMaths, InterpolatePointPaths)
{
    ZUN::GVector3 a{1, 0, 0}, b{0, 2, 1}, up{0, 1, 0}, zero{0, 0, 0};
    ZUN::GVector3 line = InterpolatePoint(0.5f, 1, a, b, zero, up);
    EXPECT_FLOAT_EQ(line.x, 0.5f);
    EXPECT_FLOAT_EQ(line.y, 1.0f);
    // Cylindrical: the turn about y is even, the height linear.
    ZUN::GVector3 cyl = InterpolatePoint(0.5f, 2, a, b, zero, up);
    EXPECT_NEAR(cyl.y, 1.0f, 1e-5f);
    EXPECT_NEAR(cyl.x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(cyl.z, 0.70710678f, 1e-5f);
    // Spherical about a centre: the distance to the centre goes linearly.
    ZUN::GVector3 c{1, 1, 1};
    // Both offsets are level with the centre, so the height stays at 1 while the distance goes
    // from 2 to 4.
    ZUN::GVector3 sph = InterpolatePoint(0.5f, 3, c + ZUN::GVector3{2, 0, 0}, c + ZUN::GVector3{0, 0, 4}, c, up);
    EXPECT_NEAR((sph - c).Length(), 3.0f, 1e-5f);
    EXPECT_NEAR(sph.y, 1.0f, 1e-5f);
    // Type 9 is none of the three above; the height still runs linearly, a quarter of the way from
    // 0 to 2.
    ZUN::GVector3 other = InterpolatePoint(0.25f, 9, a, b, zero, up);
    EXPECT_FLOAT_EQ(other.y, 0.5f);
}
