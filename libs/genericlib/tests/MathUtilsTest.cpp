/*
 * Checks the small numeric helpers, the colour packing and the half-float conversion, mostly by
 * running tables of inputs against pinned results. The tests share no state and can run in any
 * order. Most comparisons are exact, so even a change in the last bit of a result shows up. The
 * tables concentrate on the ends of each range, on equal operands and on NaN, where a rewritten
 * helper would most easily differ.
 */
#include "libs/genericlib/ColourPacking.h"
#include "libs/genericlib/HalfFloat.h"
#include "libs/genericlib/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// Beyond 0.9999 the result snaps to the end value: 0.99995 gives an arc cosine of exactly 0. The
// comparison is strict, so 0.9999 itself still goes through the library function.
TEST(MathUtils, SafeInverseTrigonometryClampsItsEnds)
{
    struct Case { float x; float acos; float asin; };
    const Case cases[] = {
        {1.0f, 0.0f, 1.5707964f},
        {-1.0f, 3.1415927f, -1.5707964f},
        {0.99995f, 0.0f, 1.5707964f},
        {-0.99995f, 3.1415927f, -1.5707964f},
        {1.5f, 0.0f, 1.5707964f}, // outside the domain: still an answer, not NaN
        {0.0f, std::acos(0.0f), 0.0f},
        {0.5f, std::acos(0.5f), std::asin(0.5f)},
        {0.9999f, std::acos(0.9999f), std::asin(0.9999f)}, // the limit itself is computed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeAcos(c.x), c.acos) << c.x;
        EXPECT_EQ(SafeAsin(c.x), c.asin) << c.x;
    }
}

// Converting a double outside the int32 range is undefined in C++, so such values must be caught
// first. 2147483647.9 still truncates into the range, while 2147483648.0 is one too many and is
// held at INT32_MAX.
TEST(MathUtils, TruncationToInt32KeepsToTheRangeAndReadsNaNAsZero)
{
    struct Case { double value; int32_t expected; };
    const Case cases[] = {
        {1.9, 1}, {-1.9, -1}, {0.0, 0},
        {2147483647.9, INT32_MAX}, {2147483648.0, INT32_MAX}, {1e300, INT32_MAX}, {HUGE_VAL, INT32_MAX},
        {-2147483648.9, INT32_MIN}, {-2147483649.0, INT32_MIN}, {-1e300, INT32_MIN}, {-HUGE_VAL, INT32_MIN},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}

// Addresses are compared because equal values cannot show which operand was returned. On a tie the
// float and pointer helpers give the second operand, while MaxUnsigned and MinInt give the first.
TEST(MathUtils, MinMaxPickTheDocumentedOperandOnEquality)
{
    const float a = 1.0f, b = 1.0f, c = 2.0f;
    EXPECT_EQ(&MinFloat(a, b), &b);
    EXPECT_EQ(&MaxFloat(a, b), &b);
    EXPECT_EQ(&MinFloat(c, a), &a);
    EXPECT_EQ(&MaxFloat(a, c), &c);
    const uint32_t u1 = 5, u2 = 5, u3 = 9;
    EXPECT_EQ(&MaxUnsigned(u1, u2), &u1);
    EXPECT_EQ(&MaxUnsigned(u1, u3), &u3);
    const int32_t i1 = -3, i2 = -3, i3 = -7;
    EXPECT_EQ(&MinInt(i1, i2), &i1);
    EXPECT_EQ(&MinInt(i1, i3), &i3);
    int block[2];
    const void* p1 = &block[0];
    const void* p2 = &block[0];
    const void* p3 = &block[1];
    EXPECT_EQ(&MaxPointer(p1, p2), &p2);
    EXPECT_EQ(MaxPointer(p3, p1), p3);
}

TEST(MathUtils, ClampAndSmallHelpers)
{
    EXPECT_EQ(Clamp(5, 0, 10), 5);
    EXPECT_EQ(Clamp(-1, 0, 10), 0);
    EXPECT_EQ(Clamp(11, 0, 10), 10);
    EXPECT_EQ(Clamp(0.5f, 1.0f, 2.0f), 1.0f);
    EXPECT_EQ(AbsFloat(-2.5f), 2.5f);
    EXPECT_FLOAT_EQ(TanFloat(0.25f), std::tan(0.25f));
    const Rect r = RectFromPositionSize(10, 20, 30, 40);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
    EXPECT_EQ(RectWidth(r), 30);
    EXPECT_EQ(RectHeight(r), 40);
    // The last three rows have their limits reversed and fix the order of the checks: the minimum
    // is tested first. With minimum 1 and maximum 0, 0.5 is below the minimum and gives 1, whereas
    // 2 passes that check and is cut to 0.
    const struct {
        float value, minimum, maximum, clamped;
    } clamps[] = {{5.0f, 0.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 1.0f, 0.0f}, {0.25f, 0.0f, 1.0f, 0.25f},
                  {0.5f, 1.0f, 0.0f, 1.0f}, {-2.0f, 1.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 0.0f, 0.0f}};
    for (const auto& c : clamps)
        EXPECT_EQ(ClampFloat(c.value, c.minimum, c.maximum), c.clamped) << c.value << " " << c.minimum << " " << c.maximum;
}

TEST(ColourPacking, ComponentsBecomeBytesInBlueGreenRedAlphaOrder)
{
    // Components are truncated, not rounded: 0.5 times 255 is 127.5 and is stored as 127.
    const ZUN::GColor c = PackColourFromFloats(1.0f, 0.5f, 0.0f, 1.0f);
    unsigned char bytes[4];
    std::memcpy(bytes, &c, 4);
    EXPECT_EQ(bytes[0], 0);   // blue
    EXPECT_EQ(bytes[1], 127); // green
    EXPECT_EQ(bytes[2], 255); // red
    EXPECT_EQ(bytes[3], 255); // alpha
    EXPECT_EQ(PackColourFromFloats(0.2f, 0.4f, 0.6f, 0.8f).ToARGB(), 0xCC336699u);
    EXPECT_EQ(PackColourFromFloats(std::nanf(""), 0, 0, 0).r, 0);

    ZUN::GColor d;
    SetColorBytes(d, 1, 2, 3, 4);
    EXPECT_EQ(d.ToARGB(), 0x04010203u);
    // Byte 3 is alpha; the three colour bytes must stay as they were.
    SetByteAt3(d, 0xAA);
    EXPECT_EQ(d.ToARGB(), 0xAA010203u);
}

// The rows include both sides of the step from subnormal to normal: 0x03FF is the largest
// subnormal and 0x0400 the smallest normal half. 0x7BFF is the largest finite one.
TEST(HalfToFloat, TheseHalvesGiveTheseFloats)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        uint16_t half;
        float value;
    } cases[] = {
        {0x3C00, 1.0f},   {0xC000, -2.0f},          {0x0001, std::ldexp(1.0f, -24)},
        {0x7BFF, 65504.0f}, {0x7C00, inf},          {0xFC00, -inf},
        {0x0000, 0.0f},   {0x03FF, 1023.0f * std::ldexp(1.0f, -24)}, {0x0400, std::ldexp(1.0f, -14)},
        {0x3555, 0.333251953125f},
    };
    for (const Case& c : cases) EXPECT_EQ(HalfToFloat(c.half), c.value) << std::hex << c.half;
    // The sign needs its own check, since -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    EXPECT_EQ(HalfToFloat(0x8000), 0.0f);
}

// The bits are compared because a NaN never equals itself. The payload is dropped and only the
// sign survives: 0x7C01 becomes 0x7FC00000 and 0xFE00 becomes 0xFFC00000.
TEST(HalfToFloat, EveryNaNIsTheOneQuietNaNWithItsSign)
{
    for (uint16_t half : {uint16_t(0x7E00), uint16_t(0x7C01), uint16_t(0x7FFF), uint16_t(0xFE00)}) {
        const float f = HalfToFloat(half);
        ASSERT_TRUE(std::isnan(f)) << std::hex << half;
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        EXPECT_EQ(bits, (half & 0x8000u ? 0x80000000u : 0u) | 0x7FC00000u) << std::hex << half;
    }
}

TEST(HalfToFloat, EveryFiniteHalfIsItsMantissaTimesItsPowerOfTwo)
{
    for (uint32_t h = 0; h < 0x10000u; ++h) {
        const uint32_t exponent = (h >> 10) & 0x1Fu, mantissa = h & 0x3FFu;
        // Exponent 31 holds the infinities and NaNs, which have no such product.
        if (exponent == 31) continue;
        // Exponent 0 has no implied leading bit; the others add 1024 to the mantissa. For 0x3C00
        // the exponent is 15 and the mantissa 0, so 1024 times 2 to the power -10 gives 1.
        const double magnitude = exponent == 0 ? std::ldexp(double(mantissa), -24)
                                               : std::ldexp(double(mantissa + 1024), int(exponent) - 25);
        const double expected = h & 0x8000u ? -magnitude : magnitude;
        ASSERT_EQ(double(HalfToFloat(uint16_t(h))), expected) << std::hex << h;
    }
}
