// Bodies on a height-map track: the terrain collision samples the map under the body's
// points, and the map's edges act as walls; rays meet the map's cells.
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
#include "libs/collisionlib/MultiHeighMapTerrain.h"
#include "libs/collisionlib/ObjectProperties.h"

namespace {

// A flat 20 m square of 4 x 4 samples at height 0 (the samples cover 0 to 15 m; the box
// reaches 20 m); every sample on the first surface, "GRASS" unless given.
struct HeightmapWorld {
    explicit HeightmapWorld(const char* material = "GRASS")
    {
        PhysicsTest::EnsureBulletMemory();
        SurfaceTest::EnsureTestMaterials();
        const SurfaceTest::Bytes b = SurfaceTest::SingleHeightMapFile(4, 4, {0, 0, 0}, {20, 100, 20},
                                                                      std::vector<uint16_t>(16, 0), {{"field", material}});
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
        auto* o = Physics::BulletObject::From(world->CreateObject(props, nullptr));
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

TEST(PhysicsHeightmap, ASampleWithoutAMaterialReachesTheContactAsNoMaterial)
{
    // "LAVA" is not in the catalogue: the contact must not take catalogue material 0 (and
    // its friction) in its place.
    HeightmapWorld w("LAVA");
    ASSERT_FALSE(CollisionLib::MaterialsCatalog::GetInstance()->GetMaterials().Empty());
    auto* sphere = w.Sphere(0.5f, {7.0f, 0.4f, 9.0f});
    w.world->GetDynamicsWorld()->performDiscreteCollisionDetection();
    auto contacts = w.Contacts(sphere->GetBody());
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]->m_userPersistentData, nullptr);
    // The terrain is the manifold's second body.
    EXPECT_EQ(contacts[0]->m_index1, CollisionLib::kNoMaterialIndex);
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

namespace {

// A world whose terrain is the given map, for ray queries.
struct HeightmapRayWorld {
    explicit HeightmapRayWorld(CollisionLib::Terrain* terrain) : terrain(terrain)
    {
        PhysicsTest::EnsureBulletMemory();
        world = MemNew<Physics::BulletWorld>(&data, 450, 450);
        world->SetTerrain(terrain);
    }
    ~HeightmapRayWorld()
    {
        world->RemoveTerrain(terrain);
        MemDeleteObject(world);
    }
    bool Ray(const ZUN::GVector3& from, const ZUN::GVector3& to, ZUN::GVector3& o_point, ZUN::GVector3& o_normal)
    {
        return world->RayTest(from, to, o_point, o_normal, 0);
    }

    Physics::WorldData data;
    CollisionLib::Terrain* terrain;
    Physics::BulletWorld* world = nullptr;
};

} // namespace

TEST(PhysicsHeightmap, RaysHitTheMapWhereItHasSamples)
{
    HeightmapWorld w;
    ZUN::GVector3 point{7, 7, 7}, normal{7, 7, 7};
    ASSERT_TRUE(w.world->RayTest({7.0f, 10.0f, 9.0f}, {7.0f, -10.0f, 9.0f}, point, normal, 0));
    EXPECT_NEAR(point.x, 7.0f, 1e-4f);
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    // Wheel rays see only bodies marked for them, not the terrain.
    EXPECT_FALSE(w.world->RayTest({7.0f, 10.0f, 9.0f}, {7.0f, -10.0f, 9.0f}, point, normal, Physics::kWheelRayGroup));
    // Past the last sample column the box goes on, but the ground does not (x from 15 to 20).
    point = {7, 7, 7};
    EXPECT_FALSE(w.world->RayTest({17.0f, 10.0f, 9.0f}, {17.0f, -10.0f, 9.0f}, point, normal, 0));
    EXPECT_EQ(point.x, 7.0f);
    // A ray that stops above the ground reaches nothing.
    EXPECT_FALSE(w.world->RayTest({7.0f, 10.0f, 9.0f}, {7.0f, 0.5f, 9.0f}, point, normal, 0));
}

TEST(PhysicsHeightmap, RaysMeetASlopeWhereTheGridQueryPutsIt)
{
    // 3 x 3 samples 10 m apart rising 10 m per column: a plane at 45 degrees.
    SurfaceTest::EnsureTestMaterials();
    const SurfaceTest::Bytes b = SurfaceTest::SingleHeightMapFile(
        3, 3, {0, 0, 0}, {30, 30, 30}, {0, 1365, 2730, 0, 1365, 2730, 0, 1365, 2730}, {{"road", "TARMAC"}});
    CollisionLib::HeighMapTerrain map;
    ASSERT_TRUE(map.LoadFromMemory(b.data.data(), b.Size())) << map.GetLoadError();
    HeightmapRayWorld w(&map);

    struct Case {
        ZUN::GVector3 from, to;
    };
    const Case cases[] = {
        {{5.0f, 50.0f, 5.0f}, {5.0f, -50.0f, 5.0f}},    // straight down, first cell
        {{13.0f, 50.0f, 17.0f}, {13.0f, -50.0f, 17.0f}}, // straight down, across the diagonal of a cell
        {{-5.0f, 12.0f, 5.0f}, {25.0f, 12.0f, 5.0f}},    // level, along the rise over two cells
        {{19.0f, 40.0f, 11.0f}, {1.0f, 0.0f, 11.0f}},    // slanting down against the rise
    };
    for (const Case& c : cases) {
        ZUN::GVector3 point, normal;
        ASSERT_TRUE(w.Ray(c.from, c.to, point, normal)) << c.from.x << "," << c.from.z;
        CollisionLib::HeightmapSample s;
        EXPECT_FALSE(map.Sample(point.x, point.z, s));
        EXPECT_NEAR(point.y, s.height, 1e-3f) << c.from.x;
        EXPECT_NEAR(point.y, point.x, 1e-3f) << c.from.x;
        EXPECT_NEAR(normal.x, s.normal.x, 1e-4f);
        EXPECT_NEAR(normal.y, s.normal.y, 1e-4f);
        EXPECT_NEAR(normal.z, s.normal.z, 1e-4f);
    }
}

TEST(PhysicsHeightmap, RaysHitTiledMapsToo)
{
    // One tile of 3 x 3 samples 10 m apart, offset 2 and scale 8: codes 0, 1024 and 2048
    // give 2, 4 and 6 m along x.
    SurfaceTest::EnsureTestMaterials();
    const SurfaceTest::Bytes b = SurfaceTest::TiledHeightMapFile(
        3, 3, 1, 1, {0, 0, 0}, {30, 1, 30}, {{8.0f, {0, 1024, 2048, 0, 1024, 2048, 0, 1024, 2048}}}, 2.0f);
    CollisionLib::MultiHeighMapTerrain map;
    ASSERT_TRUE(map.LoadFromMemory(b.data.data(), b.Size())) << map.GetLoadError();
    HeightmapRayWorld w(&map);

    ZUN::GVector3 point, normal;
    ASSERT_TRUE(w.Ray({15.0f, 50.0f, 5.0f}, {15.0f, -50.0f, 5.0f}, point, normal));
    EXPECT_NEAR(point.y, 5.0f, 1e-4f);
    CollisionLib::HeightmapSample s;
    map.Sample(15.0f, 5.0f, s);
    EXPECT_NEAR(normal.x, s.normal.x, 1e-4f);
    EXPECT_NEAR(normal.y, s.normal.y, 1e-4f);
    EXPECT_FALSE(w.Ray({25.0f, 50.0f, 5.0f}, {25.0f, -50.0f, 5.0f}, point, normal)) << "beyond the last sample";
}
