// The turbo charger's lag and intake pressure, and the engine's anti-lag with its flame.
#include <gtest/gtest.h>

#include "libs/genericlib/Random.h"
#include "libs/physics/Engine.h"
#include "libs/physics/TurboCharger.h"

using Physics::Engine;
using Physics::TurboCharger;

namespace {

struct TurboEngine {
    TurboEngine()
    {
        Engine::Properties p;
        p.hasTurbo = true;
        EXPECT_TRUE(engine.SetProperties(p));
        turbo = engine.GetTurboCharger();
    }
    // The turbine's target: one step of 1/6 s closes the whole gap (inertia 10 x 60 / 6).
    float TargetAt(float exhaustPressure, float efficiency)
    {
        turbo->m_efficiency = efficiency;
        turbo->m_turbineRPM = 0.0f;
        engine.m_exhaustManifoldPressure = exhaustPressure;
        turbo->Step(1.0f / 6.0f);
        return turbo->GetTurbineRpm() / 150000.0f;
    }
    Engine engine;
    TurboCharger* turbo = nullptr;
};

} // namespace

TEST(TurboCharger, CreatedWithTheFirstTurboRecordAndKept)
{
    Engine e;
    EXPECT_TRUE(e.SetProperties(Engine::Properties()));
    EXPECT_EQ(e.GetTurboCharger(), nullptr);
    Engine::Properties p;
    p.hasTurbo = true;
    ASSERT_TRUE(e.SetProperties(p));
    TurboCharger* turbo = e.GetTurboCharger();
    ASSERT_NE(turbo, nullptr);
    EXPECT_EQ(turbo->m_engine, &e);
    EXPECT_FLOAT_EQ(turbo->m_minIntakePressure, 0.7f);
    EXPECT_FLOAT_EQ(turbo->m_maxIntakePressure, 1.0f);
    EXPECT_FLOAT_EQ(turbo->m_limiterTargetFloor, 0.7f);
    p.hasTurbo = false;
    ASSERT_TRUE(e.SetProperties(p));
    EXPECT_EQ(e.GetTurboCharger(), turbo);
}

TEST(TurboCharger, StandingTurbineGivesSeventyPercentIntake)
{
    TurboEngine t;
    t.engine.SetThrottle(1.0f);
    t.engine.m_sData.fRps = 6 * 52.35987854f;
    t.engine.ComputeTorque();
    EXPECT_FLOAT_EQ(t.engine.m_intakeManifoldPressure, 0.7f);
    EXPECT_NEAR(t.engine.GetTorque(), (-0.4f + (0.7f + 0.4f) * 1.0f) * 450.0f, 1e-2f);
    t.turbo->m_turbineRPM = 150000.0f;
    t.engine.ComputeTorque();
    EXPECT_FLOAT_EQ(t.engine.m_intakeManifoldPressure, 1.0f);
}

TEST(TurboCharger, TargetFollowsTheExhaustPressure)
{
    struct Case {
        float pressure;
        float efficiency;
        float target; // fraction of m_maxRPM
    };
    const Case cases[] = {
        {0.3f, 1.0f, 0.0f},                          // at the minimum pressure
        {0.1f, 1.0f, 0.0f},                          // below it
        {0.3f + 0.7f * 0.3f, 1.0f, 0.5f},            // half way to the pressure of full speed
        {0.72f, 1.0f, 1.0f},                         // the pressure of full speed
        {1.0f, 1.0f, 0.7f},                          // on to 1: the loss at the limiter
        {5.0f, 1.0f, 0.7f},
        {0.72f, 0.5f, 0.0f},                         // a quarter of the pressure counts
        {4.0f, 0.5f, 0.5f},                          // capped at the efficiency
        {0.3f + 0.7f * 0.3f * 0.5f, 1.0f, 0.25f},
    };
    TurboEngine t;
    for (const Case& c : cases)
        EXPECT_NEAR(t.TargetAt(c.pressure, c.efficiency), c.target, 1e-5f) << c.pressure << " x " << c.efficiency;
}

TEST(TurboCharger, TurbineLagsAndStaysWithinItsRange)
{
    TurboEngine t;
    t.turbo->m_turbineRPM = 0.0f;
    t.engine.m_exhaustManifoldPressure = 0.72f;
    t.turbo->Step(0.01f);
    EXPECT_NEAR(t.turbo->GetTurbineRpm(), 150000.0f / 10.0f * 0.01f * 60.0f, 1e-2f);
    // A step longer than the lag would overshoot: held at the range's ends.
    t.turbo->Step(10.0f);
    EXPECT_EQ(t.turbo->GetTurbineRpm(), 150000.0f);
    t.engine.m_exhaustManifoldPressure = 0.0f;
    t.turbo->Step(10.0f);
    EXPECT_EQ(t.turbo->GetTurbineRpm(), 0.0f);
}

TEST(TurboCharger, EfficiencyDamageAndRepair)
{
    TurboEngine t;
    t.turbo->SetEfficiencyDamage(0.4f);
    EXPECT_FLOAT_EQ(t.turbo->GetEfficiency(), 0.6f);
    t.turbo->SetEfficiencyDamage(2.0f);
    EXPECT_EQ(t.turbo->GetEfficiency(), 0.0f);
    t.turbo->SetEfficiencyDamage(-1.0f);
    EXPECT_EQ(t.turbo->GetEfficiency(), 1.0f);
    t.turbo->SetEfficiencyDamage(0.4f);
    t.engine.Repair();
    EXPECT_EQ(t.turbo->GetEfficiency(), 1.0f);
}

TEST(AntiLag, HoldsTheExhaustPressureWhileTheThrottleIsClosed)
{
    TurboEngine t;
    Engine& e = t.engine;
    const float target = 0.3f + 0.08f * 0.3f;
    EXPECT_FLOAT_EQ(target, 0.324f);

    e.SetThrottle(0.1f);
    e.m_exhaustManifoldPressure = 0.081f;
    e.UpdateAntiLag();
    EXPECT_FLOAT_EQ(e.m_exhaustManifoldPressure, 0.324f);
    EXPECT_FLOAT_EQ(e.m_antiLagIntervention, 0.75f);

    // Already above the target: no intervention and no draw, but the pressure is set.
    e.m_sData.fRps = 500.0f; // well above the flame's 3000 rpm
    const uint32_t word = e.m_uiFlameRandomState;
    e.m_exhaustManifoldPressure = 0.5f;
    e.UpdateAntiLag();
    EXPECT_EQ(e.m_antiLagIntervention, 0.0f);
    EXPECT_FALSE(e.HasAntiLagFlame());
    EXPECT_EQ(e.m_uiFlameRandomState, word);
    EXPECT_FLOAT_EQ(e.m_exhaustManifoldPressure, 0.324f);

    // At full throttle it does nothing and clears the flame.
    e.m_antiLagFlame = true;
    e.SetThrottle(1.0f);
    e.m_exhaustManifoldPressure = 0.1f;
    e.UpdateAntiLag();
    EXPECT_EQ(e.m_antiLagIntervention, 0.0f);
    EXPECT_FALSE(e.HasAntiLagFlame());
    EXPECT_EQ(e.m_exhaustManifoldPressure, 0.1f);

    // Through the torque step: a closed throttle keeps the turbine's target near 0.057.
    e.SetThrottle(0.0f);
    e.ComputeTorque();
    EXPECT_FLOAT_EQ(e.m_exhaustManifoldPressure, 0.324f);
    EXPECT_NEAR(t.TargetAt(e.m_exhaustManifoldPressure, 1.0f), (0.324f - 0.3f) / 0.7f / 0.6f, 1e-5f);
}

TEST(AntiLag, FlameDrawsFromTheEnginesOwnWord)
{
    // Every engine starts from the same word after a reset, so replays repeat the flames.
    TurboEngine a, b;
    a.engine.m_sData.fRps = b.engine.m_sData.fRps = 500.0f;
    uint32_t expectedWord = Engine::kFlameRandomSeed;
    int flames = 0;
    for (int i = 0; i < 400; ++i) {
        for (TurboEngine* t : {&a, &b}) {
            t->engine.SetThrottle(0.0f);
            t->engine.m_exhaustManifoldPressure = 0.0f;
            t->engine.UpdateAntiLag();
        }
        const bool expected = RandomUnitFloat(&expectedWord) > 0.98f;
        EXPECT_EQ(a.engine.HasAntiLagFlame(), expected) << i;
        EXPECT_EQ(b.engine.HasAntiLagFlame(), expected) << i;
        flames += expected;
    }
    EXPECT_GT(flames, 0);
    EXPECT_LT(flames, 30);
    a.engine.Reset();
    EXPECT_EQ(a.engine.m_uiFlameRandomState, Engine::kFlameRandomSeed);

    // Below the flame's engine speed nothing is drawn.
    a.engine.m_sData.fRps = 2000.0f / 9.549296f;
    a.engine.m_exhaustManifoldPressure = 0.0f;
    a.engine.UpdateAntiLag();
    EXPECT_GT(a.engine.m_antiLagIntervention, 0.0f);
    EXPECT_EQ(a.engine.m_uiFlameRandomState, Engine::kFlameRandomSeed);

    // A word equal to the mask is state 0: the draw gives 0 and stores the mask minus 1.
    a.engine.m_sData.fRps = 500.0f;
    a.engine.m_uiFlameRandomState = kRandomSeedMask;
    a.engine.m_exhaustManifoldPressure = 0.0f;
    a.engine.UpdateAntiLag();
    EXPECT_FALSE(a.engine.HasAntiLagFlame());
    EXPECT_EQ(a.engine.m_uiFlameRandomState, kRandomSeedMask - 1);
    EXPECT_EQ(a.engine.m_uiFlameRandomState ^ kRandomSeedMask, 7u) << "the next draw starts from state 7";
}
