// The terrain's triangle grid: queries find exactly the triangles whose boxes meet the
// query box, its size stays linear in the triangle count whatever the map's shape, and the
// terrain shape built over a map of triangles spanning the whole track stays small.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/TerrainMeshShape.h"
#include "libs/collisionlib/TerrainTriangleGrid.h"

using CollisionLib::TerrainTriangleGrid;
using Box = TerrainTriangleGrid::Box;

namespace {

std::set<uint32_t> Found(const TerrainTriangleGrid& grid, const Box& q)
{
    std::set<uint32_t> found;
    grid.Query(q.x0, q.x1, q.z0, q.z1, [&](uint32_t item) { EXPECT_TRUE(found.insert(item).second) << item; });
    return found;
}

// The items whose boxes meet the query, found the slow way.
std::set<uint32_t> Meeting(const ZUN::CGrowableArray<Box>& boxes, const Box& q)
{
    std::set<uint32_t> meeting;
    for (size_t i = 0; i < boxes.Count(); ++i) {
        const Box& b = boxes[i];
        if (b.IsUsable() && b.x0 <= q.x1 && b.x1 >= q.x0 && b.z0 <= q.z1 && b.z1 >= q.z0) meeting.insert(uint32_t(i));
    }
    return meeting;
}

} // namespace

TEST(TerrainTriangleGrid, QueriesFindEveryTriangleWhoseBoxMeetsTheQuery)
{
    // Small triangles over a 1 km square, slivers across it, a few spanning it, one point.
    SurfaceTest::Draws r(12345);
    ZUN::CGrowableArray<Box> boxes;
    for (int i = 0; i < 3000; ++i) {
        const float x = r.Next() * 1000.0f, z = r.Next() * 1000.0f;
        boxes.PushBack(SurfaceTest::GridBox(x, x + r.Next() * 5.0f, z, z + r.Next() * 5.0f));
    }
    for (int i = 0; i < 50; ++i) {
        const float z = r.Next() * 1000.0f;
        boxes.PushBack(SurfaceTest::GridBox(0.0f, 1000.0f, z, z + 0.5f));
        boxes.PushBack(SurfaceTest::GridBox(z, z + 0.5f, 0.0f, 1000.0f));
    }
    for (int i = 0; i < 5; ++i) boxes.PushBack(SurfaceTest::GridBox(-10.0f, 1010.0f, -10.0f, 1010.0f));
    boxes.PushBack(SurfaceTest::GridBox(500.0f, 500.0f, 500.0f, 500.0f));

    TerrainTriangleGrid grid;
    ZUN::TString error;
    ASSERT_TRUE(grid.Build(boxes, error)) << error;
    EXPECT_EQ(grid.GetItemCount(), boxes.Count());

    std::vector<Box> queries = {SurfaceTest::GridBox(500.0f, 500.0f, 500.0f, 500.0f),  SurfaceTest::GridBox(-5.0f, 2000.0f, -5.0f, 2000.0f),
                                SurfaceTest::GridBox(-20.0f, -15.0f, 0.0f, 1000.0f),   SurfaceTest::GridBox(1005.0f, 1006.0f, 3.0f, 4.0f),
                                SurfaceTest::GridBox(999.9f, 1000.0f, 999.9f, 1000.0f), SurfaceTest::GridBox(250.0f, 260.0f, 0.0f, 1000.0f)};
    for (int i = 0; i < 200; ++i) {
        const float x = r.Next() * 1100.0f - 50.0f, z = r.Next() * 1100.0f - 50.0f, size = r.Next() * 30.0f;
        queries.push_back(SurfaceTest::GridBox(x, x + size, z, z + size * r.Next()));
    }
    for (const Box& q : queries) {
        // The grid hands over candidates of the query's cells; those whose boxes meet the
        // query must all be among them.
        const std::set<uint32_t> found = Found(grid, q);
        for (uint32_t item : Meeting(boxes, q))
            EXPECT_TRUE(found.count(item)) << item << " missing for " << q.x0 << "," << q.z0;
    }
    // A query twice sees each candidate again: the visit marks are per query.
    EXPECT_EQ(Found(grid, queries[0]), Found(grid, queries[0]));
}

// The meeting query hands over what the plain query does, less the items whose boxes miss
// the query box, in the same order (the sweeps' results may hang on it); a box touching the
// query at an edge or a corner meets it.
TEST(TerrainTriangleGrid, TheMeetingQueryIsThePlainOneLessTheMissesInItsOrder)
{
    SurfaceTest::Draws r(12345);
    ZUN::CGrowableArray<Box> boxes;
    for (int i = 0; i < 2000; ++i) {
        const float x = r.Next() * 400.0f, z = r.Next() * 400.0f;
        boxes.PushBack(SurfaceTest::GridBox(x, x + r.Next() * 8.0f, z, z + r.Next() * 8.0f));
    }
    for (int i = 0; i < 20; ++i) {
        const float z = r.Next() * 400.0f;
        boxes.PushBack(SurfaceTest::GridBox(0.0f, 400.0f, z, z + 0.25f));
    }
    boxes.PushBack(SurfaceTest::GridBox(100.0f, 110.0f, 100.0f, 110.0f));
    TerrainTriangleGrid grid;
    ZUN::TString error;
    ASSERT_TRUE(grid.Build(boxes, error)) << error;

    std::vector<Box> queries = {SurfaceTest::GridBox(110.0f, 120.0f, 110.0f, 120.0f), SurfaceTest::GridBox(90.0f, 100.0f, 104.0f, 105.0f),
                                SurfaceTest::GridBox(-50.0f, 500.0f, -50.0f, 500.0f), SurfaceTest::GridBox(600.0f, 700.0f, 0.0f, 10.0f)};
    for (int i = 0; i < 300; ++i) {
        const float x = r.Next() * 420.0f - 10.0f, z = r.Next() * 420.0f - 10.0f, size = r.Next() * 12.0f;
        queries.push_back(SurfaceTest::GridBox(x, x + size, z, z + size * r.Next()));
    }
    size_t handed = 0;
    for (const Box& q : queries) {
        std::vector<uint32_t> plain, meeting;
        grid.Query(q.x0, q.x1, q.z0, q.z1, [&](uint32_t item) {
            const Box& b = boxes[item];
            if (b.x0 <= q.x1 && b.x1 >= q.x0 && b.z0 <= q.z1 && b.z1 >= q.z0) plain.push_back(item);
        });
        grid.QueryMeeting(q.x0, q.x1, q.z0, q.z1, [&](uint32_t item) { meeting.push_back(item); });
        EXPECT_EQ(meeting, plain) << q.x0 << "," << q.z0;
        handed += meeting.size();
    }
    // The last box touches the first query at a corner and the second along an edge.
    for (size_t k = 0; k < 2; ++k) {
        const Box& q = queries[k];
        std::vector<uint32_t> touching;
        grid.QueryMeeting(q.x0, q.x1, q.z0, q.z1, [&](uint32_t item) { touching.push_back(item); });
        EXPECT_NE(std::find(touching.begin(), touching.end(), uint32_t(boxes.Count() - 1)), touching.end()) << k;
    }
    EXPECT_GT(handed, queries.size());
}

TEST(TerrainTriangleGrid, SizeStaysLinearInTheTriangleCountWhateverTheShape)
{
    struct Case {
        const char* what;
        std::function<Box(int, SurfaceTest::Draws&)> box;
    };
    const int n = 16000;
    const Case cases[] = {
        {"every triangle spans the track", [](int i, SurfaceTest::Draws&) {
             return SurfaceTest::GridBox(-1000.0f - float(i) * 0.01f, 1000.0f, -1000.0f, 1000.0f + float(i) * 0.01f);
         }},
        {"half tiny, half spanning", [](int i, SurfaceTest::Draws& r) {
             const float x = r.Next() * 2000.0f - 1000.0f, z = r.Next() * 2000.0f - 1000.0f;
             return i % 2 ? SurfaceTest::GridBox(x, x + 0.1f, z, z + 0.1f) : SurfaceTest::GridBox(-1000.0f, 1000.0f, -1000.0f, 1000.0f);
         }},
        {"a thin strip 10 km long", [](int i, SurfaceTest::Draws&) {
             return SurfaceTest::GridBox(float(i) * 0.625f, float(i) * 0.625f + 1.0f, 0.0f, 0.001f);
         }},
        {"everything at one point", [](int, SurfaceTest::Draws&) { return SurfaceTest::GridBox(3.0f, 3.0f, 4.0f, 4.0f); }},
        {"coordinates near the float limit", [](int i, SurfaceTest::Draws& r) {
             const float x = (r.Next() - 0.5f) * 3.0e38f, z = (r.Next() - 0.5f) * 3.0e38f;
             return i % 3 ? SurfaceTest::GridBox(x, x + 1.0e30f, z, z + 1.0e30f) : SurfaceTest::GridBox(-3.0e38f, 3.0e38f, -3.0e38f, 3.0e38f);
         }},
    };
    for (const Case& c : cases) {
        SurfaceTest::Draws r(12345);
        ZUN::CGrowableArray<Box> boxes;
        for (int i = 0; i < n; ++i) boxes.PushBack(c.box(i, r));
        TerrainTriangleGrid grid;
        ZUN::TString error;
        ASSERT_TRUE(grid.Build(boxes, error)) << c.what << ": " << error;
        EXPECT_LE(grid.GetEntryCount(), TerrainTriangleGrid::kMaxCellsPerItem * size_t(n)) << c.what;
        EXPECT_GE(grid.GetEntryCount(), size_t(n)) << c.what;
        EXPECT_LE(grid.GetCellCount(), 4 * size_t(n)) << c.what;
        EXPECT_LE(grid.GetLevelCount(), 40u) << c.what;
        // Every triangle stays reachable.
        const Box all = SurfaceTest::GridBox(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        EXPECT_EQ(Found(grid, all).size(), size_t(n)) << c.what;
    }
}

TEST(TerrainTriangleGrid, BoxesThatAreNoBoxesTakeNoPart)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    ZUN::CGrowableArray<Box> boxes;
    boxes.PushBack(SurfaceTest::GridBox(0.0f, 1.0f, 0.0f, 1.0f));
    boxes.PushBack(SurfaceTest::GridBox(nan, 1.0f, 0.0f, 1.0f));
    boxes.PushBack(SurfaceTest::GridBox(0.0f, inf, 0.0f, 1.0f));
    boxes.PushBack(SurfaceTest::GridBox(2.0f, 1.0f, 0.0f, 1.0f));
    boxes.PushBack(Box{});
    boxes.PushBack(SurfaceTest::GridBox(5.0f, 6.0f, 5.0f, 6.0f));
    TerrainTriangleGrid grid;
    ZUN::TString error;
    ASSERT_TRUE(grid.Build(boxes, error)) << error;
    EXPECT_EQ(Found(grid, SurfaceTest::GridBox(-10.0f, 10.0f, -10.0f, 10.0f)), (std::set<uint32_t>{0, 5}));
    EXPECT_TRUE(Found(grid, SurfaceTest::GridBox(nan, 10.0f, -10.0f, 10.0f)).empty());
    EXPECT_TRUE(Found(grid, SurfaceTest::GridBox(20.0f, 30.0f, 20.0f, 30.0f)).empty());

    ZUN::CGrowableArray<Box> none;
    none.PushBack(Box{});
    ASSERT_TRUE(grid.Build(none, error));
    EXPECT_TRUE(grid.Empty());
    EXPECT_TRUE(Found(grid, SurfaceTest::GridBox(-10.0f, 10.0f, -10.0f, 10.0f)).empty());
}

namespace {

// A version 2 map of `count` triangles, each over three vertices of its own, all covering
// the 2 km square around the origin, flat at height 1.
std::vector<uint8_t> SpanningTrianglesMap(uint32_t count)
{
    constexpr uint32_t kBorder = CXR_StcTriangle::kBorderBase;
    SurfaceTest::Bytes b;
    b.Text("ADJ_DATA").U8(2).U8(20).Zeros(6).U32(count).U32(0).U32(0);
    b.F32(-2000.0f).F32(1.0f).F32(-2000.0f).F32(2000.0f).F32(1.0f).F32(2000.0f);
    b.U32(3 * count);
    for (uint32_t i = 0; i < count; ++i) {
        const float s = float(i) * 0.01f;
        b.F32(-2000.0f - s).F32(-1000.0f).F32(0.0f).F32(2000.0f + s).F32(2000.0f + s).F32(-1000.0f);
    }
    for (uint32_t i = 0; i < count; ++i) {
        b.U32(kBorder).U32(kBorder).U32(kBorder).F32(0.0f).F32(1.0f).F32(0.0f).F32(-1.0f).U32(0);
        b.F32(CollisionLib::kNoUpperHeight).U32(3 * i).U32(3 * i + 1).U32(3 * i + 2);
    }
    return b.data;
}

struct CountTriangles final : btTriangleCallback {
    void processTriangle(btVector3*, int, int) override { ++count; }
    size_t count = 0;
};

} // namespace

TEST(TerrainTriangleGrid, ShapeOverTrianglesSpanningTheTrackStaysSmall)
{
    // Such triangles once made a grid entry per triangle per cell: a quarter of the count
    // squared, which wrapped its 32-bit total on large maps.
    const uint32_t count = 16000;
    const std::vector<uint8_t> bytes = SpanningTrianglesMap(count);
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
    btTerrainMeshShape shape(&map);
    EXPECT_TRUE(shape.GetIndexError().empty()) << shape.GetIndexError();
    EXPECT_LE(shape.GetTriangleGrid().GetEntryCount(), TerrainTriangleGrid::kMaxCellsPerItem * count);
    // A ray's box at the centre meets every one of them; one far outside meets none.
    CountTriangles centre, outside;
    shape.processAllTriangles(&centre, btVector3(-0.5f, 0.0f, -0.5f), btVector3(0.5f, 2.0f, 0.5f));
    EXPECT_EQ(centre.count, count);
    shape.processAllTriangles(&outside, btVector3(5000.0f, 0.0f, 5000.0f), btVector3(5001.0f, 2.0f, 5001.0f));
    EXPECT_EQ(outside.count, 0u);
}

namespace {

// A version 2 map of one triangle over (0, 0), (10, 0) and (0, 10) in x and z (a vertex is
// its x and z), on the plane
// y = z (normal (0, 1, -1) over its length, offset 0): a slope climbing 45 degrees along z.
std::vector<uint8_t> SlopeTriangleMap()
{
    constexpr uint32_t kBorder = CXR_StcTriangle::kBorderBase;
    const float n = 1.0f / std::sqrt(2.0f);
    SurfaceTest::Bytes b;
    b.Text("ADJ_DATA").U8(2).U8(20).Zeros(6).U32(1).U32(0).U32(0);
    b.F32(0.0f).F32(0.0f).F32(0.0f).F32(10.0f).F32(10.0f).F32(10.0f);
    b.U32(3);
    b.F32(0.0f).F32(0.0f).F32(10.0f).F32(0.0f).F32(0.0f).F32(10.0f);
    b.U32(kBorder).U32(kBorder).U32(kBorder).F32(0.0f).F32(n).F32(-n).F32(0.0f).U32(0);
    b.F32(CollisionLib::kNoUpperHeight).U32(0).U32(1).U32(2);
    return b.data;
}

// Whether a ray from `from` to `to` hits the triangle of the given corners (Bullet's own
// ray-triangle test).
bool RayHitsTriangle(btVector3 (&corners)[3], const btVector3& from, const btVector3& to)
{
    struct Hit final : btTriangleRaycastCallback {
        using btTriangleRaycastCallback::btTriangleRaycastCallback;
        btScalar reportHit(const btVector3&, btScalar fraction, int, int) override
        {
            hit = true;
            return fraction;
        }
        bool hit = false;
    } hit(from, to);
    hit.processTriangle(corners, 0, 0);
    return hit.hit;
}

struct CollectTriangles final : btTriangleCallback {
    void processTriangle(btVector3* triangle, int, int) override
    {
        ++count;
        for (int i = 0; i < 3; ++i) corners[i] = triangle[i];
    }
    size_t count = 0;
    btVector3 corners[3];
};

} // namespace

TEST(TerrainTriangleGrid, ShapeLeavesOutTrianglesWhosePlanePassesClearOfTheBox)
{
    const std::vector<uint8_t> bytes = SlopeTriangleMap();
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
    btTerrainMeshShape shape(&map);
    ASSERT_TRUE(shape.GetIndexError().empty()) << shape.GetIndexError();
    CollectTriangles all;
    shape.processAllTriangles(&all, btVector3(-1.0f, -1.0f, -1.0f), btVector3(11.0f, 11.0f, 11.0f));
    ASSERT_EQ(all.count, 1u);
    EXPECT_FLOAT_EQ(float(all.corners[2].y()), 10.0f);

    // Boxes inside the triangle's own box: the slope's plane through them, near them, or
    // well clear of them (above or below).
    struct Case {
        const char* what;
        btVector3 centre;
        float half;
        size_t fed;
    } cases[] = {
        {"straddling the slope", {2.0f, 2.0f, 2.0f}, 0.1f, 1},
        // A box 0.2 m across reaches 0.1 m along the slope's normal from its centre each way.
        {"its nearest corner 2 cm above the slope", {2.0f, 2.2f + 0.02f * std::sqrt(2.0f), 2.0f}, 0.1f, 1},
        {"its nearest corner 20 cm above the slope", {2.0f, 2.2f + 0.2f * std::sqrt(2.0f), 2.0f}, 0.1f, 0},
        {"far above the slope", {8.0f, 8.0f, 1.0f}, 0.5f, 0},
        {"far below the slope", {1.0f, 1.0f, 8.0f}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        CountTriangles fed;
        const btVector3 half(c.half, c.half, c.half);
        shape.processAllTriangles(&fed, c.centre - half, c.centre + half);
        EXPECT_EQ(fed.count, c.fed) << c.what;
    }

    // No ray inside a box loses its hit: every box whose diagonal hits the slope gets the
    // triangle; many boxes near the slope do not.
    SurfaceTest::Draws random(12345);
    int hits = 0, left = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 lo(1.0f + 4.0f * random.Next(), 0.0f + 6.0f * random.Next(), 1.0f + 4.0f * random.Next());
        const btVector3 size(0.02f + 0.5f * random.Next(), 0.02f + 0.5f * random.Next(), 0.02f + 0.5f * random.Next());
        const btVector3 hi = lo + size;
        CollectTriangles fed;
        shape.processAllTriangles(&fed, lo, hi);
        left += fed.count == 0 ? 1 : 0;
        for (const auto& [from, to] : {std::pair{lo, hi}, std::pair{btVector3(lo.x(), hi.y(), lo.z()), btVector3(hi.x(), lo.y(), hi.z())}}) {
            if (!RayHitsTriangle(all.corners, from, to)) continue;
            ++hits;
            EXPECT_EQ(fed.count, 1u) << "box " << lo.x() << ' ' << lo.y() << ' ' << lo.z();
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(left, 1000);
}
