// Bodies, shapes and joints of the Bullet world built from their descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpringConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "PhysicsTestSupport.h"
#include "libs/collisionlib/BulletCollisionShape.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/Constraint.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/ObjectProperties.h"

using PhysicsTest::TestWorld;
using ZUN::GVector3;

namespace {

// Builds shapes, bodies and joints from their description structs, then looks through the wrappers
// at the Bullet objects underneath to check what was made. Shape tests mostly call
// CreateBulletCollisionShape directly and delete the result themselves, while body and joint tests
// go through a TestWorld. The helper here gives the Bullet shape behind a wrapper; its cast is
// unchecked, as are the later casts to concrete Bullet classes, so each relies on the description
// that was passed in. Refused descriptions are expected to give a null pointer.
btCollisionShape* BulletShape(Physics::CollisionShape* shape)
{
    return static_cast<Physics::BulletCollisionShape*>(shape)->bulletShape;
}

} // namespace

TEST(PhysicsShapes, DescriptionsBuildTheirBulletShapes)
{
    // This test has no TestWorld, so it prepares Bullet's memory itself before the first shape is
    // made.
    PhysicsTest::EnsureBulletMemory();
    Physics::BoxCollisionShapeProperties box;
    box.size = {2, 4, 6};
    Physics::CollisionShape* s = Physics::CreateBulletCollisionShape(box);
    ASSERT_NE(s, nullptr);
    auto* bt = static_cast<btBoxShape*>(BulletShape(s));
    // The cast above checks nothing, so the type is asserted before any box-only data is read.
    ASSERT_EQ(bt->getShapeType(), BOX_SHAPE_PROXYTYPE);
    // Bullet stores a box's half extents less its margin. This getter adds the margin back, so the
    // size {2, 4, 6} reads as {1, 2, 3} whatever the margin is.
    btVector3 half = bt->getHalfExtentsWithMargin();
    EXPECT_NEAR(half.x(), 1.0f, 1e-6f);
    EXPECT_NEAR(half.y(), 2.0f, 1e-6f);
    EXPECT_NEAR(half.z(), 3.0f, 1e-6f);
    MemDeleteObject(s);

    Physics::CapsuleCollisionShapeProperties capsule;
    capsule.radius = 0.3f;
    capsule.height = 1.2f;
    s = Physics::CreateBulletCollisionShape(capsule);
    auto* cap = static_cast<btCapsuleShape*>(BulletShape(s));
    EXPECT_EQ(cap->getShapeType(), CAPSULE_SHAPE_PROXYTYPE);
    // Axis 1 is y: the capsule stands upright.
    EXPECT_EQ(cap->getUpAxis(), 1);
    EXPECT_FLOAT_EQ(cap->getRadius(), 0.3f);
    // Bullet's capsule height runs between the centres of the two caps, so 1.2 gives a half height
    // of 0.6, and the whole capsule is 1.2 + 2 * 0.3 = 1.8 tall.
    EXPECT_FLOAT_EQ(cap->getHalfHeight(), 0.6f);
    MemDeleteObject(s);

    Physics::SphereCollisionShapeProperties sphere;
    sphere.radius = 0.7f;
    s = Physics::CreateBulletCollisionShape(sphere);
    EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(BulletShape(s))->getRadius(), 0.7f);
    MemDeleteObject(s);

    Physics::CollisionShapeProperties unknown;
    // The type hash selects the shape to build; one that matches no known kind gives null rather
    // than a default shape.
    unknown.type = ZUN::Hash32("Cylinder");
    EXPECT_EQ(Physics::CreateBulletCollisionShape(unknown), nullptr);
}

TEST(PhysicsShapes, HullSkipsPointsCloserThanAMillimetreToAnEarlierOne)
{
    PhysicsTest::EnsureBulletMemory();
    Physics::ConvexHullCollisionShapeProperties hull;
    hull.vertices.PushBack({0, 0, 0});
    // Half a millimetre from the first vertex, so it is left out and three vertices give two hull
    // points.
    hull.vertices.PushBack({0.0005f, 0, 0});
    hull.vertices.PushBack({1, 0, 0});
    Physics::CollisionShape* s = Physics::CreateBulletCollisionShape(hull);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(static_cast<btConvexHullShape*>(BulletShape(s))->getNumPoints(), 2);
    MemDeleteObject(s);
}

TEST(PhysicsShapes, MeshNamingAVertexItDoesNotHaveIsRefusedWithAReason)
{
    PhysicsTest::EnsureBulletMemory();
    struct Case {
        std::vector<int> indices;
        const char* reason;
    };
    // With three vertices the valid indices are 0 to 2. The cases cover one past the end, a far
    // index in the second triangle after a good first one, and a negative index. The reason counts
    // triangles from 0 and names the offending index.
    const Case cases[] = {
        {{0, 1, 3}, "triangle 0 names vertex 3 of 3"},
        {{0, 1, 2, 2, 1, 1000000}, "triangle 1 names vertex 1000000 of 3"},
        {{0, -1, 2}, "triangle 0 names vertex -1 of 3"},
    };
    for (const Case& c : cases) {
        Physics::MeshCollisionShapeProperties mesh;
        for (GVector3 v : {GVector3{0, 0, 0}, GVector3{1, 0, 0}, GVector3{0, 0, 1}}) mesh.vertices.PushBack(v);
        for (int i : c.indices) mesh.indices.PushBack(i);
        ZUN::TString error;
        EXPECT_EQ(Physics::CreateBulletCollisionShape(mesh, &error), nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Through the world, too.
    TestWorld t;
    // One vertex, so index 1 is already out of range. No error string is passed here; the refusal
    // shows only as null.
    Physics::MeshCollisionShapeProperties mesh;
    mesh.vertices.PushBack(GVector3{0, 0, 0});
    for (int i : {0, 0, 1}) mesh.indices.PushBack(i);
    EXPECT_EQ(t.world->CreateCollisionShape(mesh), nullptr);
}

TEST(PhysicsShapes, MeshIgnoresATrailingPartialTriangle)
{
    PhysicsTest::EnsureBulletMemory();
    Physics::MeshCollisionShapeProperties mesh;
    for (GVector3 v : {GVector3{0, 0, 0}, GVector3{1, 0, 0}, GVector3{0, 0, 1}, GVector3{1, 0, 1}})
        mesh.vertices.PushBack(v);
    // Seven indices make two whole triangles; the seventh is left over and must not be counted as
    // a third.
    for (int i : {0, 1, 2, 1, 3, 2, 0}) mesh.indices.PushBack(i);
    auto* s = static_cast<Physics::BulletCollidableMesh*>(Physics::CreateBulletCollisionShape(mesh));
    ASSERT_NE(s, nullptr);
    auto* bvh = static_cast<btBvhTriangleMeshShape*>(s->bulletShape);
    ASSERT_EQ(bvh->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
    const btStridingMeshInterface* mi = bvh->getMeshInterface();
    ASSERT_EQ(mi->getNumSubParts(), 1);
    const unsigned char* vb;
    int nv, vstride, istride, nf;
    PHY_ScalarType vt, it;
    const unsigned char* ib;
    // Bullet hands out its vertex and index arrays by pointer, with their counts and strides in
    // bytes; the lock is paired with the unlock below, before the shape is deleted.
    mi->getLockedReadOnlyVertexIndexBase(&vb, nv, vt, vstride, &ib, istride, nf, it, 0);
    EXPECT_EQ(nf, 2);
    EXPECT_EQ(nv, 4);
    // One triangle is three 4-byte indices, and one vertex three 4-byte floats without padding,
    // hence 12 for both strides.
    EXPECT_EQ(istride, 12);
    EXPECT_EQ(vstride, 12);
    mi->unLockReadOnlyVertexBase(0);
    MemDeleteObject(s);
}

TEST(PhysicsBodies, MassDecidesMarginAndDefaultsFillFrictionAndInertia)
{
    TestWorld t;
    // Mass 0 makes a static body, and its shape gets no margin; the 2 kg body below gets 0.04.
    auto* ground = t.AddBox({2, 2, 2}, 0.0f, {0, 5, 0});
    EXPECT_TRUE(ground->IsStatic());
    EXPECT_FLOAT_EQ(ground->GetBody()->getCollisionShape()->getMargin(), 0.0f);

    Physics::BoxCollisionShapeProperties box;
    box.size = {1, 1, 1};
    Physics::ObjectProperties p(2.0f);
    // The properties hold only a pointer to the box description, so box must outlive their use.
    // The three moving bodies here share it.
    p.collisionShapeProperties = &box;
    auto* moving = t.AddBody(p, {3, 5, 0}, false);
    EXPECT_FALSE(moving->IsStatic());
    EXPECT_FLOAT_EQ(moving->GetBody()->getCollisionShape()->getMargin(), 0.04f);
    EXPECT_FLOAT_EQ(moving->GetBody()->getFriction(), 0.5f); // 0 in the description
    EXPECT_FLOAT_EQ(moving->GetBody()->getRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(moving->GetInverseMass(), 0.5f);

    // Inertia per unit mass times the mass, or the shape's own when none is given.
    Physics::ObjectProperties q(10.0f);
    q.collisionShapeProperties = &box;
    q.inertia = {1, 2, 3};
    auto* given = t.AddBody(q, {6, 5, 0}, false);
    // Bullet keeps the inverse of the diagonal inertia, so it is inverted again: {1, 2, 3} per
    // unit mass times 10 gives 10, 20 and 30.
    btVector3 inv = given->GetBody()->getInvInertiaDiagLocal();
    EXPECT_NEAR(1 / inv.x(), 10.0f, 1e-4f);
    EXPECT_NEAR(1 / inv.y(), 20.0f, 1e-4f);
    EXPECT_NEAR(1 / inv.z(), 30.0f, 1e-4f);
    Physics::ObjectProperties r(10.0f);
    r.collisionShapeProperties = &box;
    auto* computed = t.AddBody(r, {-6, 5, 0}, false);
    btVector3 fromShape;
    // The test never sets r.collisionShape itself, so it is read only after AddBody. For a unit
    // cube of mass 10 the inertia is 10 / 12 * (1 + 1), about 1.67, the same on each axis, so
    // checking x is enough.
    BulletShape(r.collisionShape)->calculateLocalInertia(10.0f, fromShape);
    EXPECT_NEAR(1 / computed->GetBody()->getInvInertiaDiagLocal().x(), fromShape.x(), 1e-4f);
}

TEST(PhysicsBodies, TriggerBehaviourTurnsOffContactResponse)
{
    TestWorld t;
    auto* trigger = t.AddBox({1, 1, 1}, 0.0f, {0, 5, 0}, false, 0, Physics::kBehaviourTrigger);
    EXPECT_TRUE(trigger->GetBody()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Physics::ObjectProperties plain(0.0f);
    // Applying properties without the trigger behaviour must clear the flag, not just leave it as
    // it was set when the body was added.
    trigger->ApplyProperties(plain);
    EXPECT_FALSE(trigger->GetBody()->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

TEST(PhysicsBodies, ChangeShapeToASphereSizesAndLowersTheBody)
{
    struct Case {
        GVector3 size;
        float radius;
        float drop;
    } cases[] = {{{1, 0.5f, 1}, 0.5f, 0.2f}, {{1, 2, 1}, 2.0f, 1.0f}};
    // The sphere's own radius of 0.1 is replaced: in both cases the new radius equals the y of the
    // size passed in. The body starts at y = 5 and ends at 4.8 and 4.0.
    for (const Case& c : cases) {
        TestWorld t;
        auto* body = t.AddBox({1, 1, 1}, 1.0f, {0, 5, 0});
        Physics::SphereCollisionShapeProperties sphere;
        sphere.radius = 0.1f;
        Physics::CollisionShape* shape = t.world->CreateCollisionShape(sphere);
        // A Bullet body keeps a bare pointer to its shape, so the shape must stay alive while the
        // body uses it. It is put in t.shapes instead of being deleted here.
        t.shapes.push_back(shape);
        body->ChangeShape(shape, c.size);
        EXPECT_FLOAT_EQ(static_cast<btSphereShape*>(BulletShape(shape))->getRadius(), c.radius);
        EXPECT_EQ(body->GetBody()->getCollisionShape(), BulletShape(shape));
        GVector3 p;
        ZUN::GQuaternion q;
        body->GetPose(p, q);
        EXPECT_NEAR(p.y, 5.0f - c.drop, 1e-5f);
    }
}

TEST(PhysicsBodies, ResizeKeepsTheKindAndTheMass)
{
    TestWorld t;
    auto* body = t.AddBox({1, 1, 1}, 4.0f, {0, 5, 0});
    body->Resize({2, 4, 6});
    // The cast relies on the resized shape still being a box. Its z half extent is 6 / 2 = 3, and
    // the margin stays that of a moving body.
    auto* box = static_cast<btBoxShape*>(body->GetBody()->getCollisionShape());
    EXPECT_NEAR(box->getHalfExtentsWithMargin().z(), 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(box->getMargin(), 0.04f);
    EXPECT_NEAR(body->GetInverseMass(), 0.25f, 1e-6f);
}

TEST(PhysicsBodies, SurfaceTrianglePlacesTheFollowerOnlyWhenAsked)
{
    TestWorld t;
    auto* keeper = t.AddBox({1, 1, 1}, 0.0f, {0, 5, 0}, false, 0, 0);
    // The body records that it has a triangle, but GetSurfaceTriangle still gives -1, because that
    // answer comes from the follower.
    keeper->SetSurfaceTriangle(12);
    EXPECT_TRUE(keeper->HasSurfaceTriangle());
    EXPECT_EQ(keeper->GetSurfaceTriangle(), -1); // behaviour 0: the follower stays put
    auto* placed = t.AddBox({1, 1, 1}, 0.0f, {0, 5, 3}, false, 0, 0x01);
    placed->SetSurfaceTriangle(12);
    EXPECT_EQ(placed->GetSurfaceTriangle(), 12);
    // The follower stands on the triangle's centroid.
    const CXR_StcTriangle& tri = t.map->GetTriangle(12);
    GVector3 f, c;
    // Only x and z of the centroid are filled in, so the height is not compared.
    tri.GetCentroid(c.x, c.z);
    placed->GetFollowerPosition(f);
    EXPECT_NEAR(f.x, c.x, 1e-5f);
    EXPECT_NEAR(f.z, c.z, 1e-5f);
    // Copying a follower takes its triangle.
    keeper->CopyFollowerFrom(*placed);
    // The keeper's behaviour is still 0, so the copy takes the triangle where SetSurfaceTriangle
    // did not.
    EXPECT_EQ(keeper->GetSurfaceTriangle(), 12);
}

TEST(PhysicsConstraints, SpringOnlyOnAxesWithStiffness)
{
    TestWorld t;
    auto* a = t.AddBox({1, 1, 1}, 1.0f, {0, 5, 0});
    auto* b = t.AddBox({1, 1, 1}, 1.0f, {0, 6, 0});
    Physics::SpringConstraintProperties spring({0, 0.5f, 0}, {0, -0.5f, 0}, {}, {}, {-1, -1, -1}, {-0.5f, -0.5f, -0.5f},
                                               {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {0, 500, 0}, {0, 0, 0}, {7, 8, 9},
                                               {0, 0, 0});
    Physics::Constraint* c = t.world->CreateConstraint(a, b, spring);
    ASSERT_NE(c, nullptr);
    auto* bt = static_cast<btGeneric6DofSpringConstraint*>(c->bulletConstraint);
    // Bullet numbers the linear axes 0 to 2 for x, y and z. Only y has a stiffness (500), so only
    // its spring is switched on, although the damping {7, 8, 9} is nonzero on all three.
    EXPECT_TRUE(bt->isSpringEnabled(1));
    EXPECT_FALSE(bt->isSpringEnabled(0));
    EXPECT_FALSE(bt->isSpringEnabled(2));
    EXPECT_FLOAT_EQ(bt->getStiffness(1), 500.0f);
    EXPECT_FLOAT_EQ(bt->getDamping(1), 8.0f);
    // A spring has no angle and no motor.
    c->SetMotorTargetVelocity(3.0f);
    EXPECT_EQ(c->GetAngle(), 0.0f);
    EXPECT_EQ(c->GetLimitSide(), 0);
    EXPECT_EQ(c->GetMotorTargetVelocity(), 0.0f);
    EXPECT_EQ(c->GetMaxMotorImpulse(), 0.0f);
    // Creating a constraint does not put it in the simulation; that takes this call. It must be
    // removed again before it is deleted, since the Bullet world keeps a pointer to it.
    t.world->AddConstraint(c);
    t.Step(5);
    t.world->RemoveConstraint(c);
    MemDeleteObject(c);
}

TEST(PhysicsConstraints, HingeMotorStartsOnlyWithAnImpulse)
{
    TestWorld t;
    auto* a = t.AddBox({1, 1, 1}, 0.0f, {0, 5, 0});
    auto* b = t.AddBox({1, 1, 1}, 1.0f, {1, 5, 0});
    Physics::HingeConstraintProperties hinge;
    // Both pivots name the same world point: (0, 5, 0) + 0.5 and (1, 5, 0) - 0.5 in x both give
    // (0.5, 5, 0), so the joint starts without any error to correct.
    hinge.pivotInA = {0.5f, 0, 0};
    hinge.pivotInB = {-0.5f, 0, 0};
    hinge.axisInA = hinge.axisInB = {0, 1, 0};
    hinge.minLimit = -1.0f;
    hinge.maxLimit = 1.0f;
    Physics::Constraint* c = t.world->CreateConstraint(a, b, hinge);
    ASSERT_NE(c, nullptr);
    auto* bt = static_cast<btHingeConstraint*>(c->bulletConstraint);
    // The description asks for no motor, so it starts off; setting a target velocity switches it
    // on.
    EXPECT_FALSE(bt->getEnableAngularMotor());
    EXPECT_FLOAT_EQ(bt->getLowerLimit(), -1.0f);
    c->SetMotorTargetVelocity(2.0f);
    EXPECT_TRUE(bt->getEnableAngularMotor());
    EXPECT_FLOAT_EQ(c->GetMotorTargetVelocity(), 2.0f);
    c->SetMaxMotorImpulse(5.0f);
    EXPECT_FLOAT_EQ(c->GetMaxMotorImpulse(), 5.0f);
    // Changing the maximum impulse must leave the target velocity alone.
    EXPECT_FLOAT_EQ(c->GetMotorTargetVelocity(), 2.0f);
    // Driven by its motor, the hinge turns until its limit holds it.
    t.world->AddConstraint(c);
    c->SetMaxMotorImpulse(50.0f);
    t.Step(90);
    // The absolute value is taken because the check is only that the hinge stops at a limit, 1 rad
    // either way, not which one.
    EXPECT_NEAR(std::fabs(c->GetAngle()), 1.0f, 0.1f);
    t.world->RemoveConstraint(c);
    // Beyond either limit the side shows, with opposite signs; inside it is 0.
    auto sideAt = [&](float angle) {
        // The static body's transform is used as it stands. The other is placed by hand at the
        // given angle: its centre is the pivot (0.5, 5, 0) plus the turned arm, so angle 0 gives
        // its starting place (1, 5, 0). testLimit then works out the limit state without stepping
        // the world.
        btTransform ta = a->GetBody()->getCenterOfMassTransform();
        btQuaternion q(btVector3(0, 1, 0), angle);
        btTransform tb(q, btVector3(0.5f, 5, 0) + quatRotate(q, btVector3(0.5f, 0, 0)));
        bt->testLimit(ta, tb);
        return c->GetLimitSide();
    };
    // Both angles lie beyond the limits of -1 and 1. Which side counts as positive is left open;
    // only the opposite signs are required.
    int above = sideAt(1.5f), below = sideAt(-1.5f);
    EXPECT_EQ(std::abs(above), 1);
    EXPECT_EQ(below, -above);
    EXPECT_EQ(sideAt(0.2f), 0);
    MemDeleteObject(c);

    // A bare base description names neither a spring nor a hinge, so the world makes no joint and
    // returns null.
    Physics::ConstraintProperties other;
    EXPECT_EQ(t.world->CreateConstraint(a, b, other), nullptr);
}
