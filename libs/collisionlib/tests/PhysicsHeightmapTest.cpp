// Bodies on a height-map track: the terrain collision samples the map under the body's
// points, and the map's edges act as walls.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <vector>

#include "PhysicsTestSupport.h"
#include "SurfaceTestSupport.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/ObjectProperties.h"

namespace {

// A flat 20 m square of 4 x 4 samples at height 0 (the samples cover 0 to 15 m; the box
// reaches 20 m); every sample on the surface "GRASS".
struct HeightmapWorld {
    HeightmapWorld()
    {
        PhysicsTest::EnsureBulletMemory();
        SurfaceTest::EnsureTestMaterials();
        SurfaceTest::Bytes b;
        b.bigEndian = true;
        b.I32(1).I32(2).Name64("field").Name64("GRASS").Name64("road").Name64("TARMAC");
        b.I32(1).I32(16).I32(4).I32(4).I32(4);
        b.F32(0).F32(0).F32(0).F32(20).F32(100).F32(20);
        for (int i = 0; i < 16; ++i) b.U16(0);
        EXPECT_TRUE(map.LoadFromMemory(b.data.data(), b.Size())) << map.GetLoadError();
        world = MemNew<Physics::BulletWorld>(&data, 450, 450);
        world->SetFixedStep(1.0f / 60.0f);
        world->SetTerrain(&map);
    }
    ~HeightmapWorld()
    {
        for (Physics::Object* o : objects) {
            world->RemoveObject(o);
            MemDeleteObject(o);
        }
        MemDeleteObject(shape);
        world->RemoveTerrain(&map);
        MemDeleteObject(world);
    }
    Physics::BulletObject* Sphere(float radius, ZUN::GVector3 at)
    {
        Physics::SphereCollisionShapeProperties p;
        p.radius = radius;
        if (!shape) shape = world->CreateCollisionShape(p);
        Physics::ObjectProperties props(1.0f);
        props.collisionShape = shape;
        auto* o = static_cast<Physics::BulletObject*>(world->CreateObject(props, nullptr));
        o->Teleport(at, ZUN::GQuaternion::IDENTITY);
        world->AddObject(o, true, 0);
        o->Activate();
        objects.push_back(o);
        return o;
    }
    std::vector<const btManifoldPoint*> Contacts(const btCollisionObject* body)
    {
        std::vector<const btManifoldPoint*> points;
        btDispatcher* d = world->GetDynamicsWorld()->getDispatcher();
        for (int m = 0; m < d->getNumManifolds(); ++m) {
            btPersistentManifold* manifold = d->getManifoldByIndexInternal(m);
            if (manifold->getBody0() != body && manifold->getBody1() != body) continue;
            for (int i = 0; i < manifold->getNumContacts(); ++i) points.push_back(&manifold->getContactPoint(i));
        }
        return points;
    }

    Physics::WorldData data;
    CollisionLib::HeighMapTerrain map;
    Physics::BulletWorld* world = nullptr;
    Physics::CollisionShape* shape = nullptr;
    std::vector<Physics::Object*> objects;
};

} // namespace

TEST(PhysicsHeightmap, SphereOnTheMapTouchesAtItsDepthWithTheSampleMaterial)
{
    HeightmapWorld w;
    auto* sphere = w.Sphere(0.5f, {7.0f, 0.4f, 9.0f});
    w.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
    auto contacts = w.Contacts(sphere->GetBody());
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0]->getDistance(), -0.1f, 1e-5f);
    EXPECT_NEAR(contacts[0]->getPositionWorldOnB().y(), 0.0f, 1e-5f);
    const auto* material = static_cast<const CollisionLib::MaterialEntry*>(contacts[0]->m_userPersistentData);
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->id == ZUN::CObjectId("GRASS"));
}

TEST(PhysicsHeightmap, PointsOutsideTheMapMeetTheEdgeAsAWall)
{
    HeightmapWorld w;
    // Centre 0.3 m beyond the high-x edge of the box, well above the ground.
    auto* sphere = w.Sphere(0.5f, {20.3f, 3.0f, 10.0f});
    w.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
    auto contacts = w.Contacts(sphere->GetBody());
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NEAR(contacts[0]->m_normalWorldOnB.x(), -1.0f, 1e-5f);
    EXPECT_NEAR(contacts[0]->getDistance(), -0.3f, 1e-5f);
}

TEST(PhysicsHeightmap, DroppedSphereSettlesOnTheMap)
{
    HeightmapWorld w;
    auto* sphere = w.Sphere(0.5f, {8.0f, 2.0f, 8.0f});
    for (int i = 0; i < 120; ++i) w.world->Step();
    ZUN::GVector3 p;
    ZUN::GQuaternion q;
    sphere->GetPose(p, q);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
}
