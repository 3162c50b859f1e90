// A wheel's brake: pedals to torque, the anti-lock cut, the disc's heating and cooling and
// its glow.
#include <gtest/gtest.h>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/physics/Brake.h"
#include "libs/physics/Wheel.h"

using Physics::Brake;
using Physics::Wheel;

namespace {

// The brake sits inside the wheel and also holds a pointer to it, so both must stay in one object:
// a copied fixture would have its brake reference bound to the first one's wheel.
struct BrakedWheel {
    BrakedWheel()
    {
        wheel.m_fWheelRadius = 0.3f;
        wheel.m_brake.SetWheel(&wheel);
    }
    Wheel wheel;
    Brake& brake = wheel.m_brake;
};

} // namespace

TEST(Brake, TheLargerPedalBrakes)
{
    struct Case {
        float service, parking;
        float torque, pedal;
        bool parkingDominant;
    };
    // Full service pedal gives 1050, so 0.6 gives 630. The parking brake goes through the wheel's
    // radius: 0.3 x 0.9 x 1000 = 270. In the clamped rows 1.7 counts as 1 and negative pedals
    // count as 0.
    const Case cases[] = {
        {0.6f, 0.5f, 630.0f, 0.6f, false},
        {0.5f, 0.5f, 525.0f, 0.5f, false}, // a tie: the service brake
        {0.2f, 0.9f, 0.3f * 0.9f * 1000.0f, 0.9f, true},
        {1.7f, -2.0f, 1050.0f, 1.0f, false}, // clamped
        {-1.0f, 0.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        BrakedWheel w;
        Brake::Properties p;
        p.parkingBrakeForce = 1000.0f;
        w.brake.SetProperties(p);
        w.brake.SetPedals(c.service, c.parking);
        EXPECT_NEAR(w.brake.GetTorque(), c.torque, 1e-3f) << c.service << " " << c.parking;
        EXPECT_FLOAT_EQ(w.brake.GetPedal(), c.pedal);
        EXPECT_EQ(w.brake.IsParkingBrakeDominant(), c.parkingDominant);
    }
    Brake loose;
    loose.SetPedals(1.0f, 0.0f);
    EXPECT_EQ(loose.GetTorque(), 0.0f) << "no wheel yet: ignored";
}

TEST(Brake, AntiLockCutLastsUntilTheNextPedalInput)
{
    BrakedWheel w;
    w.brake.SetPedals(0.6f, 0.0f);
    // Of several cuts the smallest holds: 0.7 after 0.4 leaves 0.4, so 252 of the 630 remain.
    // Setting the pedals again lifts the cut even though their values are the same.
    w.brake.LimitTorqueFactor(0.4f);
    w.brake.LimitTorqueFactor(0.7f);
    EXPECT_NEAR(w.brake.GetEffectiveTorque(), 0.4f * 630.0f, 1e-3f);
    w.brake.SetPedals(0.6f, 0.0f);
    EXPECT_NEAR(w.brake.GetEffectiveTorque(), 630.0f, 1e-3f);
}

TEST(Brake, DiscHeatsWithBrakingAndCoolsTowardTheAir)
{
    BrakedWheel w;
    Physics::World world(nullptr);
    w.brake.ResetTemperature(world);
    EXPECT_EQ(w.brake.GetTemperature(), 20.0f);
    w.brake.UpdateTemperature(1.0f, 0.0f, 20.0f);
    EXPECT_EQ(w.brake.GetTemperature(), 20.0f) << "at air temperature without braking";

    // 100 degrees above the air, standing: 100 x 95 x 0.19 / (3 x 880) per second.
    w.brake.SetTemperature(120.0f);
    // The step is short, so the disc loses only about 0.007 degrees and the difference to the air
    // stays close to 100. Dividing by the step turns the loss back into a rate per second.
    w.brake.UpdateTemperature(0.01f, 0.0f, 20.0f);
    const float still = (120.0f - w.brake.GetTemperature()) / 0.01f;
    EXPECT_NEAR(still, 0.684f, 1e-3f);
    // From 300 km/h the air cools 1.2 times as fast.
    w.brake.SetTemperature(120.0f);
    w.brake.UpdateTemperature(0.01f, 1.0f, 20.0f);
    EXPECT_NEAR((120.0f - w.brake.GetTemperature()) / 0.01f, 1.2f * still, 1e-3f);

    // Braking a forward-turning wheel heats; a backward-turning one cools (signed).
    w.brake.SetPedals(0.6f, 0.0f);
    w.brake.LimitTorqueFactor(0.0f); // the heating takes the requested torque
    for (float spin : {50.0f, -50.0f}) {
        w.wheel.m_sData.fRotSpeed = spin;
        // Disc and air both start at 20, so a single step has no cooling in it and shows the
        // heating alone: about 0.95 degrees up or down.
        w.brake.SetTemperature(20.0f);
        w.brake.UpdateTemperature(0.1f, 0.0f, 20.0f);
        EXPECT_NEAR(w.brake.GetTemperature() - 20.0f, spin * 630.0f * 0.8f * 0.1f / (3.0f * 880.0f), 1e-3f) << spin;
    }
}

TEST(Brake, GlowBetweenTheOptimalAndTheMaximumTemperature)
{
    Brake b;
    // The glow rises linearly from 450 to 660 degrees: (555 - 450) / (660 - 450) = 0.5. Outside
    // that range it stays at 0 or 1.
    const float cases[][2] = {{20.0f, 0.0f}, {450.0f, 0.0f}, {555.0f, 0.5f}, {660.0f, 1.0f}, {900.0f, 1.0f}};
    for (const auto& c : cases) {
        b.SetTemperature(c[0]);
        EXPECT_FLOAT_EQ(b.GetGlow(), c[1]) << c[0];
    }
}

TEST(Brake, KeysOfTheRecordWithTheCoolingFourth)
{
    const ZUN::Metadata::Class* cls = Brake::Properties::GetMetaClass();
    ASSERT_EQ(cls->GetPropertyCount(), 9);
    EXPECT_STREQ(cls->GetPropertyAt(3)->szName, "dissipationMultiplier");
    Brake::Properties p;
    // The text is parsed and written into p through the property's description; the maximum
    // temperature checked below keeps its default.
    EXPECT_TRUE(cls->FindProperty("dissipationMultiplier")->SetFromText(&p, 0, "2.5"));
    EXPECT_EQ(p.dissipationMultiplier, 2.5f);
    EXPECT_EQ(p.maxDiscTemperature, 660.0f);
}
