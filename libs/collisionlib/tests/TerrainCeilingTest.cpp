// The terrain's ceiling: a box is called above it only when every triangle whose box meets
// it lies lower, and a sweep it lets the terrain pass over is one Bullet's own sweep would
// have been handed no triangle for.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/TerrainCeiling.h"
#include "libs/collisionlib/TerrainMeshShape.h"

using CollisionLib::TerrainCeiling;
using Box = CollisionLib::TerrainTriangleGrid::Box;

TEST(TerrainCeiling, AboveOnlyWhenEveryMeetingTriangleIsLower)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ZUN::CGrowableArray<Box> boxes;
    ZUN::CGrowableArray<float> tops;
    auto add = [&](const Box& box, float top) {
        ASSERT_TRUE(boxes.PushBack(box));
        ASSERT_TRUE(tops.PushBack(top));
    };
    // Small triangles over a 400 m square at heights up to 30 m, a long one, one whose top is
    // not a number.
    SurfaceTest::Draws random(2024);
    for (int i = 0; i < 3000; ++i) {
        const float x = 400.0f * random.Next(), z = 400.0f * random.Next();
        add(SurfaceTest::GridBox(x, x + 6.0f * random.Next(), z, z + 6.0f * random.Next()), 30.0f * random.Next());
    }
    add(SurfaceTest::GridBox(0.0f, 400.0f, 200.0f, 201.0f), 12.0f); // a long one across the whole square
    add(SurfaceTest::GridBox(100.0f, 101.0f, 100.0f, 101.0f), nan);
    TerrainCeiling ceiling;
    ZUN::TString error;
    ASSERT_TRUE(ceiling.Build(boxes, tops, error)) << error;
    ASSERT_FALSE(ceiling.Empty());

    auto slowAbove = [&](const Box& q, float y) {
        for (size_t i = 0; i < boxes.Count(); ++i) {
            const Box& b = boxes[i];
            if (!b.IsUsable() || b.x0 > q.x1 || b.x1 < q.x0 || b.z0 > q.z1 || b.z1 < q.z0) continue;
            if (!(y > tops[i])) return false;
        }
        return true;
    };
    int above = 0, below = 0;
    for (int i = 0; i < 20000; ++i) {
        const float x = -20.0f + 440.0f * random.Next(), z = -20.0f + 440.0f * random.Next();
        const Box q = SurfaceTest::GridBox(x, x + 3.0f * random.Next(), z, z + 3.0f * random.Next());
        const float y = 40.0f * random.Next();
        const bool fast = ceiling.IsAbove(q.x0, q.x1, q.z0, q.z1, y);
        if (fast) EXPECT_TRUE(slowAbove(q, y)) << "box at " << x << ' ' << z << " floor " << y;
        (fast ? above : below) += 1;
    }
    // Most boxes over 12 m clear everything near them; the rest do not.
    EXPECT_GT(above, 4000);
    EXPECT_GT(below, 4000);

    // The edges of the answer, on a few triangles of their own.
    boxes.Clear();
    tops.Clear();
    add(SurfaceTest::GridBox(0.0f, 10.0f, 0.0f, 10.0f), 5.0f);
    add(SurfaceTest::GridBox(50.0f, 51.0f, 50.0f, 51.0f), nan);
    add(SurfaceTest::GridBox(80.0f, 70.0f, 20.0f, 30.0f), 1000.0f); // no box (x backwards): takes no part
    add(SurfaceTest::GridBox(290.0f, 300.0f, 290.0f, 300.0f), 0.0f);
    ASSERT_TRUE(ceiling.Build(boxes, tops, error)) << error;
    struct Case {
        const char* what;
        Box q;
        float y;
        bool above;
    } cases[] = {
        {"beside everything", SurfaceTest::GridBox(400.0f, 401.0f, 400.0f, 401.0f), -100.0f, true},
        {"touching a top", SurfaceTest::GridBox(5.0f, 6.0f, 5.0f, 6.0f), 5.0f, false},
        {"just over a top", SurfaceTest::GridBox(5.0f, 6.0f, 5.0f, 6.0f), 5.001f, true},
        {"beside a top, sharing its edge", SurfaceTest::GridBox(10.0f, 12.0f, 3.0f, 4.0f), 4.0f, false},
        {"far over a top that is not a number", SurfaceTest::GridBox(50.2f, 50.3f, 50.2f, 50.3f), 1e30f, false},
        {"where only the box that is no box lies", SurfaceTest::GridBox(74.0f, 76.0f, 24.0f, 26.0f), 0.0f, true},
        {"a floor that is not a number", SurfaceTest::GridBox(5.0f, 6.0f, 5.0f, 6.0f), nan, false},
        {"a box that is not a number", SurfaceTest::GridBox(nan, 6.0f, 5.0f, 6.0f), 1000.0f, false},
        {"a box too large to look at", SurfaceTest::GridBox(100.0f, 300.0f, 100.0f, 300.0f), 1000.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ceiling.IsAbove(c.q.x0, c.q.x1, c.q.z0, c.q.z1, c.y), c.above) << c.what;

    // A triangle wider than a few cells raises the ceiling everywhere.
    add(SurfaceTest::GridBox(0.0f, 300.0f, 100.0f, 101.0f), 12.0f);
    ASSERT_TRUE(ceiling.Build(boxes, tops, error)) << error;
    EXPECT_FALSE(ceiling.IsAbove(200.0f, 201.0f, 200.0f, 201.0f, 11.0f));
    EXPECT_TRUE(ceiling.IsAbove(200.0f, 201.0f, 200.0f, 201.0f, 13.0f));
    EXPECT_TRUE(ceiling.IsAbove(400.0f, 401.0f, 400.0f, 401.0f, -100.0f));
}

namespace {

// The terrain shape, counting the triangles it hands to Bullet's sweeps.
ATTRIBUTE_ALIGNED16(struct) CountingTerrain : btTerrainMeshShape {
    using btTerrainMeshShape::btTerrainMeshShape;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override
    {
        struct Count final : btTriangleCallback {
            explicit Count(btTriangleCallback* next) : next(next) {}
            void processTriangle(btVector3* triangle, int part, int index) override
            {
                ++count;
                next->processTriangle(triangle, part, index);
            }
            btTriangleCallback* next;
            size_t count = 0;
        } counted(callback);
        btTerrainMeshShape::processAllTriangles(&counted, aabbMin, aabbMax);
        fed += counted.count;
    }
    mutable size_t fed = 0;
};

} // namespace

TEST(TerrainCeiling, ASweepPassedOverWouldHaveMetNoTriangle)
{
    SurfaceTest::EnsureTestMaterials();
    const std::vector<uint8_t> bytes = SurfaceTest::RollingHillsMap();
    ASSERT_FALSE(bytes.empty());
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
    CountingTerrain terrain(&map);
    ASSERT_TRUE(terrain.GetIndexError().empty()) << terrain.GetIndexError();
    btCollisionObject ground;
    ground.setCollisionShape(&terrain);

    // Spheres the size of a chassis' swept sphere, moving up to a metre a step in any
    // direction, from under the ground to two metres above it.
    SurfaceTest::Draws random(2024);
    int passed = 0, fed = 0, hits = 0;
    for (int i = 0; i < 6000; ++i) {
        const float x = 2.0f + 56.0f * random.Next(), z = 2.0f + 56.0f * random.Next();
        const btVector3 start(x, SurfaceTest::Hills(x, z) - 0.3f + 2.3f * random.Next(), z);
        const btVector3 motion(2.0f * random.Next() - 1.0f, 2.0f * random.Next() - 1.0f, 2.0f * random.Next() - 1.0f);
        btSphereShape sphere(0.1f + 0.3f * random.Next());
        const btQuaternion turn(btVector3(random.Next(), 1.0f, random.Next()).normalized(), 3.0f * random.Next());
        const btTransform from(turn, start), to(turn, start + motion);
        const bool pass = terrain.SweepMeetsNothing(sphere, from, to, ground.getWorldTransform());
        terrain.fed = 0;
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&sphere, from, to, &ground, &terrain, ground.getWorldTransform(), result, 0.0f);
        if (pass) {
            ++passed;
            EXPECT_EQ(terrain.fed, 0u) << "sweep from " << start.x() << ' ' << start.y() << ' ' << start.z();
            EXPECT_FALSE(result.hasHit());
        }
        fed += terrain.fed > 0 ? 1 : 0;
        hits += result.hasHit() ? 1 : 0;
    }
    EXPECT_GT(passed, 1500);
    EXPECT_GT(fed, 1500);
    EXPECT_GT(hits, 500);

    // Moved, the terrain is not passed over: its triangles are asked for as Bullet asks.
    btTransform moved = ground.getWorldTransform();
    moved.setOrigin(btVector3(0, -100, 0));
    btSphereShape sphere(0.2f);
    const btTransform high(btQuaternion::getIdentity(), btVector3(30, 50, 30));
    EXPECT_TRUE(terrain.SweepMeetsNothing(sphere, high, high, ground.getWorldTransform()));
    EXPECT_FALSE(terrain.SweepMeetsNothing(sphere, high, high, moved));

    // Loaded again with the ground 5 m higher, the map's triangles are asked for again: the
    // ceiling made from the first load no longer stands for them.
    {
        const std::vector<uint8_t> raised = SurfaceTest::BuildStrip(20, 20, 3.0f, std::vector<std::string>(20, "TARMAC"),
                                                                    [](float x, float z) { return SurfaceTest::Hills(x, z) + 5.0f; });
        ASSERT_EQ(map.LoadFromMemory(raised.data(), raised.size()), 0) << map.GetLoadError();
        btSphereShape ball(0.2f);
        const float above = SurfaceTest::Hills(30, 30) + 5.0f;
        const btTransform from(btQuaternion::getIdentity(), btVector3(30, above + 1.0f, 30));
        const btTransform to(btQuaternion::getIdentity(), btVector3(30, above - 1.0f, 30));
        EXPECT_FALSE(terrain.SweepMeetsNothing(ball, from, to, ground.getWorldTransform()));
        terrain.fed = 0;
        btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&ball, from, to, &ground, &terrain, ground.getWorldTransform(), result, 0.0f);
        EXPECT_GT(terrain.fed, 0u);
        EXPECT_TRUE(result.hasHit());
    }
}
