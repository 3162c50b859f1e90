// The driver's body in a car: at rest, under a steady side push, dazed by a hit and coming
// round, with the moving head or the dazement switched off.
#include <gtest/gtest.h>

#include "MemOwned.h"

#include <cmath>

#include "libs/collisionlib/CollisionReport.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Driver.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/Vehicle.h"

using namespace Physics;
using ZUN::GVector3;

namespace DriverTest {

constexpr float kStep = 0.01f;
constexpr float kCarMass = 1200.0f;

struct Cockpit {
    explicit Cockpit(const Driver::Properties& properties = Driver::Properties(), float heading = 0.6f)
    {
        car.m_oReference.SetMass(kCarMass);
        car.m_oReference.m_qOrientation = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, heading);
        car.m_oReference.UpdateMatrix();
        car.m_oReference.m_vPos = {3.0f, 1.0f, -2.0f};
        driver.reset(static_cast<Driver*>(properties.CreateElement(car)));
    }
    ~Cockpit() = default;
    // The car moves with a constant acceleration given in its own axes; as in a vehicle's
    // step, the driver steps before the chassis does.
    void Run(float seconds, const GVector3& localAcceleration = GVector3::ZERO)
    {
        const GVector3 a = FrameToWorld(car.m_oReference, localAcceleration);
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
            driver->UpdateControls(kStep);
            driver->UpdateForces();
            car.m_oReference.SetVelocity(car.m_oReference.m_vSpeed + a * kStep);
            car.m_oReference.m_vPos += car.m_oReference.m_vSpeed * kStep;
        }
    }
    Vehicle car{4};
    PhysicsTest::MemOwned<Driver> driver;
};

CollisionReport Hit(float speedChangeMetresPerSecond)
{
    CollisionReport r;
    r.impulse = speedChangeMetresPerSecond * kCarMass;
    return r;
}

// The angle of the rotation part of a transform.
float RotationAngle(const ZUN::GMatrix& m)
{
    ZUN::GQuaternion q;
    m.Decompose(nullptr, &q, nullptr);
    return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w)));
}

TEST(Driver, RecordDefaultsAndRegistration)
{
    const Driver::Properties p;
    EXPECT_EQ(p.GetClassId(), ZUN::Hash64("Driver::Properties"));
    EXPECT_EQ(p.Weight, 70.0f);
    EXPECT_EQ(p.MaxDazementTime, 5.0f);
    EXPECT_EQ(p.BodyBoxMax, (GVector3{0.05f, 0.0f, 0.2f}));
    EXPECT_EQ(p.HeadConsciousDamp, (GVector3{80.0f, 0.0f, 70.0f}));
    const auto* cls = ZUN::Metadata::FindClass("Physics::Driver::Properties");
    ASSERT_NE(cls, nullptr);
    for (const char* key : {"Weight", "SkeletonMass", "UseMovingHead", "AngleMultiplier", "BodyBoxMin",
                            "HeadConsciousDampLinearity", "MinDeltaSpeedThreshold", "MaxDeltaSpeedThreshold"})
        EXPECT_NE(cls->FindProperty(key), nullptr) << key;
    const auto* element = ZUN::Metadata::FindClass("Physics::Driver");
    ASSERT_NE(element, nullptr);
    for (const char* key : {"SpringForce", "DazementPercentage", "BodyBox", "HeadConsciousSpring"})
        EXPECT_NE(element->FindProperty(key), nullptr) << key;
}

TEST(Driver, AtRestOnLevelGroundTheHeadSitsStraightAtItsHeight)
{
    Cockpit c;
    c.driver->SetHeadHeight(0.65f);
    c.Run(2.0f);
    const ZUN::GMatrix& m = c.driver->GetHeadTransform();
    EXPECT_NEAR(m.m[3][0], 0.0f, 1e-5f);
    EXPECT_NEAR(m.m[3][1], 0.65f, 1e-5f);
    EXPECT_NEAR(m.m[3][2], 0.0f, 1e-5f);
    EXPECT_NEAR(RotationAngle(m), 0.0f, 1e-3f);
    // The body's vertical range is 0 to 0: its weight never moves it down.
    EXPECT_EQ(c.driver->BodyBox.m_localDistance.y, 0.0f);
    EXPECT_NEAR(c.driver->BodyBox.m_localDistance.x, 0.0f, 1e-5f);
}

TEST(Driver, ASteadySidePushStopsTheBodyAtTheBoxAndTheOutputKeepsAThirdOfTheLean)
{
    Driver::Properties p;
    p.UseMovingHead = false; // only the body leans
    for (const float push : {25.0f, -25.0f}) {
        Cockpit c(p);
        c.driver->SetHeadHeight(1.0f);
        c.Run(2.0f, {push, 0.0f, 0.0f});
        // The body lags behind the car's acceleration.
        EXPECT_FLOAT_EQ(c.driver->BodyBox.m_localDistance.x, push > 0.0f ? -0.05f : 0.05f);
        const float lean = std::atan(0.05f);
        EXPECT_NEAR(RotationAngle(c.driver->GetHeadTransform()), 0.3f * lean, 1e-4f);
    }
}

// The head transform is the lean the last force update left, whenever it is asked for:
// what changes in the boxes or the settings after that update waits for the next one.
TEST(Driver, TheHeadTransformIsTheLastForceUpdatesLean)
{
    Driver::Properties p;
    p.UseMovingHead = false;
    Cockpit c(p);
    c.driver->SetHeadHeight(1.0f);
    c.Run(2.0f, {25.0f, 0.0f, 0.0f});
    const float lean = std::atan(0.05f);
    // Written after the last update, before the transform is first asked for.
    c.driver->BodyBox.m_localDistance = GVector3::ZERO;
    c.driver->AngleMultiplier = 0.0f;
    EXPECT_NEAR(RotationAngle(c.driver->GetHeadTransform()), 0.3f * lean, 1e-4f);
    // The next update takes them up.
    c.Run(kStep);
    EXPECT_NEAR(RotationAngle(c.driver->GetHeadTransform()), lean, 2e-3f);
}

TEST(Driver, AtSpeedTheBodySitsWhereTheSpringsHoldIt)
{
    Cockpit c;
    c.car.m_oReference.SetVelocity(FrameForward(c.car.m_oReference) * 40.0f);
    c.driver->SetHeadHeight(0.7f);
    c.Run(2.0f);
    EXPECT_NEAR(c.driver->BodyBox.m_localDistance.z, 0.0f, 1e-3f);
    EXPECT_NEAR(RotationAngle(c.driver->GetHeadTransform()), 0.0f, 2e-3f);
}

TEST(Driver, AWeakSidePushIsHeldBySpringsInsideTheBox)
{
    Cockpit c;
    c.driver->SetHeadHeight(1.0f);
    c.Run(3.0f, {2.0f, 0.0f, 0.0f});
    // 70 kg x 2 m/s2 against 4000 + 10000 N/m.
    EXPECT_NEAR(c.driver->BodyBox.m_localDistance.x, -140.0f / 14000.0f, 1e-4f);
}

TEST(Driver, AHardHitDazesAndTheDriverComesRound)
{
    Cockpit c;
    // The vehicle's merged contacts reach the driver.
    EXPECT_TRUE(c.driver->IsListeningToCollisions());
    c.driver->SetHeadHeight(0.6f);
    c.driver->OnCollision(Hit(2.847f)); // 10.25 km/h
    Driver& d = *c.driver;
    EXPECT_NEAR(d.DazementPercentage, 0.5f, 1e-3f);
    EXPECT_NEAR(d.TimeBeforeStartingToReact, 0.5f, 1e-3f);
    EXPECT_NEAR(d.DazementTime, (1.0f - std::pow(0.5f, 2.5f)) * 5.0f, 2e-3f);
    EXPECT_NEAR(d.DazementTime, 4.116f, 2e-3f);

    // The first step gives back the dazement the hit set.
    c.Run(kStep);
    EXPECT_NEAR(d.DazementPercentage, 0.5f, 1e-3f);
    c.Run(2.0f);
    EXPECT_GT(d.DazementPercentage, 0.05f);
    EXPECT_LT(d.DazementPercentage, 0.5f);
    c.Run(2.2f);
    EXPECT_EQ(d.DazementPercentage, 0.0f);
    EXPECT_LT(d.DazementTime, 0.0f);
}

TEST(Driver, ASecondHitWhileDazedChangesNothingAndSmallHitsNeverDaze)
{
    Cockpit c;
    c.driver->SetHeadHeight(0.6f);
    Driver& d = *c.driver;
    d.OnCollision(Hit(0.1f)); // 0.36 km/h, below the threshold
    EXPECT_EQ(d.DazementPercentage, 0.0f);
    d.OnCollision(Hit(2.847f));
    const float percentage = d.DazementPercentage, time = d.DazementTime, react = d.TimeBeforeStartingToReact;
    d.OnCollision(Hit(10.0f));
    EXPECT_EQ(d.DazementPercentage, percentage);
    EXPECT_EQ(d.DazementTime, time);
    EXPECT_EQ(d.TimeBeforeStartingToReact, react);
}

TEST(Driver, WithoutDazementHitsAreIgnored)
{
    Driver::Properties p;
    p.UseDazement = false;
    Cockpit c(p);
    c.driver->SetHeadHeight(0.6f);
    c.driver->OnCollision(Hit(10.0f));
    c.Run(0.1f);
    EXPECT_EQ(c.driver->DazementPercentage, 0.0f);
    EXPECT_EQ(c.driver->DazementTime, 0.0f);
}

TEST(Driver, WithoutTheMovingHeadTheHeadFollowsTheNeckAndOnlyTheBodyLeans)
{
    Driver::Properties p;
    p.UseMovingHead = false;
    Cockpit c(p);
    c.driver->SetHeadHeight(0.8f);
    c.driver->SpringForce = {1.0f, 2.0f, 3.0f};
    c.Run(1.0f, {0.0f, 0.0f, 30.0f});
    const Driver& d = *c.driver;
    EXPECT_EQ(d.SpringForce, (GVector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(d.GetHead().m_vPos, d.GetSkeleton().m_neck.m_vPos);
    EXPECT_EQ(d.HeadBox.m_localDistance, GVector3::ZERO);
    // Braking the other way round: accelerating forward leaves the body behind.
    EXPECT_FLOAT_EQ(d.BodyBox.m_localDistance.z, -0.1f);

    Cockpit moving;
    moving.driver->SetHeadHeight(0.8f);
    moving.Run(1.0f, {0.0f, 0.0f, 30.0f});
    EXPECT_LT(moving.driver->HeadBox.m_localDistance.z, -0.01f);
    EXPECT_NE(moving.driver->SpringForce, GVector3::ZERO);
}

TEST(Driver, TheHeadHeightSetsTheStandardMassWhateverTheRecordSays)
{
    Driver::Properties p;
    p.Weight = 500.0f;
    p.SkeletonMass = 40.0f;
    Cockpit c(p);
    EXPECT_EQ(c.driver->Weight, (GVector3{0.0f, -500.0f, 0.0f}));
    c.driver->SetHeadHeight(0.7f);
    EXPECT_FLOAT_EQ(c.driver->Weight.y, -70.0f * World::kGravity);
    EXPECT_FLOAT_EQ(c.driver->HeadWeight.y, -5.6f * World::kGravity);
    EXPECT_FLOAT_EQ(c.driver->GetSkeleton().m_body.GetMass(), 70.0f);
    EXPECT_FLOAT_EQ(c.driver->GetSkeleton().m_neck.GetMass(), 5.6f);
    // The neck rides on the body at the head height, along the car's up axis.
    const GVector3 neck = c.driver->GetSkeleton().m_neck.m_vPos - c.car.m_oReference.m_vPos;
    const GVector3 up = FrameUp(c.car.m_oReference) * 0.7f;
    EXPECT_NEAR(neck.x, up.x, 1e-5f);
    EXPECT_NEAR(neck.y, up.y, 1e-5f);
    EXPECT_NEAR(neck.z, up.z, 1e-5f);
}

TEST(Driver, DataThatWouldDivideByZeroGivesPlainResults)
{
    Driver::Properties p;
    p.MaxDazementTime = 0.0f;
    p.MinDeltaSpeedThreshold = p.MaxDeltaSpeedThreshold = 10.0f;
    Cockpit c(p);
    c.driver->SetHeadHeight(0.0f); // no neck: no body lean either
    c.driver->OnCollision(Hit(10.0f / 3.6f * 0.99f));
    EXPECT_EQ(c.driver->DazementPercentage, 0.0f);
    c.driver->OnCollision(Hit(10.0f / 3.6f * 1.01f));
    EXPECT_EQ(c.driver->DazementPercentage, 1.0f);
    c.Run(0.05f, {20.0f, 0.0f, 0.0f});
    EXPECT_EQ(c.driver->DazementPercentage, 0.0f);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(c.driver->GetHeadTransform().m[r][k]));
}

TEST(Driver, WithoutAHeadHeightTheSpringsHaveNothingToMove)
{
    Cockpit c;
    const GVector3 before = c.driver->GetSkeleton().m_body.m_vPos;
    c.Run(0.5f, {20.0f, 0.0f, 0.0f});
    EXPECT_EQ(c.driver->BodyNaturalSpring.m_lastGeneratedForceToA, GVector3::ZERO);
    // Unbound, the box does not hold the body: it falls under its own weight.
    EXPECT_LT(c.driver->GetSkeleton().m_body.m_vPos.y, before.y);
}

} // namespace DriverTest
