// Frames beside the road: each stands on the ground a given distance out from its edge, its
// rows the side, the ground's normal and the forward axis; and a follower started on a
// given triangle of the map.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/TrackEdgeFrames.h"

namespace {

// Three 4 m columns across x, ten 4 m rows along z, the ground rising `slope` per metre of x
// from height 2.
std::vector<uint8_t> SlopedStrip(float slope)
{
    CollisionLib::AdjMapBuilder b;
    // Vertex numbers run along x first, four to a row, as the loops below add them: column 1 of
    // row 2 is 2 * 4 + 1 = 9. Changing the loop order without this formula would tie the triangles
    // to the wrong corners.
    auto vid = [](int c, int r) { return r * 4 + c; };
    for (int r = 0; r <= 10; ++r)
        for (int c = 0; c <= 3; ++c) b.AddVertex(ZUN::GVector3{c * 4.0f, 2.0f + slope * c * 4.0f, r * 4.0f});
    b.BeginGroup("TARMAC");
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 10; ++r) {
            // Both halves of a cell share the diagonal from its near low-x corner to its far
            // high-x corner and list their corners in the same turning direction, so all 60
            // triangles face the same way.
            b.AddTriangle(vid(c, r), vid(c + 1, r), vid(c + 1, r + 1));
            b.AddTriangle(vid(c, r), vid(c + 1, r + 1), vid(c, r + 1));
        }
    ZUN::CGrowableArray<uint8_t> bytes;
    ZUN::TString error;
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void; the
    // same holds for the constructor of EdgeRig.
    EXPECT_TRUE(b.Build(bytes, error)) << error;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Row 3 of a frame is its position and rows 0 to 2 are its axes; the fourth column is left out
// here.
ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return {m(r, 0), m(r, 1), m(r, 2)}; }

void ExpectNear(const ZUN::GVector3& a, const ZUN::GVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A map and a two-sample spline over it. With the default widths the road's edges lie at x 8
// (left) and x 4 (right), inside the 12 m strip, so there is still ground a metre beyond either
// edge.
struct EdgeRig {
    explicit EdgeRig(float slope, float leftWidth = 2.0f, float rightWidth = 2.0f)
    {
        SurfaceTest::EnsureTestMaterials();
        const std::vector<uint8_t> bytes = SlopedStrip(slope);
        EXPECT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
        // Two samples up +z down the middle: the left edge lies towards +x.
        CXR_SplineInfo s[2];
        for (int i = 0; i < 2; ++i) {
            s[i].m_vPosition = {6.0f, 2.0f + slope * 6.0f, 20.0f + 4.0f * float(i)};
            s[i].m_fDistanceToEnd = 4.0f - 4.0f * float(i);
            s[i].m_fLeftWidth = leftWidth;
            s[i].m_fRightWidth = rightWidth;
        }
        // The point lies where two rows of cells meet (row 5 starts at z 20), so the triangle is
        // asked of the map and not worked out here. It has to be stored before Assign is given the
        // samples; sample 1 gets no triangle of its own, and the tests ask for frames at sample 0.
        SurfaceTest::FollowerPtr at(map.CreateFollowerAt(6.0f, 20.0f));
        s[0].m_iTriangle = at->GetTriangleIndex();
        spline.Assign(s, 2, 4.0f, false);
    }
    CXR_AdjMap map;
    CXR_SampledSpline spline;
};

TEST(TrackEdgeFrames, EachFrameStandsOnTheGroundOutFromItsEdgeAlongTheGroundsNormal)
{
    const float n = 1.0f / std::sqrt(1.25f); // the normal of a rise of 0.5 per metre
    // The distance out is measured across the map, not up the slope: left is x 6 + 2 + 1 = 9 and
    // right is x 6 - 2 - 1 = 3. On the 0.5 slope the heights there are 2 + 4.5 = 6.5 and 2 + 1.5 =
    // 3.5. Side is (1, 0.5, 0) brought to unit length, and up is that turned a quarter.
    const struct {
        float slope;
        ZUN::GVector3 left, right, side, up;
    } cases[] = {
        {0.0f, {9, 2, 20}, {3, 2, 20}, {1, 0, 0}, {0, 1, 0}},
        {0.5f, {9, 6.5f, 20}, {3, 3.5f, 20}, {n, 0.5f * n, 0}, {-0.5f * n, n, 0}},
    };
    for (const auto& c : cases) {
        EdgeRig r(c.slope);
        ZUN::GMatrix left, right;
        ASSERT_TRUE(TrackEdgeFrames(r.spline, 0, 1.0f, 1.0f, r.map, &left, &right));
        ExpectNear(Row(left, 3), c.left, "a metre beyond the left edge, on the ground");
        ExpectNear(Row(right, 3), c.right, "a metre beyond the right edge, on the ground");
        // Both frames share one orientation: the right one is not mirrored, and its side axis
        // points to +x as well.
        for (const ZUN::GMatrix* frame : {&left, &right}) {
            ExpectNear(Row(*frame, 0), c.side, "side");
            ExpectNear(Row(*frame, 1), c.up, "the ground's normal");
            ExpectNear(Row(*frame, 2), {0, 0, 1}, "normal x across the road");
            EXPECT_FLOAT_EQ((*frame)(3, 3), 1.0f);
            EXPECT_FLOAT_EQ((*frame)(0, 3), 0.0f);
        }
    }
}

TEST(TrackEdgeFrames, ASampleOutsideTheSplineOrWithoutWidthLeavesTheFrames)
{
    EdgeRig flat(0.0f);
    // Both widths are zero here, which is refused even though sample 0 exists.
    EdgeRig narrow(0.0f, 0.0f, 0.0f);
    const ZUN::GMatrix before = ZUN::GMatrix::IDENTITY;
    ZUN::GMatrix left = before, right = before;
    // The spline has samples 0 and 1, so 2 is the first index past its end.
    EXPECT_FALSE(TrackEdgeFrames(flat.spline, 2, 1.0f, 1.0f, flat.map, &left, &right));
    EXPECT_FALSE(TrackEdgeFrames(flat.spline, -1, 1.0f, 1.0f, flat.map, &left, &right));
    EXPECT_FALSE(TrackEdgeFrames(narrow.spline, 0, 1.0f, 1.0f, narrow.map, &left, &right));
    // The identity has a zero position row, so a frame written by one of the three refused calls
    // would show up here.
    EXPECT_TRUE(left.Equals(before));
    EXPECT_TRUE(right.Equals(before));
}

TEST(TrackEdgeFrames, AFollowerStartedOnATriangleStandsThereOrFindsItsOwn)
{
    EdgeRig r(0.0f);
    const int under = r.spline.GetSample(0).m_iTriangle;
    // Without a valid index the first follower would not test that a given triangle is taken as it
    // is.
    ASSERT_TRUE(r.map.IsValidTriangle(under));
    const ZUN::GVector3 at{6.0f, 2.0f, 20.0f};
    CXR_AdjMapFollower on(under, at, r.map);
    EXPECT_EQ(on.GetTriangleIndex(), under);
    EXPECT_EQ(on.GetPosition(), at);
    EXPECT_EQ(on.GetAdjMap(), &r.map);
    // The search has to settle on the same one of the two bordering triangles as CreateFollowerAt
    // did in the rig.
    CXR_AdjMapFollower lost(-5, at, r.map);
    EXPECT_EQ(lost.GetTriangleIndex(), under) << "an index outside the map locates the position";
}

} // namespace
