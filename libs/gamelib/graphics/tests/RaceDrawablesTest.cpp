// The race's drawables along the track spline: the finish lines' bands (where they lie,
// how far they span, which distances make none) and the drive path (its ribbon, its
// closing pair, the window drawn around the player and its hiding).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/Terrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/graphics/DrawableLine.h"
#include "libs/gamelib/graphics/DrawableSpline.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"

namespace {

// Samples one unit apart along +x, four units of road either side.
void StraightSpline(CXR_SampledSpline& spline, int samples, bool closed)
{
    // Sample i lies at x = i, so on these splines a distance, an x and a sample index are the same
    // number, which the tests rely on. The half-widths differ, 4 on the left and 3 on the right,
    // so that a swapped side shows.
    std::vector<CXR_SplineInfo> s(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        s[size_t(i)].m_vPosition = {float(i), 2.0f, 0.0f};
        s[size_t(i)].m_fDistanceToEnd = float(samples - 1 - i);
        s[size_t(i)].m_fLeftWidth = 4.0f;
        s[size_t(i)].m_fRightWidth = 3.0f;
    }
    // A fatal check in a helper leaves just the helper; the calling test goes on. The length is
    // samples - 1 for a closed spline as well.
    ASSERT_TRUE(spline.Assign(s.data(), samples, float(samples - 1), closed));
}

// Tarmac within 2.5 of the centre line (z = 0), grass beyond, nothing past x = 100.
const CollisionLib::MaterialEntry kTarmac{ZUN::CObjectId("TARMAC"), 0, 1};
const CollisionLib::MaterialEntry kGrass{ZUN::CObjectId("GRASS"), 1, 2};

// A follower without triangles: its answers come from the point alone, so a test knows exactly
// where tarmac and ground end.
class StripFollower : public CollisionLib::TerrainFollower {
public:
    bool Update(const ZUN::GVector3& point) override
    {
        m_vPosition = point;
        // The surface flag and the material are set independently. Past x = 100 there is still a
        // material, so code under test has to ask HasSurface as well.
        m_bSurface = point.x <= 100.0f;
        // The comparison is strict, so a point exactly 2.5 from the centre line is already grass.
        m_poSurfaceMaterial = std::fabs(point.z) < 2.5f ? &kTarmac : &kGrass;
        return false;
    }
    bool Relocate(const ZUN::GVector3& point) override { return Update(point); }
    void WriteState(NET::BitStream&) const override {}
    bool ReadState(NET::BitStream&) override { return false; }
    void WriteCompactState(NET::BitStream&) const override {}
    bool ReadCompactState(NET::BitStream&) override { return false; }
    void SaveState(CollisionLib::TerrainFollowerState&) const override {}
    void RestoreState(const CollisionLib::TerrainFollowerState&) override {}
    void CopyFrom(const CollisionLib::TerrainFollower&) override {}
    bool HasSurface() const override { return m_bSurface; }
    void Reset() override {}
    void PlaceOnTriangle(const ZUN::GVector3& point, int) override { Update(point); }
    int GetTriangleIndex() const override { return -1; }
    void StepTowardCentroid() override {}

private:
    bool m_bSurface = false;
};

class StripTerrain : public CollisionLib::Terrain {
public:
    StripTerrain() : Terrain(ZUN::CObjectId("StripTerrain"), {-1000.0f, -10.0f, -1000.0f}, {1000.0f, 10.0f, 1000.0f}) {}
    CollisionLib::TerrainFollower* CreateFollower() override { return MemNew<StripFollower>(); }
    CollisionLib::TerrainFollower* CreateFollowerAt(float x, float z) override
    {
        CollisionLib::TerrainFollower* f = CreateFollower();
        // Placing the follower before returning it fills in its surface flag; a fresh one reports
        // no surface wherever it is.
        f->Relocate({x, 0.0f, z});
        return f;
    }
};

} // namespace

TEST(FinishLines, ABandEndsWhereTheRoadsSurfaceEnds)
{
    CXR_SampledSpline spline;
    // 201 samples give a length of 200, so the band at 150 is within the spline and fails for want
    // of terrain, not of road.
    StraightSpline(spline, 201, false);
    StripTerrain terrain;
    CXR_DrawableLine lines;
    // The second band starts off the terrain: it keeps the road's half-widths.
    const float distances[] = {5.0f, 150.0f};
    lines.Create(1.0f, 0.05f, distances, 2, 0xFFFFFFFFu, &terrain, spline);
    const auto& v = lines.GetVertices();
    ASSERT_EQ(v.size(), 12u);
    // Q0 and Q1 on the left (-z), Q2 and Q3 on the right, each at the last tarmac step.
    for (size_t k : {size_t(0), size_t(1), size_t(3)}) EXPECT_NEAR(v[k].z, -2.45f, 0.06f) << k;
    // The road reaches 4 to the left and 3 to the right, but tarmac ends at 2.5 on both sides, so
    // the corners are drawn in to the same distance. The tolerance allows for the size of the
    // search step.
    for (size_t k : {size_t(2), size_t(4), size_t(5)}) EXPECT_NEAR(v[k].z, 2.45f, 0.06f) << k;
    EXPECT_NEAR(v[0].x, 4.5f, 1e-4f);
    EXPECT_NEAR(v[1].x, 5.5f, 1e-4f);
    // The spline's height of 2.0 plus twice the 0.05 passed in.
    EXPECT_NEAR(v[0].y, 2.1f, 1e-4f);
    // Each band has six vertices, so 6 is the first corner of the second band and 8 its third.
    EXPECT_NEAR(v[6].z, -4.0f, 1e-5f) << "no surface under the start: the default corner";
    EXPECT_NEAR(v[8].z, 3.0f, 1e-5f);
}

TEST(FinishLines, EachDistanceUpToTheLengthMakesABandAcrossTheRoad)
{
    CXR_SampledSpline spline;
    StraightSpline(spline, 11, false);
    // The z signs expected below rest on this direction, so it is checked first.
    const ZUN::GVector3 side = spline.GetSample(0).m_vSide;
    ASSERT_NEAR(side.z, -1.0f, 1e-6f) << "the road's left is -z";

    CXR_GraphicsManager graphics;
    // One distance at the start, one between two samples, one exactly at the length of 10 and one
    // past it. The test is on the band's middle: the bands at 0 and 10 still reach half a unit
    // beyond the ends.
    const float distances[] = {0.0f, 5.5f, 10.0f, 10.5f};
    // Without a terrain there is no surface to search, and the corners lie at the spline's
    // half-widths.
    CXR_DrawableLine* lines = graphics.CreateDrawLine(1.0f, 0.05f, distances, 4, CXR_GraphicsManager::kFinishLineColour,
                                                      nullptr, spline);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(graphics.GetFinishLines(), lines);
    // A distance that makes no band still has its six vertices, 4 x 6 = 24, so band i starts at
    // vertex 6 x i whatever was skipped.
    ASSERT_EQ(lines->GetVertices().size(), 24u);
    EXPECT_EQ(lines->GetColour(), CXR_GraphicsManager::kFinishLineColour);
    for (int band = 0; band < 3; ++band) {
        const float d = distances[band];
        const ZUN::GVector3* v = &lines->GetVertices()[size_t(6 * band)];
        // Q0 left and behind, Q1 left and ahead, Q2 right and ahead; Q0 and Q2 repeat.
        EXPECT_NEAR(v[0].x, d - 0.5f, 1e-5f) << band;
        EXPECT_NEAR(v[0].z, -4.0f, 1e-5f) << band;
        EXPECT_NEAR(v[1].x, d + 0.5f, 1e-5f) << band;
        EXPECT_NEAR(v[2].x, d + 0.5f, 1e-5f) << band;
        EXPECT_NEAR(v[2].z, 3.0f, 1e-5f) << band;
        EXPECT_NEAR(v[4].x, d - 0.5f, 1e-5f) << band;
        EXPECT_NEAR(v[4].z, 3.0f, 1e-5f) << band;
        EXPECT_NEAR(v[0].y, 2.1f, 1e-5f) << "raised twice by the height";
        EXPECT_EQ(v[3].x, v[0].x);
        EXPECT_EQ(v[5].z, v[2].z);
    }
    for (size_t i = 18; i < 24; ++i) {
        EXPECT_EQ(lines->GetVertices()[i].x, 0.0f) << "past the length: no band";
        EXPECT_EQ(lines->GetVertices()[i].z, 0.0f);
    }

    graphics.Update(0.02f, 0.02f);
    // The skipped band is counted too; its six vertices all lie at one point. Hiding the lines
    // shows in this count after the next update.
    EXPECT_EQ(lines->GetDrawnBands(), 4u);
    lines->SetVisible(false);
    graphics.Update(0.02f, 0.02f);
    EXPECT_EQ(lines->GetDrawnBands(), 0u);
}

TEST(FinishLines, OnlyTheRoadsOwnSurfacesCount)
{
    for (const char* name : {"TARMAC", "TUNNEL", "TARMAC1", "TARMAC2", "WET"})
        EXPECT_TRUE(CXR_DrawableLine::IsDrivableMaterial(ZUN::CObjectId(name).Get64())) << name;
    // "TARMACPIT" begins like a drivable name but is refused: whole names are compared by their
    // hash, not prefixes.
    for (const char* name : {"GRASS", "GRAVEL", "TARMACPIT", ""})
        EXPECT_FALSE(CXR_DrawableLine::IsDrivableMaterial(ZUN::CObjectId(name).Get64())) << name;
}

TEST(DrivePath, TheRibbonFollowsTheSplineAndAnOpenOneRepeatsItsLastPair)
{
    for (bool closed : {false, true}) {
        CXR_SampledSpline spline;
        StraightSpline(spline, 5, closed);
        CXR_GraphicsManager graphics;
        CXR_DrawableSpline* path = graphics.CreateDrivePath(spline, 2.0f, 0.3f);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetColour(), CXR_GraphicsManager::kDrivePathColour);
        // Five samples and one closing pair. Pair i is at vertices 2i on the left and 2i + 1 on
        // the right, so v[2] and v[3] belong to sample 1.
        ASSERT_EQ(path->GetPairCount(), 6);
        const auto& v = path->GetVertices();
        ASSERT_EQ(v.size(), 12u);
        EXPECT_NEAR(v[2].m_vPosition.x, 1.0f, 1e-6f);
        EXPECT_NEAR(v[2].m_vPosition.z, -1.0f, 1e-6f) << "half the width to the left";
        EXPECT_NEAR(v[3].m_vPosition.z, 1.0f, 1e-6f);
        // Raised once by the height, 2.0 + 0.3, unlike the finish lines, which are raised twice.
        EXPECT_NEAR(v[2].m_vPosition.y, 2.3f, 1e-6f);
        EXPECT_EQ(v[2].m_fU, 0.0f);
        EXPECT_EQ(v[3].m_fU, 1.0f);
        // A closed ribbon ends on its first pair and so meets its start. An open one repeats its
        // last pair at x = 4, which adds no area but keeps the pair count the same.
        const float closingX = closed ? 0.0f : 4.0f;
        EXPECT_NEAR(v[10].m_vPosition.x, closingX, 1e-6f) << (closed ? "the first pair" : "the last pair again");
        EXPECT_NEAR(v[11].m_vPosition.x, closingX, 1e-6f);
        EXPECT_NEAR(v[10].m_vPosition.z, -1.0f, 1e-6f);
    }
}

TEST(DrivePath, EachFrameTheWindowFollowsTheFollowedCarsSampleOnItsLine)
{
    CXR_SampledSpline spline;
    StraightSpline(spline, 1000, false);
    CXR_PlayComponent play;
    // The start point at x = 300 lies on sample 300, the index the window must take once the car
    // is followed.
    play.Init(&spline, nullptr, 1, ZUN::GVector3{300.0f, 2.0f, 0.0f}, nullptr);
    CXR_BaseVehicle car{"NoComponentsForGraphicsTests.xml"};
    car.SetPlayComponent(&play);
    CXR_GraphicsManager graphics;
    CXR_BaseVehicle* vehicles[] = {&car};
    graphics.TakeVehicles(vehicles, 1);
    CXR_DrawableSpline* path = graphics.CreateDrivePath(spline, 1.0f, 0.0f);
    ASSERT_NE(path, nullptr);
    graphics.Update(0.02f, 0.02f);
    EXPECT_EQ(path->GetCurrentSample(), 0) << "no car followed: the window stays";
    graphics.SetCameraTarget(&car);
    graphics.Update(0.02f, 0.02f);
    EXPECT_EQ(path->GetCurrentSample(), 300);
    // The play component is a local of this test, so the car lets go of it before either is
    // destroyed.
    car.SetPlayComponent(nullptr);
}

TEST(DrivePath, TheWindowAroundThePlayerWrapsAtTheSeam)
{
    CXR_SampledSpline spline;
    StraightSpline(spline, 1000, true);
    CXR_DrawableSpline path;
    path.SetCurrentSample(500);
    EXPECT_EQ(path.GetCurrentSample(), 0) << "ignored until built";
    path.MakeSpline(spline, 0xFFFFFFFFu, 1.0f, 0.0f);
    ASSERT_EQ(path.GetPairCount(), 1001);
    // The window is 512 pairs, from current - 256 to current + 255, wrapped over the 1001 pairs.
    // For 10 it starts at -246 + 1001 = 755 and runs to 1000, 246 pairs, then goes on from 0 to
    // 265, another 266.
    struct Case {
        int current;
        std::vector<std::pair<int, int>> strips; // (first pair, pairs)
    };
    const Case cases[] = {
        {10, {{755, 246}, {0, 266}}},   // pairs 755..1000, then 0..265
        {500, {{244, 512}}},            // wholly inside
        {900, {{644, 357}, {0, 155}}},  // past the end: 644..1000, then 0..154
        {1000, {{744, 257}, {0, 255}}}, // at the closing pair
        {256, {{0, 512}}},              // starting at the first pair
        {1, {{746, 255}, {0, 257}}},
    };
    for (const Case& c : cases) {
        path.SetCurrentSample(c.current);
        // Two strips are enough: a window of 512 pairs crosses the seam of 1001 at most once.
        CXR_DrawableSpline::SStrip strips[2];
        const size_t n = path.CollectStrips(strips);
        ASSERT_EQ(n, c.strips.size()) << c.current;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(strips[i].m_iFirstPair, c.strips[i].first) << c.current << " strip " << i;
            EXPECT_EQ(strips[i].m_iPairs, c.strips[i].second) << c.current << " strip " << i;
        }
    }
    // A strip of one pair is no strip.
    path.SetCurrentSample(255);
    // At 255 the window starts at -1, which is pair 1000 alone. One pair spans no area, so it is
    // dropped and the 511 pairs from 0 to 510 remain.
    CXR_DrawableSpline::SStrip strips[2];
    ASSERT_EQ(path.CollectStrips(strips), 1u);
    EXPECT_EQ(strips[0].m_iFirstPair, 0);
    EXPECT_EQ(strips[0].m_iPairs, 511);
}

TEST(DrivePath, ANegativeSampleHidesThePathAndALaterOneShowsIt)
{
    CXR_SampledSpline spline;
    StraightSpline(spline, 1000, true);
    CXR_DrawableSpline path;
    path.MakeSpline(spline, 0xFFFFFFFFu, 1.0f, 0.0f);
    path.SetCurrentSample(700);
    path.SetCurrentSample(-1);
    EXPECT_TRUE(path.IsHidden());
    EXPECT_EQ(path.GetCurrentSample(), 700) << "the last index is kept";
    // The drawn strips are read after an update, so this one has to run for the hiding to show in
    // them.
    path.Update(0.02f, 0.02f, nullptr);
    const CXR_DrawableSpline::SStrip* drawn = nullptr;
    EXPECT_EQ(path.GetDrawnStrips(&drawn), 0u);
    path.SetCurrentSample(600);
    EXPECT_FALSE(path.IsHidden());
    path.Update(0.02f, 0.02f, nullptr);
    ASSERT_EQ(path.GetDrawnStrips(&drawn), 1u);
    // 600 - 256 = 344, and the window ends at 855, before the seam, so it is a single strip.
    EXPECT_EQ(drawn[0].m_iFirstPair, 344);
}

TEST(DrivePath, AShortPathIsDrawnWholeOnce)
{
    CXR_SampledSpline spline;
    StraightSpline(spline, 40, false);
    CXR_DrawableSpline path;
    path.MakeSpline(spline, 0xFFFFFFFFu, 1.0f, 0.0f);
    // With 41 pairs the window of 512 would run over the path many times. The whole path is taken
    // once instead, from pair 0, wherever the player is.
    for (int current : {0, 20, 39}) {
        path.SetCurrentSample(current);
        CXR_DrawableSpline::SStrip strips[2];
        ASSERT_EQ(path.CollectStrips(strips), 1u) << current;
        EXPECT_EQ(strips[0].m_iFirstPair, 0);
        EXPECT_EQ(strips[0].m_iPairs, 41);
    }
}
