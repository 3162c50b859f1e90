// Half-precision numbers: the bits each float becomes (rounding, subnormals, the ends of
// the range, NaN) and the way back, exact for every half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "libs/network/base/HalfFloat.h"

namespace {

TEST(HalfFloat, FloatsBecomeTheseBits)
{
    struct Case {
        float value;
        uint16_t half;
    } cases[] = {
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {90.0f, 0x55A0},
        {0.1f, 0x2E66},          // 0x3DCCCCCD: the first dropped bit is 0
        {1.0f + 1.0f / 2048.0f, 0x3C01}, // half a unit up: the first dropped bit rounds up
        {2047.0f / 1024.0f + 1.0f / 2048.0f, 0x4000}, // the carry runs into the exponent
        {65504.0f, 0x7BFF},      // the largest half
        {65520.0f, 0x7C00},      // rounds past it: infinity
        {1.0e6f, 0x7C00},
        {-1.0e6f, 0xFC00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {6.103515625e-05f, 0x0400},  // the smallest normal half, 2^-14
        {5.9604645e-08f, 0x0001},    // 2^-24, the smallest subnormal
        {2.0f * 5.9604645e-08f, 0x0002},
        {1.0e-9f, 0x0000},           // below the subnormals
        {std::nanf(""), 0x7FFF},
        {-std::nanf(""), 0xFFFF},
    };
    for (const Case& k : cases) EXPECT_EQ(NET::FloatToHalf(k.value), k.half) << k.value;
}

TEST(HalfFloat, EveryHalfComesBackExactly)
{
    for (uint32_t h = 0; h < 0x10000u; ++h) {
        const float f = NET::HalfToFloat(uint16_t(h));
        const bool nan = (h & 0x7C00u) == 0x7C00u && (h & 0x3FFu);
        if (nan) {
            EXPECT_TRUE(std::isnan(f)) << h;
            continue;
        }
        EXPECT_EQ(NET::FloatToHalf(f), uint16_t(h)) << h;
    }
    EXPECT_EQ(NET::HalfToFloat(0x3555), 0.333251953125f);
    EXPECT_EQ(NET::HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(NET::HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
}

} // namespace
