// The curves and the smoothing filter that shape controller axes and analogue commands.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/genericlib/HalvingTimeFilter.h"
#include "libs/genericlib/InputFilteringFunction.h"
#include "libs/genericlib/PowFunction.h"

TEST(PowFunction, KeepsTheSignOfItsArgument)
{
    struct Case {
        float exponent, x, expected;
    };
    const Case cases[] = {
        {2.0f, -0.5f, -0.25f}, {2.0f, 0.5f, 0.25f}, {1.0f, -0.3f, -0.3f}, {0.5f, 0.25f, 0.5f},
        {0.5f, -0.25f, -0.5f}, {3.0f, 0.0f, 0.0f},  {2.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        ZUN::PowFunction f(c.exponent);
        EXPECT_FLOAT_EQ(f.Evaluate(c.x), c.expected) << c.exponent << " " << c.x;
    }
    EXPECT_FLOAT_EQ(ZUN::PowFunction().Exponent, 1.0f);
}

TEST(InputFilteringFunction, DeadZoneBelowSaturationAboveCurveBetween)
{
    ZUN::PowFunction identity;
    ZUN::InputFilteringFunction f(&identity);
    f.m_fLow = 0.1f;
    f.m_fHigh = 0.9f;
    EXPECT_FLOAT_EQ(f.Evaluate(0.05f), 0.0f);
    EXPECT_FLOAT_EQ(f.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(f.Evaluate(0.95f), 1.0f);
    EXPECT_FLOAT_EQ(f.Evaluate(0.9f), 1.0f) << "the high threshold itself is saturated";
    EXPECT_FLOAT_EQ(f.Evaluate(0.1f), 0.0f) << "the low threshold goes through the curve at 0";

    // The curve's result is not rescaled by the outer values.
    ZUN::PowFunction square(2.0f);
    ZUN::InputFilteringFunction g(&square);
    g.m_fValueBelow = -7.0f;
    g.m_fValueAbove = 9.0f;
    EXPECT_FLOAT_EQ(g.Evaluate(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(g.Evaluate(-0.1f), -7.0f);
    EXPECT_FLOAT_EQ(g.Evaluate(1.0f), 9.0f);
}

TEST(HalvingTimeFilter, HalvesTheDistanceEveryHalvingTime)
{
    ZUN::HalvingTimeFilter f;
    f.Init(0.5f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(f.Update(1.0f, 0.5f).m_fValue, 0.5f);
    EXPECT_FLOAT_EQ(f.Update(1.0f, 0.5f).m_fValue, 0.75f);

    // A halving time of 0 follows the input at once.
    ZUN::HalvingTimeFilter instant;
    instant.Init(0.1f, 0.0f, 3.0f);
    EXPECT_FLOAT_EQ(instant.Update(-2.0f, 0.1f).m_fValue, -2.0f);

    // The reset flag takes the next input as it is, once.
    f.ResetOnNextUpdate();
    EXPECT_FLOAT_EQ(f.Update(10.0f, 0.5f).m_fValue, 10.0f);
    EXPECT_FLOAT_EQ(f.Update(0.0f, 0.5f).m_fValue, 5.0f);
}

TEST(HalvingTimeFilter, RecomputesTheFactorWhenTheStepChanges)
{
    ZUN::HalvingTimeFilter f;
    f.Init(0.5f, 0.5f, 0.0f);
    f.Update(1.0f, 1.0f); // a whole second: three quarters of the way
    EXPECT_FLOAT_EQ(f.m_fValue, 0.75f);
    EXPECT_FLOAT_EQ(f.m_fTimeStep, 1.0f);
    f.Update(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(f.m_fValue, 0.875f);
    f.Update(1.0f, std::nanf(""));
    EXPECT_TRUE(std::isnan(f.m_fTimeStep));
    EXPECT_FLOAT_EQ(ZUN::LerpFloat(0.25f, 2.0f, 6.0f), 3.0f);
}

TEST(HalvingTimeFilter, AlternatingStepsRecomputeTheFactorAtEveryCall)
{
    ZUN::HalvingTimeFilter f;
    f.Init(0.5f, 0.5f, 0.0f);
    // A whole second takes three quarters of the distance, half a second half of it.
    const float steps[4] = {1.0f, 0.5f, 1.0f, 0.5f};
    const float factors[4] = {0.75f, 0.5f, 0.75f, 0.5f};
    const float values[4] = {0.75f, 0.875f, 0.96875f, 0.984375f};
    for (int i = 0; i < 4; ++i) {
        f.Update(1.0f, steps[i]);
        EXPECT_FLOAT_EQ(f.m_fFactor, factors[i]) << i;
        EXPECT_FLOAT_EQ(f.m_fValue, values[i]) << i;
    }
}
