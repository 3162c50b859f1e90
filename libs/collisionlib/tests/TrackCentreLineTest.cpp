// The track builder's text centre line: the spline source it writes, byte for byte, where
// its arcs lead, the ground under it and the reasons it refuses a line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"

namespace {

using CollisionLib::TrackCentreLine;

TEST(TrackCentreLine, AStraightIsSampledAtTheSpacingIntoTheSplineSource)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("# two samples on\nwidth 4.5\nspacing 2\nstraight 4\n", &error)) << error;
    EXPECT_EQ(line.SplineCsv(), "x,y,z,left,right,sector\n0,0,0,4.5,4.5,0\n0,0,2,4.5,4.5,0\n0,0,4,4.5,4.5,0\n");
    EXPECT_FLOAT_EQ(line.Length(), 4.0f);
}

TEST(TrackCentreLine, ArcsTurnTowardsPlusXForPositiveDegreesAndPointsLieAside)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("straight 10\narc 50 90\narc 20 -90\n", &error)) << error;
    ZUN::GVector3 heading;
    // The first arc ends 50 m over and 50 m on, heading +x.
    const float quarter = 50.0f * 3.14159265f / 2.0f;
    ZUN::GVector3 p = line.PointAt(10.0f + quarter, 0.0f, &heading);
    EXPECT_NEAR(p.x, 50.0f, 0.05f);
    EXPECT_NEAR(p.z, 60.0f, 0.05f);
    EXPECT_NEAR(heading.x, 1.0f, 1e-3f);
    // The second turns back to +z.
    p = line.PointAt(line.Length(), 0.0f, &heading);
    EXPECT_NEAR(p.x, 70.0f, 0.05f);
    EXPECT_NEAR(p.z, 80.0f, 0.05f);
    EXPECT_NEAR(heading.z, 1.0f, 1e-3f);
    // Aside on the first straight: towards +x; heading +x, aside is towards -z.
    p = line.PointAt(4.0f, 2.5f);
    EXPECT_NEAR(p.x, 2.5f, 1e-3f);
    EXPECT_NEAR(p.z, 4.0f, 1e-3f);
    p = line.PointAt(10.0f + quarter, 2.0f);
    EXPECT_NEAR(p.z, 58.0f, 0.05f);
    // Samples lie the spacing apart along the bends too (to the 5 cm walking step).
    const auto points = line.Points();
    ASSERT_GT(points.size(), 50u);
    for (size_t i = 1; i < points.size(); ++i) EXPECT_NEAR((points[i] - points[i - 1]).Length(), 2.0f, 0.06f) << i; // within a walking step
}

TEST(TrackCentreLine, TheGroundCoversTheLineWithItsMargin)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("ground GRAVEL 10 5\nstraight 20\n", &error)) << error;
    const std::string mesh = line.GroundMesh();
    EXPECT_EQ(mesh.rfind("g GRAVEL\n", 0), 0u);
    // x from -10 to 10, z from -10 to 30: 4 by 8 cells of 5 m, two triangles each.
    size_t triangles = 0, vertices = 0;
    for (size_t at = 0; (at = mesh.find('\n', at)) != std::string::npos; ++at) {
        triangles += mesh.compare(at + 1, 2, "t ") == 0;
        vertices += mesh.compare(at + 1, 2, "v ") == 0;
    }
    EXPECT_EQ(triangles, 64u);
    EXPECT_EQ(vertices, 45u);
}

TEST(TrackCentreLine, ABadLineIsRefusedWithItsLineAndReasonAndChangesNothing)
{
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"straight 10\narc 10\n", "line 2: arc takes"},
        {"straight -1\n", "line 1: straight takes"},
        {"straight nan\n", "line 1: straight takes"},
        {"arc 10 0\n", "line 1: arc takes"},
        {"width 0\n", "line 1: width takes"},
        {"ground TARMAC 10\n", "line 1: ground takes"},
        {"\n\nbend 10\n", "line 3: unknown word \"bend\""},
        {"straight 45000\nstraight 16000\n", "line 2: the line is longer than 60 km"},
        {"ground TARMAC 10 1\nstraight 5000\n", "the ground would need more than a million cells"},
        {"loop now\nstraight 10\n", "line 1: loop takes no value"},
        {"straight 100\nloop\narc 30 180\nstraight 100\narc 30 170\n", "line 2: a loop must end at its start"},
        {"straight 100\narc 30 180\nstraight 98\narc 30 180\nloop\n", "line 5: a loop must end at its start heading +z: it ends 2.0 m off"},
        {"loop\n", "line 1: a loop must end at its start"},
    };
    for (const Case& c : cases) {
        TrackCentreLine line;
        ASSERT_TRUE(line.Parse("width 3\nstraight 8\n", nullptr));
        std::string error;
        EXPECT_FALSE(line.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(line.HalfWidth, 3.0f) << c.text;
        EXPECT_EQ(line.Length(), 8.0f) << c.text;
    }
    std::string text = "";
    for (int i = 0; i < 257; ++i) text += "straight 1\n";
    TrackCentreLine line;
    std::string error;
    EXPECT_FALSE(line.Parse(text, &error));
    EXPECT_NE(error.find("line 257: more than 256 pieces"), std::string::npos) << error;
}

TEST(TrackCentreLine, FramesEveryStepAreWherePointAtPutsThemAndDressLinesArePassedBy)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("dress posts 50\nstraight 13\narc 30 75\ndress trees 3\nstraight 9.7\narc 12 -200\n", &error))
        << error;
    struct Case {
        float step;
    };
    for (const Case c : {Case{2.0f}, Case{0.7f}, Case{5.0f}, Case{50.0f}}) {
        SCOPED_TRACE(c.step);
        const std::vector<TrackCentreLine::Frame> frames = line.FramesEvery(c.step);
        ASSERT_FALSE(frames.empty());
        // Every step's distance from the start, the line's end the last.
        EXPECT_NEAR(frames.back().along, line.Length(), 1e-3f);
        for (size_t i = 0; i < frames.size(); ++i) {
            if (i + 1 < frames.size()) ASSERT_FLOAT_EQ(frames[i].along, float(i) * c.step);
            ZUN::GVector3 heading;
            const ZUN::GVector3 p = line.PointAt(frames[i].along, 0.0f, &heading);
            ASSERT_EQ(frames[i].point.x, p.x) << "at " << frames[i].along;
            ASSERT_EQ(frames[i].point.z, p.z) << "at " << frames[i].along;
            ASSERT_EQ(frames[i].heading.x, heading.x) << "at " << frames[i].along;
            ASSERT_EQ(frames[i].heading.z, heading.z) << "at " << frames[i].along;
        }
    }
    EXPECT_TRUE(line.FramesEvery(0.0f).empty());
}

} // namespace

// An oval of two 100 m straights and two half circles closes on its start: its spline
// source holds every sample once, the seam's not twice, and the pieces' length is the lap.
TEST(TrackCentreLine, ALoopEndsOnItsStartAndLeavesItsSeamSampleOut)
{
    const char* oval = "spacing 2\nstraight 100\narc 30 180\nstraight 100\narc 30 180\n";
    TrackCentreLine open, loop;
    std::string error;
    ASSERT_TRUE(open.Parse(oval, &error)) << error;
    ASSERT_TRUE(loop.Parse(std::string("loop\n") + oval, &error)) << error;
    EXPECT_FALSE(open.Loop);
    EXPECT_TRUE(loop.Loop);
    const float lap = 200.0f + 2.0f * 30.0f * 3.14159265f;
    EXPECT_NEAR(loop.Length(), lap, 1e-3f);
    const std::vector<ZUN::GVector3> openPoints = open.Points(), loopPoints = loop.Points();
    ASSERT_EQ(openPoints.size(), loopPoints.size() + 1);
    // The open line's last sample is back by the origin (within half a spacing), which the
    // loop has as its first.
    EXPECT_LT(std::hypot(openPoints.back().x, openPoints.back().z), 1.0f);
    for (size_t i = 0; i < loopPoints.size(); ++i) EXPECT_EQ(loopPoints[i].z, openPoints[i].z) << i;
    // Every gap round the loop is about one spacing, the seam's within half a spacing of it.
    for (size_t i = 0; i < loopPoints.size(); ++i) {
        const ZUN::GVector3 a = loopPoints[i], b = loopPoints[(i + 1) % loopPoints.size()];
        EXPECT_NEAR(std::hypot(b.x - a.x, b.z - a.z), 2.0f, i + 1 == loopPoints.size() ? 1.0f : 0.35f) << i;
    }
    // The half-way point is across the oval, 60 m over and 100 m up, heading -z.
    ZUN::GVector3 heading;
    const ZUN::GVector3 across = loop.PointAt(100.0f + 30.0f * 3.14159265f, 0.0f, &heading);
    EXPECT_NEAR(across.x, 60.0f, 0.05f);
    EXPECT_NEAR(across.z, 100.0f, 0.05f);
    EXPECT_NEAR(heading.z, -1.0f, 1e-3f);
}

TEST(TrackCentreLine, ALineOfUpTo60KmIsTaken)
{
    // A long rally stage: 59.9 km of straights and a bend, sampled every 2 m.
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("spacing 2\nground TARMAC 20 200\nstraight 30000\narc 500 90\nstraight 29114.6\n", &error))
        << error;
    EXPECT_NEAR(line.Length(), 59900.0f, 1.0f);
    // Up 30 km, a quarter turn of 500 m towards +x, then 29.1 km along it.
    const ZUN::GVector3 end = line.PointAt(59900.0f);
    EXPECT_NEAR(end.x, 500.0f + 29114.6f, 5.0f);
    EXPECT_NEAR(end.z, 30500.0f, 5.0f);
}

// A line that climbs, narrows and changes surface: the heights follow the climbs (easing
// between them), the spline source carries them and each sample's width, and the ground
// under each section is of its material at the heights of the road beside it.
TEST(TrackCentreLine, ClimbsWidthsAndSurfacesFollowTheLineIntoItsSources)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("width 5\nground GRASS 20 10\nsplit 150\nnotes\nsurface TARMAC\nstraight 100\nclimb 5\n"
                           "surface GRAVEL\nwidth 3\nstraight 200\nclimb -5\nstraight 200\n",
                           &error))
        << error;
    EXPECT_TRUE(line.Notes);
    ASSERT_EQ(line.Splits, std::vector<float>{150.0f});
    EXPECT_TRUE(line.Hilly());
    EXPECT_EQ(line.SurfaceAt(50.0f), "TARMAC");
    EXPECT_EQ(line.SurfaceAt(150.0f), "GRAVEL");
    // Flat to 100 m; the slope eases up to 5 % over 20 m (0.25 points a metre): 0.5 m risen
    // by 120 m, then 5 % to 300 m; over the crest it eases down to -5 % in 40 m, rising 0.5 m
    // more on the way (the top at 320 m).
    EXPECT_NEAR(line.PointAt(100.0f).y, 0.0f, 1e-3f);
    EXPECT_NEAR(line.PointAt(120.0f).y, 0.5f, 0.01f);
    EXPECT_NEAR(line.PointAt(300.0f).y, 0.5f + 0.05f * 180.0f, 0.01f);
    EXPECT_NEAR(line.PointAt(320.0f).y, 9.5f + 0.5f, 0.01f);
    EXPECT_NEAR(line.PointAt(500.0f).y, 10.0f - 0.5f - 0.05f * 160.0f, 0.01f);
    const std::vector<TrackCentreLine::Frame> frames = line.FramesEvery(100.0f);
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0].halfWidth, 5.0f);
    EXPECT_EQ(frames[0].surface, "TARMAC");
    EXPECT_EQ(frames[2].halfWidth, 3.0f);
    EXPECT_EQ(frames[2].surface, "GRAVEL");
    EXPECT_EQ(frames[3].point.y, line.PointAt(300.0f).y);
    // The spline source: the sample at 300 m (its 151st line) at its height, 3 m each side, in
    // the sector after the split at 150 m; the one at 148 m before it.
    const std::string csv = line.SplineCsv();
    auto sampleLine = [&](int n) {
        size_t at = 0;
        for (int i = 0; i < n; ++i) at = csv.find('\n', at) + 1;
        return csv.substr(at, csv.find('\n', at) - at);
    };
    EXPECT_EQ(sampleLine(151), "0," + TrackCentreLine::NumberText(line.PointAt(300.0f).y) + ",300,3,3,1");
    EXPECT_EQ(sampleLine(75), "0," + TrackCentreLine::NumberText(line.PointAt(148.0f).y) + ",148,3,3,0");
    EXPECT_EQ(sampleLine(76).substr(sampleLine(76).size() - 2), ",1");
    // The ground: vertices at the road's heights beside it, the first section's cells tarmac
    // and the later ones gravel.
    const std::string mesh = line.GroundMesh();
    EXPECT_NE(mesh.find("g TARMAC\n"), std::string::npos);
    EXPECT_NE(mesh.find("g GRAVEL\n"), std::string::npos);
    EXPECT_NE(mesh.find("v -20.000000 0 -20.000000\n"), std::string::npos) << mesh.substr(0, 200);
    const std::vector<float> heights = line.GroundHeights(-20.0f, 0.0f, 10.0f, 4, 50);
    ASSERT_EQ(heights.size(), 5u * 51u);
    EXPECT_NEAR(heights[size_t(30 * 5 + 0)], line.PointAt(300.0f).y, 0.1f); // 20 m aside at 300 m
    EXPECT_NEAR(heights[size_t(50 * 5 + 4)], line.PointAt(500.0f).y, 0.1f);
    // Bad values are refused with their line.
    for (const char* bad : {"climb 30\n", "surface\n", "split -1\n", "notes 1\n"}) {
        TrackCentreLine other;
        EXPECT_FALSE(other.Parse(std::string("straight 10\n") + bad, &error)) << bad;
        EXPECT_NE(error.find("line 2:"), std::string::npos) << error;
    }
}

namespace {

// The ground a text mesh describes: its vertices, its triangles and the height of the
// triangle under a point (NaN off the ground).
struct TextGround {
    std::vector<ZUN::GVector3> v;
    std::vector<std::array<int, 3>> t;
    explicit TextGround(const std::string& mesh)
    {
        std::istringstream in(mesh);
        std::string word;
        while (in >> word) {
            if (word == "v") {
                ZUN::GVector3 p;
                in >> p.x >> p.y >> p.z;
                v.push_back(p);
            } else if (word == "t") {
                std::array<int, 3> tri{};
                in >> tri[0] >> tri[1] >> tri[2];
                t.push_back(tri);
            }
        }
    }
    float HeightAt(float x, float z) const
    {
        for (const auto& tri : t) {
            const ZUN::GVector3 &a = v[size_t(tri[0])], &b = v[size_t(tri[1])], &c = v[size_t(tri[2])];
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float w = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            if (u >= -1e-5f && w >= -1e-5f && u + w <= 1.0f + 1e-5f) return u * a.y + w * b.y + (1.0f - u - w) * c.y;
        }
        return std::nanf("");
    }
    // Edges of a single triangle: the ground's outline, and any crack a strip would open.
    size_t LoneEdges() const
    {
        std::map<std::pair<int, int>, int> uses;
        for (const auto& tri : t)
            for (int e = 0; e < 3; ++e) {
                const int a = tri[size_t(e)], b = tri[size_t((e + 1) % 3)];
                ++uses[{std::min(a, b), std::max(a, b)}];
            }
        size_t lone = 0;
        for (const auto& [edge, n] : uses) lone += n == 1;
        return lone;
    }
    size_t Distinct(bool xs) const
    {
        std::set<float> values;
        for (const ZUN::GVector3& p : v) values.insert(xs ? p.x : p.z);
        return values.size();
    }
};

} // namespace

TEST(TrackCentreLine, ABumpRaisesTheRoadAndTheGroundUnderItKeepsItsLipWhileTheRestStaysAsItWas)
{
    // A climbing straight with a bump 80 m up: its lip at 92 m, between the coarse ground's
    // rows 10 m apart, so only the strips keep it.
    const std::string plain = "width 4\nground GRASS 20 10\nclimb 2\nstraight 200\n";
    TrackCentreLine flat, bumped;
    std::string error;
    ASSERT_TRUE(flat.Parse(plain, &error)) << error;
    ASSERT_TRUE(bumped.Parse(plain + "bump 80 1.2 12 8\n", &error)) << error;
    ASSERT_EQ(bumped.Bumps.size(), 1u);
    struct Along {
        float at, over;
    } road[] = {{79.0f, 0.0f}, {86.0f, 0.6f}, {92.0f, 1.2f}, {96.0f, 0.6f}, {100.0f, 0.0f}, {150.0f, 0.0f}};
    for (const Along& a : road)
        EXPECT_NEAR(bumped.PointAt(a.at).y - flat.PointAt(a.at).y, a.over, 0.01f) << a.at << " m";
    const TextGround ground(bumped.GroundMesh()), before(flat.GroundMesh());
    // Under the road (and across it) the ground follows the bump to a few centimetres.
    for (const Along& a : road)
        for (float aside : {0.0f, 2.5f, -3.5f})
            EXPECT_NEAR(ground.HeightAt(aside, a.at), bumped.PointAt(a.at).y, 0.05f) << a.at << " m, " << aside << " aside";
    // Away from the bump it is the ground it was, its strips there lying on its coarse cells.
    for (auto [x, z] : {std::pair{15.0f, 30.0f}, {-17.0f, 140.0f}, {0.0f, 60.0f}, {17.5f, 150.5f}, {-3.5f, 175.5f}})
        EXPECT_NEAR(ground.HeightAt(x, z), before.HeightAt(x, z), 1e-3f) << x << ", " << z;
    // Its strips cross the whole ground, so no edge is left alone inside: only the outline's.
    const size_t gx = ground.Distinct(true) - 1, gz = ground.Distinct(false) - 1;
    EXPECT_GT(gx * gz, 4u * 22u) << "the strips cut the coarse cells";
    EXPECT_EQ(ground.LoneEdges(), 2 * (gx + gz));

    // On a line heading off the grid's axes the lip holds as well (its metre strips cut it
    // slantwise).
    TrackCentreLine turned;
    ASSERT_TRUE(turned.Parse("width 4\nground GRASS 20 10\narc 60 35\nstraight 150\nbump 90 1 10 10\n", &error)) << error;
    const TextGround slanted(turned.GroundMesh());
    for (float at : {95.0f, 100.0f, 104.0f}) {
        const ZUN::GVector3 p = turned.PointAt(at, 1.5f);
        EXPECT_NEAR(slanted.HeightAt(p.x, p.z), p.y, 0.1f) << at << " m";
    }
    EXPECT_NEAR(turned.PointAt(100.0f).y, 1.0f, 0.01f);

    // Bad bumps are refused with their line and reason, the line left as it was.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"straight 50\nbump 10 1 5\n", "line 2: bump takes"},
        {"straight 50\nbump 10 6 5 5\n", "line 2: bump takes"},
        {"straight 50\nbump 10 0 5 5\n", "line 2: bump takes"},
        {"straight 50\nbump 10 1 0.5 5\n", "line 2: bump takes"},
        {"straight 50\nbump 10 1 5 nan\n", "line 2: bump takes"},
        {"straight 50\n\nbump 45 1 5 5\n", "line 3: bump runs past the line's end (50 m)"},
    };
    for (const Case& c : cases) {
        TrackCentreLine line = bumped;
        EXPECT_FALSE(line.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(line.Bumps.size(), 1u) << c.text;
    }
    std::string many = "straight 1000\n";
    for (int i = 0; i < 17; ++i) many += "bump " + std::to_string(i * 50) + " 1 5 5\n";
    TrackCentreLine line;
    EXPECT_FALSE(line.Parse(many, &error));
    EXPECT_NE(error.find("line 18: more than 16 bumps"), std::string::npos) << error;
}
