// Walking the adjacency map: arrival, border stops, shared edges, the road walk, state
// round trips, and followers on damaged maps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"

using SurfaceTest::AsAdj;
using SurfaceTest::FollowerPtr;

// The strip map of the support header: 4 m columns of grass, tarmac and grass, 2 m up.
class AdjWalk : public SurfaceTest::StripMapTest {};

// The target lies in the triangle the follower already stands on, so the index must stay and only
// the place changes: x and z come from the target, y from the surface. The height difference is
// surface minus target, here 2 - 5 = -3, so it is negative while the target is above the ground.
TEST_F(AdjWalk, TargetInsideTheCurrentTriangleNeedsNoWalk)
{
    FollowerPtr f = At(6.0f, 1.0f);
    const int triangle = f->GetTriangleIndex();
    ASSERT_GE(triangle, 0);
    EXPECT_FALSE(f->Update(ZUN::GVector3{6.5f, 5.0f, 0.8f}));
    EXPECT_EQ(f->GetTriangleIndex(), triangle);
    EXPECT_EQ(f->GetPosition(), (ZUN::GVector3{6.5f, 2.0f, 0.8f}));
    EXPECT_FLOAT_EQ(f->GetHeightDifference(), -3.0f);
    // -1 says that no border stopped the walk. It has to differ from 0, which is a border code of
    // its own, as the far end of the strip shows further down.
    EXPECT_EQ(AsAdj(f).GetBorderCode(), -1);
    EXPECT_EQ(f->GetSurfaceNormal(), (ZUN::GVector3{0, 1, 0}));
    EXPECT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("TARMAC"));
}

// The walk runs from the first row of cells to the last and changes from the tarmac column to the
// grass one. The end triangle is not pinned by index, only by containing the target; the material
// shows that the surface fields were refreshed after the crossings.
TEST_F(AdjWalk, WalkAcrossManyTrianglesEndsOnTheOneContainingTheTarget)
{
    FollowerPtr f = At(6.0f, 1.0f);
    const ZUN::GVector3 target{1.5f, 0.0f, 37.0f};
    EXPECT_FALSE(f->Update(target));
    EXPECT_EQ(f->GetPosition(), (ZUN::GVector3{1.5f, 2.0f, 37.0f}));
    ASSERT_TRUE(map.IsValidTriangle(f->GetTriangleIndex()));
    EXPECT_TRUE(map.GetTriangle(f->GetTriangleIndex()).Contains(target.x, target.z));
    EXPECT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("GRASS"));
    EXPECT_FLOAT_EQ(f->GetHeightDifference(), 2.0f);
}

// Update returns true when a border cuts the walk short. The follower then still stands on the
// last triangle it reached, with a valid surface height, so callers can go on using it.
TEST_F(AdjWalk, TargetBeyondABorderStopsJustInsideWithTheBordersNormalAndCode)
{
    FollowerPtr f = At(1.0f, 10.0f);
    EXPECT_TRUE(f->Update(ZUN::GVector3{-5.0f, 0.0f, 10.0f}));
    EXPECT_EQ(AsAdj(f).GetBorderCode(), 7);
    const ZUN::GVector3& n = f->GetBorderNormal();
    EXPECT_FLOAT_EQ(n.x, 1.0f);
    EXPECT_FLOAT_EQ(n.y, 0.0f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
    // On the edge x = 0, then 0.03 toward the triangle's centroid.
    const CXR_StcTriangle& t = AsAdj(f).GetTriangle();
    float cx, cz;
    t.GetCentroid(cx, cz);
    // (0, 10) is where the straight walk from (1, 10) to (-5, 10) meets the border. The border
    // triangle has two corners on x = 0 and one on x = 4, so dx = 4/3 and dz is 2/3 either way.
    // With d about 1.49 the stop lies near x = 0.027, about 0.013 off z = 10.
    const float dx = cx - 0.0f, dz = cz - 10.0f;
    const float d = std::sqrt(dx * dx + dz * dz);
    EXPECT_NEAR(f->GetPosition().x, 0.03f * dx / d, 1e-5f);
    EXPECT_NEAR(f->GetPosition().z, 10.0f + 0.03f * dz / d, 1e-5f);
    EXPECT_FLOAT_EQ(f->GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(f->GetHeightDifference(), 2.0f);
    // The step inward puts the stop within the triangle instead of on its outer edge, so the next
    // walk has a triangle to start from.
    EXPECT_TRUE(t.Contains(f->GetPosition().x, f->GetPosition().z));

    // The far end has the default border code 0.
    EXPECT_TRUE(f->Update(ZUN::GVector3{6.0f, 0.0f, 60.0f}));
    // This walk starts where the last one stopped, so it also shows that code and normal are set
    // afresh: 7 gives way to 0, and the normal, which points into the map, turns from +x to -z.
    EXPECT_EQ(AsAdj(f).GetBorderCode(), 0);
    EXPECT_NEAR(f->GetBorderNormal().z, -1.0f, 1e-6f);
}

// The walk that leaves the surface fields ends where Update ends, on the same triangle, with
// the same height difference and border; only the surface it started on is kept.
TEST_F(AdjWalk, AWalkForThePlaceAloneEndsAsUpdateDoesAndKeepsTheSurfaceItHad)
{
    struct Case {
        float startX, startZ;
        ZUN::GVector3 target;
        bool stops;
        const char* surfaceAfterUpdate;
    };
    // Only the second and fourth cases go from tarmac to grass, so only they can tell a kept
    // material from a refreshed one. The target z values all differ, which lets the messages below
    // name the failing case by z alone.
    const Case cases[] = {
        {6.0f, 1.0f, {6.5f, 5.0f, 0.8f}, false, "TARMAC"},
        {6.0f, 1.0f, {1.5f, 0.0f, 37.0f}, false, "GRASS"},
        {1.0f, 10.0f, {-5.0f, 0.0f, 10.0f}, true, "GRASS"},
        {6.0f, 1.0f, {-5.0f, 3.0f, 20.0f}, true, "GRASS"},
    };
    for (const Case& c : cases) {
        FollowerPtr updated = At(c.startX, c.startZ);
        FollowerPtr placed = At(c.startX, c.startZ);
        // Read before the walk, because UpdatePlace must leave material and normal at what the
        // placement set, whatever triangle it ends on.
        const CollisionLib::MaterialEntry* start = placed->GetSurfaceMaterial();
        const ZUN::GVector3 startNormal = placed->GetSurfaceNormal();
        EXPECT_EQ(updated->Update(c.target), c.stops) << c.target.z;
        EXPECT_EQ(AsAdj(placed).UpdatePlace(c.target), c.stops) << c.target.z;
        EXPECT_EQ(placed->GetPosition(), updated->GetPosition()) << c.target.z;
        EXPECT_EQ(placed->GetTriangleIndex(), updated->GetTriangleIndex()) << c.target.z;
        EXPECT_EQ(placed->GetHeightDifference(), updated->GetHeightDifference()) << c.target.z;
        EXPECT_EQ(AsAdj(placed).GetBorderCode(), AsAdj(updated).GetBorderCode()) << c.target.z;
        // Compared only after a stop: on arrival no border was met, and the test asks nothing of
        // the normal then.
        if (c.stops) EXPECT_EQ(placed->GetBorderNormal(), updated->GetBorderNormal()) << c.target.z;
        EXPECT_EQ(updated->GetSurfaceMaterial(), SurfaceTest::Material(c.surfaceAfterUpdate)) << c.target.z;
        EXPECT_EQ(placed->GetSurfaceMaterial(), start) << c.target.z;
        EXPECT_EQ(placed->GetSurfaceNormal(), startNormal) << c.target.z;
    }
}

// Triangle 1 has two corners on x = 0 and one on x = 0.04, so its centroid is only 0.04 / 3, about
// 0.013, from the border. The usual step of 0.03 would overshoot it and could leave the triangle,
// so the stop goes half the way instead, to about x = 0.0067.
TEST(AdjWalkSmall, BorderStopNearerTheCentroidThanTheNudgeMovesHalfWay)
{
    const std::vector<uint8_t> bytes = SurfaceTest::BuildStrip(1, 1, 0.04f, {"TARMAC"});
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0);
    CXR_AdjMapFollower f;
    float cx, cz;
    map.GetTriangle(1).GetCentroid(cx, cz);
    // Starting on the centroid and walking straight along -x makes the border point (0, cz), which
    // leaves z unchanged by the step inward.
    f.PlaceOnRecord(ZUN::GVector3{cx, 0.0f, cz}, 1, map);
    ASSERT_TRUE(f.Update(ZUN::GVector3{-1.0f, 0.0f, cz}));
    EXPECT_NEAR(f.GetPosition().x, cx / 2.0f, 1e-6f);
    EXPECT_NEAR(f.GetPosition().z, cz, 1e-6f);
}

// A point on an edge counts as inside, so a walk ending there does not cross. Were the neighbour
// preferred, a follower resting on x = 4 would change from grass to tarmac without having passed
// the edge.
TEST_F(AdjWalk, TargetOnASharedEdgeStaysInTheCurrentTriangle)
{
    // (3, 6.5) lies in triangle 2 (column 0, row 1), whose edge x = 4 it shares with
    // triangle 23 of the next column.
    CXR_AdjMapFollower f;
    map.LocateTriangle(f, 3.0f, 6.5f);
    const int start = f.GetTriangleIndex();
    ASSERT_GE(start, 0);
    EXPECT_FALSE(f.Update(ZUN::GVector3{4.0f, 0.0f, 6.0f}));
    EXPECT_EQ(f.GetTriangleIndex(), start);
}

// Unlike a walk, point location has no current triangle to prefer, so the tie goes to the lower
// index: 2 is found before 23. The result does not depend on where the follower stood.
TEST_F(AdjWalk, PointLocationTakesTheFirstOfTwoTrianglesSharingTheEdge)
{
    // The edge x = 4, z in [4, 8] belongs to triangle 2 (column 0) and 20 + 2 + 1 = 23
    // (column 1's second triangle of row 1).
    ASSERT_TRUE(map.GetTriangle(2).Contains(4.0f, 6.0f));
    ASSERT_TRUE(map.GetTriangle(23).Contains(4.0f, 6.0f));
    CXR_AdjMapFollower f;
    ASSERT_TRUE(map.LocateTriangle(f, 4.0f, 6.0f));
    EXPECT_EQ(f.GetTriangleIndex(), 2);
    EXPECT_EQ(f.GetPosition(), (ZUN::GVector3{4.0f, 2.0f, 6.0f}));
    // No triangle: index -1 at height 0.
    EXPECT_FALSE(map.LocateTriangle(f, -3.0f, 6.0f));
    // A failed search still moves the follower: it takes the x and z asked for, with y at 0.
    // Callers have to look at the return value or HasSurface, since the position alone looks like
    // any other.
    EXPECT_EQ(f.GetTriangleIndex(), -1);
    EXPECT_FALSE(f.HasSurface());
    EXPECT_EQ(f.GetPosition(), (ZUN::GVector3{-3.0f, 0.0f, 6.0f}));
}

// The source is first stopped at a border so that its code is 7; otherwise a copied code could not
// be told from one left at -1. Clone returns a new follower on the same map, which the smart
// pointer takes over.
TEST_F(AdjWalk, CloneStandsOnTheSameTriangleWithNoBorderCode)
{
    FollowerPtr f = At(1.0f, 10.0f);
    ASSERT_TRUE(f->Update(ZUN::GVector3{-5.0f, 0.0f, 10.0f}));
    ASSERT_EQ(AsAdj(f).GetBorderCode(), 7);
    FollowerPtr c(f->Clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetTriangleIndex(), f->GetTriangleIndex());
    EXPECT_EQ(c->GetPosition(), f->GetPosition());
    EXPECT_EQ(c->GetTerrain(), &map);
    EXPECT_EQ(AsAdj(c).GetBorderCode(), -1);
}

TEST_F(AdjWalk, SavedStateRestoresAndAForeignTriangleIndexIsRefused)
{
    FollowerPtr f = At(6.0f, 1.0f);
    ASSERT_TRUE(f->Update(ZUN::GVector3{-2.0f, 0.0f, 20.0f}));
    CollisionLib::TerrainFollowerState saved;
    f->SaveState(saved);
    EXPECT_EQ(saved.borderCode, 7);
    // Moves the follower to the far column, so that the checks below can only pass if the restore
    // brings every field back.
    f->Update(ZUN::GVector3{10.0f, 0.0f, 30.0f});
    f->RestoreState(saved);
    EXPECT_EQ(f->GetTriangleIndex(), saved.triangleIndex);
    EXPECT_EQ(f->GetPosition(), saved.position);
    EXPECT_EQ(f->GetBorderNormal(), saved.borderNormal);
    EXPECT_EQ(AsAdj(f).GetBorderCode(), 7);
    // The vertex pointer shows that the follower's own copy of the triangle was taken from the map
    // again. With only the index restored, the copy would still be the one from the far column.
    EXPECT_EQ(AsAdj(f).GetTriangle().m_apoVertex[0], map.GetTriangle(saved.triangleIndex).m_apoVertex[0]);

    // A state from outside naming a triangle the map does not have leaves no triangle.
    for (int bad : {map.GetTriangleCount(), 1 << 30, -7}) {
        // The strip has 3 x 10 x 2 = 60 triangles, so the first bad index is just one past the
        // end; the others lie far above and below the range. Each must be refused before it is
        // used to look up a triangle.
        CollisionLib::TerrainFollowerState foreign = saved;
        foreign.triangleIndex = bad;
        f->RestoreState(foreign);
        EXPECT_FALSE(f->HasSurface()) << bad;
    }
}

// Reset clears the index, position and height difference, but normal and material stay as the last
// walk left them. HasSurface therefore has to be asked before those two are taken as current.
TEST_F(AdjWalk, ResetLeavesNoTriangleButKeepsTheTrianglesNormal)
{
    FollowerPtr f = At(6.0f, 1.0f);
    f->Update(ZUN::GVector3{6.0f, 0.0f, 2.0f});
    const auto* material = f->GetSurfaceMaterial();
    f->Reset();
    EXPECT_FALSE(f->HasSurface());
    EXPECT_EQ(f->GetPosition(), (ZUN::GVector3{0, 0, 0}));
    EXPECT_EQ(f->GetHeightDifference(), 0.0f);
    EXPECT_EQ(f->GetSurfaceNormal(), (ZUN::GVector3{0, 1, 0}));
    EXPECT_EQ(f->GetSurfaceMaterial(), material);
}

// A placement off the map still gives a follower, only without a triangle. Each Update then tries
// to find the target itself: the first target is off the map too and returns true, the second is
// found on the tarmac and returns false.
TEST_F(AdjWalk, FollowerMadeOffTheMapHasNoSurfaceUntilItFindsOne)
{
    FollowerPtr f = At(-50.0f, 5.0f);
    EXPECT_FALSE(f->HasSurface());
    EXPECT_TRUE(f->Update(ZUN::GVector3{-60.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(f->Update(ZUN::GVector3{6.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(f->HasSurface());
    EXPECT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("TARMAC"));
}

// Index 65 of 60 is out of range, so the placement falls back on searching for the point by its x
// and z. An index of -1 is used the same way further down.
TEST_F(AdjWalk, PlacingOnATriangleTheMapDoesNotHaveLocatesThePointInstead)
{
    CXR_AdjMapFollower f;
    f.PlaceOnRecord(ZUN::GVector3{6.0f, 2.0f, 9.0f}, map.GetTriangleCount() + 5, map);
    ASSERT_TRUE(f.HasSurface());
    EXPECT_TRUE(map.GetTriangle(f.GetTriangleIndex()).Contains(6.0f, 9.0f));
}

// The road edge at x = 4 is no map border: a grass triangle lies beyond it. The stop is reported
// by the return value and stopEdge, while the border code stays -1.
TEST_F(AdjWalk, RoadWalkStopsAtTheRoadEdgeWithoutABorderCode)
{
    FollowerPtr f = At(6.0f, 10.0f);
    int stopEdge = -1;
    EXPECT_TRUE(AsAdj(f).UpdateOnRoad(ZUN::GVector3{1.0f, 0.0f, 10.0f}, stopEdge, nullptr));
    EXPECT_EQ(AsAdj(f).GetBorderCode(), -1);
    EXPECT_GE(stopEdge, 0);
    EXPECT_TRUE(CXR_AdjMap::IsRoadSurface(f->GetTriangleIndex(), map));
    // On x = 4, 0.001 toward the centroid of the last tarmac triangle.
    EXPECT_GT(f->GetPosition().x, 4.0f);
    // The step inward is 0.001 long in total, so its x part cannot exceed that; the remaining
    // 0.0001 allows for float rounding near 4.
    EXPECT_LT(f->GetPosition().x, 4.0011f);
    EXPECT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("TARMAC"));
    // The plain walk goes on onto the grass.
    EXPECT_FALSE(f->Update(ZUN::GVector3{1.0f, 0.0f, 10.0f}));
    EXPECT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("GRASS"));
}

// A follower keeps the material of its surface slot between walks; a load that gives the
// slot another material, into the same map or a new map where the old one was, is seen.
TEST_F(AdjWalk, MaterialFollowsTheMapsLoadWhileTheSlotStaysTheSame)
{
    // The same strip with the materials exchanged: the triangles keep their places and indices, so
    // the follower's index stays usable after the load, and only the material of its slot changes.
    const std::vector<uint8_t> swapped = SurfaceTest::BuildStrip(3, 10, 4.0f, {"TARMAC", "GRASS", "TARMAC"}, 2.0f);
    FollowerPtr f = At(6.0f, 1.0f);
    EXPECT_FALSE(f->Update(ZUN::GVector3{6.0f, 0.0f, 1.0f}));
    ASSERT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("TARMAC"));
    const uint32_t slot = AsAdj(f).GetTriangle().GetSurfaceSlot();
    ASSERT_EQ(map.LoadFromMemory(swapped.data(), swapped.size()), 0) << map.GetLoadError();
    // Were the slot to change, a material kept by slot number would be dropped anyway and the test
    // would prove nothing.
    ASSERT_EQ(map.GetTriangle(f->GetTriangleIndex()).GetSurfaceSlot(), slot) << "the slot must stay for this test";
    EXPECT_FALSE(f->Update(ZUN::GVector3{6.5f, 0.0f, 1.5f}));
    EXPECT_EQ(f->GetSurfaceMaterial(), SurfaceTest::Material("GRASS"));

    // A map made in the same place as one that is gone, loaded with the other materials.
    const std::vector<uint8_t> plain = SurfaceTest::BuildStrip(3, 10, 4.0f, {"GRASS", "TARMAC", "GRASS"}, 2.0f);
    // The optional builds its map in its own storage, so a second emplace gives a new map at the
    // old address. A material remembered by map address and slot alone would then wrongly look
    // current.
    std::optional<CXR_AdjMap> place;
    place.emplace();
    ASSERT_EQ(place->LoadFromMemory(plain.data(), plain.size()), 0);
    CXR_AdjMapFollower walker;
    walker.PlaceOnRecord(ZUN::GVector3{6.0f, 2.0f, 1.0f}, -1, *place);
    walker.Update(ZUN::GVector3{6.5f, 0.0f, 1.5f});
    ASSERT_EQ(walker.GetSurfaceMaterial(), SurfaceTest::Material("TARMAC"));
    const CXR_AdjMap* before = &*place;
    place.reset();
    place.emplace();
    ASSERT_EQ(&*place, before);
    ASSERT_EQ(place->LoadFromMemory(swapped.data(), swapped.size()), 0);
    // The walker's old map is gone, so it is placed on the new one before it walks again.
    walker.PlaceOnRecord(ZUN::GVector3{6.0f, 2.0f, 1.0f}, -1, *place);
    walker.Update(ZUN::GVector3{6.5f, 0.0f, 1.5f});
    EXPECT_EQ(walker.GetSurfaceMaterial(), SurfaceTest::Material("GRASS"));
}

// The tarmac runs from x = 4 to x = 8, so from x = 5 the road reaches 3 ahead and 1 behind. The
// tolerance covers the small step inward at each stop. The hint goes in as -1 and comes back as
// the triangle found under the point.
TEST_F(AdjWalk, RoadExtentMeasuresToTheRoadEdgesBothWays)
{
    float forward = 0, backward = 0;
    int hint = -1;
    ZUN::GVector3 stopForward, stopBackward;
    map.MeasureRoadExtent(ZUN::GVector3{5.0f, 2.0f, 10.0f}, ZUN::GVector3{1, 0, 0}, forward, backward, hint, nullptr,
                          &stopForward, &stopBackward);
    EXPECT_NEAR(forward, 3.0f, 0.01f);
    EXPECT_NEAR(backward, 1.0f, 0.01f);
    EXPECT_NEAR(stopForward.x, 8.0f, 0.01f);
    EXPECT_NEAR(stopBackward.x, 4.0f, 0.01f);
    ASSERT_GE(hint, 0);
    EXPECT_TRUE(map.GetTriangle(hint).Contains(5.0f, 10.0f));

    // With the hint known, the same answer; off the map, 1 both ways.
    float f2 = 0, b2 = 0;
    map.MeasureRoadExtent(ZUN::GVector3{5.0f, 2.0f, 10.0f}, ZUN::GVector3{1, 0, 0}, f2, b2, hint);
    EXPECT_FLOAT_EQ(f2, forward);
    EXPECT_FLOAT_EQ(b2, backward);
    int none = -1;
    map.MeasureRoadExtent(ZUN::GVector3{-9.0f, 0.0f, 10.0f}, ZUN::GVector3{1, 0, 0}, f2, b2, none);
    EXPECT_EQ(f2, 1.0f);
    EXPECT_EQ(b2, 1.0f);
    EXPECT_EQ(none, -1);
}

// From z = 1400 on a 3000 m square the edges are 1600 ahead and 1400 behind, both past the limit,
// so both ways report exactly 1000 rather than the distance to the edge.
TEST(AdjWalkLong, RoadExtentWithNoEdgeWithin1000Reports1000)
{
    SurfaceTest::EnsureTestMaterials();
    const std::vector<uint8_t> bytes = SurfaceTest::BuildStrip(1, 1, 3000.0f, {"TARMAC"});
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0);
    float forward = 0, backward = 0;
    int hint = -1;
    map.MeasureRoadExtent(ZUN::GVector3{1500.0f, 0.0f, 1400.0f}, ZUN::GVector3{0, 0, 1}, forward, backward, hint);
    EXPECT_EQ(forward, 1000.0f);
    EXPECT_EQ(backward, 1000.0f);
}

TEST(AdjWalkUpper, TriangleWithAnUpperSurfaceGivesItsHeight)
{
    CollisionLib::AdjMapBuilder b;
    ZUN::TString error;
    // The fourth value of the t line is the triangle's upper height, which the follower must hand
    // back unchanged.
    ASSERT_TRUE(b.ParseText("g TARMAC\nv 0 0 0\nv 10 0 0\nv 0 0 10\nt 0 1 2 6.5\n", error)) << error;
    ZUN::CGrowableArray<uint8_t> bytes;
    ASSERT_TRUE(b.Build(bytes, error)) << error;
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.Data(), bytes.Count()), 0);
    FollowerPtr f(map.CreateFollower());
    // A follower fresh from CreateFollower has no triangle yet and so no upper height; the Update
    // below finds one by the target's place.
    EXPECT_FALSE(f->HasUpperHeight());
    f->Update(ZUN::GVector3{1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(f->HasUpperHeight());
    EXPECT_EQ(f->GetUpperHeight(), 6.5f);
}

TEST(AdjWalkDamaged, NeighbourLinksThatFormACycleCannotMakeAWalkEndless)
{
    // Two triangles whose every edge names the other, with partner edges that keep the walk
    // crossing back and forth between them for ever toward this target.
    SurfaceTest::Bytes b;
    b.Text("ADJ_DATA").U8(2).U8(20).Zeros(6).U32(2).U32(0).U32(0);
    b.F32(-10).F32(0).F32(-10).F32(10).F32(0).F32(10);
    b.U32(6).F32(-10).F32(-9).F32(5).F32(2).F32(10).F32(3).F32(5).F32(-4).F32(-4).F32(-1).F32(6).F32(-6);
    b.U32(1).U32(1).U32(1).F32(0).F32(1).F32(0).F32(0).U32(0x1A).F32(0).U32(0).U32(1).U32(2);
    b.U32(0).U32(0).U32(0).F32(0).F32(1).F32(0).F32(0).U32(0x19).F32(0).U32(3).U32(5).U32(4);
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(b.data.data(), b.Size()), 0) << map.GetLoadError();
    CXR_AdjMapFollower f;
    float cx, cz;
    map.GetTriangle(0).GetCentroid(cx, cz);
    f.PlaceOnRecord(ZUN::GVector3{cx, 0.0f, cz}, 0, map);

    // Step by step the walk never arrives.
    CXR_AdjMapFollower probe(f);
    // The entry edge is handed from one step to the next, so both variables must outlive the loop
    // body.
    int entry = -1, stop = -1, crossings = 0;
    while (crossings < 1000 && probe.WalkStep(-3.12639f, -1.84569f, entry, stop) == 0) ++crossings;
    ASSERT_EQ(crossings, 1000);

    // Update gives up after as many crossings as the map has triangles and settles on the
    // centroid of the triangle it reached.
    EXPECT_FALSE(f.Update(ZUN::GVector3{-3.12639f, 0.0f, -1.84569f}));
    ASSERT_TRUE(map.IsValidTriangle(f.GetTriangleIndex()));
    float tx, tz;
    f.GetTriangle().GetCentroid(tx, tz);
    EXPECT_FLOAT_EQ(f.GetPosition().x, tx);
    EXPECT_FLOAT_EQ(f.GetPosition().z, tz);
}
