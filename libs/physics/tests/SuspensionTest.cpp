// The suspensions: set-up, force, integration and limits, ground contact, the wheel frame of
// the three kinds, states on bit streams, and the anti-roll bar that couples two of them.
#include <gtest/gtest.h>

#include <cmath>

#include "TestRecords.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/AntiRollBar.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/DovrDamper.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

using namespace Physics;
using ZUN::GVector3;

namespace SuspensionTest {

// A damper record that gives no force, so that only the spring acts.
Suspension::Properties SpringOnly(float k = 20000.0f, float maxCompression = 0.2f, float restCompression = 0.0f)
{
    // The damper record below is a local, so the call that hands it over has to leave p with a
    // record that outlives this function.
    Suspension::Properties p;
    p.m_springStiffness = k;
    p.m_maxCompression = maxCompression;
    p.m_restCompression = restCompression;
    DoubleSpeedDamper::Properties damper;
    p.SetDamperProperties(&damper);
    return p;
}

// A four-wheeled vehicle whose suspensions are ready to compute forces. A new suspension has no
// damper until SetProperties accepts a record, so the constructor gives all four the same spring
// and a load of 2500 N.
struct Car {
    Car()
    {
        for (int i = 0; i < 4; ++i) {
            // EXPECT, not ASSERT: a fatal gtest assertion returns from the function, which a
            // constructor does not allow.
            EXPECT_TRUE(S(i).SetProperties(SpringOnly(), 2500.0f));
            S(i).Reset();
        }
    }
    // GetSuspension gives null past the last wheel and these helpers dereference without a check,
    // so i must stay within 0 to 3.
    Suspension& S(int i) { return *car.GetSuspension(i); }
    Wheel& W(int i) { return *car.GetWheel(i); }
    // Default member initialisers run before the constructor body, so the vehicle exists by the
    // time the loop up there uses it.
    Vehicle car{4};
};

} // namespace SuspensionTest

using namespace SuspensionTest;

TEST(Suspension, VehicleHangsEachWheelOnTheSuspensionOfItsKind)
{
    // The wheel count picks the kinds: four wheels give four vertical suspensions, two give a fork
    // in front and a swing arm behind.
    Vehicle car{4}, bike{2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(car.GetSuspension(i)->GetClassId(), ZUN::Hash64("CarVerticalSuspension"));
        EXPECT_EQ(car.GetSuspension(i)->GetWheel(), car.GetWheel(i));
    }
    EXPECT_EQ(bike.GetSuspension(0)->GetClassId(), ZUN::Hash64("BikeFork"));
    EXPECT_EQ(bike.GetSuspension(1)->GetClassId(), ZUN::Hash64("BikeSwingArm"));
    EXPECT_TRUE(bike.GetWheel(0)->m_bIsSteering);
    EXPECT_FALSE(bike.GetWheel(1)->m_bIsSteering);
    EXPECT_EQ(bike.GetSuspension(2), nullptr);
    // These are the values before any SetGeometry call: the swing arm starts with an arm length of
    // its own, while a car's wheel radius stays at -1 until a geometry is given.
    EXPECT_FLOAT_EQ(bike.GetSuspension(1)->GetGeometry().spokeToSuspensionArm, 0.688f);
    EXPECT_FLOAT_EQ(car.GetSuspension(0)->GetGeometry().wheelRadius, -1.0f);
}

TEST(Suspension, PropertiesCopyCloneTheDamperRecord)
{
    Suspension::Properties a = SpringOnly();
    Suspension::Properties b = a;
    ASSERT_NE(b.m_damperProperties, nullptr);
    // With a shared record, the threshold written through a below would show up in b before any
    // assignment.
    EXPECT_NE(b.m_damperProperties, a.m_damperProperties);
    // Kept to tell an overwrite from a new allocation: the address must survive the assignment
    // while the threshold changes to 0.3.
    Damper::Properties* held = b.m_damperProperties;
    static_cast<DoubleSpeedDamper::Properties*>(a.m_damperProperties)->fSpeedThreshold = 0.3f;
    b = a; // same law: overwritten in place
    EXPECT_EQ(b.m_damperProperties, held);
    EXPECT_FLOAT_EQ(static_cast<DoubleSpeedDamper::Properties*>(b.m_damperProperties)->fSpeedThreshold, 0.3f);
    DovrDamper::Properties other;
    a.SetDamperProperties(&other);
    b = a; // another law: replaced
    // The class is compared, not the address, since a new record could land where the old one was.
    // From here on held must not be dereferenced.
    EXPECT_EQ(b.m_damperProperties->GetClassId(), DovrDamper::Properties::kClassId);
    b.SetDamperProperties(nullptr);
    EXPECT_EQ(b.m_damperProperties, nullptr);
}

TEST(Suspension, SetPropertiesTakesOrDerivesTheRestCompression)
{
    Vehicle car{4};
    Suspension& s = *car.GetSuspension(0);
    // A record without a damper is refused and changes nothing.
    Suspension::Properties none;
    EXPECT_FALSE(s.SetProperties(none, 1000.0f));
    // Still null after the refusal: the record is checked before a damper is created.
    EXPECT_EQ(s.GetDamper(), nullptr);

    // The first two values go into the record, the last three are expected back. Preload is static
    // compression less rest compression: 0.1 - 0.04 = 0.06. The extra compression lengthens the
    // travel: 0.2 + 0.05 = 0.25.
    struct Case {
        float restCompression, extra;
        float rest, preload, maxCompression;
    };
    // Load 2000 N on 20000 N/m: 0.1 m of static compression.
    const Case cases[] = {{0.0f, 0.0f, 0.0f, 0.1f, 0.2f}, {0.04f, 0.05f, 0.04f, 0.06f, 0.25f}};
    for (const Case& c : cases) {
        Suspension::Properties p = SpringOnly(20000.0f, 0.2f, c.restCompression);
        p.m_extraCompression = c.extra;
        ASSERT_TRUE(s.SetProperties(p, 2000.0f));
        EXPECT_FLOAT_EQ(s.GetRestCompression(), c.rest);
        EXPECT_FLOAT_EQ(s.GetPreloadCompression(), c.preload);
        EXPECT_FLOAT_EQ(s.m_maxCompression, c.maxCompression);
        EXPECT_EQ(s.m_minCompression, 0.0f);
    }
    // A negative value keeps the preload and derives the rest compression from the load.
    s.SetPreloadCompression(0.03f);
    // The size of the negative value does not matter, just its sign. The load gives 3000 / 20000 =
    // 0.15 m of static compression, and taking off the kept preload of 0.03 leaves a rest
    // compression of 0.12.
    ASSERT_TRUE(s.SetProperties(SpringOnly(20000.0f, 0.2f, -0.05f), 3000.0f));
    EXPECT_FLOAT_EQ(s.GetPreloadCompression(), 0.03f);
    EXPECT_FLOAT_EQ(s.GetRestCompression(), 0.15f - 0.03f);
    // The damper of the record's law is created, and replaced when the law changes.
    EXPECT_EQ(s.GetDamper()->GetProperties().GetClassId(), DoubleSpeedDamper::Properties::kClassId);
    // The same spring with another damper law: the suspension has to swap its damper object, not
    // just copy new numbers into the old one.
    Suspension::Properties dovr = SpringOnly();
    DovrDamper::Properties d;
    dovr.SetDamperProperties(&d);
    ASSERT_TRUE(s.SetProperties(dovr, 3000.0f));
    EXPECT_EQ(s.GetDamper()->GetProperties().GetClassId(), DovrDamper::Properties::kClassId);
}

TEST(Suspension, SpringForceCarriesThePreloadOnlyWhileCompressed)
{
    // Above zero the load is 20000 * (compression + 0.125), so 0.05 gives 1000 + 2500 = 3500 N. At
    // zero or below the preload drops out, and -0.01 gives a plain -200 N. The load therefore
    // jumps by 2500 N right at full extension, which the case of 1e-6 pins down.
    Car t;
    Suspension& s = t.S(1); // 2500 N on 20000 N/m at rest compression 0: preload 0.125 m
    struct Case {
        float compression, load;
    };
    const Case cases[] = {{0.0f, 0.0f}, {-0.01f, -200.0f}, {1e-6f, 2500.02f}, {0.05f, 3500.0f}};
    for (const Case& c : cases) {
        // Cleared first so that the load read below comes from this case's force alone.
        s.ClearLoad();
        s.SetCompression(c.compression);
        s.ComputeForce();
        EXPECT_NEAR(s.GetLoad(), c.load, 0.01f) << c.compression;
        EXPECT_NEAR(s.GetForce().y, c.load, 0.01f);
    }
    // Damage weakens the spring; repair restores it.
    s.SetSpringDamage(0.25f);
    // The compression is still 0.05 from the last case, so an undamaged spring would give 3500 N
    // again.
    s.ClearLoad();
    s.ComputeForce();
    EXPECT_NEAR(s.GetLoad(), 3500.0f * 0.75f, 0.01f);
    s.SetSpringDamage(2.0f);
    // Damage is taken from 1 and the result held at zero: 1 - 2 would give a negative efficiency
    // and a spring that pulls the wrong way.
    EXPECT_EQ(s.GetBackupable().m_efficiency, 0.0f);
    s.RestoreEfficiency();
    EXPECT_EQ(s.GetBackupable().m_efficiency, 1.0f);
}

TEST(Suspension, IntegrationStopsAtASignChangeAndAtTheSpeedLimit)
{
    // A step moves the compression by dt times the mean of the old and new speed, with the new
    // speed corrected first. Load 500 N: a = -20, so 0.5 - 0.8 = -0.3 changes sign, the speed ends
    // at 0 and the compression at 0.1 + 0.04 * 0.25 = 0.11.
    Car t;
    Suspension& s = t.S(0); // wheel mass 25 kg, speed limit 10 m/s
    const float dt = 0.04f;
    struct Case {
        float speed, load;
        float compression, endSpeed;
    };
    // The second case ends at 0.1 + 0.04 * 9.5 = 0.48, far past the travel of 0.2, and the third
    // below zero: Integrate limits the speed but leaves the travel to ApplyLimits.
    const Case cases[] = {
        // a = -load / 25
        {0.5f, 500.0f, 0.1f + dt * 0.5f * 0.5f, 0.0f},          // 0.5 - 0.8 changes sign
        {9.0f, -2500.0f, 0.1f + dt * 0.5f * (9.0f + 10.0f), 10.0f}, // 9 + 4 beyond the limit
        {-9.0f, 2500.0f, 0.1f + dt * 0.5f * (-9.0f - 10.0f), -10.0f},
        {1.0f, -250.0f, 0.1f + dt * (1.0f + 0.5f * 10.0f * dt), 1.4f},
    };
    for (const Case& c : cases) {
        s.SetCompression(0.1f);
        s.SetCompressionSpeed(c.speed);
        s.ClearLoad();
        s.AddLoad(c.load);
        s.Integrate(dt);
        EXPECT_NEAR(s.GetCompression(), c.compression, 1e-6f) << c.speed;
        EXPECT_NEAR(s.GetCompressionSpeed(), c.endSpeed, 1e-5f) << c.speed;
    }
}

TEST(Suspension, ExactIntegrationSettlesTowardsFullExtension)
{
    Car t;
    Suspension& s = t.S(0);
    Suspension::Properties p = SpringOnly();
    // Selects the other integration path; the test above runs with this flag at its default.
    p.m_oscillatorIntegration = true;
    ASSERT_TRUE(s.SetProperties(p, 2500.0f));
    s.SetCompression(0.1f);
    s.SetCompressionSpeed(0.0f);
    s.ClearLoad();
    s.ComputeForce();
    s.Integrate(0.01f);
    // Preload included, the spring pushes with 20000 * (0.1 + 0.125) = 4500 N. One step from
    // standstill must therefore shorten the compression and leave a negative speed. Just the
    // directions are checked, not the amounts.
    EXPECT_LT(s.GetCompression(), 0.1f);
    EXPECT_LT(s.GetCompressionSpeed(), 0.0f);
}

TEST(Suspension, GroundContactFindsThePenetrationAlongTheAxis)
{
    Car t;
    Suspension& s = t.S(1);
    Wheel& w = t.W(1);
    // The ground is the plane y = 0, so the probe's height is its signed distance from the ground.
    w.GetContactPatch().SetNormal({0.0f, 1.0f, 0.0f});
    w.GetContactPatch().SetPosition({0.0f, 0.0f, 0.0f});
    struct Case {
        float probeHeight;
        bool onGround;
        float toGround, underground;
    };
    // Rest compression 0, maximum 0.2.
    const Case cases[] = {
        {0.04f, true, 0.0f, 0.0f},      // 4 cm above: still on the ground
        {0.06f, false, 0.0f, 0.0f},     // 6 cm above: off
        {-0.1f, true, 0.1f, 0.0f},      // pushed in by 10 cm
        {-0.23f, true, 0.2f, 0.03f},    // 3 cm beyond the travel
    };
    // Contact holds for a small gap above the ground, with the limit somewhere between 4 and 6 cm,
    // but a gap adds no compression. Depth beyond the travel is split: 0.23 gives 0.2 of
    // compression and 0.03 left over in m_fUnderground.
    for (const Case& c : cases) {
        w.SetProbePosition({0.0f, c.probeHeight, 0.0f});
        s.UpdateGroundContact();
        EXPECT_EQ(w.IsOnGround(), c.onGround) << c.probeHeight;
        EXPECT_NEAR(s.m_toGroundCompression, c.toGround, 1e-5f) << c.probeHeight;
        EXPECT_NEAR(w.m_fUnderground, c.underground, 1e-5f) << c.probeHeight;
        EXPECT_NEAR(w.m_groundDistance, c.probeHeight, 1e-6f);
    }
    // An axis lying along the ground sees no penetration.
    w.GetContactPatch().SetNormal({1.0f, 0.0f, 0.0f});
    s.UpdateGroundContact();
    // The probe is still 0.23 deep from the last case and the old result was 0.2, so zero here
    // shows that the value is reset and that no division by a vanishing slope takes place.
    EXPECT_EQ(s.m_toGroundCompression, 0.0f);
}

TEST(Suspension, LimitsKeepTheCompressionInsideItsTravelAndOnTheGround)
{
    Car t;
    Suspension& s = t.S(0);
    Wheel& w = t.W(0);
    // An axis-aligned frame, so that the wheel's speed along y turns into compression speed
    // without a cosine factor.
    w.SetFrame({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    s.SetCompression(0.3f);
    s.SetCompressionSpeed(2.0f);
    s.ApplyLimits();
    // Both stops set the exact limit and cancel the speed, which would otherwise carry the wheel
    // out again in the next step.
    EXPECT_EQ(s.GetCompression(), 0.2f);
    EXPECT_EQ(s.GetCompressionSpeed(), 0.0f);
    s.SetCompression(-0.1f);
    s.SetCompressionSpeed(-2.0f);
    s.ApplyLimits();
    EXPECT_EQ(s.GetCompression(), 0.0f);
    EXPECT_EQ(s.GetCompressionSpeed(), 0.0f);
    // The ground pushes the wheel up: it takes the wheel's speed into the ground.
    w.SetOnGround(true);
    w.SetSpeed({0.0f, -1.5f, 0.0f});
    // Inside the travel and above the 0.05 set below, so the ground decides: the compression jumps
    // to 0.12 and the speed becomes 1.5, the wheel's downward speed with its sign turned, in place
    // of 0.5.
    s.m_toGroundCompression = 0.12f;
    s.SetCompression(0.05f);
    s.SetCompressionSpeed(0.5f);
    s.ApplyLimits();
    EXPECT_EQ(s.GetCompression(), 0.12f);
    EXPECT_FLOAT_EQ(s.GetCompressionSpeed(), 1.5f);
}

TEST(Suspension, WheelFrameFollowsTheChassisAndTheSteering)
{
    Car t;
    Suspension& s = t.S(0);
    Wheel& w = t.W(0);
    Suspension::Geometry g;
    g.wheelRadius = 0.3f;
    g.wheelWidth = 0.2f;
    g.spokeToSuspensionOffset = {-0.7f, 0.0f, 0.0f};
    g.maxCompression = 0.2f;
    s.SetGeometry(g);
    // SetGeometry has to come first: this step derives the offsets that the neutral position below
    // is built from.
    s.ApplyGeometry();
    s.SetHandleToCMOffset({0.0f, 0.1f, 1.2f});
    // Half the wheel's width is added outwards: -0.7 - 0.2 / 2 = -0.8.
    EXPECT_FLOAT_EQ(s.m_spokeToWheelOffset.x, -0.8f);
    s.ComputeNeutralWheelPosition();
    // Rest compression 0: the hub hangs the whole travel below the mount, the tyre a radius lower.
    EXPECT_NEAR(s.m_wheelNeutralPosition.x, -0.8f, 1e-6f);
    EXPECT_NEAR(s.m_wheelNeutralPosition.y, 0.1f - 0.2f - 0.3f, 1e-6f);
    EXPECT_NEAR(s.m_wheelNeutralPosition.z, 1.2f, 1e-6f);

    CReference chassis;
    chassis.Reset();
    chassis.m_vPos = {10.0f, 2.0f, 0.0f};
    chassis.m_vOmega = {0.0f, 1.0f, 0.0f}; // yawing
    // The full travel brings the hub back up to the height of its mount, so the expected height
    // below has no term for the travel.
    s.SetCompression(0.2f);
    s.UpdateWheelFrame(chassis);
    EXPECT_NEAR(w.m_vPos.x, 10.0f - 0.8f, 1e-5f);
    EXPECT_NEAR(w.m_vPos.y, 2.0f + 0.1f - 0.3f, 1e-5f);
    // The contact point's speed: omega x r with r = (-0.8, -0.2, 1.2).
    EXPECT_NEAR(w.m_vSpeed.x, 1.2f, 1e-5f);
    // Worked out, the product is (1 * 1.2, 0, 1 * 0.8); the height of r plays no part when the
    // chassis turns about y.
    EXPECT_NEAR(w.m_vSpeed.z, 0.8f, 1e-5f);

    // A steered car wheel below 0.01 rad runs straight; a fork takes every angle.
    struct Case {
        float steer;
        bool straight;
    };
    // The chassis is not rotated, so the direction's x shows the steering alone: exactly 0 for the
    // small angle, -sin(0.3), about -0.296, for the large one.
    for (const Case& c : {Case{0.005f, true}, Case{0.3f, false}}) {
        w.SetSteer(c.steer);
        s.UpdateWheelFrame(chassis);
        if (c.straight) EXPECT_EQ(w.m_vDir.x, 0.0f) << c.steer;
        else EXPECT_NEAR(w.m_vDir.x, -std::sin(c.steer), 1e-5f) << c.steer;
    }
    // The fork gets the same 0.005 rad that the car wheel ignored, and its direction must leave
    // the straight line.
    Vehicle bike{2};
    Suspension& fork = *bike.GetSuspension(0);
    ASSERT_TRUE(fork.SetProperties(SpringOnly(), 1000.0f));
    fork.ApplyGeometry();
    bike.GetWheel(0)->SetSteer(0.005f);
    fork.UpdateWheelFrame(chassis);
    EXPECT_NE(bike.GetWheel(0)->m_vDir.x, 0.0f);
}

TEST(Suspension, SwingArmPivotsAboutItsNeutralAngle)
{
    Vehicle bike{2};
    Suspension& arm = *bike.GetSuspension(1);
    // With no load the static compression is zero; the rest compression is then set to 0
    // explicitly before the neutral angle is read.
    ASSERT_TRUE(arm.SetProperties(SpringOnly(20000.0f, 0.2f, -1.0f), 0.0f));
    arm.ApplyGeometry();
    arm.SetRestCompression(0.0f);
    // The cast is valid because wheel 1 of a two-wheeler hangs on a swing arm.
    const float neutral = static_cast<BikeSwingArm&>(arm).m_neutralArmAngle;
    EXPECT_FLOAT_EQ(neutral, -1.5707964f); // the arm hangs straight down
    CReference chassis;
    chassis.Reset();
    GVector3 d, a, hub;
    // Compressed so far that the ratio passes 0.9999: the arm is a right angle from neutral.
    arm.SetCompression(2.0f);
    arm.ComputeGeometry(chassis, d, a, hub);
    // This comes to -pi, so the matrix must hold cosine -1 and sine 0. Without the cap, a
    // compression of 2 m on an arm of 0.688 m would ask for an angle whose sine exceeds 1, and the
    // result would not be a number.
    const float angle = neutral - 1.5707964f;
    EXPECT_NEAR(arm.m_steerMatrix.m[1][1], std::cos(angle), 1e-6f);
    EXPECT_NEAR(arm.m_steerMatrix.m[2][1], std::sin(angle), 1e-6f);
}

TEST(Suspension, StatesRoundTripAndTheCompactFormClampsToItsRange)
{
    Car t;
    Suspension& s = t.S(2);
    struct Case {
        bool compact;
        float compression, speed;
        float readCompression, readSpeed, tolerance;
    };
    const Case cases[] = {
        {false, 0.123f, -1.5f, 0.123f, -1.5f, 0.0f},
        {true, 0.123f, -1.5f, 0.123f, -1.5f, 0.01f},
        {true, 25.0f, 300.0f, 20.0f, 200.0f, 0.0f},
        {true, -1.0f, -300.0f, 0.0f, -200.0f, 0.0f},
    };
    for (const Case& c : cases) {
        s.SetCompression(c.compression);
        // Written straight into the state, so that the out-of-range speeds reach the writer as
        // they stand.
        s.m_backupable.m_compressionSpeed = c.speed;
        s.SetDamperDamage(0.5f);
        NET::BitStream out;
        c.compact ? s.WriteCompactState(out) : s.WriteState(out);
        // The compact form takes half the space and pays with range and precision: compression is
        // held to 0 to 20 and speed to -200 to 200, so 25 and 300 come back as 20 and 200.
        EXPECT_EQ(out.GetBitLength(), c.compact ? 64u : 128u);
        // Compression, damper efficiency and one matrix element are spoiled before reading, so a
        // read that did nothing would be caught.
        s.SetCompression(0.0f);
        s.RestoreEfficiency();
        s.m_steerMatrix.m[0][0] = 5.0f;
        NET::BitStream in(out.GetData(), out.GetByteLength());
        ASSERT_TRUE(c.compact ? s.ReadCompactState(in) : s.ReadState(in));
        // A tolerance of 0 asks for the exact value: the full form must not round, and the ends of
        // the compact range must come back exactly.
        EXPECT_NEAR(s.GetCompression(), c.readCompression, c.tolerance) << c.compression;
        EXPECT_NEAR(s.GetCompressionSpeed(), c.readSpeed, c.tolerance * 10.0f) << c.speed;
        EXPECT_NEAR(s.GetBackupable().m_damperEfficiency, 0.5f, 1e-4f);
        // The matrix is not restored from what was spoiled: reading a state sets it back, here
        // from 5 to 1.
        EXPECT_EQ(s.m_steerMatrix.m[0][0], 1.0f);
    }
    // A short record changes nothing.
    s.SetCompression(0.07f);
    NET::BitStream out;
    s.WriteState(out);
    // Eight bytes are 64 of the 128 bits a full state needs, enough to hold some values but not
    // all.
    NET::BitStream shortRecord(out.GetData(), 8);
    s.SetCompression(0.01f);
    EXPECT_FALSE(s.ReadState(shortRecord));
    // Neither 0.07 from the record nor anything partial: the length has to be settled before the
    // first value is stored.
    EXPECT_EQ(s.GetCompression(), 0.01f);
}

TEST(Suspension, ReadFromAPhysicsFileWithItsDamper)
{
    PhysicsTest::TestRecords records;
    ASSERT_TRUE(records.Loaded());
    Wheel::Properties w;
    // Reading the wheel record also fills the suspension nested in it and creates the damper
    // record of the law the file names.
    ASSERT_TRUE(records.ReadInto("Wheel", w));
    EXPECT_FLOAT_EQ(w.suspension.m_springStiffness, 32000.0f);
    EXPECT_FLOAT_EQ(w.suspension.m_maxCompression, 0.18f);
    EXPECT_FLOAT_EQ(w.suspension.m_restCompression, 0.0f);
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(w.suspension.m_damperProperties, nullptr);
    EXPECT_EQ(w.suspension.m_damperProperties->GetClassId(), DoubleSpeedDamper::Properties::kClassId);
    EXPECT_FLOAT_EQ(w.suspension.m_damperProperties->fCompressionMaxForce, 6000.0f);
    // Keys the file leaves out keep their defaults.
    EXPECT_FLOAT_EQ(w.suspension.m_maxSpeed, 10.0f);
}

TEST(AntiRollBar, AddsTheCompressionDifferenceToTheMoreCompressedSide)
{
    struct Case {
        uint32_t first, second;
        float c0, c1;
        float load0, load1;
    };
    const Case cases[] = {
        {0, 1, 0.08f, 0.05f, 600.0f, -600.0f},
        {1, 0, 0.08f, 0.05f, 600.0f, -600.0f}, // the indices swapped: the same physics
        {0, 1, 0.05f, 0.05f, 0.0f, 0.0f},
    };
    // The bar's load is 20000 * (0.08 - 0.05) = 600 N, added on the more compressed side and taken
    // off the other. The sign follows the compressions, not the order of the indices.
    for (const Case& c : cases) {
        Car t;
        AntiRollBar::Properties p;
        p.Stiffness = 20000.0f;
        p.Wheels.PushBack(c.first);
        p.Wheels.PushBack(c.second);
        VehicleElement* bar = p.CreateElement(t.car);
        ASSERT_NE(bar, nullptr);
        t.S(0).SetCompression(c.c0);
        t.S(1).SetCompression(c.c1);
        // Wheel 0 computes its spring force first, so its load is already above zero and the bar
        // must add to it, not overwrite it. Wheel 1 skips this, so its load shows the bar's share
        // alone.
        t.S(0).ComputeForce();
        const GVector3 force = t.S(0).GetForce();
        bar->UpdateForces();
        EXPECT_NEAR(t.S(0).GetLoad() - (force.y), c.load0, 0.01f);
        EXPECT_NEAR(t.S(1).GetLoad(), c.load1, 0.01f);
        // The chassis force of the step stays as the suspension computed it.
        EXPECT_EQ(t.S(0).GetForce().y, force.y);
        // CreateElement hands the bar over to its caller, who deletes it while the vehicle still
        // exists.
        MemDeleteObject(bar);
    }
}

TEST(AntiRollBar, KeepsItsOwnCopyAndNeedsTwoWheelsOfTheVehicle)
{
    AntiRollBar::Properties p;
    p.Stiffness = 1000.0f;
    struct Case {
        // An initializer_list does not own its elements. They live as long as the cases array
        // here, so a Case must not be copied out of this test.
        std::initializer_list<uint32_t> wheels;
        bool ok;
    };
    // Refused are fewer than two wheels, an index past the vehicle's last wheel (4 of 4) and the
    // same wheel twice. Just the first two entries count, so the 9 in third place does no harm.
    const Case cases[] = {{{}, false}, {{0}, false}, {{0, 4}, false}, {{2, 2}, false}, {{2, 3}, true}, {{2, 3, 9}, true}};
    for (const Case& c : cases) {
        AntiRollBar::Properties q;
        for (uint32_t i : c.wheels) q.Wheels.PushBack(i);
        // CheckWheels answers with a text, and an empty one means the wheels are accepted.
        EXPECT_EQ(*AntiRollBar::CheckWheels(q, 4) == '\0', c.ok);
    }
    p.Wheels.PushBack(0);
    p.Wheels.PushBack(1);
    Car t;
    // The clone is held through the base class, so copying and creating the element both have to
    // go through virtual calls.
    VehicleElement::Properties* clone = p.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetClassId(), AntiRollBar::Properties::kClassId);
    auto* bar = static_cast<AntiRollBar*>(clone->CreateElement(t.car));
    MemDeleteObject(clone); // the bar holds its own copy
    EXPECT_EQ(bar->GetVehicle(), &t.car);
    // Must point into the bar itself: the clone it was created from is already gone, and the count
    // and stiffness below are read after that.
    EXPECT_EQ(bar->GetElementProperties(), &bar->Properties1);
    EXPECT_EQ(bar->GetPropertiesClassId(), AntiRollBar::Properties::kClassId);
    EXPECT_EQ(bar->Properties1.Wheels.Count(), 2u);
    EXPECT_EQ(bar->Properties1.Stiffness, 1000.0f);
    MemDeleteObject(bar);
}
