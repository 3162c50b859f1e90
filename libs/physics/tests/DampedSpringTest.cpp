// The spring between the driver's body and its seat, and the boxes that keep body and head
// within reach: forces in the reference frame's axes, damping threshold, face clamping.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/genericlib/Metadata.h"
#include "libs/physics/ConstrainingBox.h"
#include "libs/physics/ConstrainingReferenceBox.h"
#include "libs/physics/DampedSpring.h"

using namespace Physics;
using ZUN::GVector3;

namespace DampedSpringTest {

// A reference frame turned a quarter about y, so that its axes differ from the world's.
void TurnQuarter(CReference& frame)
{
    frame.m_qOrientation = QuaternionFromAxisAngle(GVector3{0.0f, 1.0f, 0.0f}, 1.5707964f);
    // Axis and the frame's conversions work from the matrix, so it has to be recomputed after the
    // quaternion changes.
    frame.UpdateMatrix();
}

// A row of the rotation matrix is one of the frame's own axes in world coordinates, so Axis(frame,
// 0) times 0.01 is a step of 0.01 along the frame's x.
GVector3 Axis(const CReference& frame, int row)
{
    return {frame.m_mRotation(row, 0), frame.m_mRotation(row, 1), frame.m_mRotation(row, 2)};
}

void ExpectNear(const GVector3& actual, const GVector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The offset of 0.01 along the seat's x times the stiffness 4000 gives 40, directed back to the
// seat. Body and seat share the speed of 5, so their relative speed is zero and the damper adds
// nothing.
TEST(DampedSpring, PullsBackAlongTheReferenceAxesWithoutRestLength)
{
    CReference seat;
    CReference body;
    TurnQuarter(seat);
    seat.m_vPos = {1.0f, 2.0f, 3.0f};
    seat.m_vSpeed = {5.0f, 0.0f, 0.0f};
    body.m_vPos = seat.m_vPos + Axis(seat, 0) * 0.01f;
    body.m_vSpeed = seat.m_vSpeed;

    DampedSpring spring({4000.0f, 0.0f, 4000.0f}, {1000.0f, 50.0f, 1000.0f}, 1.2f);
    spring.SetMovingFrame(&body);
    spring.SetReferenceFrame(&seat);
    const GVector3 force = spring.ComputeForce();
    ExpectNear(seat.WorldToLocal(force), {-40.0f, 0.0f, 0.0f});
    // The stored force is the returned one in the same world axes, so the comparison can be exact.
    EXPECT_EQ(spring.m_lastGeneratedForceToA, force);

    // No stiffness along the seat's y axis: a displacement there pulls nowhere.
    body.m_vPos = seat.m_vPos + Axis(seat, 1) * 0.3f;
    ExpectNear(spring.ComputeForce(), GVector3::ZERO);

    // At the seat's origin the body rests.
    body.m_vPos = seat.m_vPos;
    ExpectNear(spring.ComputeForce(), GVector3::ZERO);
}

// With zero stiffness whatever force appears comes from the damper, wherever the two frames stand.
TEST(DampedSpring, DampsOnlyAboveOneCentimetrePerSecond)
{
    CReference seat;
    CReference body;
    TurnQuarter(seat);
    DampedSpring spring({0.0f, 0.0f, 0.0f}, {1000.0f, 50.0f, 1000.0f}, 1.2f);
    spring.SetMovingFrame(&body);
    spring.SetReferenceFrame(&seat);

    body.m_vSpeed = Axis(seat, 0) * 0.01f;
    // A speed at the threshold itself still gives exactly zero, hence the tolerance of 0. The
    // power law alone would give about 3.98 here, from 1000 * 0.01^1.2.
    ExpectNear(spring.ComputeForce(), GVector3::ZERO, 0.0f);

    body.m_vSpeed = Axis(seat, 0) * 0.02f;
    const GVector3 local = seat.WorldToLocal(spring.ComputeForce());
    // The whole speed enters the power law, not its excess over the threshold: 1000 * 0.02^1.2 is
    // about 9.15, where the excess of 0.01 would give 3.98.
    EXPECT_NEAR(local.x, -1000.0f * std::pow(0.02f, 1.2f), 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-5f);
    EXPECT_NEAR(local.z, 0.0f, 1e-5f);

    // Each axis has its own coefficient: the same speed along y is damped 20 times less.
    body.m_vSpeed = Axis(seat, 1) * 0.02f;
    EXPECT_NEAR(seat.WorldToLocal(spring.ComputeForce()).y, -50.0f * std::pow(0.02f, 1.2f), 1e-4f);
}

// A missing frame makes ComputeForce return zero without writing m_lastGeneratedForceToA, so that
// field can hold a force from an earlier call. With both frames set, the offset 0.1 times the
// stiffness 100 gives the -10 checked below.
TEST(DampedSpring, WithoutBothFramesGivesZeroAndKeepsTheLastForce)
{
    CReference seat;
    CReference body;
    body.m_vPos = {0.1f, 0.0f, 0.0f};
    DampedSpring spring({100.0f, 100.0f, 100.0f}, {0.0f, 0.0f, 0.0f}, 1.0f);
    spring.SetReferenceFrame(&seat);
    EXPECT_EQ(spring.ComputeForce(), GVector3::ZERO);
    spring.SetMovingFrame(&body);
    const GVector3 last = spring.ComputeForce();
    EXPECT_NEAR(last.x, -10.0f, 1e-5f);
    spring.SetReferenceFrame(nullptr);
    EXPECT_EQ(spring.ComputeForce(), GVector3::ZERO);
    EXPECT_EQ(spring.m_lastGeneratedForceToA, last);
}

// Constrain changes position and velocity in place and returns whether a face was reached. Lying
// exactly on a face counts as reached, as the rows with p at 1 and -1 show. An outward velocity
// becomes -v * e, so -2 with restitution 0.5 turns into 1.
TEST(ConstrainingBox, ClampsEachAxisAndReflectsOnlyVelocitiesLeavingTheBox)
{
    // p, v and e are the position, velocity and restitution on the tested axis; the want fields
    // hold the expected outcome.
    struct Case {
        float p, v, e;
        float wantP, wantV;
        bool wantTouched;
    };
    // Box [-1, 1] on the axis under test; the other axes sit inside.
    const Case kCases[] = {
        {-3.0f, -2.0f, 0.5f, -1.0f, 1.0f, true}, // leaving below: reflected, halved
        {-3.0f, 2.0f, 0.5f, -1.0f, 2.0f, true},  // already coming back: untouched
        {5.0f, 2.0f, 0.5f, 1.0f, -1.0f, true},   // leaving above
        {5.0f, -2.0f, 0.5f, 1.0f, -2.0f, true},
        {1.0f, 3.0f, 0.0f, 1.0f, 0.0f, true},    // on the face with restitution 0: stops
        {-1.0f, 0.0f, 0.0f, -1.0f, 0.0f, true},
        {0.5f, 3.0f, 0.5f, 0.5f, 3.0f, false},   // inside: nothing changes
    };
    ConstrainingBox box;
    for (int axis = 0; axis < 3; ++axis) {
        for (const Case& c : kCases) {
            GVector3 min{-1.0f, -1.0f, -1.0f};
            GVector3 max{1.0f, 1.0f, 1.0f};
            // The idle axes get a restitution and a speed of their own, so a reflection applied to
            // the wrong axis would show as -0.175 instead of 0.7.
            GVector3 e{0.25f, 0.25f, 0.25f};
            GVector3 p{0.0f, 0.0f, 0.0f};
            GVector3 v{0.7f, 0.7f, 0.7f};
            (&e.x)[axis] = c.e;
            (&p.x)[axis] = c.p;
            (&v.x)[axis] = c.v;
            box.Set(min, max, e);
            EXPECT_EQ(box.Constrain(p, v), c.wantTouched) << "axis " << axis << " p " << c.p << " v " << c.v;
            EXPECT_EQ((&p.x)[axis], c.wantP);
            EXPECT_EQ((&v.x)[axis], c.wantV);
            for (int other = 0; other < 3; ++other) {
                if (other == axis) continue;
                EXPECT_EQ((&p.x)[other], 0.0f);
                EXPECT_EQ((&v.x)[other], 0.7f);
            }
        }
    }
}

TEST(ConstrainingBox, ProcessesEveryAxisEvenAfterATouch)
{
    ConstrainingBox box;
    box.Set({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
    EXPECT_TRUE(box.IsValid());
    // x lies below the box, y inside and z above it. Restitution 1 turns the outward speeds round
    // at full size, -1 to 1 and 3 to -3, while y keeps its 4.
    GVector3 p{-1.0f, 0.5f, 2.0f};
    GVector3 v{-1.0f, 4.0f, 3.0f};
    EXPECT_TRUE(box.Constrain(p, v));
    EXPECT_EQ(p, (GVector3{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(v, (GVector3{1.0f, 4.0f, -3.0f}));

    // One axis whose minimum exceeds its maximum, here y with 2 over 1, makes the whole box
    // invalid.
    box.Set({0.0f, 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
    EXPECT_FALSE(box.IsValid());
}

// The cockpit is turned, displaced and moving, so a box that forgot to convert positions or to
// subtract the cockpit's speed would miss the expected values.
struct BoxFixture : ::testing::Test {
    BoxFixture()
    {
        TurnQuarter(cockpit);
        cockpit.m_vPos = {10.0f, 1.0f, -4.0f};
        cockpit.m_vSpeed = {0.0f, 0.0f, 20.0f};
        body.SetMass(80.0f);
        box.SetReferenceFrame(&cockpit);
        box.SetMovingFrame(&body);
    }
    CReference cockpit;
    CIReference body;
    // Declared after both frames, the box is destroyed before the objects its pointers refer to.
    ConstrainingReferenceBox box{{-0.05f, -0.1f, -0.1f}, {0.05f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.0f}};
};

TEST_F(BoxFixture, StopsTheFrameAtAFaceAndKeepsItsOtherRelativeVelocity)
{
    // The local x of 0.2 lies beyond the face at 0.05, while y at 0.05 is within its 0.1. So x
    // alone is clamped and the y speed of 0.5 survives.
    body.m_vPos = cockpit.LocalToWorld({0.2f, 0.05f, 0.0f});
    body.SetVelocity(cockpit.m_vSpeed + Axis(cockpit, 0) * 3.0f + Axis(cockpit, 1) * 0.5f);
    EXPECT_TRUE(box.Update());
    ExpectNear(box.m_localDistance, {0.05f, 0.05f, 0.0f});
    ExpectNear(body.m_vPos, cockpit.LocalToWorld({0.05f, 0.05f, 0.0f}));
    ExpectNear(cockpit.WorldToLocal(body.m_vSpeed - cockpit.m_vSpeed), {0.0f, 0.5f, 0.0f});
    // The impact is the new relative velocity minus the old one in the cockpit's axes: 0 - 3 on x
    // with restitution 0.
    ExpectNear(box.m_impactLocalDeltaSpeed, {-3.0f, 0.0f, 0.0f});
    // The momentum follows the new velocity.
    ExpectNear(body.m_vLMomentum, body.m_vSpeed * 80.0f, 1e-2f);
}

TEST_F(BoxFixture, AnUntouchedBoxRewritesThePositionAndClearsTheImpact)
{
    // A value left from an earlier impact makes it visible that Update clears the field even when
    // no face is reached.
    box.m_impactLocalDeltaSpeed = {1.0f, 2.0f, 3.0f};
    body.m_vPos = cockpit.LocalToWorld({0.01f, -0.02f, 0.03f});
    const GVector3 velocity = cockpit.m_vSpeed + Axis(cockpit, 2) * 0.4f;
    body.SetVelocity(velocity);
    EXPECT_FALSE(box.Update());
    ExpectNear(box.m_localDistance, {0.01f, -0.02f, 0.03f});
    // Exact equality holds because the position is written from m_localDistance. The velocity
    // below must also match exactly, which a trip through the local axes could spoil by rounding.
    EXPECT_EQ(body.m_vPos, cockpit.LocalToWorld(box.m_localDistance));
    EXPECT_EQ(box.m_impactLocalDeltaSpeed, GVector3::ZERO);
    EXPECT_EQ(body.m_vSpeed, velocity);

    // Axes that are not unit long make the round trip visible: world -> local doubles the
    // z offset and local -> world doubles it again, so the written position moved.
    CReference stretched;
    // The matrix is edited directly and UpdateMatrix is not called, since that would rebuild it
    // from the quaternion and lose the 2.
    stretched.m_mRotation(2, 2) = 2.0f;
    box.SetReferenceFrame(&stretched);
    body.m_vPos = {0.0f, 0.0f, 0.01f};
    EXPECT_FALSE(box.Update());
    EXPECT_FLOAT_EQ(box.m_localDistance.z, 0.02f);
    EXPECT_FLOAT_EQ(body.m_vPos.z, 0.04f);
}

// The body stands at 100, far outside the box, so a clamp done without a reference frame could not
// go unnoticed.
TEST_F(BoxFixture, WithoutBothFramesChangesNothing)
{
    ConstrainingReferenceBox loose({-0.05f, -0.1f, -0.1f}, {0.05f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.0f});
    loose.SetMovingFrame(&body);
    body.m_vPos = {100.0f, 0.0f, 0.0f};
    EXPECT_FALSE(loose.Update());
    EXPECT_EQ(body.m_vPos, (GVector3{100.0f, 0.0f, 0.0f}));
    EXPECT_EQ(loose.m_localDistance, GVector3::ZERO);
}

TEST(DampedSpring, RecordsAreRegisteredWithTheirKeys)
{
    const auto* spring = ZUN::Metadata::FindClass("Physics::DampedSpring");
    ASSERT_NE(spring, nullptr);
    for (const char* key : {"m_springStiffness", "m_dampingCoefficients", "m_damperLinearity", "m_lastGeneratedForceToA"})
        EXPECT_NE(spring->FindProperty(key), nullptr) << key;
    const auto* box = ZUN::Metadata::FindClass("Physics::ConstrainingReferenceBox");
    ASSERT_NE(box, nullptr);
    // The derived box must name ConstrainingBox as its parent, and the range and restitution keys
    // must be found through the derived class as well as its own two.
    EXPECT_EQ(box->GetParent(), ZUN::Metadata::FindClass("Physics::ConstrainingBox"));
    for (const char* key : {"m_rangesMin", "m_rangesMax", "m_coefficientsOfRestitution", "m_localDistance",
                            "m_impactLocalDeltaSpeed"})
        EXPECT_NE(box->FindProperty(key), nullptr) << key;
}

} // namespace DampedSpringTest
