// The world's wind: how its drift is drawn, when it changes, and what the cloth samples.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/Wind.h"
#include "libs/genericlib/Random.h"

using Physics::Wind;
using ZUN::GVector3;

namespace {

// A wind at rest with a chosen drift and state word.
Wind MakeWind(const GVector3& drift, const GVector3& wind = {}, uint32_t state = 12345)
{
    Wind w(1u);
    w.m_vDrift = drift;
    w.m_vWind = wind;
    w.m_uiRandomState = state;
    w.m_fElapsed = 0.0f;
    return w;
}

} // namespace

TEST(Wind, ConstructionDrawsZThenXAndKeepsClearOfCalm)
{
    int drawnAsIs = 0, pushedOut = 0;
    for (uint32_t seed = 1; seed < 4000; seed += 7) {
        uint32_t s = seed;
        const float r1 = RandomUnitFloat(&s);
        const float r2 = RandomUnitFloat(&s);
        const float x = 0.3f * r2 - 0.15f, z = 0.3f * r1 - 0.15f;
        const Wind w(seed);
        EXPECT_EQ(w.m_uiRandomState, s) << "two draws";
        EXPECT_EQ(w.m_vDrift.y, 0.0f);
        for (auto [drawn, got] : {std::pair{x, w.m_vDrift.x}, std::pair{z, w.m_vDrift.z}}) {
            if (std::fabs(drawn) >= 0.1f) {
                EXPECT_EQ(got, drawn) << seed;
                ++drawnAsIs;
            } else {
                EXPECT_EQ(got, drawn > 0.0f ? 0.1f : -0.1f) << seed << " drawn " << drawn;
                ++pushedOut;
            }
        }
        EXPECT_EQ(w.m_vWind.Length(), 0.0f);
        EXPECT_EQ(w.m_fAirTemperature, 20.0f);
    }
    EXPECT_GT(drawnAsIs, 0);
    EXPECT_GT(pushedOut, 0);
}

TEST(Wind, ExactlyOneSecondChangesNothingTheNextStepChangesTheDrift)
{
    const GVector3 drift{0.2f, 0.0f, -0.2f};
    Wind w = MakeWind(drift);
    for (int i = 0; i < 4; ++i) w.Advance(0.25f);
    EXPECT_EQ(w.m_fElapsed, 1.0f);
    EXPECT_TRUE(w.m_vDrift.Equals(drift));
    EXPECT_EQ(w.m_uiRandomState, 12345u);
    EXPECT_FLOAT_EQ(w.m_vWind.x, 0.2f) << "the wind moved in a straight line";
    EXPECT_FLOAT_EQ(w.m_vWind.z, -0.2f);

    w.Advance(0.3f);
    EXPECT_EQ(w.m_fElapsed, 0.0f) << "the excess is dropped";
    EXPECT_FALSE(w.m_vDrift.Equals(drift));
    EXPECT_NE(w.m_uiRandomState, 12345u);
    EXPECT_EQ(w.m_vDrift.y, 0.0f);
}

TEST(Wind, TooStrongADriftIsRedrawnBeforeTurning)
{
    // A wind longer than 0.5 turns the drift by half a turn without drawing, so what the
    // drift becomes shows whether it was redrawn.
    struct Case {
        float drift;
        bool redrawn;
    };
    for (const Case c : {Case{0.45f, true}, Case{0.4f, false}, Case{0.1f, false}, Case{0.09f, true}}) {
        Wind w = MakeWind({c.drift, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f});
        w.Advance(1.5f);
        GVector3 expected{c.drift, 0.0f, 0.0f};
        uint32_t s = 12345;
        if (c.redrawn) {
            const float r1 = RandomUnitFloat(&s);
            const float r2 = RandomUnitFloat(&s);
            expected.Set(0.3f * r2 - 0.15f, 0.0f, 0.3f * r1 - 0.15f);
        }
        EXPECT_EQ(w.m_uiRandomState, s) << c.drift;
        EXPECT_NEAR(w.m_vDrift.x, -expected.x, 1e-6f) << c.drift;
        EXPECT_NEAR(w.m_vDrift.z, -expected.z, 1e-6f) << c.drift;
        EXPECT_EQ(w.m_vDrift.y, 0.0f);
    }
}

TEST(Wind, DriftReversesEverySecondWhileTheWindIsStrong)
{
    Wind w = MakeWind({0.3f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.0f});
    float sign = 1.0f;
    for (int second = 0; second < 4 && w.m_vWind.Length() > 0.5f; ++second) {
        // Four steps of 0.25 s, then one more: the change comes with the fifth.
        for (int i = 0; i < 5; ++i) w.Advance(0.25f);
        sign = -sign;
        EXPECT_NEAR(w.m_vDrift.x, sign * 0.3f, 1e-6f) << second;
        EXPECT_EQ(w.m_uiRandomState, 12345u) << "a reversal draws nothing";
    }
}

TEST(Wind, CalmWindTurnsAndStretchesTheDriftAtRandom)
{
    Wind w = MakeWind({0.2f, 0.0f, 0.0f});
    w.Advance(1.01f);
    // Three draws: the turn, the x factor and the z factor.
    uint32_t s = 12345;
    for (int i = 0; i < 3; ++i) RandomUnitFloat(&s);
    EXPECT_EQ(w.m_uiRandomState, s);
    // Turned by an angle in [-180, 0) and each component scaled by at most 1.2.
    const float length = w.m_vDrift.Length();
    EXPECT_GT(length, 0.2f / 1.2f / 1.2f);
    EXPECT_LT(length, 0.2f * 1.2f);
}

TEST(Wind, GustAtTheOriginIsTheWindAndRipplesElsewhere)
{
    const Wind w = MakeWind({0.2f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(w.SampleGust({0.0f, 0.0f, 0.0f}).Equals(w.m_vWind));
    const GVector3 g = w.SampleGust({0.05f, 0.0f, 0.0f});
    const float s = 0.3f * std::sin(1.0f);
    EXPECT_NEAR(g.x, 1.0f + s, 1e-6f);
    EXPECT_NEAR(g.y, 2.0f + s, 1e-6f);
    EXPECT_NEAR(g.z, 3.0f + s, 1e-6f);
}

TEST(Wind, WorldAdvancesItsWind)
{
    Physics::World world(nullptr);
    Wind& w = world.GetWind();
    w = MakeWind({0.2f, 0.0f, 0.1f});
    world.UpdateWind(0.5f);
    EXPECT_FLOAT_EQ(w.m_vWind.x, 0.1f);
    EXPECT_FLOAT_EQ(w.m_vWind.z, 0.05f);
    EXPECT_EQ(w.m_fElapsed, 0.5f);
}
