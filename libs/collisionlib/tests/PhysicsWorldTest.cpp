// The Bullet world over a grid track: bodies rest on the terrain, stop at its borders,
// take the surface's friction, answer rays by mask, report contacts, and the world's
// bookkeeping (driven bodies, registrations, trigger and resting objects) holds.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "libs/collisionlib/AdjCollisionConfiguration.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/TerrainMeshShape.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/TerrainFollower.h"

using PhysicsTest::GridSpec;
using PhysicsTest::TestWorld;
using ZUN::GVector3;

namespace {

struct ReportLog : Physics::VehicleCollisionsObserver {
    void OnCollision(const Physics::CollisionReport& report) override { reports.push_back(report); }
    std::vector<Physics::CollisionReport> reports;
};

struct ActivationLog : Physics::WorldObserver {
    void OnObjectActivated(Physics::Object* object) override { objects.push_back(object); }
    std::vector<Physics::Object*> objects;
};

// The contacts Bullet holds for a body after the last step.
std::vector<const btManifoldPoint*> ContactsOf(TestWorld& t, const btCollisionObject* body)
{
    std::vector<const btManifoldPoint*> points;
    btDispatcher* dispatcher = t.world->GetDynamicsWorld()->getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getBody0() != body && manifold->getBody1() != body) continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i) points.push_back(&manifold->getContactPoint(i));
    }
    return points;
}

GVector3 Position(Physics::Object* o)
{
    GVector3 p;
    ZUN::GQuaternion q;
    o->GetPose(p, q);
    return p;
}

} // namespace

TEST(PhysicsWorld, SphereTouchingFlatGroundGetsOneContactAtItsDepth)
{
    TestWorld t;
    // Centre 0.4 above the ground: 0.1 into it.
    auto* sphere = t.AddSphere(0.5f, 1.0f, {1.3f, 0.4f, -2.7f});
    t.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
    auto contacts = ContactsOf(t, sphere->GetBody());
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0]->getDistance(), -0.1f, 1e-5f);
    btVector3 onGround = contacts[0]->getPositionWorldOnB();
    EXPECT_NEAR(onGround.x(), 1.3f, 1e-5f);
    EXPECT_NEAR(onGround.y(), 0.0f, 1e-5f);
    EXPECT_NEAR(onGround.z(), -2.7f, 1e-5f);
    EXPECT_NEAR(contacts[0]->m_normalWorldOnB.y(), 1.0f, 1e-6f);
}

TEST(PhysicsWorld, SphereDroppedOnTerrainComesToRestOnIt)
{
    TestWorld t;
    auto* sphere = t.AddSphere(0.5f, 2.0f, {0.5f, 2.0f, 0.5f});
    t.Step(120);
    GVector3 p = Position(sphere), v;
    sphere->GetLinearVelocity(v);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.5f, 0.01f);
    EXPECT_LT(v.Length(), 0.05f);
    // The body's follower went with it.
    GVector3 f;
    sphere->GetFollowerPosition(f);
    EXPECT_NEAR(f.x, 0.5f, 0.01f);
    EXPECT_GE(sphere->GetSurfaceTriangle(), 0);
}

TEST(PhysicsWorld, SphereRestsOnSlopedTerrainAtItsHeight)
{
    GridSpec spec;
    spec.slopeX = 0.1f;
    spec.height = 3.0f;
    TestWorld t(spec);
    auto* sphere = t.AddSphere(0.5f, 1.0f, {0.0f, 4.0f, 0.0f});
    t.Step(30);
    GVector3 p = Position(sphere);
    float ground = 3.0f + 0.1f * p.x;
    // On a slope the centre stands off the ground along the normal.
    EXPECT_NEAR(p.y - ground, 0.5f * std::sqrt(1.0f + 0.01f), 0.03f);
}

TEST(PhysicsWorld, BodyRollingAtTheBorderIsHeldByTheWall)
{
    TestWorld t; // the drivable area ends at x = 10
    auto* sphere = t.AddSphere(0.5f, 1.0f, {8.0f, 0.5f, 0.0f});
    sphere->SetLinearVelocity({6.0f, 0.0f, 0.0f});
    t.Step(90);
    GVector3 p = Position(sphere);
    EXPECT_LT(p.x, 10.05f);
    EXPECT_GT(p.x, 8.5f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
}

TEST(PhysicsWorld, BoxPressedIntoFlatGroundTouchesItAtItsFourLowestCorners)
{
    struct Case {
        float centreY;
        float depth;
    };
    for (const Case c : {Case{0.4f, 0.1f}, Case{0.47f, 0.03f}}) {
        TestWorld t;
        // A 1 m box, its corners half a metre from the centre in each axis.
        auto* box = t.AddBox({1.0f, 1.0f, 1.0f}, 1.0f, {1.5f, c.centreY, -2.5f});
        t.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
        auto contacts = ContactsOf(t, box->GetBody());
        ASSERT_EQ(contacts.size(), 4u) << c.centreY;
        std::vector<std::pair<float, float>> corners;
        for (const btManifoldPoint* p : contacts) {
            EXPECT_NEAR(p->getDistance(), -c.depth, 1e-5f) << c.centreY;
            EXPECT_NEAR(p->m_normalWorldOnB.y(), 1.0f, 1e-6f);
            corners.emplace_back(float(p->getPositionWorldOnB().x()), float(p->getPositionWorldOnB().z()));
        }
        std::sort(corners.begin(), corners.end());
        const std::pair<float, float> expected[4] = {{1.0f, -3.0f}, {1.0f, -2.0f}, {2.0f, -3.0f}, {2.0f, -2.0f}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[size_t(i)].first, expected[i].first, 1e-5f) << c.centreY << " corner " << i;
            EXPECT_NEAR(corners[size_t(i)].second, expected[i].second, 1e-5f) << c.centreY << " corner " << i;
        }
    }
}

TEST(PhysicsWorld, BoxBeyondTheBorderTouchesTheWallWithItsDeepestVertex)
{
    TestWorld t;
    // A 1 m box whose centre is 0.2 m past the x = 10 edge, resting at ground height.
    auto* box = t.AddBox({1.0f, 1.0f, 1.0f}, 1.0f, {9.0f, 0.6f, 0.0f});
    t.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
    box->Teleport({10.2f, 0.6f, 0.0f}, ZUN::GQuaternion::IDENTITY);
    t.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
    auto contacts = ContactsOf(t, box->GetBody());
    ASSERT_FALSE(contacts.empty());
    const btManifoldPoint* wall = contacts.back();
    EXPECT_NEAR(wall->m_normalWorldOnB.x(), -1.0f, 1e-5f);
    EXPECT_NEAR(wall->m_normalWorldOnB.y(), 0.0f, 1e-5f);
    // The furthest vertex lies 0.2 + half the box (without margin) beyond the line.
    EXPECT_LT(wall->getDistance(), -0.6f);
}

TEST(PhysicsWorld, TerrainContactsCombineSurfaceAndBodyFriction)
{
    struct Case {
        float surface;
        float body;
        float expected;
    } cases[] = {{8.0f, 2.0f, 10.0f}, {6.0f, 6.0f, 10.0f}, {0.8f, 0.5f, 0.4f}, {-3.0f, 5.0f, -10.0f}};
    for (const Case& c : cases) {
        TestWorld t;
        PhysicsTest::SetMaterialPhysics(t.data, "TARMAC", c.surface, 0.25f);
        auto* sphere = t.AddSphere(0.5f, 1.0f, {0.5f, 0.45f, 0.5f}, false, c.body);
        t.Step(1);
        auto contacts = ContactsOf(t, sphere->GetBody());
        ASSERT_FALSE(contacts.empty()) << c.surface;
        EXPECT_NEAR(contacts[0]->m_combinedFriction, c.expected, 1e-5f) << c.surface << " x " << c.body;
        EXPECT_NEAR(contacts[0]->m_combinedRestitution, 0.0f, 1e-6f);
    }
}

TEST(PhysicsWorld, ContactsBetweenBodiesKeepBulletsFrictionProduct)
{
    TestWorld t;
    auto* low = t.AddBox({4.0f, 1.0f, 4.0f}, 0.0f, {0.0f, 0.5f, 0.0f});
    low->GetBody()->setFriction(4.0f);
    auto* top = t.AddSphere(0.5f, 1.0f, {0.0f, 1.45f, 0.0f}, false, 3.0f);
    t.Step(1);
    bool found = false;
    for (const btManifoldPoint* p : ContactsOf(t, top->GetBody())) {
        EXPECT_NEAR(p->m_combinedFriction, 10.0f, 1e-5f);
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST(PhysicsWorld, ReportsCarryTheSurfaceMaterialAndTheFirstBodysVelocity)
{
    GridSpec spec;
    spec.materials = {"TARMAC", "GRAVEL"};
    spec.slotOf = [](int i, int) { return i < 5 ? 0 : 1; };
    TestWorld t(spec);
    auto* sphere = t.AddSphere(0.5f, 1.0f, {3.0f, 0.6f, 0.0f}, true);
    ReportLog log;
    SubscriberHelper<Physics::VehicleCollisionsObserver> link(&log);
    link.SetPublisher(sphere->GetCollisionPublisher());
    t.Step(20);
    ASSERT_FALSE(log.reports.empty());
    const Physics::CollisionReport& r = log.reports.back();
    EXPECT_TRUE(r.material.id == ZUN::CObjectId("GRAVEL"));
    EXPECT_EQ(r.thisObject, sphere);
    EXPECT_EQ(r.otherObject, nullptr);
    EXPECT_EQ(r.tag, 0);
    // From the reporting body toward the other party: down into the ground.
    EXPECT_LT(r.normal.y, -0.99f);
}

TEST(PhysicsWorld, BothReportsOfOneContactCarryTheFirstBodysVelocity)
{
    TestWorld t;
    auto* table = t.AddBox({4, 1, 4}, 0.0f, {0, 0.5f, 0}, true);
    auto* ball = t.AddSphere(0.5f, 1.0f, {0, 1.6f, 0}, true);
    ball->SetLinearVelocity({0.5f, -2.0f, 0.0f});
    ReportLog tableLog, ballLog;
    SubscriberHelper<Physics::VehicleCollisionsObserver> tableLink(&tableLog), ballLink(&ballLog);
    tableLink.SetPublisher(table->GetCollisionPublisher());
    ballLink.SetPublisher(ball->GetCollisionPublisher());
    t.Step(6);
    ASSERT_FALSE(tableLog.reports.empty());
    ASSERT_EQ(tableLog.reports.size(), ballLog.reports.size());
    for (size_t i = 0; i < tableLog.reports.size(); ++i) {
        const auto& a = tableLog.reports[i];
        const auto& b = ballLog.reports[i];
        EXPECT_EQ(a.velocity, b.velocity);
        EXPECT_EQ(a.impulse, b.impulse);
        EXPECT_NEAR(a.normal.y, -b.normal.y, 1e-6f);
        EXPECT_EQ(a.thisObject, table);
        EXPECT_EQ(a.otherObject, ball);
        EXPECT_EQ(b.thisObject, ball);
    }
}

TEST(PhysicsWorld, ABodysContactsLieWithinItsBoundsGrownByItsContactMargin)
{
    // A car-sized box on the ground driven into a wall: its contacts with both stand on its
    // shape's surface, past the bounds without margin but never past the contact margin.
    TestWorld t;
    auto* car = t.AddBox({1.8f, 0.6f, 4.2f}, 1200.0f, {0.0f, 0.32f, 0.0f}, true);
    t.AddBox({6.0f, 2.0f, 0.5f}, 0.0f, {0.0f, 1.0f, 4.0f});
    car->SetLinearVelocity({0.0f, 0.0f, 15.0f});
    ReportLog log;
    SubscriberHelper<Physics::VehicleCollisionsObserver> link(&log);
    link.SetPublisher(car->GetCollisionPublisher());
    GVector3 lo, hi;
    car->GetLocalBounds(lo, hi);
    const float margin = car->GetContactMargin();
    EXPECT_FLOAT_EQ(margin, 2 * car->GetBody()->getCollisionShape()->getMargin());
    float furthest = 0.0f, front = -1.0f;
    for (int step = 0; step < 30; ++step) {
        log.reports.clear();
        t.Step(1);
        for (const Physics::CollisionReport& r : log.reports) {
            const float p[3] = {r.localPoint.x, r.localPoint.y, r.localPoint.z};
            const float a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
            for (int k = 0; k < 3; ++k) furthest = std::max({furthest, a[k] - p[k], p[k] - b[k]});
            front = std::max(front, r.localPoint.z);
        }
    }
    EXPECT_GT(front, hi.z) << "the wall touched the front face";
    EXPECT_GT(furthest, 0.5f * margin) << "contacts stand outside the bounds without margin";
    EXPECT_LE(furthest, margin + 1e-4f);
}

TEST(PhysicsWorld, RayMasksSelectWhatTheRayCanHit)
{
    TestWorld t;
    auto* wheelTarget = t.AddBox({1, 1, 1}, 1.0f, {3.0f, 5.0f, 3.0f}, false, Physics::kWheelRayGroup);
    wheelTarget->GetBody()->setGravity(btVector3(0, 0, 0));
    GVector3 point{7, 7, 7}, normal{7, 7, 7};
    // Mask 0 means static bodies: the terrain.
    ASSERT_TRUE(t.world->RayTest({1.0f, 10.0f, 1.0f}, {1.0f, -10.0f, 1.0f}, point, normal, 0));
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    // Wheel rays see only bodies marked for them, not the terrain.
    point = {7, 7, 7};
    EXPECT_FALSE(t.world->RayTest({1.0f, 10.0f, 1.0f}, {1.0f, -10.0f, 1.0f}, point, normal, Physics::kWheelRayGroup));
    EXPECT_EQ(point.x, 7.0f);
    ASSERT_TRUE(t.world->RayTest({3.0f, 10.0f, 3.0f}, {3.0f, -10.0f, 3.0f}, point, normal, Physics::kWheelRayGroup));
    EXPECT_NEAR(point.y, 5.5f, 0.05f);
    // Camera rays are refused outright while excluded.
    t.world->SetQueryExclusionMask(Physics::kCameraRayGroup);
    EXPECT_FALSE(t.world->RayTest({1.0f, 10.0f, 1.0f}, {1.0f, -10.0f, 1.0f}, point, normal, Physics::kCameraRayGroup));
    // A ray outside the track hits nothing.
    EXPECT_FALSE(t.world->RayTest({50.0f, 10.0f, 1.0f}, {50.0f, -10.0f, 1.0f}, point, normal, 0));
}

TEST(PhysicsWorld, RaysSeeBodiesWhoseFiltersChangeBetweenRays)
{
    TestWorld t;
    auto* box = t.AddBox({1, 1, 1}, 0.0f, {3.0f, 5.0f, 3.0f}, false);
    GVector3 point, normal;
    auto wheelRayHits = [&] {
        return t.world->RayTest({3.0f, 10.0f, 3.0f}, {3.0f, -10.0f, 3.0f}, point, normal, Physics::kWheelRayGroup);
    };
    // No body takes wheel rays yet; each change below comes with no world step in between.
    EXPECT_FALSE(wheelRayHits());
    box->SetBroadphaseGroup(box->GetBroadphaseGroup() | Physics::kWheelRayGroup);
    ASSERT_TRUE(wheelRayHits());
    EXPECT_NEAR(point.y, 5.5f, 0.05f);
    // A body that no longer takes the rays' group.
    box->SetBroadphaseMask(0);
    EXPECT_FALSE(wheelRayHits());
    box->SetBroadphaseMask(0xFFFF);
    EXPECT_TRUE(wheelRayHits());
    t.world->RemoveObject(box);
    EXPECT_FALSE(wheelRayHits());
    box->SetCollisionGroupType(Physics::kWheelRayGroup);
    t.world->AddObject(box, false, 0);
    EXPECT_TRUE(wheelRayHits());
}

TEST(PhysicsWorld, RayBitsNeverMakeBodiesCollide)
{
    TestWorld t;
    auto* camera = t.AddBox({1, 1, 1}, 1.0f, {0, 3, 0}, false, Physics::kCameraRayGroup | Physics::kWheelRayGroup);
    EXPECT_EQ(camera->GetBroadphaseGroup() & 0xC0, 0xC0);
    EXPECT_EQ(camera->GetBroadphaseMask() & 0xC0, 0);
}

TEST(PhysicsWorld, RemovedObjectLeavesNoRegistration)
{
    TestWorld t;
    auto* sphere = t.AddSphere(0.5f, 1.0f, {0, 1, 0}, true);
    EXPECT_EQ(t.world->GetRegisteredCount(), 1u);
    EXPECT_EQ(t.world->FindRegisteredObject(sphere->GetBody()), sphere);
    t.world->RemoveObject(sphere);
    EXPECT_EQ(t.world->GetRegisteredCount(), 0u);
    EXPECT_EQ(t.world->FindRegisteredObject(sphere->GetBody()), nullptr);
    t.world->AddObject(sphere, false, 0); // back for the fixture's clean-up
}

TEST(PhysicsWorld, DisabledStepLeavesBodiesAndFramesAlone)
{
    TestWorld t;
    CIReference frame;
    frame.m_vPos = {0, 3, 0};
    Physics::Object* driven = t.AddDrivenSphere(frame, 0.5f, 5.0f, false);
    auto* free = t.AddSphere(0.5f, 1.0f, {4, 3, 4});
    driven->Activate();
    t.world->SetStepEnabled(false);
    t.Step(10);
    EXPECT_EQ(Position(free).y, 3.0f);
    EXPECT_EQ(frame.m_vPos.y, 3.0f);
    // Stepping again: the free sphere falls; the driven body follows its frame, which gets
    // the body's motion back (no gravity from the world for it).
    t.world->SetStepEnabled(true);
    frame.SetVelocity({1.0f, 0.0f, 0.0f});
    t.Step(1);
    EXPECT_LT(Position(free).y, 3.0f);
    EXPECT_NEAR(frame.m_vPos.x, 1.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(frame.m_vPos.y, 3.0f, 1e-5f);
}

TEST(PhysicsWorld, AFastDrivenBodyIsSweptAndStopsAtAThinWall)
{
    TestWorld t;
    CIReference frame;
    frame.SetMass(5.0f);
    frame.m_vPos = {0, 3, 0};
    auto* driven = static_cast<Physics::BulletObject*>(t.AddDrivenSphere(frame, 0.5f, 5.0f, false));
    t.AddBox({0.1f, 4, 4}, 0.0f, {2.0f, 3.0f, 0.0f});
    // The sweeps start at half the smallest half-extent of a step's motion: slower bodies
    // touch a wall in some step before they could pass it.
    EXPECT_NEAR(driven->GetBody()->getCcdMotionThreshold(), 0.25f, 1e-6f);
    // 4 m in one step: neither end of the step touches the wall, the sweep stops the body.
    frame.SetVelocity({240.0f, 0.0f, 0.0f});
    t.Step(1);
    EXPECT_LT(frame.m_vPos.x, 2.0f);
}

TEST(PhysicsWorld, DrivenBodyForcesComeBackAsAcceleration)
{
    TestWorld t;
    CIReference frame;
    frame.SetMass(5.0f);
    frame.m_vPos = {0, 3, 0};
    t.AddDrivenSphere(frame, 0.5f, 5.0f, true);
    frame.AddForce({10.0f, 0.0f, 0.0f});
    t.Step(1);
    EXPECT_NEAR(frame.m_linearAcceleration.x, 2.0f, 1e-5f);
    EXPECT_EQ(frame.m_vForce, GVector3::ZERO);
    EXPECT_NEAR(frame.m_vSpeed.x, 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(frame.m_vLMomentum.x, 5.0f * 2.0f / 60.0f, 1e-4f);
}

TEST(PhysicsWorld, TriggerObjectsTellTheWorldObserversWhenTouched)
{
    TestWorld t;
    ActivationLog log;
    SubscriberHelper<Physics::WorldObserver> link(&log);
    t.world->SubscribeObserver(&link);
    auto* trigger = t.AddBox({2, 2, 2}, 0.0f, {0, 1, 0}, false, 0, Physics::kBehaviourTrigger);
    auto* car = t.AddSphere(0.5f, 1.0f, {0, 1.2f, 0}, true);
    t.Step(1);
    ASSERT_FALSE(log.objects.empty());
    EXPECT_EQ(log.objects[0], trigger);
    // No contact response: the sphere passes through the trigger and falls.
    t.Step(10);
    EXPECT_LT(Position(car).y, 1.1f);
}

TEST(PhysicsWorld, FragileRestingObjectIsReleasedByTheFirstContact)
{
    TestWorld t;
    ActivationLog log;
    SubscriberHelper<Physics::WorldObserver> link(&log);
    t.world->SubscribeObserver(&link);
    auto* cone = t.AddBox({0.5f, 1.0f, 0.5f}, 2.0f, {0, 3.0f, 0}, false, 0, Physics::kBehaviourFragile);
    EXPECT_TRUE(cone->IsKinematic());
    t.Step(5);
    EXPECT_NEAR(Position(cone).y, 3.0f, 1e-6f); // resting in the air
    t.AddSphere(0.3f, 5.0f, {0, 3.75f, 0});
    t.Step(3);
    EXPECT_FALSE(cone->IsKinematic());
    ASSERT_FALSE(log.objects.empty());
    EXPECT_EQ(log.objects[0], cone);
    t.Step(30);
    EXPECT_LT(Position(cone).y, 2.9f);
}

TEST(PhysicsWorld, ResetTerrainFollowersClearsEveryBodysTriangle)
{
    TestWorld t;
    auto* sphere = t.AddSphere(0.5f, 1.0f, {1, 0.5f, 1});
    t.Step(2);
    ASSERT_GE(sphere->GetSurfaceTriangle(), 0);
    t.world->ResetTerrainFollowers();
    EXPECT_EQ(sphere->GetSurfaceTriangle(), -1);
}

TEST(PhysicsWorld, FreePlaceTestRestoresThePoseWhateverTheAnswer)
{
    TestWorld t;
    auto* block = t.AddBox({2, 2, 4}, 0.0f, {4, 1, 0});
    auto* car = t.AddBox({1, 1, 2}, 1.0f, {-5, 0.6f, -5});
    car->Teleport({-5, 0.6f, -5}, {0.0f, 0.3826834f, 0.0f, 0.9238795f});
    const GVector3 forward{0, 0, 1}, side{1, 0, 0}, up{0, 1, 0};
    // Placed inside the block: its origin is within the radius.
    EXPECT_TRUE(t.world->IsPlaceOccupied(car, {4.5f, 1, 0}, 3.0f, forward, side, up));
    GVector3 p;
    ZUN::GQuaternion q;
    car->GetPose(p, q);
    EXPECT_NEAR(p.x, -5.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.3826834f, 1e-5f);
    // Far from anything, clear of the ground.
    EXPECT_FALSE(t.world->IsPlaceOccupied(car, {-5, 0.6f, 5}, 3.0f, forward, side, up));
    car->GetPose(p, q);
    EXPECT_NEAR(p.z, -5.0f, 1e-5f);
    // Touching the block, but its origin farther than the radius: only the footprint
    // edges, which cross the block, find it.
    EXPECT_TRUE(t.world->IsPlaceOccupied(car, {2.7f, 0.6f, 0}, 0.5f, forward, side, up));
    (void)block;
}

TEST(PhysicsWorld, FactoryBuilderMakesReadyWorlds)
{
    PhysicsTest::EnsureBulletMemory();
    Physics::WorldData data;
    Physics::BulletWorld::Builder builder(450, 450);
    Physics::World* world = builder.Build(&data);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->IsStepEnabled());
    EXPECT_TRUE(world->IsDynamicsEnabled());
    EXPECT_FLOAT_EQ(world->GetGravity(), 9.81f);
    EXPECT_EQ(world->GetDefaultTerrain(), nullptr);
    MemDeleteObject(world);
}

TEST(PhysicsWorld, ObjectsAndBulletBodiesOfOtherKindsAreLeftAlone)
{
    TestWorld t;
    auto* sphere = t.AddSphere(0.5f, 1.0f, {1, 0.4f, 1}, true);

    // A body of the world without dynamics is no Bullet object: the Bullet world takes no
    // part of it.
    Physics::World plain(&t.data);
    Physics::ObjectProperties props(1.0f);
    Physics::Object* base = plain.CreateObject(props, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(Physics::BulletObject::From(base), nullptr);
    EXPECT_EQ(Physics::BulletObject::From(static_cast<Physics::Object*>(sphere)), sphere);
    const int bodies = t.world->GetDynamicsWorld()->getNumCollisionObjects();
    t.world->AddObject(base, true, 0);
    EXPECT_EQ(t.world->GetDynamicsWorld()->getNumCollisionObjects(), bodies);
    EXPECT_EQ(t.world->GetRegisteredCount(), 1u);
    Physics::HingeConstraintProperties hinge;
    EXPECT_EQ(t.world->CreateConstraint(sphere, base, hinge), nullptr);
    EXPECT_FALSE(t.world->IsPlaceOccupied(base, {1, 0.4f, 1}, 3.0f, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}));
    sphere->CopyFollowerFrom(*base);
    t.world->RemoveObject(base);
    MemDeleteObject(base);

    // A Bullet body whose user pointer holds someone else's data, resting on the terrain and
    // touching the sphere: neither the terrain collision, the reports nor the follower reset
    // read it as a body record.
    struct Foreign {
        void* words[4];
    } foreign{{reinterpret_cast<void*>(16), reinterpret_cast<void*>(16), reinterpret_cast<void*>(16),
               reinterpret_cast<void*>(16)}};
    btSphereShape shape(0.5f);
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, btVector3(0, 0, 0));
    btRigidBody body(info);
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(1.8f, 0.4f, 1.0f)));
    body.setUserPointer(&foreign);
    t.world->GetDynamicsWorld()->addRigidBody(&body);
    EXPECT_EQ(Physics::BulletObject::RecordOf(&body), nullptr);
    EXPECT_EQ(Physics::BulletObject::FromBody(&body), nullptr);
    EXPECT_EQ(Physics::BulletObject::FromBody(sphere->GetBody()), sphere);
    t.world->ResetTerrainFollowers();
    t.Step(3);
    EXPECT_FALSE(ContactsOf(t, &body).empty());
    t.world->GetDynamicsWorld()->removeRigidBody(&body);
}

TEST(PhysicsWorld, TerrainOfTrianglesSpanningTheTrackIsTakenAndAnswersRays)
{
    // Every triangle covers the whole 20 m track: the terrain's ray index once grew with the
    // square of their count.
    GridSpec spec;
    TestWorld t(spec);
    const std::vector<uint8_t> grid = PhysicsTest::MakeGridAdj(spec);
    CXR_AdjMap spanning;
    {
        // Each triangle's vertices are the grid's, moved out to the track's corners.
        std::vector<uint8_t> bytes = grid;
        CXR_AdjMap probe;
        ASSERT_EQ(probe.LoadFromMemory(bytes.data(), bytes.size()), 0);
        const size_t vertexCount = probe.GetVertexCount();
        const size_t vertices = 28 + 24 + 4;
        for (size_t v = 0; v < vertexCount; ++v) {
            const float x = v % 3 == 0 ? -10.0f : v % 3 == 1 ? 10.0f : 0.0f;
            const float z = v % 3 == 2 ? 10.0f : -10.0f;
            std::memcpy(&bytes[vertices + 8 * v], &x, 4);
            std::memcpy(&bytes[vertices + 8 * v + 4], &z, 4);
        }
        ASSERT_EQ(spanning.LoadFromMemory(bytes.data(), bytes.size()), 0) << spanning.GetLoadError();
    }
    t.world->SetTerrain(&spanning);
    EXPECT_TRUE(t.world->GetTerrainError().empty()) << t.world->GetTerrainError();
    ASSERT_NE(t.world->GetTerrainShape(), nullptr);
    EXPECT_LE(t.world->GetTerrainShape()->GetTriangleGrid().GetEntryCount(),
              4u * size_t(spanning.GetTriangleCount()));
    GVector3 point, normal;
    EXPECT_TRUE(t.world->RayTest({0.0f, 10.0f, -5.0f}, {0.0f, -10.0f, -5.0f}, point, normal, 0));
    t.world->SetTerrain(t.map.get());
}

namespace {

// Bullet's aligned allocations counted, the one numbered g_failAt refused.
int g_alignedCalls = 0;
int g_failAt = -1;

void* CountingAlignedAlloc(size_t size, int alignment)
{
    if (g_alignedCalls++ == g_failAt) return nullptr;
    // The block the caller gets, aligned, with the raw block's address just before it.
    void* raw = std::malloc(size + size_t(alignment) + sizeof(void*));
    if (!raw) return nullptr;
    uintptr_t at = (reinterpret_cast<uintptr_t>(raw) + sizeof(void*) + size_t(alignment) - 1) &
                   ~uintptr_t(size_t(alignment) - 1);
    reinterpret_cast<void**>(at)[-1] = raw;
    return reinterpret_cast<void*>(at);
}

void CountingAlignedFree(void* block)
{
    if (block) std::free(static_cast<void**>(block)[-1]);
}

} // namespace

TEST(PhysicsWorldDeathTest, AConfigurationMissingTheTerrainAlgorithmBuildsNoWorld)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Bullet's allocation hooks are process-wide: the refusals run in a process of their own.
    EXPECT_EXIT(
        {
            btAlignedAllocSetCustomAligned(CountingAlignedAlloc, CountingAlignedFree);
            btDefaultCollisionConstructionInfo info;
            { btAdjCollisionConfiguration whole(info); }
            // The terrain algorithm's create function is the configuration's last block.
            g_failAt = g_alignedCalls - 1;
            g_alignedCalls = 0;
            bool ok;
            {
                btAdjCollisionConfiguration partial(info);
                ok = !partial.IsComplete();
            }
            // The world builds its configuration first.
            g_alignedCalls = 0;
            Physics::WorldData data;
            Physics::BulletWorld::Builder builder(450, 450);
            ok = ok && builder.Build(&data) == nullptr;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
