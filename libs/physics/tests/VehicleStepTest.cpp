// The vehicle-level parts of the step: the resting hold, terrain side friction, the
// compression push-out and the derived state.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/collisionlib/TerrainProperties.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

using namespace Physics;
using ZUN::GVector3;

namespace VehicleStepTest {

// In kilograms. The body's mass, the weight used for the slope and the expected drag limit all
// come from this one value, so they can't drift apart.
constexpr float kMass = 1200.0f;

// A four-wheeled vehicle without a catalogue entry: default engine, a set mass and every wheel on
// the ground. Each test writes the few fields its step reads and then calls that one step
// directly.
struct StepCar {
    StepCar()
    {
        // An EXPECT, since gtest's ASSERT macros return from the function and can't be used in a
        // constructor.
        EXPECT_TRUE(car.GetEngine().SetProperties(Engine::Properties()));
        car.m_oReference.SetMass(kMass);
        for (int i = 0; i < 4; ++i) {
            Wheel& w = *car.GetWheel(i);
            w.SetRadius(0.3f);
            w.SetOnGround(true);
        }
    }
    // Standing on a slope of the given grade: the ground carries the normal part of gravity.
    GVector3 StandOnSlope(float grade)
    {
        GVector3 n{0.0f, 1.0f, -grade};
        n.Normalize();
        for (int i = 0; i < 4; ++i) car.GetWheel(i)->GetContactPatch().SetNormal(n);
        const float mg = kMass * 9.81f;
        // What remains is the pull along the slope. For a grade of 0.02 the weight is 11772 N and
        // the remainder about 235 N towards -z, with under 5 N downwards.
        car.m_oReference.m_vForce = GVector3{0.0f, -mg, 0.0f} + n * (mg * n.y);
        // A trace of momentum, 0.0025 m/s at this mass, so that a hold shows as an exact 0
        // afterwards.
        car.m_oReference.m_vLMomentum = {0.0f, 0.0f, 3.0f};
        return n;
    }
    Vehicle car{4};
};

} // namespace VehicleStepTest

using namespace VehicleStepTest;

TEST(VehicleStep, RestingHoldSettlesAStoppedCarUnlessItDrives)
{
    struct Case {
        const char* what;
        int gear;
        float rpsOverIdle, throttle, speed;
        bool wheelOff;
        bool held;
    };
    // Driving takes a gear, engine speed above idle and throttle together; the third and fourth
    // cases each lack one of these and are held. The last two break the hold through speed and a
    // lifted wheel instead.
    const Case cases[] = {
        {"neutral", 0, 0.0f, 0.0f, 0.0f, false, true},
        {"in gear above idle with 0.2 throttle", 1, 1.2f, 0.2f, 0.0f, false, false},
        {"in gear at idle with throttle", 1, 1.0f, 0.2f, 0.0f, false, true},
        {"in gear above idle, no throttle", 1, 1.2f, 0.0f, 0.0f, false, true},
        {"rolling at 0.6 m/s", 0, 0.0f, 0.0f, 0.6f, false, false},
        {"a wheel in the air", 0, 0.0f, 0.0f, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        StepCar t;
        t.StandOnSlope(0.02f);
        if (c.gear != 0) t.car.GetEngine().RequestGear(c.gear, true);
        // The engine speed is given as a multiple of the engine's own idle speed, so 1.2 means a
        // fifth above idle whatever the default properties say.
        t.car.GetEngine().m_sData.fRps = t.car.GetEngine().m_rpsIdle * c.rpsOverIdle;
        t.car.m_fThrottle = c.throttle;
        // Only the speed field is set and the momentum stays at its trace value, so the 0.6 m/s
        // case is refused on m_fSpeed alone.
        t.car.m_fSpeed = c.speed;
        t.car.GetWheel(3)->SetOnGround(!c.wheelOff);
        EXPECT_EQ(t.car.ApplyRestingHold(), c.held) << c.what;
        EXPECT_EQ(t.car.m_oReference.m_vLMomentum.z == 0.0f, c.held) << c.what;
    }
    // On a steep slope the rest of the force is too large to be cleared.
    StepCar steep;
    steep.StandOnSlope(0.02f);
    // The slope's pull of about -235 N plus 100 N makes -135 N before the call. Afterwards 100 N
    // is left, so the slope's share is taken out even when the hold itself is refused.
    steep.car.m_oReference.m_vForce.z += 100.0f;
    EXPECT_FALSE(steep.car.ApplyRestingHold());
    EXPECT_NEAR(steep.car.m_oReference.m_vForce.z, 100.0f, 0.5f);
}

// The expected force is friction times load times the ramp, summed over four wheels: 0.5 * 3000 *
// 4 = 6000 N at full drag. At 7.5 m/s the ramp stands halfway, which gives 3000 N, and at the
// minimum speed it is still 0.
TEST(VehicleStep, TerrainSideFrictionDragsAlongTheGround)
{
    struct Case {
        float friction, speed;
        float force; // along x, all four wheels
    };
    // 3000 N on each wheel; the drag grows from 5 to 10 m/s.
    const Case cases[] = {
        {0.5f, 12.0f, -6000.0f}, {0.5f, 7.5f, -3000.0f}, {0.5f, 5.0f, 0.0f}, {0.0f, 12.0f, 0.0f},
    };
    for (const Case& c : cases) {
        StepCar t;
        TerrainProperties gravel;
        gravel.fFriction = c.friction;
        gravel.fMinSpeed = 5.0f;
        gravel.fMaxSpeed = 10.0f;
        for (int i = 0; i < 4; ++i) {
            t.car.GetWheel(i)->GetContactPatch().SetTerrain(&gravel);
            t.car.GetWheel(i)->m_fLoad = 3000.0f;
        }
        t.car.m_oReference.m_vSpeed = {c.speed, 0.0f, 0.0f};
        t.car.ApplyTerrainSideFriction(0.04f);
        EXPECT_NEAR(t.car.m_oReference.m_vForce.x, c.force, 0.01f) << c.speed;
    }
    // The drag never reverses the velocity within a quarter of a step.
    StepCar t;
    TerrainProperties mud;
    mud.fFriction = 1000.0f;
    mud.fMinSpeed = 0.0f;
    mud.fMaxSpeed = 1.0f;
    t.car.GetWheel(0)->GetContactPatch().SetTerrain(&mud);
    t.car.GetWheel(0)->m_fLoad = 3000.0f;
    t.car.m_oReference.m_vSpeed = {2.0f, 0.0f, 0.0f};
    t.car.ApplyTerrainSideFriction(0.04f);
    // The limit works out at -15000 N, far below the 3,000,000 N that friction times load would
    // give. Over 0.04 s it takes 0.5 m/s from 1200 kg, a quarter of the 2 m/s, so four wheels at
    // this limit would just stop the car.
    const float lambda = 4.0f * 0.04f / (kMass * 4.0f);
    EXPECT_NEAR(t.car.m_oReference.m_vForce.x * 2.0f * lambda, -1.0f, 1e-4f);
}

TEST(VehicleStep, BottomedSuspensionsLiftTheChassis)
{
    StepCar t;
    t.car.m_oReference.SetInertia(1.0f, 1.0f, 1.0f);
    t.car.m_oReference.UpdateWorldInertia();
    t.car.GetWheel(0)->SetUnderground(0.03f);
    t.car.GetWheel(2)->SetUnderground(0.01f);
    t.car.GetWheel(0)->SetPosition({-0.8f, -0.3f, 1.2f});
    t.car.GetWheel(2)->SetPosition({0.8f, -0.3f, 1.2f});
    t.car.m_oReference.SetVelocity({0.0f, -1.0f, 0.0f});
    t.car.m_sProperties.CheckSuspensionMaxCompression = true;
    t.car.ApplyCompressionPushOut();
    // The lift is the mean depth of the two bottomed wheels, 0.02 m, plus 3 percent. The two
    // wheels at depth 0 don't count, or the mean would be 0.01 m.
    EXPECT_NEAR(t.car.m_oReference.m_vPos.y, 0.02f * 1.03f, 1e-6f);
    EXPECT_GT(t.car.m_oReference.m_vSpeed.y, -1.0f); // the impulses stopped part of the fall
}

// Speed is the length of the velocity, and the drift cosine is its part along the car's forward
// axis, +z here, divided by that length: for (6, 0, 8) that is 8 / 10 = 0.8.
TEST(VehicleStep, DerivedStateFollowsTheVelocity)
{
    struct Case {
        GVector3 velocity;
        float speed, cosDrift;
        GVector3 direction;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, 10.0f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {{6.0f, 0.0f, 8.0f}, 10.0f, 0.8f, {0.6f, 0.0f, 0.8f}},
        {{0.0f, 0.0f, 0.5f}, 0.5f, 1.0f, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, -5.0f}, 5.0f, -1.0f, {0.0f, 0.0f, 1.0f}}, // backwards: the forward axis
    };
    for (const Case& c : cases) {
        StepCar t;
        t.car.m_oReference.m_vSpeed = c.velocity;
        // Set away from 1 so that the check below can see the update put it back.
        t.car.m_fBrakeForceMultiplier = 0.3f;
        t.car.UpdateDerivedState();
        EXPECT_FLOAT_EQ(t.car.m_fSpeed, c.speed);
        EXPECT_NEAR(t.car.m_cosDriftAngle, c.cosDrift, 1e-6f);
        EXPECT_NEAR(t.car.m_vDirection.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(t.car.m_vDirection.z, c.direction.z, 1e-6f);
        EXPECT_EQ(t.car.m_fBrakeForceMultiplier, 1.0f);
    }
}
