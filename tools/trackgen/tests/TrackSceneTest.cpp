// The stage's render scene made from its centre line: the ribbon lies on the collision
// ground and follows the line, its chunks meet without cracks, the dress lines are read or
// refused with the line, and the look stays the same from build to build.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/trackgen/TrackScene.h"

namespace {

using CollisionLib::TrackCentreLine;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The collision ground as the adjacency tool gets it (TrackCentreLine::GroundMesh), with the
// triangles bucketed by cell so that the height under a point is found quickly.
class Ground {
public:
    explicit Ground(const std::string& mesh)
    {
        std::istringstream in(mesh);
        std::string word;
        while (in >> word) {
            if (word == "v") {
                ZUN::GVector3 p;
                in >> p.x >> p.y >> p.z;
                m_points.push_back(p);
            } else if (word == "t") {
                int a = 0, b = 0, c = 0;
                in >> a >> b >> c;
                m_triangles.push_back({a, b, c});
                const int t = int(m_triangles.size()) - 1;
                float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
                for (int i : {a, b, c}) {
                    x0 = std::min(x0, m_points[size_t(i)].x), x1 = std::max(x1, m_points[size_t(i)].x);
                    z0 = std::min(z0, m_points[size_t(i)].z), z1 = std::max(z1, m_points[size_t(i)].z);
                }
                for (int i = Cell(x0); i <= Cell(x1); ++i)
                    for (int j = Cell(z0); j <= Cell(z1); ++j) m_buckets[{i, j}].push_back(t);
            } else {
                std::getline(in, word);
            }
        }
    }
    // The ground's height under (x, z); false when no triangle lies under it.
    bool HeightAt(float x, float z, float& y) const
    {
        const auto found = m_buckets.find({Cell(x), Cell(z)});
        if (found == m_buckets.end()) return false;
        for (int t : found->second) {
            const ZUN::GVector3& a = m_points[size_t(m_triangles[size_t(t)][0])];
            const ZUN::GVector3& b = m_points[size_t(m_triangles[size_t(t)][1])];
            const ZUN::GVector3& c = m_points[size_t(m_triangles[size_t(t)][2])];
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            const float l3 = 1.0f - l1 - l2;
            if (l1 >= -1e-4f && l2 >= -1e-4f && l3 >= -1e-4f) {
                y = l1 * a.y + l2 * b.y + l3 * c.y;
                return true;
            }
        }
        return false;
    }

private:
    static int Cell(float v) { return int(std::floor(v / 20.0f)); }
    std::vector<ZUN::GVector3> m_points;
    std::vector<std::array<int, 3>> m_triangles;
    std::map<std::pair<int, int>, std::vector<int>> m_buckets;
};

struct Stage {
    const char* name;
    std::string text;
};

std::vector<Stage> Stages()
{
    const std::string tracks = std::string(QEL_SAMPLE_DIR) + "/installation/files/Data/Tracks/";
    return {
        {"SampleStage", ReadText(tracks + "SampleStage/SampleStage.track.txt")},
        {"LongStage", ReadText(tracks + "LongStage/LongStage.track.txt")},
        {"TrafficStage", ReadText(tracks + "TrafficStage/TrafficStage.track.txt")},
        // A line that doubles back on itself through a loop, on gravel, with a section left over at the end.
        {"Loop", "width 3\nground GRAV 40 10\ndress verge 5\nstraight 31\narc 25 -300\nstraight 41.3\n"},
    };
}

struct Built {
    TrackCentreLine line;
    TrackScene scene;
};

bool Build(const Stage& stage, Built& out)
{
    std::string error;
    if (!out.line.Parse(stage.text, &error)) {
        ADD_FAILURE() << stage.name << ": " << error;
        return false;
    }
    if (!out.scene.ParseDress(stage.text, &error)) {
        ADD_FAILURE() << stage.name << ": " << error;
        return false;
    }
    out.scene.Build(out.line);
    return !out.scene.Chunks().empty();
}

// The vertices of section `i` of the ribbon (from the chunk that holds it first).
const TrackScene::Vertex* Section(const TrackScene& scene, size_t i)
{
    const size_t chunk = std::min(i / TrackScene::kSectionsPerChunk, scene.Chunks().size() - 1);
    const size_t local = i - chunk * TrackScene::kSectionsPerChunk;
    return &scene.Chunks()[chunk].vertices[local * 2 * TrackScene::kBands];
}

TEST(TrackScene, EveryRibbonVertexLiesOnTheCollisionGroundUnderIt)
{
    for (const Stage& stage : Stages()) {
        SCOPED_TRACE(stage.name);
        Built b;
        ASSERT_TRUE(Build(stage, b));
        const Ground ground(b.line.GroundMesh());
        size_t checked = 0;
        for (const TrackScene::Chunk& c : b.scene.Chunks())
            for (const TrackScene::Vertex& v : c.vertices) {
                float y = 0.0f;
                ASSERT_TRUE(ground.HeightAt(v.position.x, v.position.z, y))
                    << "no ground under " << v.position.x << ", " << v.position.z;
                ASSERT_NEAR(v.position.y, y, 0.01f) << "at " << v.position.x << ", " << v.position.z;
                ++checked;
            }
        EXPECT_EQ(checked, b.scene.SectionsAlong().size() * 2 * TrackScene::kBands +
                               (b.scene.Chunks().size() - 1) * 2 * TrackScene::kBands);
    }
}

TEST(TrackScene, EachSectionsRoadIsCentredOnTheLineAndAsWideAsIt)
{
    for (const Stage& stage : Stages()) {
        SCOPED_TRACE(stage.name);
        Built b;
        ASSERT_TRUE(Build(stage, b));
        const std::vector<float>& along = b.scene.SectionsAlong();
        // Every 2 m to the line's end, the end itself included.
        ASSERT_NEAR(along.back(), b.line.Length(), 1e-3f);
        for (size_t i = 0; i < along.size(); ++i) {
            const TrackScene::Vertex* v = Section(b.scene, i);
            const ZUN::GVector3& left = v[2 * TrackScene::kRoadBand].position;
            const ZUN::GVector3& right = v[2 * TrackScene::kRoadBand + 1].position;
            const ZUN::GVector3 at = b.line.PointAt(along[i]);
            ASSERT_NEAR((left.x + right.x) * 0.5f, at.x, 0.01f) << "section " << i << " at " << along[i] << " m";
            ASSERT_NEAR((left.z + right.z) * 0.5f, at.z, 0.01f) << "section " << i << " at " << along[i] << " m";
            const float width = std::hypot(left.x - right.x, left.z - right.z);
            ASSERT_NEAR(width, 2.0f * b.line.HalfWidth, 0.01f) << "section " << i;
            if (i > 0) ASSERT_NEAR(along[i] - along[i - 1], TrackScene::kSectionStep, 2.0f) << "section " << i;
        }
    }
}

TEST(TrackScene, NeighbouringChunksShareTheirEdgeVerticesExactly)
{
    for (const Stage& stage : Stages()) {
        SCOPED_TRACE(stage.name);
        Built b;
        ASSERT_TRUE(Build(stage, b));
        const auto& chunks = b.scene.Chunks();
        ASSERT_GT(chunks.size(), 1u);
        const size_t per = 2 * TrackScene::kBands;
        for (size_t k = 0; k + 1 < chunks.size(); ++k) {
            const auto& a = chunks[k].vertices;
            const auto& next = chunks[k + 1].vertices;
            ASSERT_EQ(a.size(), (TrackScene::kSectionsPerChunk + 1) * per) << "chunk " << k;
            for (size_t i = 0; i < per; ++i) {
                const ZUN::GVector3& p = a[a.size() - per + i].position;
                const ZUN::GVector3& q = next[i].position;
                ASSERT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z) << "chunk " << k << " vertex " << i;
            }
            // Each chunk's box holds its vertices, and about 100 m of road.
            for (const TrackScene::Vertex& v : a) {
                ASSERT_GE(v.position.x, chunks[k].boxMin.x);
                ASSERT_LE(v.position.x, chunks[k].boxMax.x);
                ASSERT_GE(v.position.z, chunks[k].boxMin.z);
                ASSERT_LE(v.position.z, chunks[k].boxMax.z);
            }
        }
        // The indices reach every vertex of the chunk and none past it.
        for (const TrackScene::Chunk& c : chunks) {
            std::vector<bool> used(c.vertices.size());
            for (uint32_t i : c.indices) {
                ASSERT_LT(i, c.vertices.size());
                used[i] = true;
            }
            for (size_t i = 0; i < used.size(); ++i) ASSERT_TRUE(used[i]) << "vertex " << i;
        }
    }
}

TEST(TrackScene, TreesStayOffTheRoadAndPostsStandAtTheirSpacing)
{
    for (const Stage& stage : Stages()) {
        SCOPED_TRACE(stage.name);
        Built b;
        ASSERT_TRUE(Build(stage, b));
        const TrackScene::Dress& d = b.scene.GetDress();
        const float clear = b.line.HalfWidth + d.Shoulder + d.Verge;
        const std::vector<ZUN::GVector3> points = b.line.Points();
        int posts = 0, gates = 0, trees = 0;
        for (const TrackScene::Placed& p : b.scene.Objects()) {
            if (p.mesh == "TrackPost") ++posts;
            if (p.mesh == "TrackGateBanner") ++gates;
            if (p.mesh != "TrackTree") continue;
            ++trees;
            for (const ZUN::GVector3& q : points)
                ASSERT_GT(std::hypot(p.position.x - q.x, p.position.z - q.z), clear) << "a tree on the verge";
        }
        EXPECT_EQ(gates, 2);
        const int expectedPosts =
            d.PostSpacing > 0.0f ? 2 * (int(std::floor(b.line.Length() / d.PostSpacing + 1e-4f)) + 1) : 0;
        // The line's end gets a post pair too when it falls between two.
        EXPECT_TRUE(posts == expectedPosts || posts == expectedPosts + 2) << posts << " posts";
        if (d.TreesPer100m > 0.0f) EXPECT_GT(trees, 0);
    }
}

TEST(TrackScene, TheSameLineAndSeedGiveTheSameSceneAndAnotherSeedMovesTheTrees)
{
    const Stage stage = Stages()[0];
    Built a, b, c;
    ASSERT_TRUE(Build(stage, a));
    ASSERT_TRUE(Build(stage, b));
    std::string sa, sb, sc;
    ASSERT_TRUE(a.scene.Scene("", sa));
    ASSERT_TRUE(b.scene.Scene("", sb));
    EXPECT_EQ(sa, sb);
    ASSERT_TRUE(Build({"Reseeded", stage.text + "\ndress seed 999\n"}, c));
    ASSERT_TRUE(c.scene.Scene("", sc));
    EXPECT_NE(sa, sc);
}

TEST(TrackScene, TheElementsGoIntoTheBaseSceneBeforeItsClosingTag)
{
    Built b;
    ASSERT_TRUE(Build(Stages()[3], b));
    std::string out;
    ASSERT_TRUE(b.scene.Scene("<Scene Kind=\"World\">\n  <Object Name=\"Loop\"/>\n</Scene>\n", out));
    EXPECT_EQ(out.rfind("<Scene Kind=\"World\">\n  <Object Name=\"Loop\"/>\n", 0), 0u);
    EXPECT_NE(out.find("<Object Name=\"TrackChunk0\" Mesh=\"TrackChunk0 TrackChunk0Far\""), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 9), "</Scene>\n");
    EXPECT_FALSE(b.scene.Scene("<Scene Kind=\"World\">", out));
}

TEST(TrackScene, TheLayoutsRoadBoxIsTheRoadBandAndItsStartLineIsAtTheStartGate)
{
    for (const Stage& stage : Stages()) {
        SCOPED_TRACE(stage.name);
        Built b;
        ASSERT_TRUE(Build(stage, b));
        // The box is the road band's extent: every road vertex inside, each face touched.
        const ZUN::GVector3 &lo = b.scene.RoadMin(), &hi = b.scene.RoadMax();
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const TrackScene::Chunk& c : b.scene.Chunks())
            for (size_t i = 0; i < c.vertices.size(); ++i) {
                const size_t band = (i % (2 * TrackScene::kBands)) / 2;
                if (band != size_t(TrackScene::kRoadBand)) continue;
                const ZUN::GVector3& p = c.vertices[i].position;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
            }
        EXPECT_EQ(lo.x, x0);
        EXPECT_EQ(hi.x, x1);
        EXPECT_EQ(lo.z, z0);
        EXPECT_EQ(hi.z, z1);
        // The start line where the line is at the start gate's distance, facing along it.
        ZUN::GVector3 heading;
        const ZUN::GVector3 p = b.line.PointAt(std::min(b.scene.GetDress().Start, b.line.Length()), 0.0f, &heading);
        EXPECT_NEAR(b.scene.StartPoint().x, p.x, 1e-4f);
        EXPECT_NEAR(b.scene.StartPoint().z, p.z, 1e-4f);
        EXPECT_NEAR(b.scene.StartHeading().x, heading.x, 1e-5f);
        EXPECT_NEAR(b.scene.StartHeading().z, heading.z, 1e-5f);

        // Written under the stage's name with its road and start line; nothing of it unnamed.
        std::string named, unnamed;
        ASSERT_TRUE(b.scene.Scene("", named, stage.name));
        ASSERT_TRUE(b.scene.Scene("", unnamed));
        const size_t root = named.find("<Object Name=\"" + std::string(stage.name) + "\" Box=\"");
        ASSERT_NE(root, std::string::npos);
        EXPECT_GT(named.find("<Object Name=\"Road\" Box=\""), root);
        EXPECT_GT(named.find("<Object Name=\"StartLine\" Matrix=\""), root);
        const char* surface = std::string(stage.name) == "Loop" ? "Gravel" : "Tarmac";
        EXPECT_NE(named.find("<Property Name=\"Surface\" Value=\"" + std::string(surface) + "\"/>"), std::string::npos);
        EXPECT_EQ(unnamed.find("StartLine"), std::string::npos);
        EXPECT_EQ(unnamed.find("Name=\"Road\""), std::string::npos);
    }
}

TEST(TrackScene, TheRibbonTakesTheRoadsPictureWhenItHasOne)
{
    Built b;
    ASSERT_TRUE(Build(Stages()[0], b));
    std::string plain, pictured;
    ASSERT_TRUE(b.scene.Scene("", plain));
    b.scene.SetRoadTexture("Road.dds");
    ASSERT_TRUE(b.scene.Scene("", pictured));
    // Without a picture the ribbon is painted by its colours alone, on a material of its own
    // that places its chunks' one copy each.
    EXPECT_EQ(plain.find("TrackRoad"), std::string::npos);
    EXPECT_NE(plain.find("<Material Name=\"TrackRibbon\" Effect=\"Generic.fx\" Technique=\"InstancedVertexColour\">"),
              std::string::npos);
    EXPECT_NE(plain.find("<Mesh Name=\"TrackChunk0\" Material=\"TrackRibbon\""), std::string::npos);
    // With one, every chunk (near and far) is on the road's material, which maps the picture;
    // the ground is not.
    const size_t texture = pictured.find("<Texture Name=\"TrackRoad\" File=\"Road.dds\"/>");
    const size_t material =
        pictured.find("<Material Name=\"TrackRoad\" Effect=\"Generic.fx\" Technique=\"InstancedVertexColour\">");
    ASSERT_NE(texture, std::string::npos);
    ASSERT_NE(material, std::string::npos);
    EXPECT_LT(texture, material);
    const size_t map = pictured.find("<Map Semantic=\"DiffuseMap\" Texture=\"TrackRoad\"/>", material);
    EXPECT_LT(map, pictured.find("</Material>", material));
    // Instanced, the chunks go two to a piece.
    for (size_t i = 0; i < (b.scene.Chunks().size() + 1) / 2; ++i)
        for (const char* level : {"", "Far"})
            EXPECT_NE(pictured.find("<Mesh Name=\"TrackChunk" + std::to_string(i) + level + "\" Material=\"TrackRoad\""),
                      std::string::npos)
                << i << level;
    EXPECT_NE(pictured.find("<Mesh Name=\"TrackGround\" Material=\"TrackGround\""), std::string::npos);
}

TEST(TrackScene, DressLinesAreReadAndBadOnesRefusedWithTheLine)
{
    TrackScene scene;
    std::string error;
    ASSERT_TRUE(scene.ParseDress("width 3\ndress posts 25 # every 25 m\ndress trees 0\ndress seed 12\n"
                                 "dress shoulder 0\ndress verge 4\ndress start 20\ndress finish 900\nstraight 10\n",
                                 &error))
        << error;
    const TrackScene::Dress& d = scene.GetDress();
    EXPECT_EQ(d.PostSpacing, 25.0f);
    EXPECT_EQ(d.TreesPer100m, 0.0f);
    EXPECT_EQ(d.Seed, 12u);
    EXPECT_EQ(d.Shoulder, 0.0f);
    EXPECT_EQ(d.Verge, 4.0f);
    EXPECT_EQ(d.Start, 20.0f);
    EXPECT_EQ(d.Finish, 900.0f);

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"straight 10\ndress colour 3\n", "line 2: unknown dress word \"colour\""},
        {"dress posts\n", "line 1: dress takes a word and one number"},
        {"dress posts 2\n", "line 1: dress posts takes 0 (none) or 5 to 1000 metres"},
        {"\n\ndress trees 51\n", "line 3: dress trees takes 0 to 50 trees per 100 m"},
        {"dress seed 1.5\n", "line 1: dress seed takes a whole number, 0 to 2147483647"},
        {"dress verge 0.1\n", "line 1: dress verge takes 0.5 to 50 metres"},
        {"dress shoulder nan\n", "line 1: dress shoulder takes 0 to 10 metres"},
        {"dress finish -4\n", "line 1: dress finish takes a distance along the line, 0 to 60000 metres"},
        {"dress flags 2\n", "line 1: dress flags takes 0 (none) or 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(scene.ParseDress(c.text, &error));
        EXPECT_EQ(error, c.error);
        // The dress read before stays as it was.
        EXPECT_EQ(scene.GetDress().PostSpacing, 25.0f);
        EXPECT_EQ(scene.GetDress().Seed, 12u);
    }
}

// Flags beside the gates: on each side of the road a pair of cloth poles 5 m apart (a banner
// the race's cloth hangs between them), at the start and at the finish; none without the
// dress line.
TEST(TrackScene, FlagsHangAClothBannerOnEachSideOfTheStartAndTheFinish)
{
    const Stage plain{"Flat", "width 3\ndress shoulder 1\ndress start 20\ndress finish 90\nstraight 100\n"};
    Built without;
    ASSERT_TRUE(Build(plain, without));
    std::string scene;
    ASSERT_TRUE(without.scene.Scene("", scene));
    EXPECT_EQ(scene.find("PhyClothType"), std::string::npos);

    const Stage flagged{"Flags", plain.text + "dress flags 1\n"};
    Built b;
    ASSERT_TRUE(Build(flagged, b));
    ASSERT_TRUE(b.scene.Scene("", scene));
    // Four poles a gate, each a net pole with its collision shape; the cloth's material.
    size_t poles = 0;
    std::vector<float> xs, zs;
    for (size_t at = scene.find("<Object Name=\"TrackFlagPole"); at != std::string::npos;
         at = scene.find("<Object Name=\"TrackFlagPole", at + 1)) {
        ++poles;
        const size_t end = scene.find("</Object>\n  </Object>", at);
        const std::string object = scene.substr(at, end - at);
        EXPECT_NE(object.find("<Property Name=\"PhyClothType\" Value=\"Net1\"/>"), std::string::npos) << object;
        EXPECT_NE(object.find("<Object Name=\"COLLISIONSHAPE\" Mesh=\"TrackFlagPole\"/>"), std::string::npos) << object;
        const size_t matrix = object.find("Matrix=\"");
        std::istringstream in(object.substr(matrix + 8));
        float m[16];
        for (float& v : m) in >> v;
        xs.push_back(m[12]);
        zs.push_back(m[14]);
    }
    EXPECT_EQ(poles, 8u);
    EXPECT_NE(scene.find("<Object Name=\"ClothNet\""), std::string::npos);
    // The line runs up +z from the origin: poles 1.5 m beyond the uprights (half-width 3,
    // shoulder 1), 2.5 m either side of each gate.
    ASSERT_EQ(xs.size(), 8u);
    const float expectedZ[] = {17.5f, 22.5f, 17.5f, 22.5f, 87.5f, 92.5f, 87.5f, 92.5f};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(std::fabs(xs[i]), 5.5f, 1e-3f) << i;
        EXPECT_NEAR(zs[i], expectedZ[i], 1e-3f) << i;
    }
    EXPECT_LT(xs[0], 0.0f);
    EXPECT_GT(xs[2], 0.0f);

    // A closed course's finish at its start shares the start's flags.
    const Stage loop{"Round", "width 3\nloop\ndress flags 1\nstraight 100\narc 15.9155 180\nstraight 100\narc 15.9155 180\n"};
    Built round;
    ASSERT_TRUE(Build(loop, round));
    ASSERT_TRUE(round.scene.Scene("", scene));
    size_t roundPoles = 0;
    for (size_t at = scene.find("<Object Name=\"TrackFlagPole"); at != std::string::npos;
         at = scene.find("<Object Name=\"TrackFlagPole", at + 1))
        ++roundPoles;
    EXPECT_EQ(roundPoles, 4u);
}

} // namespace

namespace {

// The text between an object's opening tag and its end.
std::string SceneObjectText(const std::string& scene, const std::string& name)
{
    const size_t at = scene.find("<Object Name=\"" + name + "\"");
    if (at == std::string::npos) return {};
    return scene.substr(at, scene.find("</Object>", at) - at);
}

size_t SceneTextCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

// The trees, the posts and the gates' uprights and banners are each one instanced object of
// a copy where each stood (the trees' and posts' meshes near and farther, each with its
// reach); the road chunks, two to a piece, are each an object of one copy, whole near the eye
// and simpler far off.
// With "dress instances 0" each is an object of its own, scaled as its copy is.
TEST(TrackScene, RepeatedSceneryIsOneInstancedObjectAKindWithACopyWhereEachStood)
{
    Built b;
    ASSERT_TRUE(Build(Stages()[1], b));
    std::string scene;
    ASSERT_TRUE(b.scene.Scene("", scene));
    std::vector<const TrackScene::Placed*> trees, posts;
    for (const TrackScene::Placed& p : b.scene.Objects()) {
        if (p.mesh == "TrackTree") trees.push_back(&p);
        if (p.mesh == "TrackPost") posts.push_back(&p);
    }
    ASSERT_FALSE(trees.empty());
    ASSERT_FALSE(posts.empty());
    const std::string treeCopies = SceneObjectText(scene, "TrackTrees0"), postCopies = SceneObjectText(scene, "TrackPosts0");
    EXPECT_NE(treeCopies.find("Mesh=\"TrackTree TrackTreeSides\""), std::string::npos);
    EXPECT_NE(treeCopies.find("<Property Name=\"InstanceLevels\" Value=\"80 2000\"/>"), std::string::npos);
    EXPECT_NE(postCopies.find("<Property Name=\"InstanceLevels\" Value=\"40 300\"/>"), std::string::npos);
    EXPECT_EQ(SceneTextCount(treeCopies, "<Instance "), trees.size());
    EXPECT_EQ(SceneTextCount(postCopies, "<Instance "), posts.size());
    EXPECT_EQ(SceneTextCount(SceneObjectText(scene, "TrackGateUprights0"), "<Instance "), 4u);
    EXPECT_EQ(SceneTextCount(SceneObjectText(scene, "TrackGateBanners0"), "<Instance "), 2u);
    EXPECT_EQ(SceneTextCount(scene, "<Object Name=\"TrackTree"), 1u) << "no tree an object of its own";
    // The first tree's copy at its place and scale, the last post's turned to its heading.
    const TrackScene::Placed& tree = *trees[0];
    EXPECT_NE(treeCopies.find("<Instance Position=\"" + TrackCentreLine::NumberText(tree.position.x) + " " +
                              TrackCentreLine::NumberText(tree.position.y) + " " + TrackCentreLine::NumberText(tree.position.z) +
                              "\" Yaw=\"0\" Scale=\"" + TrackCentreLine::NumberText(tree.scale) + "\"/>"),
              std::string::npos);
    const TrackScene::Placed& post = *posts.back();
    const float yaw = std::atan2(post.heading.x, post.heading.z) * 57.29578f;
    EXPECT_NE(postCopies.find("Yaw=\"" + TrackCentreLine::NumberText(yaw) + "\"/>"), std::string::npos);
    // The chunks' copies: both levels of one chunk, the far one with a section every 10 m.
    const std::string chunk = SceneObjectText(scene, "TrackChunk1");
    EXPECT_NE(chunk.find("Mesh=\"TrackChunk1 TrackChunk1Far\""), std::string::npos);
    EXPECT_NE(chunk.find("<Property Name=\"InstanceLevels\" Value=\"250 3000\"/>"), std::string::npos);
    EXPECT_NE(chunk.find("<Instance Position=\"0 0 0\"/>"), std::string::npos);

    Built plain;
    ASSERT_TRUE(Build({"Plain", Stages()[1].text + "\ndress instances 0\n"}, plain));
    std::string apart;
    ASSERT_TRUE(plain.scene.Scene("", apart));
    EXPECT_EQ(apart.find("<Instance "), std::string::npos);
    EXPECT_EQ(apart.find("InstanceLevels"), std::string::npos);
    EXPECT_EQ(SceneTextCount(apart, "<Object Name=\"TrackTree"), trees.size());
    size_t at = 0;
    while (at < plain.scene.Objects().size() && plain.scene.Objects()[at].mesh != "TrackTree") ++at;
    ASSERT_LT(at, plain.scene.Objects().size());
    const TrackScene::Placed& own = plain.scene.Objects()[at];
    const std::string k = TrackCentreLine::NumberText(own.scale);
    EXPECT_NE(apart.find("<Object Name=\"TrackTree" + std::to_string(at) + "\" Mesh=\"TrackTree\" Matrix=\"" + k + " 0 0 0 0 " +
                         k + " 0 0 0 0 " + k + " 0 "),
              std::string::npos)
        << "scaled alike along every axis";
}

// On a flat line the ground is one quad over the collision ground's extent, a little below
// it; over a line that climbs the coarse ground lies under the fine tiles wherever both are,
// and the fine tiles cover the road.
TEST(TrackScene, TheGroundIsOneQuadOnAFlatLineAndOverAClimbTheCoarseGroundLiesUnderTheFineTiles)
{
    Built flat;
    ASSERT_TRUE(Build(Stages()[0], flat));
    ASSERT_FALSE(flat.line.Hilly());
    const TrackScene::Chunk& quad = flat.scene.Ground();
    ASSERT_EQ(quad.vertices.size(), 4u);
    EXPECT_EQ(quad.indices, (std::vector<uint32_t>{0, 2, 1, 1, 2, 3}));
    for (const TrackScene::Vertex& v : quad.vertices) EXPECT_FLOAT_EQ(v.position.y, -0.05f);
    for (const ZUN::GVector3& p : flat.line.Points()) {
        EXPECT_GT(p.x, quad.boxMin.x);
        EXPECT_LT(p.x, quad.boxMax.x);
        EXPECT_GT(p.z, quad.boxMin.z);
        EXPECT_LT(p.z, quad.boxMax.z);
    }
    EXPECT_TRUE(flat.scene.GroundTiles().empty());

    Built hill;
    ASSERT_TRUE(Build({"Climb", "width 4\nground GRASS 60 15\nstraight 200\nclimb 7\narc 150 120\nstraight 400\n"
                                "climb -5\narc 90 -150\nstraight 300\n"},
                      hill));
    ASSERT_TRUE(hill.line.Hilly());
    const TrackScene::Chunk& coarse = hill.scene.Ground();
    ASSERT_FALSE(hill.scene.GroundTiles().empty());
    // The coarse ground's height under a point: the triangle of its grid holding it.
    auto coarseHeight = [&](float x, float z, float& y) {
        for (size_t t = 0; t + 2 < coarse.indices.size(); t += 3) {
            const ZUN::GVector3 &a = coarse.vertices[coarse.indices[t]].position, &b = coarse.vertices[coarse.indices[t + 1]].position,
                                &c = coarse.vertices[coarse.indices[t + 2]].position;
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::fabs(d) < 1e-6f) continue;
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            if (u < -1e-4f || v < -1e-4f || u + v > 1.0001f) continue;
            y = u * a.y + v * b.y + (1.0f - u - v) * c.y;
            return true;
        }
        return false;
    };
    size_t checked = 0;
    for (const TrackScene::GroundTile& tile : hill.scene.GroundTiles())
        for (const TrackScene::Vertex& v : tile.chunk.vertices) {
            float y = 0.0f;
            ASSERT_TRUE(coarseHeight(v.position.x, v.position.z, y)) << v.position.x << " " << v.position.z;
            EXPECT_LT(y, v.position.y - 0.4f) << "at " << v.position.x << " " << v.position.z;
            ++checked;
        }
    EXPECT_GT(checked, 100u);
    // Every point of the line over some fine tile.
    for (const ZUN::GVector3& p : hill.line.Points()) {
        bool over = false;
        for (const TrackScene::GroundTile& tile : hill.scene.GroundTiles())
            over = over || (p.x >= tile.chunk.boxMin.x && p.x <= tile.chunk.boxMax.x && p.z >= tile.chunk.boxMin.z &&
                            p.z <= tile.chunk.boxMax.z);
        ASSERT_TRUE(over) << p.x << " " << p.z;
    }
}

// The stage's section draws its objects in the scene's order. Over a climb the road's pieces
// come before the fine tiles and the tiles before the coarse ground (each lies over the next,
// so the ground hidden under them is turned away by the depth test before it is shaded); on a
// flat line, whose ground lies a few centimetres under the road, the ground stays first.
TEST(TrackScene, OverAClimbTheRoadComesBeforeTheTilesAndTheTilesBeforeTheCoarseGround)
{
    // Where each object whose name starts `prefix` stands in the scene's text: first and last.
    auto objectsAt = [](const std::string& scene, const std::string& prefix) {
        const std::string key = "<Object Name=\"" + prefix;
        std::vector<size_t> at;
        for (size_t p = scene.find(key); p != std::string::npos; p = scene.find(key, p + 1)) {
            const char next = scene[p + key.size()];
            // "TrackGround" names the coarse ground alone, not its tiles.
            if (prefix == "TrackGround" && next != '"') continue;
            at.push_back(p);
        }
        return at;
    };
    Built hill;
    ASSERT_TRUE(Build({"Climb", "width 4\nground GRASS 60 15\nstraight 200\nclimb 7\narc 150 120\nstraight 400\n"
                                "climb -5\narc 90 -150\nstraight 300\n"},
                      hill));
    ASSERT_TRUE(hill.line.Hilly());
    const std::string climb = hill.scene.Elements("Climb");
    const std::vector<size_t> pieces = objectsAt(climb, "TrackChunk"), tiles = objectsAt(climb, "TrackGroundTile"),
                              ground = objectsAt(climb, "TrackGround");
    ASSERT_FALSE(pieces.empty());
    ASSERT_EQ(tiles.size(), hill.scene.GroundTiles().size());
    ASSERT_FALSE(tiles.empty());
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_LT(pieces.back(), tiles.front()) << "every road piece before the first tile";
    EXPECT_LT(tiles.back(), ground.front()) << "every tile before the coarse ground";
    // The trees and posts after the ground, as before.
    const std::vector<size_t> trees = objectsAt(climb, "TrackTrees");
    ASSERT_FALSE(trees.empty());
    EXPECT_LT(ground.front(), trees.front());

    Built flat;
    ASSERT_TRUE(Build(Stages()[0], flat));
    ASSERT_FALSE(flat.line.Hilly());
    const std::string level = flat.scene.Elements("SampleStage");
    const std::vector<size_t> flatPieces = objectsAt(level, "TrackChunk"), flatGround = objectsAt(level, "TrackGround");
    ASSERT_FALSE(flatPieces.empty());
    ASSERT_EQ(flatGround.size(), 1u);
    EXPECT_LT(flatGround.front(), flatPieces.front()) << "a flat ground before the road";
    EXPECT_TRUE(objectsAt(level, "TrackGroundTile").empty());
}
