// Float comparisons with the game's tolerance, the speed unit and the rotation by rows.
#include "libs/genericlib/FloatCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The pairs straddle the tolerance. 1.0005 against 1.0 differs by about 0.0005, so neither is
// clearly greater and each counts as greater or near; 1.002 against 1.0 passes both tests one way
// round and fails both the other.
TEST(FloatCompare, ComparisonsReadDifferencesBelowAThousandthAsEqual)
{
    struct Case {
        float a, b;
        bool clearlyGreater, greaterOrNear;
    } cases[] = {
        {1.0005f, 1.0f, false, true}, {1.0f, 1.0005f, false, true}, {1.002f, 1.0f, true, true},
        {1.0f, 1.002f, false, false}, {0.102f, 0.1f, true, true},   {0.1005f, 0.1f, false, true},
        {0.0f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsClearlyGreater(c.a, c.b), c.clearlyGreater) << c.a << " " << c.b;
        EXPECT_EQ(IsGreaterOrNear(c.a, c.b), c.greaterOrNear) << c.a << " " << c.b;
    }
}

TEST(FloatCompare, UnitsAndRotationByRows)
{
    // 27.78 times 3.6 is 100.008.
    EXPECT_NEAR(ToKilometresPerHour(27.78f), 100.008f, 1e-4f);
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[0][0] = 1; m.m[0][1] = 2; m.m[0][2] = 3;
    m.m[1][0] = 4; m.m[1][1] = 5; m.m[1][2] = 6;
    m.m[2][0] = 7; m.m[2][1] = 8; m.m[2][2] = 9;
    m.m[3][0] = 100; // the translation does not count
    // Each component is one row times the vector: 1-3, 4-6 and 7-9 all give -2. Using columns
    // instead would give 1-7 = -6.
    const ZUN::GVector3 r = RotateByRows(ZUN::GVector3{1, 0, -1}, m);
    EXPECT_FLOAT_EQ(r.x, -2.0f);
    EXPECT_FLOAT_EQ(r.y, -2.0f);
    EXPECT_FLOAT_EQ(r.z, -2.0f);
    const ZUN::GVector3 s = RotateByRows(ZUN::GVector3{0, 1, 0}, m);
    EXPECT_FLOAT_EQ(s.x, 2.0f);
    EXPECT_FLOAT_EQ(s.y, 5.0f);
    EXPECT_FLOAT_EQ(s.z, 8.0f);
}

// The bound is exclusive, so 0.001 itself is already not near zero, and NaN must answer false too.
TEST(FloatCompare, NearZeroIsBelowAThousandthEitherSideAndNeverNaN)
{
    struct Case {
        float x;
        bool nearZero;
    } cases[] = {
        {0.0f, true},   {-0.0f, true}, {0.0009f, true}, {-0.0009f, true},  {0.001f, false},
        {-0.001f, false}, {0.5f, false}, {std::nanf(""), false}, {std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNearZero(c.x), c.nearZero) << c.x;
}
