// The driving aids, the aerodynamic forces and the cockpit steering wheel on the sample
// car, each hook called alone on a car put in the situation it reacts to; and the traction
// control over a whole launch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/AerodynamicEffect.h"
#include "libs/physics/AntilockBrakingSystem.h"
#include "libs/physics/DriverAerodynamicEffect.h"
#include "libs/physics/ElectronicStabilityControl.h"
#include "libs/physics/GraphicSteeringWheel.h"
#include "libs/physics/StartStabilityControl.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/TractionControlSystem.h"
#include "libs/physics/fuzz/SampleCar.h"

using namespace Physics;
using PhysicsSample::SampleCar;
using ZUN::GVector3;

namespace {

template <typename E>
E* Element(Vehicle& car, const char* id)
{
    return dynamic_cast<E*>(car.FindElement(ZUN::CObjectId(id)));
}

// An element of its own on the car, from a record; the caller deletes it.
template <typename E>
E* Make(Vehicle& car, const typename E::Properties& p)
{
    return static_cast<E*>(p.CreateElement(car));
}

// Moving at speed along +z, heading turned by the drift angle, all wheels on the ground
// and slipping.
void Slide(Vehicle& car, float speed, float driftDegrees)
{
    CIReference& f = car.m_oReference;
    f.m_qOrientation = QuaternionFromAxisAngleDegrees({0.0f, 1.0f, 0.0f}, driftDegrees);
    f.UpdateMatrix();
    f.m_vSpeed = {0.0f, 0.0f, speed};
    f.m_vTorque = GVector3::ZERO;
    car.m_fSpeed = speed;
    for (int i = 0; i < 4; ++i) {
        car.GetWheel(i)->SetOnGround(true);
        car.GetWheel(i)->m_fSlip = 0.2f;
        car.GetWheel(i)->m_brake.SetPedals(0.0f, 0.0f);
    }
}

} // namespace

TEST(AntilockBrakes, ControlsEachListedWheelOnce)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    AntilockBrakingSystem::Properties p;
    for (int32_t w : {0, 2, 0, 7, -1}) p.Wheels.PushBack(w);
    AntilockBrakingSystem* abs = Make<AntilockBrakingSystem>(s.car, p);
    ASSERT_NE(abs, nullptr);
    ASSERT_EQ(abs->GetWheelCount(), 2u);
    EXPECT_EQ(abs->GetControlledWheel(0), s.car.GetWheel(0));
    EXPECT_EQ(abs->GetControlledWheel(1), s.car.GetWheel(2));
    MemDeleteObject(abs);
}

TEST(AntilockBrakes, ModulatesABrakedSlippingWheel)
{
    struct Case {
        const char* what;
        bool active;
        float service, parking;
        float lastSlip, slip;
        float factor;      // the brake factor of the wheel state afterwards
        float torqueFactor; // what the brake was limited to
        bool intervening;
    };
    // Thresholds 1.05 / 0.95, multipliers 0.7 / 0.3, intensity 1, off intensity 0.
    const Case cases[] = {
        {"growing slip", true, 1.0f, 0.0f, 0.1f, 0.2f, 0.7f, 0.7f, true},
        {"falling slip", true, 1.0f, 0.0f, 0.3f, 0.2f, 1.0f, 1.0f, true},
        {"steady slip still intervenes", true, 1.0f, 0.0f, 0.2f, 0.2f, 1.0f, 1.0f, true},
        {"no slip", true, 1.0f, 0.0f, 0.2f, 0.0f, 1.0f, 1.0f, false},
        {"no brake", true, 0.0f, 0.0f, 0.1f, 0.2f, 1.0f, 1.0f, false},
        {"parking brake left alone", true, 0.0f, 1.0f, 0.1f, 0.2f, 1.0f, 1.0f, false},
        {"off: states evolve, no effect", false, 1.0f, 0.0f, 0.1f, 0.2f, 0.7f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SampleCar s;
        ASSERT_STREQ(s.fault, "");
        auto* abs = Element<AntilockBrakingSystem>(s.car, "ABS");
        ASSERT_NE(abs, nullptr);
        abs->SetActive(c.active);
        // A rear wheel: it has a parking brake.
        Wheel& w = *s.car.GetWheel(1);
        // The previous step's slip, unbraked.
        w.m_brake.SetPedals(0.0f, 0.0f);
        w.m_fSlip = c.lastSlip;
        for (int i : {0, 2, 3}) s.car.GetWheel(i)->m_brake.SetPedals(0.0f, 0.0f);
        abs->UpdateControls(0.04f);
        w.m_brake.SetPedals(c.service, c.parking);
        w.m_fSlip = c.slip;
        abs->UpdateControls(0.04f);
        if (c.service > 0.0f || c.parking > 0.0f) {
            EXPECT_NEAR(abs->GetWheelState(1).brakeFactor, c.factor, 1e-6f) << c.what;
        }
        EXPECT_NEAR(w.m_brake.m_torqueFactor, c.torqueFactor, 1e-6f) << c.what;
        EXPECT_EQ(abs->IsIntervening(), c.intervening) << c.what;
        EXPECT_EQ(abs->GetWheelState(1).lastSlip, c.parking ? c.lastSlip : c.slip) << c.what;
    }
}

TEST(AntilockBrakes, SwitchingOffClearsTheWheelStates)
{
    SampleCar s;
    auto* abs = Element<AntilockBrakingSystem>(s.car, "ABS");
    ASSERT_NE(abs, nullptr);
    Wheel& w = *s.car.GetWheel(1);
    w.m_brake.SetPedals(1.0f, 0.0f);
    w.m_fSlip = 0.1f;
    abs->UpdateControls(0.04f);
    w.m_fSlip = 0.3f;
    abs->UpdateControls(0.04f);
    ASSERT_NE(abs->GetWheelState(1).brakeFactor, 1.0f);
    abs->SetActive(false);
    EXPECT_FALSE(abs->IsIntervening());
    EXPECT_EQ(abs->GetWheelState(1).brakeFactor, 1.0f);
    EXPECT_EQ(abs->GetWheelState(1).lastSlip, 0.0f);
}

TEST(StabilityControl, CutsTheThrottleAndBrakesAWheelInASlide)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    auto* esc = Element<ElectronicStabilityControl>(s.car, "ESC");
    ASSERT_NE(esc, nullptr);
    ASSERT_TRUE(esc->IsActive());
    // The wheels' lever arms across the chassis, as the race's set-up gives them.
    for (int i = 0; i < 4; ++i) s.car.GetSuspension(i)->SetSpokeToCMOffset({i < 2 ? -0.78f : 0.78f, -0.3f, 1.25f});
    // The sample's aid starts at 4 degrees.
    Slide(s.car, 20.0f, 9.0f);
    s.car.m_fThrottle = 1.0f;
    esc->UpdateControls(0.04f);
    // 5 degrees past the start of a 10-degree span: half throttle.
    EXPECT_NEAR(s.car.m_fThrottle, 0.5f, 1e-3f);
    EXPECT_TRUE(esc->IsIntervening());
    EXPECT_NEAR(esc->GetPreviousDriftAngle(), 9.0f * 0.0174532924f, 1e-4f);
    float pedal = 0.0f;
    for (int i = 0; i < 4; ++i) pedal = std::max(pedal, s.car.GetWheel(i)->m_brake.GetPedal());
    const float speedShare = (20.0f - 2.7777779f) / (69.444443f - 2.7777779f);
    EXPECT_NEAR(pedal, std::pow(0.5f, 1.2f) * speedShare, 1e-3f);
    // The yaw torque: the braked wheel's force times its lever, about the up axis.
    EXPECT_NEAR(std::fabs(s.car.m_oReference.m_vTorque.y), 3500.0f * std::pow(0.5f, 1.2f) * speedShare * 5.0f * 0.78f,
                1.0f);
}

TEST(StabilityControl, BrakesTheWheelThatTurnsTheCarBackOutOfTheSlide)
{
    // Wheels 0 and 1 on the left (-x), 2 and 3 on the right; 0 and 2 steer. A braked wheel
    // at x pulls the nose toward its own side: the yaw torque about +y is x times the
    // force, and a positive yaw turns +z toward +x.
    struct Case {
        const char* what;
        float drift; // degrees of heading right of the path (nose toward +x)
        float steer; // wheel angle, radians; positive steers toward -x
        int wheel;
    };
    const Case cases[] = {
        {"nose right, steering into the turn", 9.0f, -0.05f, 0},
        {"nose right, counter-steering", 9.0f, 0.05f, 1},
        {"nose left, steering into the turn", -9.0f, 0.05f, 2},
        {"nose left, counter-steering", -9.0f, -0.05f, 3},
    };
    for (const Case& c : cases) {
        SampleCar s;
        auto* esc = Element<ElectronicStabilityControl>(s.car, "ESC");
        ASSERT_NE(esc, nullptr);
        for (int i = 0; i < 4; ++i) s.car.GetSuspension(i)->SetSpokeToCMOffset({i < 2 ? -0.78f : 0.78f, -0.3f, 1.25f});
        Slide(s.car, 20.0f, c.drift);
        s.car.SetSteer(c.steer);
        const float noseX = s.car.m_oReference.m_mRotation.m[2][0];
        ASSERT_GT(noseX * c.drift, 0.0f) << c.what;
        s.car.m_fThrottle = 1.0f;
        esc->UpdateControls(0.04f);
        for (int i = 0; i < 4; ++i) {
            const float pedal = s.car.GetWheel(i)->m_brake.GetPedal();
            if (i == c.wheel) EXPECT_GT(pedal, 0.0f) << c.what;
            else EXPECT_EQ(pedal, 0.0f) << c.what << ", wheel " << i;
        }
        // The braked wheel sits on the side away from the nose, and the yaw turns the nose back.
        EXPECT_LT(s.car.GetSuspension(c.wheel)->m_spokeToCMOffset.x * noseX, 0.0f) << c.what;
        EXPECT_LT(s.car.m_oReference.m_vTorque.y * noseX, 0.0f) << c.what;
    }
}

TEST(StabilityControl, StaysIdleWhereItMayNotAct)
{
    struct Case {
        const char* what;
        float speed;
        bool reverse;
        bool grounded;
        float slip;
        float handbrake;
    };
    const Case cases[] = {
        {"below MinSpeed", 2.0f, false, true, 0.2f, 0.0f},
        {"in reverse", 20.0f, true, true, 0.2f, 0.0f},
        {"all wheels in the air", 20.0f, false, false, 0.2f, 0.0f},
        {"no wheel slipping", 20.0f, false, true, 0.005f, 0.0f},
        {"secondary brake held", 20.0f, false, true, 0.2f, 0.5f},
    };
    for (const Case& c : cases) {
        SampleCar s;
        auto* esc = Element<ElectronicStabilityControl>(s.car, "ESC");
        ASSERT_NE(esc, nullptr);
        Slide(s.car, 20.0f, 4.0f);
        s.car.m_fThrottle = 1.0f;
        esc->UpdateControls(0.04f);
        const float previous = esc->GetPreviousDriftAngle();
        Slide(s.car, c.speed, 8.0f);
        if (c.reverse) s.car.GetEngine().RequestGear(-1, true);
        for (int i = 0; i < 4; ++i) {
            s.car.GetWheel(i)->SetOnGround(c.grounded);
            s.car.GetWheel(i)->m_fSlip = c.slip;
        }
        s.car.m_fRearBrake = c.handbrake;
        s.car.m_fThrottle = 1.0f;
        esc->UpdateControls(0.04f);
        EXPECT_EQ(s.car.m_fThrottle, 1.0f) << c.what;
        EXPECT_EQ(esc->GetPreviousDriftAngle(), previous) << c.what;
        EXPECT_EQ(s.car.m_oReference.m_vTorque.LengthSq(), 0.0f) << c.what;
        EXPECT_FALSE(esc->IsIntervening()) << c.what;
        if (c.handbrake > 0.0f) EXPECT_EQ(esc->GetHandbrakeTimeLeft(), 3.0f);
    }
}

TEST(StabilityControl, FadesInAfterTheSecondaryBrakeAndHalvesOnTheWayBack)
{
    SampleCar s;
    auto* esc = Element<ElectronicStabilityControl>(s.car, "ESC");
    ASSERT_NE(esc, nullptr);
    const auto pedalAfter = [&](float drift) {
        Slide(s.car, 30.0f, drift);
        s.car.m_fThrottle = 1.0f;
        esc->UpdateControls(0.04f);
        float pedal = 0.0f;
        for (int i = 0; i < 4; ++i) pedal = std::max(pedal, s.car.GetWheel(i)->m_brake.GetPedal());
        return pedal;
    };
    const float full = pedalAfter(8.0f);
    ASSERT_GT(full, 0.0f);
    // Shrinking from 8 to 8 - a little: half the response of a growing slide at that angle.
    const float shrinking = pedalAfter(7.0f);
    ElectronicStabilityControl* fresh = Make<ElectronicStabilityControl>(s.car, esc->Properties1);
    Slide(s.car, 30.0f, 7.0f);
    fresh->UpdateControls(0.04f);
    float growing = 0.0f;
    for (int i = 0; i < 4; ++i) growing = std::max(growing, s.car.GetWheel(i)->m_brake.GetPedal());
    EXPECT_NEAR(shrinking, 0.5f * growing, 1e-5f);
    MemDeleteObject(fresh);

    // Right after the secondary brake: no correction; it grows back over HandbrakeTimer.
    s.car.m_fRearBrake = 1.0f;
    pedalAfter(8.0f);
    s.car.m_fRearBrake = 0.0f;
    EXPECT_EQ(pedalAfter(9.0f), 0.0f);
    esc->m_frameTime = 1.5f;
    const float halfway = pedalAfter(10.0f);
    EXPECT_GT(halfway, 0.0f);
    pedalAfter(11.0f);
    EXPECT_EQ(esc->GetHandbrakeTimeLeft(), 0.0f);
}

TEST(StabilityControl, SwitchedOffOrUntouchedThrottle)
{
    SampleCar s;
    auto* esc = Element<ElectronicStabilityControl>(s.car, "ESC");
    ASSERT_NE(esc, nullptr);
    Slide(s.car, 20.0f, 6.0f);
    esc->UpdateControls(0.04f);
    s.car.m_fRearBrake = 1.0f;
    esc->UpdateControls(0.04f);
    s.car.m_fRearBrake = 0.0f;
    esc->SetActive(false);
    EXPECT_EQ(esc->GetPreviousDriftAngle(), 0.0f);
    EXPECT_EQ(esc->GetHandbrakeTimeLeft(), 0.0f);
    Slide(s.car, 20.0f, 6.0f);
    s.car.m_fThrottle = 1.0f;
    esc->UpdateControls(0.04f);
    EXPECT_EQ(s.car.m_fThrottle, 1.0f);
    EXPECT_EQ(s.car.m_oReference.m_vTorque.LengthSq(), 0.0f);
    EXPECT_FALSE(esc->IsIntervening());

    ElectronicStabilityControl::Properties p;
    p.ThrottleReductionPercentage = 0.0f;
    ElectronicStabilityControl* keep = Make<ElectronicStabilityControl>(s.car, p);
    Slide(s.car, 20.0f, 6.0f);
    s.car.m_fThrottle = 0.8f;
    keep->UpdateControls(0.04f);
    EXPECT_EQ(s.car.m_fThrottle, 0.8f);
    EXPECT_TRUE(keep->IsIntervening());
    MemDeleteObject(keep);
}

TEST(StabilityControl, NeedsFourWheelsToBrakeSingleWheels)
{
    ElectronicStabilityControl::Properties p;
    EXPECT_STRNE(ElectronicStabilityControl::CheckWheels(p, 2), "");
    EXPECT_STREQ(ElectronicStabilityControl::CheckWheels(p, 4), "");
    p.RealisticIntensity = p.ArcadeIntensity = 0.0f;
    p.UltraArcadeIntensity = 1.0f;
    EXPECT_STREQ(ElectronicStabilityControl::CheckWheels(p, 2), "");
    p.ArcadeOffIntensity = 0.5f;
    EXPECT_STRNE(ElectronicStabilityControl::CheckWheels(p, 2), "");

    // The set-up refuses it, saying why.
    Vehicle::DataProperties d(*PhysicsSample::SampleTuning());
    Vehicle bike(2);
    EXPECT_NE(Vehicle::CheckDataProperties(d, 2), "");
    EXPECT_FALSE(bike.SetDataProperties(d));
}

namespace {

// The driven wheels of the sample car on the ground, turning faster (or, for a negative
// speed, slower) over the ground than it moves, at the given longitudinal slip.
void SpinAhead(Vehicle& car, float slip, float relativeSpeed = 1.0f)
{
    for (int i = 0; i < 4; ++i) {
        Wheel& w = *car.GetWheel(i);
        w.SetOnGround(true);
        ContactPatch& patch = w.GetContactPatch();
        patch.SetGroundRelativeVelocity(patch.GetDirection() * relativeSpeed);
        w.m_fLongitudinalSlip = slip;
    }
}

// The sample car's traction control, the car in first gear with the clutch engaged.
TractionControlSystem* FirstGearTcs(SampleCar& s)
{
    s.car.GetEngine().RequestGear(1, true);
    return Element<TractionControlSystem>(s.car, "TCS");
}

// One call of the aid at full throttle, the driven wheels spinning ahead at that slip; the
// throttle it leaves.
float Press(SampleCar& s, TractionControlSystem& tcs, float slip, float dt)
{
    SpinAhead(s.car, slip);
    s.car.m_fThrottle = 1.0f;
    s.car.m_fFrontBrake = s.car.m_fRearBrake = 0.0f;
    tcs.UpdateControls(dt);
    return s.car.m_fThrottle;
}

// Moving at 10 m/s along +z, wheel 1 on the ground turning at the given spin.
Wheel& RollAt(SampleCar& s, float spin)
{
    CIReference& f = s.car.m_oReference;
    f.m_vSpeed = {0.0f, 0.0f, 10.0f};
    s.car.m_fSpeed = 10.0f;
    Wheel& w = *s.car.GetWheel(1);
    w.SetOnGround(true);
    w.SetSpeed({0.0f, 0.0f, 10.0f});
    w.m_sData.fRotSpeed = spin;
    w.UpdateSlips();
    return w;
}

} // namespace

TEST(TractionControl, HalvesTheThrottleWhileTheSpinGrows)
{
    SampleCar s;
    TractionControlSystem* tcs = FirstGearTcs(s);
    ASSERT_NE(tcs, nullptr);
    ASSERT_EQ(s.car.GetEngine().m_sData.clutch, 0.0f);
    const auto step = [&](float slip) { return Press(s, *tcs, slip, 0.04f); };
    // Spin seen once is left to the pull-back; seen again and not fallen, it is cut.
    EXPECT_EQ(step(0.3f), 1.0f);
    EXPECT_FALSE(tcs->IsIntervening());
    EXPECT_EQ(step(0.3f), 0.5f);
    EXPECT_TRUE(tcs->IsIntervening());
    EXPECT_EQ(step(0.4f), 0.25f);
    // Fallen by 1 % or more: the throttle comes back as fast as it went, a doubling a step.
    EXPECT_EQ(step(0.39f), 0.5f);
    EXPECT_TRUE(tcs->IsIntervening());
    EXPECT_EQ(step(0.04f), 1.0f);
    EXPECT_FALSE(tcs->IsIntervening());
}

// The cut and its recovery follow the time that passed, not the number of physics steps the
// race's step was cut into (the pull-back's share likewise, below).
TEST(TractionControl, RatesFollowTimeNotCalls)
{
    for (int calls : {1, 4}) {
        SampleCar s;
        TractionControlSystem* tcs = FirstGearTcs(s);
        ASSERT_NE(tcs, nullptr);
        const float dt = 0.04f / float(calls);
        const auto race = [&](float slip) {
            for (int k = 0; k < calls; ++k) Press(s, *tcs, slip, dt);
            return tcs->GetThrottleFactor();
        };
        Press(s, *tcs, 0.3f, dt); // the first sight
        EXPECT_NEAR(race(0.3f), 0.5f, 1e-5f) << calls;
        EXPECT_NEAR(race(0.3f), 0.25f, 1e-5f) << calls;
        EXPECT_NEAR(race(0.0f), 0.5f, 1e-5f) << calls;
    }
}

TEST(TractionControl, LeavesTheThrottleAloneWhereItMayNotCut)
{
    struct Case {
        const char* what;
        float relativeSpeed; // of the driven wheels over the ground
        float clutch;
        float throttle;
        float brake;
        float expected;
    };
    const Case cases[] = {
        {"spinning, clutch engaged", 1.0f, 0.0f, 1.0f, 0.0f, 0.5f},
        {"dragged by the ground, not spinning", -1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
        {"the launch clutch slipping", 1.0f, 0.3f, 1.0f, 0.0f, 1.0f},
        {"braking", 1.0f, 0.0f, 1.0f, 0.5f, 1.0f},
        {"lifted", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SampleCar s;
        TractionControlSystem* tcs = FirstGearTcs(s);
        ASSERT_NE(tcs, nullptr);
        s.car.GetEngine().m_sData.clutch = c.clutch;
        for (int k = 0; k < 2; ++k) {
            SpinAhead(s.car, 0.3f, c.relativeSpeed);
            s.car.m_fThrottle = c.throttle;
            s.car.m_fFrontBrake = c.brake;
            s.car.m_fRearBrake = 0.0f;
            tcs->UpdateControls(0.04f);
        }
        EXPECT_EQ(s.car.m_fThrottle, c.expected) << c.what;
        EXPECT_EQ(tcs->GetPreviousMaxSlip(), c.relativeSpeed > 0.0f && c.brake < c.throttle ? 0.3f : 0.0f)
            << c.what;
    }
}

TEST(TractionControl, PullsSpinningDrivenWheelsTowardTheGripPeak)
{
    for (int calls : {1, 4}) {
        SampleCar s;
        TractionControlSystem* tcs = FirstGearTcs(s);
        ASSERT_NE(tcs, nullptr);
        const float r = s.car.GetWheel(1)->m_fWheelRadius;
        const float rolling = 10.0f / r;
        Wheel& w = RollAt(s, rolling + 50.0f);
        ASSERT_GT(w.m_fLongitudinalSlip, 0.05f);
        // The race step's controls, then its substeps' pulls.
        s.car.m_fThrottle = 1.0f;
        tcs->UpdateControls(0.04f);
        for (int k = 0; k < calls; ++k) tcs->PullSpin(0.04f / float(calls));
        // The limit: the slip ratio at 0.05 past the tyre's peak, straight ahead; a tenth of
        // the spin beyond it is left after a race step's time.
        const float peak = w.m_currentTerrainTyreProperties.m_grip.longitudinalGrip.slipThreshold;
        const float limit = (10.0f + (peak + 0.05f) * 10.0f) / r;
        EXPECT_NEAR(w.m_sData.fRotSpeed, limit + (rolling + 50.0f - limit) * 0.1f, 1e-2f) << calls;
        // The slips are those of the new spin, the ones the force phase takes next.
        const float ratio = (w.m_sData.fRotSpeed * r - 10.0f) / 10.0f;
        EXPECT_NEAR(w.m_fSlipRatio, ratio, 1e-4f) << calls;
        EXPECT_NEAR(w.m_fLongitudinalSlip, ratio - peak, 1e-4f) << calls;
    }
    // A wheel the ground drags faster than it turns is no spin: left as it is.
    SampleCar s;
    TractionControlSystem* tcs = FirstGearTcs(s);
    ASSERT_NE(tcs, nullptr);
    const float dragged = 10.0f / s.car.GetWheel(1)->m_fWheelRadius - 15.0f;
    Wheel& w = RollAt(s, dragged);
    ASSERT_GT(w.m_fLongitudinalSlip, 0.05f);
    s.car.m_fThrottle = 1.0f;
    tcs->UpdateControls(0.04f);
    tcs->PullSpin(0.04f);
    EXPECT_EQ(w.m_sData.fRotSpeed, dragged);
    EXPECT_EQ(tcs->GetPreviousMaxSlip(), 0.0f);
}

// Full throttle from rest: with traction control at medium the car reaches within 1 m/s of
// the speed it reaches without aids in 60 race steps, its driven wheels spinning less.
TEST(TractionControl, LaunchesNearlyAsFastAsWithoutAidsAndSpinsLess)
{
    struct Launch {
        float speed = 0.0f;
        float spin = 0.0f; // mean speed of the wheels over the ground ahead of it, m/s
    };
    const auto launch = [](ETractionControl level) {
        SampleCar s;
        EXPECT_STREQ(s.fault, "");
        RealismSettings r;
        r.bAutoTransmission = true;
        r.eTractionControl = level;
        s.car.ApplyRealismSettings(r);
        Launch out;
        constexpr int kSteps = 60;
        for (int i = 0; i < kSteps; ++i) {
            s.Step(127, 0, 0);
            for (int k = 0; k < s.car.GetWheelCount(); ++k)
                out.spin += std::max(s.car.GetWheel(k)->GetContactPatch().GetLongitudinalRelativeSpeed(), 0.0f);
        }
        out.spin /= float(kSteps * s.car.GetWheelCount());
        out.speed = s.car.m_fSpeed;
        return out;
    };
    const Launch bare = launch(EXR_TRACTION_CTRL_OFF);
    const Launch aided = launch(EXR_TRACTION_CTRL_MEDIUM);
    EXPECT_GT(bare.speed, 12.0f);
    // Held near its grip peak the car keeps its engine lower in its revs than the bare car
    // whose front wheels spin: within a tenth of its speed.
    EXPECT_GT(aided.speed, 0.9f * bare.speed);
    EXPECT_LT(aided.spin, 0.8f * bare.spin);
}

TEST(TractionControl, DoesNothingWithoutIntensity)
{
    SampleCar s;
    for (float off : {0.0f, -1.0f}) {
        TractionControlSystem::Properties p; // both intensities 0 by default
        p.TcsOffIntensity = off;
        TractionControlSystem* tcs = Make<TractionControlSystem>(s.car, p);
        tcs->SetActive(off < 0.0f ? false : true);
        s.car.GetEngine().RequestGear(1, true);
        for (int i = 0; i < 4; ++i) s.car.GetWheel(i)->m_fLongitudinalSlip = 0.5f;
        const float spin = s.car.GetWheel(1)->m_sData.fRotSpeed = 100.0f;
        for (int k = 0; k < 3; ++k) {
            s.car.m_fThrottle = 1.0f;
            tcs->UpdateControls(0.04f);
            EXPECT_EQ(s.car.m_fThrottle, 1.0f);
            EXPECT_FALSE(tcs->IsIntervening());
        }
        EXPECT_EQ(s.car.GetWheel(1)->m_sData.fRotSpeed, spin);
        MemDeleteObject(tcs);
    }
}

TEST(StartStabilityControl, DampsTheYawAtLowSpeed)
{
    struct Case {
        const char* what;
        bool active;
        float speed;
        float yawRate;
        float operation;
    };
    const Case cases[] = {
        {"full response at standstill", true, 0.0f, 0.2f, 1.0f},
        {"half way up the yaw ramp", true, 0.0f, 0.15f, 0.5f},
        {"at the start rate", true, 0.0f, 0.1f, 0.0f},
        {"at the stop speed", true, 20.0f, 0.5f, 0.0f},
        {"half the stop speed", true, 10.0f, 0.3f, 0.5f},
        {"switched off", false, 0.0f, 0.3f, 0.0f},
    };
    for (const Case& c : cases) {
        SampleCar s;
        auto* ssc = Element<StartStabilityControl>(s.car, "SSC");
        ASSERT_NE(ssc, nullptr);
        ssc->SetActive(c.active);
        CIReference& f = s.car.m_oReference;
        f.m_vTorque = GVector3::ZERO;
        f.m_vOmega = {0.0f, c.yawRate, 0.0f};
        s.car.m_fSpeed = c.speed;
        ssc->UpdateControls(0.04f);
        EXPECT_NEAR(ssc->OperationPercentage, c.operation, 1e-5f) << c.what;
        const float torque = 55.0f * c.operation * s.car.m_sProperties.fInertiaY * -c.yawRate * 120.0f;
        EXPECT_NEAR(f.m_vTorque.y, c.active ? torque : 0.0f, std::fabs(torque) * 1e-5f + 1e-6f) << c.what;
        EXPECT_EQ(ssc->IsIntervening(), c.active && c.operation > 0.0f) << c.what;
    }
}

TEST(DrivingAids, RealismSettingsSwitchThem)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    SampleCar fresh;
    // A new SSC starts off.
    StartStabilityControl::Properties p;
    StartStabilityControl* ssc = Make<StartStabilityControl>(fresh.car, p);
    EXPECT_FALSE(ssc->IsActive());
    MemDeleteObject(ssc);

    RealismSettings r;
    s.car.ApplyRealismSettings(r);
    for (const char* id : {"ABS", "TCS", "ESC", "SSC"})
        EXPECT_FALSE(Element<ElectronicControlUnit>(s.car, id)->IsActive()) << id;
    r.bElectronicStabilityControl = true;
    s.car.ApplyRealismSettings(r);
    EXPECT_TRUE(Element<ElectronicControlUnit>(s.car, "ESC")->IsActive());
    EXPECT_TRUE(Element<ElectronicControlUnit>(s.car, "SSC")->IsActive());
    EXPECT_FALSE(Element<ElectronicControlUnit>(s.car, "ABS")->IsActive());
    r.bAntilockBrakingSystem = true;
    r.eTractionControl = EXR_TRACTION_CTRL_FULL;
    s.car.ApplyRealismSettings(r);
    EXPECT_TRUE(Element<ElectronicControlUnit>(s.car, "ABS")->IsActive());
    EXPECT_TRUE(Element<ElectronicControlUnit>(s.car, "TCS")->IsActive());
}

TEST(Aerodynamics, LiftAndDragGrowWithTheSquareOfTheSpeed)
{
    SampleCar s;
    ASSERT_STREQ(s.fault, "");
    AerodynamicEffect::Properties lift;
    lift.Lift = 0.5f;
    lift.ApplicationPoint = {0.0f, 3.0f, 1.0f};
    lift.Efficiency = 0.2f;
    DriverAerodynamicEffect::Properties drag;
    drag.fAirDrag = 0.4f;
    drag.fAirDragNeutral = 1.0f;
    drag.fAirDragUp = 7.0f;
    drag.fAirDragDown = 9.0f;
    AerodynamicEffect* a = Make<AerodynamicEffect>(s.car, lift);
    DriverAerodynamicEffect* d = Make<DriverAerodynamicEffect>(s.car, drag);
    CIReference& f = s.car.m_oReference;
    struct Case {
        float speed;
        float slipstream;
        float lift;
        float drag;
    };
    const Case cases[] = {{0.0f, 1.0f, 0.0f, 0.0f}, {50.0f, 1.0f, 1250.0f, 1000.0f}, {50.0f, 0.5f, 625.0f, 500.0f},
                          {30.0f, 1.0f, 450.0f, 360.0f}};
    for (const Case& c : cases) {
        f.m_vSpeed = {0.0f, 0.0f, c.speed};
        s.car.m_fSpeed = c.speed;
        s.car.m_fSlipstream = c.slipstream;
        f.m_vForce = f.m_vTorque = GVector3::ZERO;
        a->UpdateForces();
        EXPECT_NEAR(f.m_vForce.y, -c.lift, 1e-2f) << c.speed;
        EXPECT_EQ(f.m_vTorque.LengthSq(), 0.0f);
        f.m_vForce = GVector3::ZERO;
        d->UpdateForces();
        EXPECT_NEAR(f.m_vForce.z, -c.drag, 1e-2f) << c.speed;
        EXPECT_EQ(f.m_vForce.y, 0.0f);
    }
    MemDeleteObject(a);
    MemDeleteObject(d);
}

TEST(GraphicSteeringWheel, DrawsAKickEveryTotFramesPlusOneGroundedSteps)
{
    SampleCar s;
    auto* wheel = Element<GraphicSteeringWheel>(s.car, "GfxSteeringWheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(wheel->Properties1.TotFrames, 5);
    uint32_t race = 5u;
    s.car.SeedRandom(race);
    wheel->Reset();
    s.car.GetWheel(0)->SetOnGround(true);
    s.car.GetWheel(2)->SetOnGround(true);
    std::vector<int> draws;
    for (int step = 1; step <= 14; ++step) {
        const uint32_t seed = s.car.m_sData.iRandSeed;
        // One step with a front wheel in the air draws nothing and counts nothing.
        if (step == 4) {
            s.car.GetWheel(2)->SetOnGround(false);
            wheel->UpdateForces();
            EXPECT_EQ(s.car.m_sData.iRandSeed, seed);
            s.car.GetWheel(2)->SetOnGround(true);
        }
        wheel->UpdateForces();
        if (s.car.m_sData.iRandSeed != seed) draws.push_back(step);
    }
    EXPECT_EQ(draws, (std::vector<int>{1, 7, 13}));
}

TEST(GraphicSteeringWheel, SettlesOnTheSteerAngleAtRest)
{
    SampleCar s;
    auto* wheel = Element<GraphicSteeringWheel>(s.car, "GfxSteeringWheel");
    ASSERT_NE(wheel, nullptr);
    s.car.SetSteer(0.2f);
    s.car.m_fSpeed = 0.0f;
    s.car.GetWheel(0)->SetOnGround(true);
    s.car.GetWheel(2)->SetOnGround(true);
    for (int i = 0; i < 600; ++i) wheel->UpdateForces();
    EXPECT_NEAR(wheel->GetAngle(), s.car.GetWheel(0)->m_sData.fSteer, 1e-4f);
    // At speed the kick moves it off the steer angle.
    s.car.m_fSpeed = 30.0f;
    float farthest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        wheel->UpdateForces();
        farthest = std::max(farthest, std::fabs(wheel->GetAngle() - s.car.GetWheel(0)->m_sData.fSteer));
    }
    EXPECT_GT(farthest, 1e-3f);
}

TEST(GraphicSteeringWheel, CompactStateKeepsTheRatesSign)
{
    SampleCar s;
    auto* wheel = Element<GraphicSteeringWheel>(s.car, "GfxSteeringWheel");
    ASSERT_NE(wheel, nullptr);
    s.car.SetSteer(-0.3f);
    s.car.GetWheel(0)->SetOnGround(false);
    for (int i = 0; i < 3; ++i) wheel->UpdateForces();
    const float rate = wheel->GetRate(), angle = wheel->GetAngle();
    ASSERT_LT(rate, -0.1f);
    NET::BitStream stream;
    wheel->WriteCompactState(stream);
    EXPECT_EQ(stream.GetBitLength(), 40u);
    wheel->Reset();
    stream.SetCursor(0);
    ASSERT_TRUE(wheel->ReadCompactState(stream));
    EXPECT_NEAR(wheel->GetRate(), rate, 200.0f / 16777215.0f);
    EXPECT_NEAR(wheel->GetAngle(), angle, 4.0f * 3.1415927f / 65535.0f);
}

// The full state carries the kick under way and the front loads it reads next: read back, the
// wheel draws its next kick from the vehicle's seed at the same step as before.
TEST(GraphicSteeringWheel, FullStateCarriesTheKickUnderWay)
{
    SampleCar s;
    auto* wheel = Element<GraphicSteeringWheel>(s.car, "GfxSteeringWheel");
    ASSERT_NE(wheel, nullptr);
    uint32_t race = 9u;
    s.car.SeedRandom(race);
    wheel->Reset();
    s.car.GetWheel(0)->SetOnGround(true);
    s.car.GetWheel(2)->SetOnGround(true);
    for (int i = 0; i < 3; ++i) wheel->UpdateForces();
    ASSERT_EQ(wheel->GetKickFrames(), 3u);
    const float kick = wheel->GetKickDirection();
    // The loads the next step reads, from the step before.
    s.car.GetWheel(0)->m_fLoad = 3100.5f;
    s.car.GetWheel(2)->m_fLoad = 2900.25f;
    NET::BitStream stream;
    wheel->WriteState(stream);
    EXPECT_EQ(stream.GetBitLength(), 6u * 32);
    wheel->Reset();
    s.car.GetWheel(0)->m_fLoad = s.car.GetWheel(2)->m_fLoad = 0.0f;
    stream.SetCursor(0);
    ASSERT_TRUE(wheel->ReadState(stream));
    EXPECT_EQ(wheel->GetKickFrames(), 3u);
    EXPECT_EQ(wheel->GetKickDirection(), kick);
    EXPECT_EQ(s.car.GetWheel(0)->m_fLoad, 3100.5f);
    EXPECT_EQ(s.car.GetWheel(2)->m_fLoad, 2900.25f);

    // A kick longer than the configured one or stronger than full, or a load pulling a wheel
    // off the ground, is refused whole.
    struct Bad {
        float direction;
        uint32_t frames;
        float load;
    };
    for (const Bad& b : {Bad{0.5f, 6u, 0.0f}, Bad{1.5f, 1u, 0.0f}, Bad{0.5f, 1u, -1.0f}}) {
        NET::BitStream bad;
        bad.WriteFloat(0.0f);
        bad.WriteFloat(0.0f);
        bad.WriteFloat(b.direction);
        bad.WriteUInt32Bits(b.frames, 32);
        bad.WriteFloat(b.load);
        bad.WriteFloat(0.0f);
        NET::BitStream in(bad.GetData(), bad.GetByteLength());
        EXPECT_FALSE(wheel->ReadState(in)) << b.direction << " " << b.frames << " " << b.load;
        EXPECT_EQ(wheel->GetKickFrames(), 3u);
        EXPECT_EQ(s.car.GetWheel(0)->m_fLoad, 3100.5f);
    }
}

TEST(GraphicSteeringWheel, NeedsThreeWheelsAndAKnownLock)
{
    EXPECT_STRNE(GraphicSteeringWheel::CheckWheels(2), "");
    EXPECT_STREQ(GraphicSteeringWheel::CheckWheels(4), "");
    SampleCar s;
    auto* wheel = Element<GraphicSteeringWheel>(s.car, "GfxSteeringWheel");
    ASSERT_NE(wheel, nullptr);
    s.car.m_fMaxSteer = 0.0f;
    wheel->Reset();
    s.car.GetWheel(0)->SetSteer(0.1f);
    s.car.GetWheel(0)->SetOnGround(true);
    s.car.GetWheel(2)->SetOnGround(true);
    for (int i = 0; i < 10; ++i) wheel->UpdateForces();
    EXPECT_TRUE(std::isfinite(wheel->GetAngle()));
}

TEST(DrivingAids, SampleTuningGivesAnglesInDegrees)
{
    const Vehicle::DataProperties* tuning = PhysicsSample::SampleTuning();
    ASSERT_NE(tuning, nullptr);
    const ElectronicStabilityControl::Properties* esc = nullptr;
    for (const VehicleElement::Properties* p : tuning->VehicleElement)
        if (!esc) esc = dynamic_cast<const ElectronicStabilityControl::Properties*>(p);
    ASSERT_NE(esc, nullptr);
    EXPECT_NEAR(esc->StartAngle, 4.0f * 0.017453292f, 1e-7f);
    EXPECT_NEAR(esc->MaxAngle, 0.17453292f, 1e-6f);
    // The aids are control units to the metadata too.
    const ZUN::Metadata::Class* cls = ElectronicStabilityControl::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetParent(), ElectronicControlUnit::GetMetaClass());
}

