// The MX rider on a bike held still: where it settles, how the weight shift and the offsets
// move its rest, when it falls and that it stays fallen; the riders' state records.
#include <gtest/gtest.h>

#include "MemOwned.h"

#include <cmath>
#include <memory>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Driver.h"
#include "libs/physics/FrameAxes.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/PhysicsRider.h"
#include "libs/physics/Vehicle.h"

using namespace Physics;
using ZUN::GVector3;

namespace RiderTest {

// Run(kStep) with this value makes exactly one step, which the fall tests rely on.
constexpr float kStep = 0.01f;

// Elements come from the engine allocator, so they must go back through it and not through plain
// delete.
template <typename T>
using ElementPtr = PhysicsTest::MemOwned<T>;

// A bike whose chassis is held where it is; the rider's reaction is read from the chassis'
// force accumulator and then cleared.
struct HeldBike {
    // The turned heading makes chassis and world axes differ, so mixing them up shows in the
    // sideways and lengthwise checks. The matrix is updated after the quaternion and before the
    // forward direction and the rider's seat are taken from the frame. Reset then puts the rider
    // at its rest.
    explicit HeldBike(const MXRider::Properties& p, float heading = 0.4f)
    {
        bike.m_oReference.SetMass(150.0f);
        bike.m_oReference.m_qOrientation = QuaternionFromAxisAngle({0.0f, 1.0f, 0.0f}, heading);
        bike.m_oReference.UpdateMatrix();
        bike.m_oReference.m_vPos = {10.0f, 0.5f, 4.0f};
        bike.m_vDirection = FrameForward(bike.m_oReference);
        rider.reset(static_cast<MXRider*>(p.CreateElement(bike)));
        rider->Reset();
    }
    // Steps the rider; returns the last step's force on the chassis.
    GVector3 Run(float seconds)
    {
        GVector3 f;
        // The margin keeps rounding in the summed time from adding a step: 0.5 s gives 50 steps,
        // not 51. In each step the controls run before the forces.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
            rider->UpdateControls(kStep);
            rider->UpdateForces();
            f = bike.m_oReference.m_vForce;
            // Nothing integrates the chassis, so without this the forces of all steps would add up
            // and the result would not be the last step's reaction.
            bike.m_oReference.m_vForce = bike.m_oReference.m_vTorque = GVector3::ZERO;
        }
        return f;
    }
    // The chassis position is subtracted first, so the result is the point as seen from the
    // chassis origin along its own axes.
    GVector3 Local(const GVector3& world) const { return bike.m_oReference.WorldToLocal(world - bike.m_oReference.m_vPos); }
    // Declared before the rider, which was created on it, so the rider is destroyed first.
    Vehicle bike{2};
    ElementPtr<MXRider> rider;
};

// A rest point 1 m above the chassis origin. The other values stay at their defaults, and the
// tests count on a mass of 75 and a stiffness of 20000.
MXRider::Properties Seated()
{
    MXRider::Properties p;
    p.Offset = {0.0f, 1.0f, 0.0f};
    return p;
}

TEST(MXRider, SagsUnderItsWeightAndTheChassisCarriesIt)
{
    HeldBike b(Seated());
    // The rest position is where the spring is unstretched, so the sag is not part of it.
    EXPECT_NEAR(b.Local(b.rider->ComputeRestPosition()).y, 1.0f, 1e-5f);
    const GVector3 reaction = b.Run(3.0f);
    // At balance the spring carries the weight: mass times gravity over stiffness, about 736 N /
    // 20000 = 0.0368 m. Damping does not change this, only how soon it is reached.
    const float sag = 75.0f * World::kGravity / 20000.0f;
    EXPECT_NEAR(sag, 0.0368f, 1e-4f);
    const GVector3 seat = b.Local(b.rider->Position);
    EXPECT_NEAR(seat.y, 1.0f - sag, 1e-4f);
    EXPECT_NEAR(seat.x, 0.0f, 1e-5f);
    // Once the rider has settled, the chassis carries its whole weight, straight down.
    EXPECT_NEAR(reaction.y, -75.0f * World::kGravity, 0.5f);
    EXPECT_NEAR(reaction.x, 0.0f, 1e-3f);
    EXPECT_FALSE(b.rider->IsFallen);
    // Drawn where it sits, shifted by the drawing offset less the rest offset (here 1 m down).
    EXPECT_NEAR(b.rider->GetTransform().m[3][1], b.rider->Position.y - 1.0f, 1e-5f);
}

TEST(MXRider, TheWeightShiftMovesTheRestAlongTheChassis)
{
    MXRider::Properties p = Seated();
    p.DeltaOffset = {0.0f, 0.0f, 0.2f};
    HeldBike b(p);
    // The shift scales DeltaOffset and is added to Offset: 1 gives 0.2 m ahead, -0.5 gives 0.1 m
    // back, with the height unchanged.
    b.rider->RiderPosition = 1.0f;
    const GVector3 rest = b.Local(b.rider->ComputeRestPosition());
    EXPECT_NEAR(rest.z, 0.2f, 1e-5f);
    EXPECT_NEAR(rest.y, 1.0f, 1e-5f);
    b.rider->RiderPosition = -0.5f;
    EXPECT_NEAR(b.Local(b.rider->ComputeRestPosition()).z, -0.1f, 1e-5f);
}

TEST(MXRider, ALateralOffsetIsRemoved)
{
    MXRider::Properties p = Seated();
    p.Offset.x = 0.3f;
    // Set equal to the rest offset sideways and 0.2 above it, which gives the differences checked
    // at the end.
    p.GfxOffset = {0.3f, 1.2f, 0.0f};
    HeldBike b(p);
    EXPECT_NEAR(b.Local(b.rider->ComputeRestPosition()).x, 0.0f, 1e-5f);
    b.Run(0.5f);
    EXPECT_NEAR(b.Local(b.rider->Position).x, 0.0f, 1e-5f);
    // The drawing offset still moves the drawn rider 0.2 up and 0.0 aside of it.
    const GVector3 drawn{b.rider->GetTransform().m[3][0], b.rider->GetTransform().m[3][1], b.rider->GetTransform().m[3][2]};
    const GVector3 d = b.Local(drawn) - b.Local(b.rider->Position);
    EXPECT_NEAR(d.y, 0.2f, 1e-4f);
    EXPECT_NEAR(d.x, 0.0f, 1e-4f);
}

TEST(MXRider, AVerticalForcePastItsLimitThrowsTheRiderOffForGood)
{
    MXRider::Properties p = Seated();
    p.FallVerticalForceLimit = 3000.0f;
    // One newton on each side of the limit. At 20000 N/m these are stretches of 0.14995 m and
    // 0.15005 m.
    for (const float pull : {2999.0f, 3001.0f}) {
        HeldBike b(p);
        // Put the rider below its rest so that the spring pulls up with `pull` newtons.
        b.rider->Position = b.rider->ComputeRestPosition() - GVector3{0.0f, pull / p.Stiffness, 0.0f};
        // With the same speed as the chassis, damping adds nothing and the force is the spring's
        // alone.
        b.rider->Speed = b.bike.m_oReference.m_vSpeed;
        const GVector3 reaction = b.Run(kStep);
        if (pull < 3000.0f) {
            EXPECT_FALSE(b.rider->IsFallen);
            EXPECT_NEAR(reaction.y, -pull, 1.0f);
            continue;
        }
        EXPECT_TRUE(b.rider->IsFallen);
        // The step in which the rider falls already puts no load on the chassis.
        EXPECT_EQ(reaction, GVector3::ZERO);
        EXPECT_EQ(b.rider->Force, GVector3::ZERO);
        const GVector3 where = b.rider->Position;
        // A fallen rider is no longer moved: 50 further steps change neither its place nor its
        // state, and Reset is what seats it again.
        EXPECT_EQ(b.Run(0.5f), GVector3::ZERO);
        EXPECT_EQ(b.rider->Position, where);
        EXPECT_TRUE(b.rider->IsFallen);
        b.rider->Reset();
        EXPECT_FALSE(b.rider->IsFallen);
    }
}

TEST(MXRider, TheOtherFallTests)
{
    struct Case {
        const char* name;
        // A limit of 0 switches its test off, so each row tries one limit alone. The angle is in
        // radians, and 1.5707964 is a right angle.
        float total, horizontal, side, sideAngle;
        GVector3 push; // spring stretch, world
        GVector3 travel;
        bool falls;
    };
    const GVector3 ahead{0.0f, 0.0f, 1.0f}, across{1.0f, 0.0f, 0.0f};
    // A push of 0.06 m is 1200 N at 20000 N/m, over 1000 and under 1500; 0.03 m is 600 N, over
    // 500. For the side limit, travel across the bike is 90 degrees off its heading, beyond 0.5
    // rad, while travel along it is 0. A bike standing still has no direction of travel to
    // compare, so the rider stays on.
    const Case kCases[] = {
        {"total over", 1000.0f, 0, 0, 1.5707964f, {0.0f, 0.06f, 0.0f}, ahead, true},
        {"total under", 1500.0f, 0, 0, 1.5707964f, {0.0f, 0.06f, 0.0f}, ahead, false},
        {"horizontal over", 0, 500.0f, 0, 1.5707964f, {0.0f, 0.0f, 0.03f}, ahead, true},
        {"horizontal ignores vertical", 0, 500.0f, 0, 1.5707964f, {0.0f, 0.06f, 0.0f}, ahead, false},
        {"sideways travel", 0, 0, 500.0f, 0.5f, {0.0f, 0.06f, 0.0f}, across, true},
        {"travel along heading", 0, 0, 500.0f, 0.5f, {0.0f, 0.06f, 0.0f}, ahead, false},
        {"standing still", 0, 0, 500.0f, 0.5f, {0.0f, 0.06f, 0.0f}, GVector3::ZERO, false},
    };
    for (const Case& c : kCases) {
        MXRider::Properties p = Seated();
        p.FallForceLimit = c.total;
        p.FallHorizontalForceLimit = c.horizontal;
        p.FallSideForceLimit = c.side;
        p.FallSideAngle = c.sideAngle;
        // Heading 0 lines the chassis up with the world, so the pushes and travel directions in
        // the table hold for both.
        HeldBike b(p, 0.0f);
        // Replaces the forward direction set by the constructor, so travel can differ from where
        // the bike points.
        b.bike.m_vDirection = c.travel;
        // Moving the rider against the push makes the spring pull along it.
        b.rider->Position = b.rider->ComputeRestPosition() - c.push;
        b.rider->Speed = GVector3::ZERO;
        b.Run(kStep);
        EXPECT_EQ(b.rider->IsFallen, c.falls) << c.name;
    }
}

TEST(MXRider, WithoutMassItSitsAtItsRestAndLoadsNothing)
{
    MXRider::Properties p = Seated();
    // Without mass there is no weight to make it sag, and the step must not divide by the mass:
    // the speed has to stay finite.
    p.Mass = 0.0f;
    HeldBike b(p);
    const GVector3 reaction = b.Run(0.3f);
    EXPECT_EQ(reaction, GVector3::ZERO);
    EXPECT_NEAR(b.Local(b.rider->Position).y, 1.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(b.rider->Speed.y));
}

TEST(Riders, StatesTravelFullAndCompactAndTheCompactFormClamps)
{
    HeldBike b(Seated());
    MXRider& r = *b.rider;
    // Chosen to lie beyond the compact ranges in x and y, and in x and z for the speed, while the
    // remaining values fit and must survive.
    r.Position = {25000.0f, -12000.0f, 1.5f};
    r.Speed = {150.0f, -3.25f, -101.0f};
    r.IsFallen = true;

    // Exactly, a place outside the world's box is refused; within it, taken as it is.
    NET::BitStream outside;
    // Writing does not check the place; the refusal comes from ReadState.
    r.WriteState(outside);
    NET::BitStream outsideIn(outside.GetData(), outside.GetByteLength());
    {
        HeldBike other(Seated());
        EXPECT_FALSE(other.rider->ReadState(outsideIn));
    }
    const GVector3 far = r.Position;
    r.Position = {19000.0f, -9500.0f, 1.5f};
    NET::BitStream full;
    r.WriteState(full);
    // The distant place is put back after the full record is written, so that the compact one has
    // something to clamp.
    r.Position = far;
    // Six floats, three for the position and three for the speed, and one bit for the fall.
    EXPECT_EQ(full.GetBitLength(), 24 * 8 + 1);
    NET::BitStream compact;
    r.WriteCompactState(compact);
    // The same content in 121 bits instead of 193: 24 bits for each position value, 16 for each
    // speed value.
    EXPECT_EQ(compact.GetBitLength(), 3 * 24 + 3 * 16 + 1);

    HeldBike other(Seated());
    MXRider& o = *other.rider;
    NET::BitStream fullIn(full.GetData(), full.GetByteLength());
    ASSERT_TRUE(o.ReadState(fullIn));
    EXPECT_EQ(o.Position, (GVector3{19000.0f, -9500.0f, 1.5f}));
    EXPECT_EQ(o.Speed, r.Speed);
    EXPECT_TRUE(o.IsFallen);

    // Cleared so that the fall seen below can only come from the compact record.
    o.IsFallen = false;
    NET::BitStream compactIn(compact.GetData(), compact.GetByteLength());
    ASSERT_TRUE(o.ReadCompactState(compactIn));
    // The place is clamped to the edge of the box: 25000 becomes 20000, and in y -12000 becomes
    // -10000.
    EXPECT_FLOAT_EQ(o.Position.x, 20000.0f);
    EXPECT_FLOAT_EQ(o.Position.y, -10000.0f);
    EXPECT_NEAR(o.Position.z, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(o.Speed.x, 100.0f);
    // 16 bits over -100 to 100 give steps of about 0.003, hence the tolerance.
    EXPECT_NEAR(o.Speed.y, -3.25f, 0.01f);
    EXPECT_FLOAT_EQ(o.Speed.z, -100.0f);
    EXPECT_TRUE(o.IsFallen);

    // A short record changes nothing.
    const GVector3 kept = o.Position;
    // 10 of the record's 25 bytes hold two whole floats and part of a third. The full record's
    // place differs from the one now held, so a partly applied read would show.
    NET::BitStream shortIn(full.GetData(), 10);
    EXPECT_FALSE(o.ReadState(shortIn));
    EXPECT_EQ(o.Position, kept);
}

TEST(Riders, ThePhysicsRiderStartsAtZeroAndHasItsOwnClassName)
{
    Vehicle bike{2};
    PhysicsRider::Properties p;
    // The class id is made from the plain rider name, while reflection below finds the class as
    // Physics::PhysicsRider; the two names must be kept apart.
    EXPECT_EQ(p.GetClassId(), ZUN::Hash64("Rider::Properties"));
    EXPECT_EQ(p.Mass, 0.0f);
    EXPECT_EQ(p.Stiffness, GVector3::ZERO);
    ElementPtr<PhysicsRider> rider(static_cast<PhysicsRider*>(p.CreateElement(bike)));
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->GetClassId(), ZUN::Hash64("Rider"));
    EXPECT_EQ(rider->Position, GVector3::ZERO);
    EXPECT_EQ(rider->Speed, GVector3::ZERO);
    EXPECT_FALSE(rider->IsFallen);
    EXPECT_EQ(rider->RiderPosition, 0.0f);
    rider->Reset();
    rider->UpdateControls(kStep); // no world, no chassis body: nothing to build
    EXPECT_EQ(rider->GetBody(), nullptr);
    NET::BitStream out;
    rider->WriteCompactState(out);
    // The same length as the MX rider's compact record.
    EXPECT_EQ(out.GetBitLength(), 3 * 24 + 3 * 16 + 1);

    const auto* cls = ZUN::Metadata::FindClass("Physics::PhysicsRider");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->GetParent(), ZUN::Metadata::FindClass("Physics::Rider"));
    EXPECT_NE(cls->FindProperty("Properties1"), nullptr);
    ASSERT_NE(ZUN::Metadata::FindClass("Physics::PhysicsRider::Properties"), nullptr);
    EXPECT_NE(ZUN::Metadata::FindClass("Physics::MXRider::Properties")->FindProperty("FallSideAngle"), nullptr);
}

} // namespace RiderTest

#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorldData.h"

namespace RiderTest {

TEST(Riders, ThePhysicsRiderHangsOnTheChassisBodyInTheWorld)
{
    SetupBulletMemory(0);
    WorldData data;
    auto* world = MemNew<BulletWorld>(&data, BulletWorld::kDefaultPoolSize, BulletWorld::kDefaultPoolSize);
    ASSERT_NE(world, nullptr);
    // The same length as the control steps below, so 60 world steps make one second.
    world->SetFixedStep(1.0f / 60.0f);
    Vehicle bike{2};
    bike.SetWorld(world);
    bike.m_oReference.SetMass(150.0f);
    bike.m_oReference.m_vPos = {0.0f, 2.0f, 0.0f};
    // The chassis body: a box held still.
    BoxCollisionShapeProperties box;
    box.size = {0.4f, 0.6f, 1.6f};
    CollisionShape* boxShape = world->CreateCollisionShape(box);
    // A mass of 0 makes a body that forces do not move.
    ObjectProperties chassisRecord(0.0f);
    chassisRecord.collisionShapeProperties = &box;
    chassisRecord.collisionShape = boxShape;
    Object* chassis = world->CreateObject(chassisRecord, nullptr);
    ASSERT_NE(chassis, nullptr);
    // Brings the body to the place of the bike's own frame, so that both agree on where the seat
    // is.
    chassis->Teleport(bike.m_oReference.m_vPos, ZUN::GQuaternion::IDENTITY);
    world->AddObject(chassis, false, 0);

    PhysicsRider::Properties p;
    p.Mass = 75.0f;
    // The spring acts on the vertical axis alone; the checks after the simulation expect the rider
    // not to drift along the other two.
    p.Stiffness = {0.0f, 20000.0f, 0.0f};
    p.Damp = {0.0f, 0.5f, 0.0f};
    p.Offset = {0.0f, 1.0f, 0.0f};
    {
        // The inner block ends the rider before the chassis and the world are taken down, because
        // its body is joined to the one and lives in the other.
        ElementPtr<PhysicsRider> rider(static_cast<PhysicsRider*>(p.CreateElement(bike)));
        rider->UpdateControls(1.0f / 60.0f);
        EXPECT_EQ(rider->GetBody(), nullptr) << "the vehicle has no chassis body";
        ASSERT_TRUE(rider->AttachTo(*chassis));
        ASSERT_NE(rider->GetBody(), nullptr);
        EXPECT_NE(rider->GetConstraint(), nullptr);
        GVector3 at;
        ZUN::GQuaternion turn;
        rider->GetBody()->GetPose(at, turn);
        EXPECT_NEAR(at.y, 3.0f, 1e-4f) << "one metre above the chassis frame";
        Object* body = rider->GetBody();
        // A second call succeeds and keeps the body, so attaching again does no harm.
        EXPECT_TRUE(rider->AttachTo(*chassis));
        EXPECT_EQ(rider->GetBody(), body) << "built once";
        // Joined to a moving chassis it would be woken with it; this chassis is held still.
        body->Activate();
        for (int i = 0; i < 60; ++i) world->Step();
        rider->GetBody()->GetPose(at, turn);
        EXPECT_NEAR(at.x, 0.0f, 1e-3f);
        EXPECT_NEAR(at.z, 0.0f, 1e-3f);
        EXPECT_LT(at.y, 3.0f) << "it sags on its spring";
        // Wide bounds: the sag at balance would be about 0.037 m, but the spring may still be
        // swinging after one second.
        EXPECT_GT(at.y, 2.5f);
        // A fall lasts until the bike is set up or put back, which seats the rider again.
        rider->IsFallen = true;
        rider->UpdateControls(1.0f / 60.0f);
        EXPECT_TRUE(rider->IsFallen);
        // Only the bike's frame is moved; the chassis body stays at height 2. The rider lands at 5
        // + 1 = 6, so Reset takes the seat from the frame.
        bike.m_oReference.m_vPos.y = 5.0f;
        rider->Reset();
        EXPECT_FALSE(rider->IsFallen);
        rider->GetBody()->GetPose(at, turn);
        EXPECT_NEAR(at.y, 6.0f, 1e-4f);
        // Put back elsewhere without its rider, the bike takes it on the next control step.
        bike.m_oReference.m_vPos = {0.0f, 2.0f, 20.0f};
        // The rider is now 20 m from its seat, far more than a spring allows, so the control step
        // moves it there: z 20 and y 2 + 1 = 3.
        rider->UpdateControls(1.0f / 60.0f);
        rider->GetBody()->GetPose(at, turn);
        EXPECT_NEAR(at.z, 20.0f, 1e-4f);
        EXPECT_NEAR(at.y, 3.0f, 1e-4f);
        // Within a spring's travel of its seat it is left to its joint.
        bike.m_oReference.m_vPos = {0.0f, 2.5f, 20.0f};
        // The seat is now at 3.5 and the rider at 3.0. This gap of 0.5 m is left alone, and as the
        // world is not stepped here the height stays exactly as it was.
        rider->UpdateControls(1.0f / 60.0f);
        rider->GetBody()->GetPose(at, turn);
        EXPECT_NEAR(at.y, 3.0f, 1e-4f);
    }
    // The chassis leaves the world before it is deleted, the shape goes after the body that uses
    // it, and the world goes last.
    world->RemoveObject(chassis);
    MemDeleteObject(chassis);
    MemDeleteObject(boxShape);
    MemDeleteObject(world);
}

// Each kind of rider answers as a rider for itself; an element that is no rider (the
// driver, a sprung mass of its own) answers none.
TEST(Riders, EachRiderAnswersAsARiderAndOtherElementsDoNot)
{
    Vehicle bike{2};
    MXRider::Properties mx = Seated();
    PhysicsRider::Properties physics;
    DriverProperties driver;
    // Held through the common base, so that AsRider is asked the way code would that does not know
    // the kind of element.
    ElementPtr<VehicleElement> elements[] = {ElementPtr<VehicleElement>(mx.CreateElement(bike)),
                                             ElementPtr<VehicleElement>(physics.CreateElement(bike)),
                                             ElementPtr<VehicleElement>(driver.CreateElement(bike))};
    for (const auto& e : elements) ASSERT_NE(e, nullptr);
    // The cast through the concrete type gives the address of the Rider part of the object, which
    // need not be the element's own address.
    EXPECT_EQ(elements[0]->AsRider(), static_cast<const Rider*>(static_cast<MXRider*>(elements[0].get())));
    EXPECT_EQ(elements[1]->AsRider(), static_cast<const Rider*>(static_cast<PhysicsRider*>(elements[1].get())));
    EXPECT_EQ(elements[2]->AsRider(), nullptr);
}

} // namespace RiderTest
