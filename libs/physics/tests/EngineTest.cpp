// The engine's speeds and torque curve, throttle laws, gear changes and their refusals,
// the clutch coupling, backfires, and the records it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "TestRecords.h"
#include "libs/physics/Engine.h"

using Physics::Engine;

namespace {

// 500 rpm in rad/s, the distance between two points of a mapping: point 6 is 3000 rpm and point 14
// is 7000 rpm.
constexpr float kRpsPerPoint = 52.35987854f;

struct GearboxLog : Physics::GearboxEventsObserver {
    void OnGearboxEvent() override { ++events; }
    int events = 0;
};

// An engine set up with a record, running at a speed with a throttle.
struct TestEngine {
    // A constructor cannot use ASSERT, which returns a value-less result, so a refused record
    // marks the test as failed and the test runs on.
    explicit TestEngine(const Engine::Properties& p = {}) { EXPECT_TRUE(engine.SetProperties(p)); }
    // The throttle and speed must be set before ComputeTorque, which works from both. They stay in
    // the engine afterwards, and the backfire tests rely on that when they call CheckBackfire
    // next.
    float TorqueAt(float rps, float throttle)
    {
        engine.m_sData.fRps = rps;
        engine.SetThrottle(throttle);
        engine.ComputeTorque();
        return engine.GetTorque();
    }
    // Lets a running shift finish without moving the engine's speed.
    void FinishShift()
    {
        // Step holds the speed at idle or above even without torque, so the speed is saved and put
        // back. One second outlasts the shift times used here, 0.2 to 0.4 s. The torque stays 0
        // until it is next computed.
        const float rps = engine.m_sData.fRps;
        engine.m_sData.fTorque = 0.0f;
        engine.Step(1.0f);
        engine.m_sData.fRps = rps;
    }
    Engine engine;
};

} // namespace

TEST(Engine, DefaultSpeedsAndTheCurvesMaximum)
{
    TestEngine t;
    const Engine& e = t.engine;
    // 1500 rpm. The limiter is 8500 rpm, and the over-rev speed is 1.3 times the limiter.
    EXPECT_NEAR(e.m_rpsIdle, 157.0796f, 1e-3f);
    EXPECT_NEAR(e.m_rpsLimiter, 890.1179f, 1e-3f);
    EXPECT_NEAR(e.m_rpsAutoLimiter, 890.1179f, 1e-3f) << "a negative auto limiter is the limiter";
    EXPECT_NEAR(e.m_rpsOverRev, 1157.153f, 1e-2f);
    // 0.99 at point 13 does not exceed 0.99 x 1: the maximum is point 14.
    EXPECT_NEAR(e.m_fMaxTorqueRps, 733.04f, 1e-2f);
    EXPECT_EQ(e.GetProperties().fMaxTorque, 500.0f);
    EXPECT_EQ(e.GetGear(), 0) << "idles in neutral";
    EXPECT_EQ(e.GetSpeed(), 0.0f);
    EXPECT_EQ(e.GetTurboCharger(), nullptr);
}

TEST(Engine, MappingsInNewtonMetresAreNormalised)
{
    struct Case {
        float peak;      // value at point 10 of the second mapping, the others 100
        float maxTorque; // given
        float expectedMaxTorque;
        float expectedMaxTorqueRps;
    };
    const Case cases[] = {
        {400.0f, 0.0f, 400.0f, 10 * kRpsPerPoint},
        {400.0f, 300.0f, 300.0f, 10 * kRpsPerPoint},
        // No value stands out above the first point: the first one counts.
        {100.0f, 0.0f, 100.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Engine::Properties p;
        for (float& v : p.engineMappings) v = 100.0f;
        // Index 50 of the whole array, but the expected speed is that of point 10: a point's speed
        // counts from the start of its own mapping.
        p.engineMappings[Engine::kMappingPoints + 10] = c.peak;
        p.fMaxTorque = c.maxTorque;
        TestEngine t(p);
        const Engine::Properties& held = t.engine.GetProperties();
        // A given maximum of 0 is replaced by the largest mapping value, and 300 is kept as given.
        // The curve is divided by its own peak in both cases, so 100 becomes 0.25 when the peak is
        // 400.
        EXPECT_EQ(held.fMaxTorque, c.expectedMaxTorque) << c.peak;
        EXPECT_NEAR(t.engine.m_fMaxTorqueRps, c.expectedMaxTorqueRps, 1e-3f) << c.peak;
        EXPECT_FLOAT_EQ(held.engineMappings[Engine::kMappingPoints + 10], 1.0f);
        EXPECT_FLOAT_EQ(held.engineMappings[0], 100.0f / c.peak);
    }
    // Every value below 0.1: the largest counts as 0.1 and nothing exceeds 0.099, so the
    // maximum sits at 0.7 of the limiter.
    Engine::Properties p;
    for (float& v : p.engineMappings) v = 0.05f;
    TestEngine t(p);
    // 0.05 / 0.1 = 0.5, so a curve this low does not reach 1 after scaling.
    EXPECT_FLOAT_EQ(t.engine.GetProperties().engineMappings[5], 0.5f);
    EXPECT_NEAR(t.engine.m_fMaxTorqueRps, t.engine.m_rpsLimiter * 0.7f, 1e-3f);
}

TEST(Engine, CurveEndsAtItsLastPointAndGivesNothingBackwards)
{
    Engine::Properties p;
    // The curve ends at point 39, or 19500 rpm. With the default limiter of 8500 rpm the engine
    // would brake there and the curve would not show.
    p.fRpmLimiter = 30000.0f; // so that the curve's end lies below the limiter
    p.engineMappings[Engine::kMappingPoints - 1] = 0.5f;
    TestEngine t(p);
    // Full throttle without a turbo: the factor is 1, the torque is the curve.
    EXPECT_NEAR(t.TorqueAt(39 * kRpsPerPoint, 1.0f), 250.0f, 1e-2f);
    // Point 45 lies past the end, and the last value holds: 0.5 x 500 = 250.
    EXPECT_NEAR(t.TorqueAt(45 * kRpsPerPoint, 1.0f), 250.0f, 1e-2f);
    EXPECT_EQ(t.TorqueAt(-10.0f, 1.0f), 0.0f);
    // Between two points the curve is linear.
    EXPECT_NEAR(t.TorqueAt(13.5f * kRpsPerPoint, 1.0f), 500.0f * 0.995f, 1e-2f);
}

TEST(Engine, ThrottleLaws)
{
    // At 3000 rpm (point 6) the default curve gives 0.9 x 500.
    const float rps = 6 * kRpsPerPoint;
    const float curve = 450.0f;
    struct Case {
        float zeroTorqueThrottle;
        float throttle;
        float factor;
    };
    // With a negative zeroTorqueThrottle, half throttle gives -0.4 + 0.45 = 0.05, or 22.5 of 450;
    // a straight line from -0.4 to 1 would give 0.3. With 0.2 the torque changes sign there:
    // throttle 0.1 gives half the braking, -90, and 0.6, halfway from 0.2 to 1, gives 0.3 or 135.
    const Case cases[] = {
        {-1.0f, 0.0f, -0.4f}, // engine braking
        {-1.0f, 1.0f, 1.0f},
        {-1.0f, 0.5f, -0.4f + (0.5f + 0.4f) * 0.5f},
        {0.2f, 0.2f, 0.0f},
        {0.2f, 0.1f, -0.5f * 0.4f},
        {0.2f, 0.6f, 0.6f * 0.5f}, // s x 0.5
        {0.2f, 0.0f, -0.4f},
    };
    for (const Case& c : cases) {
        Engine::Properties p;
        p.zeroTorqueThrottle = c.zeroTorqueThrottle;
        TestEngine t(p);
        EXPECT_NEAR(t.TorqueAt(rps, c.throttle), c.factor * curve, 1e-2f)
            << c.zeroTorqueThrottle << " at " << c.throttle;
        // At full throttle this is 314.16 / 890.12, about 0.35. It follows the throttle itself,
        // not the torque factor.
        EXPECT_NEAR(t.engine.m_exhaustManifoldPressure, c.throttle * rps / t.engine.m_rpsLimiter, 1e-6f);
    }
    // Negative release becomes 0: no engine braking at all.
    Engine::Properties p;
    p.fReleaseThrottle = -1.0f;
    TestEngine t(p);
    EXPECT_EQ(t.TorqueAt(rps, 0.0f), 0.0f);
}

TEST(Engine, AboveTheLimiterTheEngineBrakesWhateverTheThrottle)
{
    TestEngine t;
    const float rps = t.engine.m_rpsLimiter + 1.0f;
    const float braking = t.TorqueAt(rps, 1.0f);
    EXPECT_LT(braking, 0.0f);
    // A closed throttle brakes just as hard, so the throttle has no say above the limiter.
    EXPECT_FLOAT_EQ(braking, t.TorqueAt(rps, 0.0f));
    EXPECT_EQ(t.engine.m_exhaustManifoldPressure, 0.0f);
}

TEST(Engine, ShiftIntoSecondTakesTheShiftTimeWithoutTorque)
{
    TestEngine t;
    Engine& e = t.engine;
    const float rps = 6 * kRpsPerPoint;
    ASSERT_TRUE(e.RequestGear(1, false));
    EXPECT_FLOAT_EQ(e.GetShiftTime(), 0.2f);
    // The shift timer still shows 0.2 s here, so torque in 1st does not wait for it.
    EXPECT_NEAR(t.TorqueAt(rps, 1.0f), 450.0f, 1e-2f) << "a shift into 1st gives torque at once";
    t.FinishShift();

    ASSERT_TRUE(e.RequestGear(2, false));
    // The new ratio applies from the request on, while the torque stays cut until the timer ends.
    EXPECT_FLOAT_EQ(e.GetGearRatio(), 3.0f * 2.1f);
    EXPECT_EQ(t.TorqueAt(rps, 1.0f), 0.0f) << "fChangeDownThrottle 0";
    // Two steps of 0.1 s use up the 0.2 s. Step also moves the speed, but TorqueAt sets it again
    // before each check.
    e.Step(0.1f);
    EXPECT_EQ(t.TorqueAt(rps, 1.0f), 0.0f);
    e.Step(0.1f);
    EXPECT_EQ(e.GetShiftTime(), 0.0f);
    EXPECT_NEAR(t.TorqueAt(rps, 1.0f), 450.0f, 1e-2f);
}

TEST(Engine, SecondRequestDuringAShiftIsRefusedUnlessForced)
{
    TestEngine t;
    Engine& e = t.engine;
    ASSERT_TRUE(e.RequestGear(1, false));
    e.Step(0.1f);
    // 0.1 s of the first shift is left, and the refused request leaves the gear at 1st.
    EXPECT_FALSE(e.RequestGear(2, false));
    EXPECT_EQ(e.GetGear(), 1);
    EXPECT_TRUE(e.RequestGear(2, true));
    EXPECT_EQ(e.GetGear(), 2);
    EXPECT_FLOAT_EQ(e.GetShiftTime(), 0.2f) << "the timer restarts";
    t.FinishShift();
    EXPECT_FALSE(e.RequestGear(2, false)) << "the current gear";

    // Synchroniser damage lengthens every shift.
    e.m_sData.gearboxSynchronizerDamage = 0.5f;
    ASSERT_TRUE(e.RequestGear(3, false));
    // 0.2 s plus half of the 0.4 s that full damage would add: 0.4 s.
    EXPECT_FLOAT_EQ(e.GetShiftTime(), 0.2f + 0.5f * 0.4f);
}

TEST(Engine, DownShiftThatWouldOverRevIsRefused)
{
    for (bool allow : {false, true}) {
        Engine::Properties p;
        p.allowOverRevsOnDownShift = allow;
        TestEngine t(p);
        Engine& e = t.engine;
        ASSERT_TRUE(e.RequestGear(3, true));
        t.FinishShift();
        // 3rd to 1st multiplies the speed by 4.2 / 2.
        e.m_sData.fRps = 600.0f;
        // 600 x 4.2 / 2 = 1260 rad/s, above the over-rev speed of about 1157, so the properties
        // decide.
        EXPECT_EQ(e.RequestGear(1, false), allow);
        EXPECT_EQ(e.GetGear(), allow ? 1 : 3);
        if (allow) continue;
        e.m_sData.fRps = 500.0f; // 1050 rad/s in 1st: below the over-rev speed
        // This unforced request also shows that the refusal above started no shift timer, since a
        // running one would block it.
        EXPECT_TRUE(e.RequestGear(1, false));
    }
    TestEngine t;
    t.engine.m_sData.fRps = 800.0f;
    EXPECT_TRUE(t.engine.RequestGear(-1, false)) << "neutral into reverse passes the test";
    EXPECT_TRUE(t.engine.IsInReverse());
    TestEngine standing;
    EXPECT_TRUE(standing.engine.RequestGear(-1, false)) << "also at standstill";
}

TEST(Engine, GearsOutsideTheGearboxAreRefused)
{
    Engine::Properties p;
    p.iNumGears = 5;
    TestEngine t(p);
    // Forcing a request skips the wait for a running shift but not the limits of the gearbox: with
    // five gears, 6 is already outside.
    for (int gear : {6, 7, 100, -2, -100}) EXPECT_FALSE(t.engine.RequestGear(gear, true)) << gear;
    EXPECT_EQ(t.engine.GetGear(), 0);
    EXPECT_TRUE(t.engine.RequestGear(5, true));

    p.hasReverse = false;
    TestEngine noReverse(p);
    EXPECT_FALSE(noReverse.engine.RequestGear(-1, true));
    EXPECT_FALSE(noReverse.engine.IsInReverse());
}

TEST(Engine, BlockedGearLeavesTheGearboxInNeutralAndTellsTheObservers)
{
    TestEngine t;
    Engine& e = t.engine;
    GearboxLog log;
    // Declared after the log and the engine, so it is destroyed before both of the objects it
    // connects.
    SubscriberHelper<Physics::GearboxEventsObserver> link(&log);
    link.SetPublisher(&e.GetGearboxPublisher());

    e.BlockGear(3);
    EXPECT_EQ(e.GetBlockedGear(), 3);
    ASSERT_TRUE(e.RequestGear(2, true));
    // The next request is not forced, so the shift into 2nd must be over or it would be refused
    // for that reason instead.
    t.FinishShift();
    // This refusal changes the state, unlike the others: 2nd is lost, the gearbox drops to
    // neutral, a longer 0.3 s timer starts and the observers get one event.
    EXPECT_FALSE(e.RequestGear(3, false));
    EXPECT_TRUE(e.IsInNeutral());
    EXPECT_FLOAT_EQ(e.GetShiftTime(), 0.3f);
    EXPECT_EQ(log.events, 1);
    EXPECT_FALSE(e.RequestGear(4, false)) << "the missed shift's time runs first";
    EXPECT_EQ(log.events, 1);

    // 1st, the top gear and anything outside are never blocked.
    for (int gear : {1, 6, 0, -1, 7}) {
        // Clearing first makes sure that the -1 checked below does not depend on the gear before.
        e.UnblockGear();
        e.BlockGear(gear);
        EXPECT_EQ(e.GetBlockedGear(), -1) << gear;
    }
    e.BlockGear(5);
    e.Repair();
    EXPECT_EQ(e.GetBlockedGear(), -1);
}

TEST(Engine, CouplingJoinsEngineAndDrivetrainThroughTheClutch)
{
    TestEngine t;
    Engine& e = t.engine;
    e.m_sData.fRps = 500.0f;
    EXPECT_EQ(e.CoupleDrivetrain(12.0f, 3.0f), 12.0f) << "neutral leaves the drivetrain alone";
    EXPECT_EQ(e.m_fClutchSlip, 0.0f);
    ASSERT_TRUE(e.RequestGear(1, true));
    const float g = e.GetGearRatio();
    const float inertia = e.GetProperties().fInertia;
    const float J = 2.0f;
    // The drivetrain is passed as angular momentum and inertia, so its speed is L / J, and times g
    // that is the speed at the engine. With g = 4.2 x 2.1 = 8.82, L is about 90.7.
    const float L = 400.0f * J / g; // the drivetrain turns at 400 rad/s at the engine's side

    // Engaged: both end at one speed, and the momentum (at the engine's side) is kept.
    e.m_sData.fRps = 500.0f;
    // Seen from the engine the drivetrain's inertia is J / (g x g), about 0.0257 against the
    // engine's 0.02. The common speed is (0.02 x 500 + 0.0257 x 400) / 0.0457, about 444 rad/s.
    const float L1 = e.CoupleDrivetrain(L, J);
    EXPECT_NEAR(e.GetSpeed(), g * L1 / J, 1e-2f);
    EXPECT_NEAR(inertia * e.GetSpeed() + L1 / g, inertia * 500.0f + L / g, 1e-3f);
    const float engaged = 500.0f - e.GetSpeed();

    // Half open: half the exchange.
    e.m_sData.fRps = 500.0f;
    // 0 is a closed clutch and 1 an open one. The speed is reset first so that both exchanges
    // start from the same 500 rad/s.
    e.SetClutch(0.5f);
    e.CoupleDrivetrain(L, J);
    EXPECT_NEAR(500.0f - e.GetSpeed(), engaged * 0.5f, 1e-3f);

    // Pulled below idle: the clutch opens for the next step and the speed holds at idle.
    e.SetClutch(0.0f);
    e.m_sData.fRps = 200.0f;
    // The drivetrain turns at 50 rad/s at the engine's side, which would pull both to about 116
    // rad/s, below the idle speed of 157.
    e.CoupleDrivetrain(50.0f * J / g, J);
    EXPECT_EQ(e.m_sData.clutch, 1.0f);
    EXPECT_EQ(e.GetSpeed(), e.m_rpsIdle);

    e.SetSwitchedOff(true);
    EXPECT_EQ(e.CoupleDrivetrain(L, J), 0.0f) << "a stopped engine stops the drivetrain";
}

TEST(Engine, SlipBetweenEngineAndDrivetrain)
{
    TestEngine t;
    Engine& e = t.engine;
    ASSERT_TRUE(e.RequestGear(1, true));
    e.m_sData.fRps = 400.0f;
    // The drivetrain's speed is given on its own side; times the ratio it is 300, so the slip is
    // (400 - 300) / 400 = 0.25.
    e.UpdateClutchSlip(300.0f / e.GetGearRatio());
    EXPECT_NEAR(e.m_fClutchSlip, 0.25f, 1e-6f);
    e.m_sData.fRps = 0.0f;
    // The slip is relative to the engine's speed, so a standing engine needs its own answer: 0 and
    // no division.
    e.UpdateClutchSlip(10.0f);
    EXPECT_EQ(e.m_fClutchSlip, 0.0f);
}

TEST(Engine, StepIntegratesAndHoldsTheSpeedBetweenIdleAndOverRev)
{
    TestEngine t;
    Engine& e = t.engine;
    e.m_sData.fRps = 300.0f;
    e.m_sData.fTorque = 10.0f;
    e.Step(0.01f);
    // Torque over inertia times the step: 0.01 x 10 / 0.02 = 5 rad/s.
    EXPECT_NEAR(e.GetSpeed(), 300.0f + 0.01f * 10.0f / 0.02f, 1e-3f);
    e.m_sData.fTorque = -1000.0f;
    e.Step(0.1f);
    EXPECT_EQ(e.GetSpeed(), e.m_rpsIdle);
    e.m_sData.fTorque = 1000.0f;
    e.Step(1.0f);
    // Unclamped, the step would add 50000 rad/s. The upper bound is the over-rev speed and not the
    // limiter, so a speed between the two can stand.
    EXPECT_EQ(e.GetSpeed(), e.m_rpsOverRev);
}

TEST(Engine, BackfireArmsAfterLongHighTorqueAndFiresOnceOnALift)
{
    TestEngine t;
    Engine& e = t.engine;
    const float rps = 8 * kRpsPerPoint; // 4000 rpm, 450 N·m at full throttle
    for (int i = 0; i < 5; ++i) {
        // CheckBackfire judges the torque and throttle last computed, so TorqueAt must run before
        // each call.
        t.TorqueAt(rps, 1.0f);
        EXPECT_FALSE(e.CheckBackfire(0.5f));
    }
    EXPECT_EQ(e.m_fBackfireTimeAccumulator, 2.5f);
    t.TorqueAt(rps, 0.0f);
    EXPECT_FALSE(e.CheckBackfire(0.5f)) << "2.5 s is not more than 2.5 s";
    // The lift that did not fire kept its count, so one more half second makes 3 s and the next
    // lift fires.
    t.TorqueAt(rps, 1.0f);
    EXPECT_FALSE(e.CheckBackfire(0.5f));
    t.TorqueAt(rps, 0.0f);
    EXPECT_TRUE(e.CheckBackfire(0.5f));
    EXPECT_EQ(e.m_fBackfireTimeAccumulator, 0.0f) << "the count restarts";
    t.TorqueAt(rps, 1.0f);
    // The lift alone is not enough: no time was counted since the backfire.
    t.TorqueAt(rps, 0.0f);
    EXPECT_FALSE(e.CheckBackfire(0.5f));
}

TEST(Engine, GearChangesArmABackfireWhenAsked)
{
    Engine::Properties p;
    p.bBackfireGearUp = true;
    p.bBackfireGearDown = true;
    TestEngine t(p);
    Engine& e = t.engine;
    // GetRpm multiplies rad/s by 9.549296, so this is 4000 rpm.
    e.m_sData.fRps = 4000.0f / 9.549296f;
    ASSERT_TRUE(e.RequestGear(1, true));
    EXPECT_FALSE(e.CheckBackfire(0.01f)) << "an up-shift into 1st arms nothing";
    ASSERT_TRUE(e.RequestGear(2, true));
    // Fires without a long spell of high torque: only 0.02 s has passed.
    EXPECT_TRUE(e.CheckBackfire(0.01f));
    EXPECT_FALSE(e.CheckBackfire(0.01f)) << "once";
    // Forced, because the shift into 2nd is still running. Going down into 1st does arm a
    // backfire, unlike going up into it from neutral.
    ASSERT_TRUE(e.RequestGear(1, true));
    e.m_sData.fRps = 2000.0f / 9.549296f;
    EXPECT_FALSE(e.CheckBackfire(0.01f)) << "armed, but below fBackfireMinRpm; and cleared";
    e.m_sData.fRps = 4000.0f / 9.549296f;
    EXPECT_FALSE(e.CheckBackfire(0.01f));
}

TEST(Engine, SwitchedOffItDoesNothing)
{
    TestEngine t;
    Engine& e = t.engine;
    ASSERT_TRUE(e.RequestGear(2, true));
    e.m_sData.fRps = 400.0f;
    // A marker value: it is still 100 after ComputeTorque below, which shows that the torque was
    // left untouched and not set to 0.
    e.m_sData.fTorque = 100.0f;
    e.SetSwitchedOff(true);
    EXPECT_TRUE(e.IsInNeutral());
    EXPECT_EQ(e.GetSpeed(), 0.0f);
    EXPECT_EQ(e.m_intakeManifoldPressure, 0.0f);
    e.SetThrottle(1.0f);
    e.ComputeTorque();
    EXPECT_EQ(e.GetTorque(), 100.0f) << "no torque is computed";
    e.Step(0.1f);
    EXPECT_EQ(e.GetSpeed(), 0.0f) << "no integration, no idle clamp";
    // Even a forced request is refused while the engine is off.
    EXPECT_FALSE(e.RequestGear(1, true));
    EXPECT_FALSE(e.CheckBackfire(10.0f));
    e.SetSwitchedOff(false);
    EXPECT_EQ(e.m_intakeManifoldPressure, 1.0f);
    EXPECT_TRUE(e.RequestGear(1, true));
}

TEST(Engine, DamageAndRepair)
{
    TestEngine t;
    Engine& e = t.engine;
    const float rps = 6 * kRpsPerPoint;
    e.SetPowerDamage(0.25f);
    // Damage of 0.25 leaves an efficiency of 0.75, so 450 becomes 337.5.
    EXPECT_NEAR(t.TorqueAt(rps, 1.0f), 0.75f * 450.0f, 1e-2f);
    // The damage is held between 0 and 1: 3 gives an efficiency of 0 and not -2, and -1 gives 1
    // and not 2.
    e.SetPowerDamage(3.0f);
    EXPECT_EQ(e.m_sData.fTorqueEfficiency, 0.0f);
    e.SetPowerDamage(-1.0f);
    EXPECT_EQ(e.m_sData.fTorqueEfficiency, 1.0f);
    e.SetPowerDamage(0.5f);
    e.m_sData.gearboxSynchronizerDamage = 0.3f;
    e.Repair();
    EXPECT_EQ(e.m_sData.fTorqueEfficiency, 1.0f);
    EXPECT_EQ(e.m_sData.gearboxSynchronizerDamage, 0.0f);
}

TEST(Engine, RecordsItCannotRunOnAreRefusedAndThePreviousOneKept)
{
    struct Case {
        const char* why;
        void (*change)(Engine::Properties&);
    };
    // The ratios are indexed by gear plus one: 0 is reverse, 2 is 1st and 7 is 6th. Both ends of
    // the forward range are tried.
    const Case cases[] = {
        {"iNumGears must lie between 1 and 6", [](Engine::Properties& p) { p.iNumGears = 0; }},
        {"iNumGears must lie between 1 and 6", [](Engine::Properties& p) { p.iNumGears = 7; }},
        {"iNumGears must lie between 1 and 6", [](Engine::Properties& p) { p.iNumGears = -3; }},
        {"fInertia must be above 0", [](Engine::Properties& p) { p.fInertia = 0.0f; }},
        {"fInertia must be above 0", [](Engine::Properties& p) { p.fInertia = -0.5f; }},
        {"a forward gear has a ratio of 0", [](Engine::Properties& p) { p.afGearRatios[7] = 0.0f; }},
        {"a forward gear has a ratio of 0", [](Engine::Properties& p) { p.afGearRatios[2] = 0.0f; }},
        {"the reverse gear has a ratio of 0", [](Engine::Properties& p) { p.afGearRatios[0] = 0.0f; }},
        {"fFinalRatio is 0", [](Engine::Properties& p) { p.fFinalRatio = 0.0f; }},
    };
    for (const Case& c : cases) {
        Engine::Properties p;
        c.change(p);
        ASSERT_NE(p.Validate(), nullptr) << c.why;
        // Validate returns null for a record the engine can run on, and otherwise the reason as
        // text.
        EXPECT_STREQ(p.Validate(), c.why);
        Engine::Properties previous;
        // Differs from the default idle of 1500 rpm that the refused record carries, so a partly
        // applied record would show below.
        previous.fRpmIdle = 1000.0f;
        TestEngine t(previous);
        EXPECT_FALSE(t.engine.SetProperties(p)) << c.why;
        EXPECT_EQ(t.engine.GetProperties().fRpmIdle, 1000.0f);
        EXPECT_EQ(t.engine.GetProperties().iNumGears, 6);
    }
    // Gears the gearbox does not have may keep a ratio of 0.
    Engine::Properties p;
    p.iNumGears = 5;
    p.afGearRatios[7] = 0.0f;
    p.hasReverse = false;
    p.afGearRatios[0] = 0.0f;
    EXPECT_EQ(p.Validate(), nullptr);
}

TEST(Engine, RecordReadFromAVehicleFile)
{
    PhysicsTest::TestRecords records;
    ASSERT_TRUE(records.Loaded());
    Engine::Properties p;
    ASSERT_TRUE(records.ReadInto("Engine", p));
    EXPECT_EQ(p.iNumGears, 5);
    EXPECT_EQ(p.afGearRatios[0], -3.2f);
    EXPECT_EQ(p.afGearRatios[2], 4.2f) << "values not in the file keep their defaults";
    EXPECT_EQ(p.engineMappings[1], 250.0f);
    EXPECT_EQ(p.engineMappings[3], 0.83f);
    EXPECT_TRUE(p.hasTurbo);

    Engine e;
    // The engine normalises its own copy: p keeps 250 at point 1, while the engine holds 250 / 400
    // = 0.625.
    ASSERT_TRUE(e.SetProperties(p));
    const Engine::Properties& held = e.GetProperties();
    EXPECT_EQ(held.fMaxTorque, 400.0f) << "the largest mapping value";
    EXPECT_EQ(held.fReleaseThrottle, 0.0f);
    EXPECT_EQ(held.fRpmAutoLimiter, 7200.0f);
    EXPECT_FLOAT_EQ(held.engineMappings[1], 0.625f);
    EXPECT_NEAR(e.m_fMaxTorqueRps, 2 * kRpsPerPoint, 1e-3f);
    EXPECT_NEAR(e.m_rpsIdle, 900.0f * 0.10471976f, 1e-3f);
    ASSERT_NE(e.GetTurboCharger(), nullptr);

    // The reflected members: 120 mapping values, each one float after the other.
    const ZUN::Metadata::Property* mappings = Engine::Properties::GetMetaClass()->FindProperty("engineMappings");
    ASSERT_NE(mappings, nullptr);
    // Three mappings of 40 points each, counted as one flat array.
    EXPECT_EQ(mappings->GetElementCount(&p), 120u);
    // The address lies inside p itself, so a write through it changes the record.
    EXPECT_EQ(mappings->GetElementAddress(&p, 7), &p.engineMappings[7]);
    EXPECT_EQ(Engine::Properties::GetMetaClass()->FindProperty("fManualShiftHoldTime"), nullptr) << "no key";
}

TEST(Engine, AnAngularSpeedOfOneHundredRadiansASecondIs954Point9296Rpm)
{
    TestEngine t;
    t.engine.m_sData.fRps = 100.0f;
    // One rad/s is 60 / (2 x pi), about 9.549296 rpm.
    EXPECT_FLOAT_EQ(t.engine.GetRpm(), 954.9296f);
    t.engine.m_sData.fRps = 0.0f;
    EXPECT_EQ(t.engine.GetRpm(), 0.0f);
}
