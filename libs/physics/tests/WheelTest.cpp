// A wheel with its tyre: the grip curves it derives, slips and tyre force, rotation under
// drive and brake, the tyre's heating and wear, and its state on bit streams.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

using namespace Physics;
using Grip = TyreProperties::GripProperties::Grip;
using TSP = TyreProperties::TerrainSpecificProperties;
using ZUN::GVector3;

namespace {

const ZUN::CObjectId kWheelTarmac("TARMAC"), kWheelGravel("GRAVEL");

Grip MakeGrip(float peak, float threshold, float reduction)
{
    Grip g;
    g.peakValue = peak;
    g.slipThreshold = threshold;
    g.gripReduction = reduction;
    return g;
}

// A car on a world whose tyre catalogue holds one tyre with a "Dry" entry on TARMAC and
// on GRAVEL; wheel 0 is on TARMAC.
struct TestCar {
    explicit TestCar(const Grip& longitudinal = MakeGrip(1.0f, 0.1f, 0.5f), const Grip& side = MakeGrip(1.0f, 0.1f, 1.0f))
    {
        data.terrains[0].material.id = kWheelTarmac;
        data.terrains[0].material.index = 0;
        data.terrains[1].material.id = kWheelGravel;
        data.terrains[1].material.index = 1;
        data.terrains[1].fBumpLength = 1.0f;
        SetUpVehicleWorldData(data);
        auto* tyres = static_cast<TyresCatalogCollection*>(data.tyreCatalogues);
        tyres->AddCatalog(ZUN::CObjectId("Test"), "");
        TyreProperties tyre;
        tyre.SetName("SoftSlick");
        TSP dry;
        dry.m_condition = kDryCondition;
        dry.m_name = kWheelTarmac;
        dry.m_grip.longitudinalGrip = longitudinal;
        dry.m_grip.sideGrip = side;
        dry.m_grip.coldTyreGripPercentage = 0.8f;
        dry.m_grip.wornOutTyreGripPercentage = 0.2f;
        dry.m_heating.maxHeating = 1.5f;
        dry.m_heating.heatingSpeed = 0.01f;
        dry.m_heating.coolingSpeed = 0.02f;
        dry.m_decay.linearity = 1.0f;
        dry.m_decay.skidDecayFraction = 0.25f;
        tyre.Set(dry);
        dry.m_name = kWheelGravel;
        dry.m_decay.startDistance = 500.0f;
        tyre.Set(dry);
        tyres->GetCurrent()->AddTyre(tyre);
        world = std::make_unique<World>(&data);
        for (int i = 0; i < car.GetWheelCount(); ++i) {
            Wheel& w = *car.GetWheel(i);
            w.SetWorld(world.get());
            EXPECT_TRUE(w.SetProperties(Wheel::Properties(), 1.0f));
            w.SetRadius(0.3f);
            w.Reset();
        }
        car.m_uiFlags = Vehicle::kFlagPlayerDriven;
    }
    Wheel& W(int i = 0) { return *car.GetWheel(i); }
    // Selects the tyre entry of the wheel's terrain and rolls it on the ground.
    Wheel& OnGround()
    {
        Wheel& w = W();
        EXPECT_FALSE(w.SetTyreType(ZUN::CObjectId("SoftSlick")));
        w.SetOnGround(true);
        w.SetFrame({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        return w;
    }
    WorldData data;
    std::unique_ptr<World> world;
    Vehicle car{4};
};

} // namespace

TEST(Wheel, GripCurves)
{
    struct Case {
        Grip longitudinal, side;
        float slip;
        float longitudinalForce, sideForce; // per unit load
    };
    const Case cases[] = {
        {MakeGrip(1, 0.1f, 0.5f), MakeGrip(1, 0.1f, 1.0f), 0.1f, 1.0f, 1.0f},      // both peaks
        {MakeGrip(1, 0.1f, 0.5f), MakeGrip(1, 0.1f, 1.0f), 1e6f, 0.5f, 0.0f},      // falling to r P; side back to 0
        {MakeGrip(1, 0.1f, 1.0f), MakeGrip(1, 0.1f, 0.5f), 0.1f, 1.0f, 1.0f},      // rising through (T, P)
        {MakeGrip(1, 0.1f, 1.0f), MakeGrip(1, 0.1f, 0.5f), 1e6f, 1.41421f, 0.5f},  // toward 1.4142 P
        {MakeGrip(2, 0.0f, 0.0f), MakeGrip(2, 0.0f, 0.0f), 0.0f, 0.0f, 0.0f},      // threshold 0 at zero slip
    };
    for (const Case& c : cases) {
        TestCar t(c.longitudinal, c.side);
        Wheel& w = t.OnGround();
        EXPECT_NEAR(w.LongitudinalGrip(c.slip), c.longitudinalForce, 1e-3f) << c.longitudinal.gripReduction << " " << c.slip;
        EXPECT_NEAR(w.SideGrip(c.slip), c.sideForce, 1e-3f) << c.side.gripReduction << " " << c.slip;
    }
    // Curves of a first record whose threshold and reduction are 0 still get their values.
    TestCar zeros(MakeGrip(1, 0.0f, 0.0f), MakeGrip(1, 0.0f, 0.0f));
    Wheel& w = zeros.OnGround();
    EXPECT_FLOAT_EQ(w.m_fLongitudinalShape, 2.0f);
    EXPECT_FLOAT_EQ(w.m_fSideShape, 2.0f);
    EXPECT_FLOAT_EQ(w.m_fSidePeak, 1.0f);
    EXPECT_TRUE(std::isfinite(w.LongitudinalGrip(0.0f)));
}

TEST(Wheel, SlipRatioAndAngle)
{
    TestCar t;
    t.car.m_fSpeed = 2.0f;
    Wheel& w = t.OnGround();
    w.SetSpeed({0.0f, 0.0f, 2.0f});
    w.m_sData.fRotSpeed = 10.0f; // 3 m/s at the rim
    w.UpdateSlips();
    // At 2 m/s a part of 0.45 x (cos(pi/2) + 1) of the slip is forgiven.
    EXPECT_NEAR(w.m_fSlipRatio, 1.0f / 2.0f - 0.45f, 1e-5f);
    EXPECT_EQ(w.m_fSlipAngle, 0.0f);
    w.SetSpeed({1.0f, 0.0f, 10.0f});
    w.m_sData.fRotSpeed = 10.0f / 0.3f;
    w.UpdateSlips();
    EXPECT_NEAR(w.m_fSlipAngle, -std::atan2(1.0f, 10.0f), 1e-5f);
    EXPECT_NEAR(w.m_fSlipRatio, 0.0f, 1e-5f);
    // Below 1 m/s: the slip scale times the relative speed over 3; a vehicle that is
    // also slower than 1 m/s, in neutral without pedals, keeps a fifth of it once the step's
    // controls are known.
    w.SetSpeed({0.0f, 0.0f, 0.5f});
    w.m_sData.fRotSpeed = 0.0f;
    w.UpdateSlips();
    w.EaseStandstillSlip();
    EXPECT_NEAR(w.m_fSlipRatio, w.m_fLongitudinalSlipScale * 0.5f / 3.0f, 1e-5f);
    t.car.m_fSpeed = 0.5f;
    w.UpdateSlips();
    // The state's own slip first, whatever the pedals.
    EXPECT_NEAR(w.m_fSlipRatio, w.m_fLongitudinalSlipScale * 0.5f / 3.0f, 1e-5f);
    w.EaseStandstillSlip();
    EXPECT_NEAR(w.m_fSlipRatio, w.m_fLongitudinalSlipScale * 0.5f / 3.0f * 0.2f, 1e-5f);
    t.car.m_fThrottle = 0.5f;
    w.UpdateSlips();
    w.EaseStandstillSlip();
    EXPECT_NEAR(w.m_fSlipRatio, w.m_fLongitudinalSlipScale * 0.5f / 3.0f, 1e-5f);
}

TEST(Wheel, TractionFollowsTheLoadAndTheDirectionOfRolling)
{
    for (float direction : {1.0f, -1.0f}) {
        TestCar t;
        t.car.m_fSpeed = 20.0f;
        Wheel& w = t.OnGround();
        w.SetSpeed({0.0f, 0.0f, direction * 20.0f});
        w.m_sData.fRotSpeed = direction * 22.0f / 0.3f; // spinning 10 % faster
        w.UpdateSlips();
        w.AddForce({0.0f, -3000.0f, 0.0f});
        w.ComputeLoadAndTraction();
        EXPECT_FLOAT_EQ(w.m_fLoad, 3000.0f);
        EXPECT_GT(w.m_vTraction.z * direction, 0.0f) << "pushes the way the wheel spins";
        EXPECT_LT(std::fabs(w.m_vTraction.z), 3000.0f * 1.0f + 1.0f);
        w.UpdateTorques();
        EXPECT_LT(w.m_fTorque * direction, 0.0f) << "the reaction slows the spin";
    }
    // Off the ground: no load, no traction, no slips, but the drive still turns the wheel.
    TestCar t;
    Wheel& w = t.OnGround();
    w.SetOnGround(false);
    w.AddForce({0.0f, -3000.0f, 0.0f});
    w.ComputeLoadAndTraction();
    w.UpdateSlips();
    EXPECT_EQ(w.m_fLoad, 0.0f);
    EXPECT_TRUE(w.m_vTraction.Equals(GVector3::ZERO));
    EXPECT_EQ(w.m_fSlipRatio, 0.0f);
    w.UpdateTorques();
    w.AddTorque(30.0f);
    w.Step(0.1f);
    EXPECT_NEAR(w.GetRotationSpeed(), 30.0f / 3.0f * 0.1f, 1e-5f);
}

TEST(Wheel, WithoutATyreTypeThereIsNoTraction)
{
    TestCar t;
    Wheel& w = t.W();
    w.m_poTyreProperties = nullptr;
    w.SetOnGround(true);
    w.SetFrame({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    w.SetSpeed({0.0f, 0.0f, 10.0f});
    w.UpdateSlips();
    w.AddForce({0.0f, -3000.0f, 0.0f});
    w.ComputeLoadAndTraction();
    EXPECT_TRUE(w.m_vTraction.Equals(GVector3::ZERO));
    EXPECT_FALSE(w.SetTyreType(ZUN::CObjectId("SoftSlick")));
    EXPECT_TRUE(w.SetTyreType(ZUN::CObjectId("NoSuchTyre"))) << "not in the catalogue";
}

TEST(Wheel, RotationUnderDriveAndBrake)
{
    TestCar t;
    Wheel& w = t.W();
    // At rest, a drive that does not beat the brake by 0.1 leaves the wheel at rest.
    w.m_fTorque = 50.05f;
    w.m_fBrakeTorque = 50.0f;
    w.Step(0.01f);
    EXPECT_EQ(w.GetRotationSpeed(), 0.0f);
    // A braked backward spin stops at 0 and goes no further.
    w.m_sData.fRotSpeed = -1.0f;
    w.m_fTorque = 0.0f;
    w.m_fBrakeTorque = 1000.0f;
    w.Step(0.1f);
    EXPECT_EQ(w.GetRotationSpeed(), 0.0f);
    w.m_sData.fRotSpeed = 5.0f;
    w.m_fBrakeTorque = 3.0f;
    w.Step(1.0f);
    EXPECT_FLOAT_EQ(w.GetRotationSpeed(), 4.0f);
    EXPECT_FLOAT_EQ(w.m_sData.fAngle, 4.0f);
}

TEST(Wheel, PropertiesWithoutInertiaAreRefused)
{
    TestCar t;
    Wheel::Properties p;
    p.fInertia = 7.0f;
    ASSERT_TRUE(t.W().SetProperties(p, 1.0f));
    for (float inertia : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Wheel::Properties bad;
        bad.fInertia = inertia;
        EXPECT_FALSE(t.W().SetProperties(bad, 1.0f)) << inertia;
        EXPECT_EQ(t.W().GetProperties().fInertia, 7.0f);
    }
}

TEST(Wheel, WearSpanStaysPositiveOnALaterStartingSurface)
{
    TestCar t;
    Wheel& w = t.OnGround();
    w.SetDecayEndDistance(100.0f);
    EXPECT_EQ(w.m_fDecayEndDistance, 100.0f);
    w.SelectTerrainTyreProperties(kWheelGravel); // wear starts at 500 m there
    EXPECT_GT(w.m_fDecayEndDistance - w.m_currentTerrainTyreProperties.m_decay.startDistance, 0.0f);
}

TEST(Wheel, TyreCondition)
{
    // A computer driver's tyre keeps its state but for the initial wear.
    TestCar t;
    Wheel& w = t.OnGround();
    w.m_bTireDecayEnabled = true;
    t.car.m_uiFlags = 0;
    w.m_sData.fTireHeating = 0.9f;
    w.m_sData.fRotSpeed = 50.0f;
    w.UpdateTyreCondition(1.0f);
    EXPECT_EQ(w.m_sData.fTireHeating, 0.9f);

    // Without tyre decay a player's tyre sits warm and without skid decay.
    t.car.m_uiFlags = Vehicle::kFlagPlayerDriven;
    w.m_bTireDecayEnabled = false;
    w.m_sData.fTireSkidDecay = 0.3f;
    w.UpdateTyreCondition(1.0f);
    EXPECT_EQ(w.m_sData.fTireHeating, 1.0f);
    EXPECT_EQ(w.m_sData.fTireSkidDecay, 0.0f);

    // Initial wear 0.5 with linearity 1 and a floor of 0.4, no distance covered.
    w.m_bTireDecayEnabled = true;
    w.m_fTireMinDistanceDecay = 0.4f;
    w.m_fWornOutTireGripPercentage = 0.1f;
    w.m_initialTyreWear = 0.5f;
    w.m_fDecayEndDistance = 1000.0f;
    w.m_fTireDistanceEfficiency = 1.0f;
    w.m_sData.fDistanceCovered = 0.0f;
    w.m_sData.fTireSkidDecay = 0.0f;
    w.m_sData.fRotSpeed = 0.0f;
    w.UpdateTyreCondition(0.01f);
    EXPECT_NEAR(w.m_fTireDistanceEfficiency, 0.7f, 1e-5f);
    EXPECT_NEAR(w.m_sData.fTireSkidDecay, 0.5f * (0.4f - 0.1f), 1e-6f);

    // A cold tyre spinning on the ground of a moving car warms by both rolling rules.
    w.m_initialTyreWear = 0.0f;
    w.m_sData.fTireHeating = 0.8f;
    w.m_sData.fRotSpeed = 10.0f;
    t.car.m_fSpeed = 2.0f;
    w.UpdateTyreCondition(1.0f);
    EXPECT_NEAR(w.m_sData.fTireHeating, 0.8f + 10.0f * 0.01f + 2.0f * 0.01f, 1e-5f);
    // A wheel rolling backwards cools, not below the cold level.
    w.m_sData.fRotSpeed = -10.0f;
    t.car.m_fSpeed = 0.5f;
    w.UpdateTyreCondition(100.0f);
    EXPECT_FLOAT_EQ(w.m_sData.fTireHeating, 0.8f);
}

TEST(Wheel, StateOnBitStreams)
{
    TestCar t;
    Wheel& w = t.W();
    w.m_sData.fAngle = 725.0f;
    w.m_sData.fRotSpeed = 612.0f;
    w.m_sData.fSteer = -0.25f;
    NET::BitStream s;
    w.WriteCompactState(s);
    EXPECT_EQ(s.GetBitLength(), 48u);
    Wheel& r = t.W(1);
    NET::BitStream in(s.GetData(), s.GetByteLength());
    ASSERT_TRUE(r.ReadCompactState(in));
    EXPECT_NEAR(r.m_sData.fAngle, 5.0f, 720.0f / 65535.0f);
    EXPECT_FLOAT_EQ(r.m_sData.fRotSpeed, 500.0f) << "clamped";
    EXPECT_NEAR(r.m_sData.fSteer, -0.25f, 720.0f / 65535.0f);

    // The full form is exact, with the tyre's condition while it is simulated; a spin beyond
    // the compact range is no state of a wheel, in either form.
    w.m_bTireDecayEnabled = r.m_bTireDecayEnabled = true;
    w.m_sData.fTireHeating = 1.25f;
    w.m_sData.fDistanceCovered = 1234.5f;
    NET::BitStream tooFast;
    w.WriteState(tooFast);
    NET::BitStream tooFastIn(tooFast.GetData(), tooFast.GetByteLength());
    EXPECT_FALSE(r.ReadState(tooFastIn));
    EXPECT_FLOAT_EQ(r.m_sData.fRotSpeed, 500.0f) << "a refused record changes nothing";
    w.m_sData.fRotSpeed = 480.0f;
    NET::BitStream full;
    w.WriteState(full);
    EXPECT_EQ(full.GetBitLength(), 6u * 32);
    NET::BitStream fullIn(full.GetData(), full.GetByteLength());
    ASSERT_TRUE(r.ReadState(fullIn));
    EXPECT_EQ(r.m_sData.fAngle, 725.0f);
    EXPECT_EQ(r.m_sData.fRotSpeed, 480.0f);
    EXPECT_EQ(r.m_sData.fTireHeating, 1.25f);
    EXPECT_EQ(r.m_sData.fDistanceCovered, 1234.5f);

    // A value that is no finite number is refused.
    NET::BitStream bad;
    bad.WriteFloat(1.0f);
    bad.WriteFloat(std::numeric_limits<float>::infinity());
    for (int i = 0; i < 4; ++i) bad.WriteFloat(0.0f);
    NET::BitStream badIn(bad.GetData(), bad.GetByteLength());
    EXPECT_FALSE(r.ReadState(badIn));
    EXPECT_EQ(r.m_sData.fAngle, 725.0f);
    NET::BitStream shortIn(full.GetData(), 10);
    EXPECT_FALSE(r.ReadState(shortIn));
}

TEST(Wheel, BrakeOnTheWheelCoolsTowardTheWorldsAir)
{
    TestCar t;
    Wheel& w = t.W();
    EXPECT_EQ(w.m_brake.GetTemperature(), 20.0f) << "reset to the air";
    w.m_brake.SetPedals(0.6f, 0.0f);
    EXPECT_NEAR(w.m_brake.GetTorque(), 0.3f * 0.6f * 3500.0f, 1e-2f);
    w.UpdateTorques();
    EXPECT_NEAR(w.m_fBrakeTorque, 630.0f, 1e-2f);
}
