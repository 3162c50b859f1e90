// The shapes scenetool makes (box, cylinder, sphere, dome, loft), read back from the archive it
// writes: every vertex on the shape, every face turned the way its normals point, the
// counts the segments and rings give, the bounds as the mesh's box, refused sizes named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "platform/render/Archive.h"

namespace {

// Runs the scenetool program through the shell on small scene descriptions and judges it by its
// exit status, its error output and the archive it writes. Build makes the scene file, runs the
// tool and parses the result into a Built; Vertices and Indices then turn a mesh record's raw
// bytes into numbers a test can check. The tables of refused scenes go the same way, but expect
// status 1 and a given reason in the log. The tests that list an archive and build it again read
// the files Build left in the temporary folder, so Build has to run first, and its name argument
// decides which files those are.
struct Built {
    // Stays -1 unless the command exited normally, so a run that broke off matches neither the 0
    // of a built scene nor the 1 of a refused one.
    int status = -1;
    std::string log;
    // Filled only when status is 0; after a refusal it is still as constructed, so tests assert
    // the status before they look inside.
    ZUN::Archive::Contents contents;
};

// Wraps the given elements in a World scene and builds it. The name becomes the stem of the
// .scene.xml, .bin and .log files in the temporary folder, so a second call with the same name
// overwrites the first one's files. The folder's path is joined directly to the name and so has to
// end in a separator.
Built Build(const std::string& name, const std::string& mesh)
{
    const std::string folder = QelTest::TempFolder();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it. A named stream would still hold the text in its buffer when
    // the command runs.
    std::ofstream(folder + name + ".scene.xml") << "<Scene Kind=\"World\">" << mesh << "</Scene>\n";
    // The single quotes keep a folder with spaces in one argument. Only the error output is sent
    // to the log, which is where the refusal reasons are looked for.
    const std::string command = std::string(QEL_SCENETOOL) + " build '" + folder + name + ".scene.xml' '" + folder +
                                name + ".bin' 2>'" + folder + name + ".log'";
    Built b;
    const int status = std::system(command.c_str());
    // The value from system is a wait status, not the exit code: an exit with 1 usually arrives as
    // 256, so it has to be unpacked before it is compared.
    b.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(folder + name + ".log");
    b.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    // The log is read before this return, so a test can print why the tool refused a scene. No
    // archive is opened after a failure.
    if (b.status != 0) return b;
    std::ifstream in(folder + name + ".bin", std::ios::binary);
    // The extra parentheses round the first iterator make this a variable; without them the line
    // could be read as the declaration of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a Built. After a failed parse the test goes on with whatever the contents then hold.
    EXPECT_TRUE(ZUN::Archive::Parse(bytes.data(), bytes.size(), b.contents, &error)) << error;
    return b;
}

struct Vertex {
    // Eight floats without padding, 32 bytes, in the order the archive stores them: place, normal,
    // texture coordinates. Vertices copies the bytes straight over this struct, so a change to the
    // stored layout has to be made here too.
    float p[3], n[3], uv[2];
};

std::vector<Vertex> Vertices(const ZUN::Archive::MeshRecord& m)
{
    std::vector<Vertex> v(m.vertexCount);
    EXPECT_EQ(m.vertices.size(), v.size() * sizeof(Vertex));
    // The copy is made only when the sizes agree, so it can neither read nor write past an end. On
    // a mismatch the vertices stay zero and the test has already failed on the line above.
    if (m.vertices.size() == v.size() * sizeof(Vertex)) std::memcpy(v.data(), m.vertices.data(), m.vertices.size());
    return v;
}

std::vector<uint32_t> Indices(const ZUN::Archive::MeshRecord& m)
{
    std::vector<uint32_t> out;
    // Steps by whole indices and leaves out a cut-off one at the end: 7 bytes of 2-byte indices
    // give 3. The index size has to be 1 to 4, since 0 would never advance and more would not fit
    // into v.
    for (size_t i = 0; i + m.indexSize <= m.indices.size(); i += m.indexSize) {
        uint32_t v = 0;
        // Only the low bytes are filled, the rest stay at the zero set above. On a little-endian
        // machine the two bytes 02 01 thus become 258.
        std::memcpy(&v, &m.indices[i], m.indexSize);
        out.push_back(v);
    }
    return out;
}

} // namespace

TEST(SceneShapes, EveryShapeLiesOnItsSurfaceWithItsFacesTurnedAsItsNormals)
{
    const struct {
        const char* name;
        const char* mesh;
        // Worked out from the segments and rings. The post has 12 sides of two triangles and two
        // caps of 12, 48 in all. On the ball the rows at the two poles have one triangle a segment
        // instead of two, so 8 rings count as 7 full ones: 16 * 2 * 7 = 224. The dome has one
        // pole, hence 16 + 224 = 240.
        size_t triangles;
        // The distance from the shape's surface, 0 on it.
        float (*off)(const float* p);
        // The lowest x, y, z and then the highest, so the two ends of axis k are box[k] and box[k
        // + 3].
        float box[6];
        // Every face turned away from the box's middle (the closed shapes seen from outside).
        bool outward = false;
    } cases[] = {
        {"Box", "<Mesh Name=\"Box\" Shape=\"box\" Size=\"2 1 4\"/>", 12,
         [](const float* p) {
             // The distance to the nearest of the six planes the faces lie in. The corner (1, 0.5,
             // 2) gives 0, and so would a point further out on one of those planes: how far the
             // box reaches is not judged here.
             return std::min({std::fabs(std::fabs(p[0]) - 1), std::fabs(std::fabs(p[1]) - 0.5f),
                              std::fabs(std::fabs(p[2]) - 2)});
         },
         {-1, -0.5f, -2, 1, 0.5f, 2}},
        {"Post", "<Mesh Name=\"Post\" Shape=\"cylinder\" Radius=\"0.25\" Height=\"2\" Segments=\"12\"/>", 48,
         [](const float* p) {
             // A point counts as on the post when it is on the side or on a cap, whichever is
             // nearer. The middle of the upper cap, (0, 1, 0), is 0.25 from the side but 0 from
             // the cap.
             const float side = std::fabs(std::hypot(p[0], p[2]) - 0.25f);
             // Outside the radius, with a little room for rounding, the cap answers 1, so a point
             // level with a cap but beyond its edge has to be on the side to pass.
             const float cap = std::hypot(p[0], p[2]) <= 0.2501f ? std::fabs(std::fabs(p[1]) - 1) : 1.0f;
             return std::min(side, cap);
         },
         {-0.25f, -1, -0.25f, 0.25f, 1, 0.25f}},
        {"Ball", "<Mesh Name=\"Ball\" Shape=\"sphere\" Radius=\"3\" Segments=\"16\" Rings=\"8\"/>", 16 * 2 * 7,
         [](const float* p) { return std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 3); },
         {-3, -3, -3, 3, 3, 3}},
        {"Sky", "<Mesh Name=\"Sky\" Shape=\"dome\" Radius=\"900\" Segments=\"16\" Rings=\"8\"/>", 16 + 16 * 2 * 7,
         [](const float* p) {
             // Divided by the radius, because floats near 900 are too coarse for the shared limit
             // of 1e-4: relative to the radius it allows 0.09. A vertex clearly below the horizon
             // gets 1 added and fails, while the 0.01 leaves room for rounding along the rim.
             return std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) - 900) / 900 +
                    (p[1] < -0.01f ? 1.0f : 0.0f);
         },
         {-900, 0, -900, 900, 900, 900}},
        // A block 2 wide, 1 high and 2 long through three sections (a ring of six points):
        // 2 x 6 quads of two triangles and two caps of six.
        {"Block", "<Mesh Name=\"Block\" Shape=\"loft\"><Section Z=\"0\" Points=\"0 0 1 0 1 1 0 1\"/>"
                  "<Section Z=\"0.5\" Points=\"0 0 1 0 1 1 0 1\"/><Section Z=\"2\" Points=\"0 0 1 0 1 1 0 1\"/></Mesh>",
         2 * 6 * 2 + 2 * 6,
         [](const float* p) {
             // The sections give only the right half, X 0 to 1, and the left half is its mirror
             // image. Of the four points the two at X 0 are shared by both halves, which makes the
             // ring of six. Y and Z are not centred on 0, so their two planes are measured one by
             // one.
             return std::min({std::fabs(std::fabs(p[0]) - 1), std::fabs(p[1]), std::fabs(p[1] - 1), std::fabs(p[2]),
                              std::fabs(p[2] - 2)});
         },
         {-1, 0, 0, 1, 1, 2}, true},
        // A body narrowing to its nose and tucked in at the bottom of its middle section: the
        // faces still turn outwards.
        {"Nose", "<Mesh Name=\"Nose\" Shape=\"loft\"><Section Z=\"-1\" Points=\"0 0.2 0.8 0.2 0.8 1 0 1\"/>"
                 "<Section Z=\"0\" Points=\"0 0.2 0.5 0.2 0.8 1 0 1\"/><Section Z=\"1\" Points=\"0 0.3 0.4 0.3 0.4 0.6 0 0.6\"/></Mesh>",
         2 * 6 * 2 + 2 * 6, [](const float*) { return 0.0f; }, {-0.8f, 0.2f, -1, 0.8f, 1, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Built b = Build(c.name, c.mesh);
        // The steps that a later line depends on are asserted: without an archive there is no mesh
        // to take, and meshes[0] would read past the end of an empty list.
        ASSERT_EQ(b.status, 0) << b.log;
        ASSERT_EQ(b.contents.meshes.size(), 1u);
        const ZUN::Archive::MeshRecord& m = b.contents.meshes[0];
        const std::vector<Vertex> v = Vertices(m);
        const std::vector<uint32_t> idx = Indices(m);
        ASSERT_EQ(idx.size(), c.triangles * 3);
        for (const Vertex& x : v) {
            // The nose's function returns 0 for any point, so this line says nothing about that
            // shape. It is held by its box, its triangle count and the direction of its faces.
            EXPECT_LT(c.off(x.p), 1e-4f) << x.p[0] << " " << x.p[1] << " " << x.p[2];
            EXPECT_NEAR(std::sqrt(x.n[0] * x.n[0] + x.n[1] * x.n[1] + x.n[2] * x.n[2]), 1.0f, 1e-4f);
            EXPECT_GE(x.uv[0], 0.0f);
            EXPECT_LE(x.uv[1], 1.0f);
        }
        for (size_t t = 0; t < idx.size(); t += 3) {
            // Has to stop the test before the corners are looked up, since an index past the
            // vertices would read outside the list.
            ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), v.size());
            const float* a = v[idx[t]].p;
            const float* b2 = v[idx[t + 1]].p;
            const float* c2 = v[idx[t + 2]].p;
            const float e1[3] = {b2[0] - a[0], b2[1] - a[1], b2[2] - a[2]};
            const float e2[3] = {c2[0] - a[0], c2[1] - a[1], c2[2] - a[2]};
            // The cross product of two edges, pointing to the side from which the corners run
            // anticlockwise: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Its length is twice the
            // triangle's area, so a triangle with no area gives 0 and fails the check below as
            // well.
            const float face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
            // Adds up the face's agreement with the normals of all three corners. On a round shape
            // each corner's normal leans away from the flat face, so their sum is what is judged.
            float along = 0;
            for (int k = 0; k < 3; ++k)
                for (uint32_t corner = 0; corner < 3; ++corner) along += face[k] * v[idx[t + corner]].n[k];
            EXPECT_GT(along, 0.0f) << "triangle " << t / 3 << " is turned against its normals";
            // A face and its normals turned inwards together would pass the check above. This one
            // compares the face with the way from the middle of the expected box to the middle of
            // the triangle, which does not use the normals.
            if (c.outward) {
                float away = 0;
                for (int k = 0; k < 3; ++k) {
                    const float centre = (c.box[k] + c.box[k + 3]) / 2;
                    away += face[k] * ((a[k] + b2[k] + c2[k]) / 3 - centre);
                }
                EXPECT_GT(away, 0.0f) << "triangle " << t / 3 << " is turned inwards";
            }
        }
        ASSERT_TRUE(m.hasBox);
        const float got[6] = {m.box.min.x, m.box.min.y, m.box.min.z, m.box.max.x, m.box.max.y, m.box.max.z};
        // The limit is 0.001 up to size 1 and grows with the value beyond it: the dome's 900 may
        // be off by 0.9, the post's 0.25 by 0.001.
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(got[k], c.box[k], 1e-3f * std::max(1.0f, std::fabs(c.box[k]))) << k;
    }
}

TEST(SceneShapes, RefusedShapesAreNamed)
{
    // I, J and K have a single section, which F shows is itself refused, yet they expect the fault
    // in their points to be reported. The check of the points therefore must not be hidden behind
    // the count of sections.
    const struct {
        const char* mesh;
        const char* reason;
    } cases[] = {
        {"<Mesh Name=\"A\" Shape=\"cone\"/>", "mesh \"A\": Shape \"cone\" is not box, cylinder, sphere, dome or loft"},
        {"<Mesh Name=\"F\" Shape=\"loft\"><Section Z=\"0\" Points=\"0 0 1 0 0 1\"/></Mesh>",
         "mesh \"F\": a loft takes 2 to 256 sections, not 1"},
        {"<Mesh Name=\"G\" Shape=\"loft\"><Section Z=\"1\" Points=\"0 0 1 0 0 1\"/><Section Z=\"1\" Points=\"0 0 1 0 0 1\"/></Mesh>",
         "mesh \"G\": section Z 1 does not rise from the one before"},
        {"<Mesh Name=\"H\" Shape=\"loft\"><Section Z=\"0\" Points=\"0 0 1 0 0 1\"/><Section Z=\"1\" Points=\"0 0 1 0 1 1 0 1\"/></Mesh>",
         "mesh \"H\": section at Z 1 has 4 points, the first 3"},
        {"<Mesh Name=\"I\" Shape=\"loft\"><Section Z=\"0\" Points=\"0 0 1 0 0\"/></Mesh>",
         "mesh \"I\": section at Z 0: Points are not 3 to 64 pairs X Y"},
        {"<Mesh Name=\"J\" Shape=\"loft\"><Section Z=\"0\" Points=\"0 0 -1 0 0 1\"/></Mesh>",
         "mesh \"J\": section at Z 0: the first and last points stand at X 0, the others right of it"},
        {"<Mesh Name=\"K\" Shape=\"loft\"><Section Z=\"0\" Points=\"0 0 x 0 0 1\"/></Mesh>",
         "mesh \"K\": section at Z 0: \"x\" is no number"},
        {"<Mesh Name=\"B\" Shape=\"sphere\" Radius=\"-1\"/>", "mesh \"B\": Radius \"-1\" is no length above 0"},
        {"<Mesh Name=\"C\" Shape=\"dome\" Segments=\"2\"/>", "mesh \"C\": Segments 2 is not 3 to 256"},
        {"<Mesh Name=\"D\" Shape=\"box\" Size=\"1 0 1\"/>", "mesh \"D\": Size \"1 0 1\" is not three lengths above 0"},
        {"<Mesh Name=\"E\" Shape=\"box\" Type=\"LineList\"/>", "mesh \"E\": a Shape is a triangle list of its own"},
        {"<Mesh Name=\"L\" Shape=\"box\" UV=\"0.5 0 0.4 1\"/>", "mesh \"L\": UV \"0.5 0 0.4 1\" is not a rectangle U0 V0 U1 V1 within 0 to 1"},
        {"<Mesh Name=\"M\" Shape=\"box\" UV=\"0 0 1\"/>", "mesh \"M\": UV \"0 0 1\" is not a rectangle U0 V0 U1 V1 within 0 to 1"},
        {"<Mesh Name=\"N\" Shape=\"box\" UV=\"0 0 1.5 1\"/>", "mesh \"N\": UV \"0 0 1.5 1\" is not a rectangle U0 V0 U1 V1 within 0 to 1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The number gives every case files of its own, Refused0, Refused1 and so on, so the log
        // of one refusal stays on disk beside the next.
        const Built b = Build("Refused" + std::to_string(n++), c.mesh);
        EXPECT_EQ(b.status, 1) << c.mesh;
        // Looks for the reason anywhere in the log, so the tool may print more round it, but the
        // wording of the reason itself is fixed by this table.
        EXPECT_NE(b.log.find(c.reason), std::string::npos) << c.mesh << " gave: " << b.log;
    }
}

TEST(SceneShapes, AUvRectangleHoldsTheShapesTextureCoordinates)
{
    // A box's faces each run over the whole picture; with a rectangle they run over it.
    for (const bool ruled : {false, true}) {
        SCOPED_TRACE(ruled ? "in the rectangle" : "the whole picture");
        const Built b = Build(ruled ? "Ruled" : "Whole", ruled ? "<Mesh Name=\"W\" Shape=\"box\" UV=\"0.9 0.05 1 0.15\"/>"
                                                              : "<Mesh Name=\"W\" Shape=\"box\"/>");
        ASSERT_EQ(b.status, 0) << b.log;
        ASSERT_EQ(b.contents.meshes.size(), 1u);
        // Each end starts at the opposite limit, so the first vertex replaces both. A mesh without
        // vertices keeps 1 and 0 and fails, as the lowest U is expected at 0 or 0.9.
        float lo[2] = {1, 1}, hi[2] = {0, 0};
        for (const Vertex& x : Vertices(b.contents.meshes[0]))
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min(lo[k], x.uv[k]);
                hi[k] = std::max(hi[k], x.uv[k]);
            }
        // In the order U0, V0, U1, V1. The rectangle reaches the right edge of the picture, so U1
        // is 1 in both runs.
        const float want[4] = {ruled ? 0.9f : 0.0f, ruled ? 0.05f : 0.0f, 1.0f, ruled ? 0.15f : 1.0f};
        EXPECT_NEAR(lo[0], want[0], 1e-6f);
        EXPECT_NEAR(lo[1], want[1], 1e-6f);
        EXPECT_NEAR(hi[0], want[2], 1e-6f);
        EXPECT_NEAR(hi[1], want[3], 1e-6f);
    }
}

// Clips and animators: the times a clip leaves out are its own, each refused value names its
// clip and key, and the archive's description builds back into the same bytes.
TEST(SceneAnimations, ClipsBuildWithTheirTracksAndTheirListingBuildsTheSameBytes)
{
    // Bump leaves out its End, its first track both times and its second track only the Start, so
    // every default is seen once. Still has Length 0, the lowest a clip may have.
    const Built b = Build("Clips", "<Animation Name=\"Bump\" Length=\"0.5\" Start=\"0.1\"><Track Target=\"2\"/>"
                                   "<Track Target=\"0\" End=\"0.3\"/></Animation><Animation Name=\"Still\" Length=\"0\"/>"
                                   "<Animator Name=\"Crew\"/>");
    ASSERT_EQ(b.status, 0) << b.log;
    // The version follows what the scene holds: clips without keys give this one, while the tests
    // with keys and with instances expect kVersionKeys and kVersionInstances.
    EXPECT_EQ(b.contents.version, ZUN::Archive::kVersionAnimations);
    ASSERT_EQ(b.contents.animations.size(), 2u);
    const ZUN::Archive::AnimationRecord& bump = b.contents.animations[0];
    EXPECT_FLOAT_EQ(bump.start, 0.1f);
    EXPECT_FLOAT_EQ(bump.end, 0.5f) << "the clip ends at its length";
    ASSERT_EQ(bump.tracks.size(), 2u);
    EXPECT_EQ(bump.tracks[0].target, 2u);
    EXPECT_FLOAT_EQ(bump.tracks[0].start, 0.1f) << "a track spans its clip";
    EXPECT_FLOAT_EQ(bump.tracks[0].end, 0.5f);
    EXPECT_FLOAT_EQ(bump.tracks[1].end, 0.3f);
    EXPECT_EQ(b.contents.animators, std::vector<std::string>{"Crew"});

    const std::string folder = QelTest::TempFolder();
    const std::string listing = folder + "ClipsListed.scene.xml";
    // The listing comes on the standard output and is sent to a file. Both commands are asserted
    // because two files that cannot be opened would read as two empty strings and compare equal
    // below.
    ASSERT_EQ(std::system((std::string(QEL_SCENETOOL) + " dump '" + folder + "Clips.bin' '" + folder + "ClipsPictures' >'" +
                           listing + "'").c_str()),
              0);
    ASSERT_EQ(std::system((std::string(QEL_SCENETOOL) + " build '" + listing + "' '" + folder + "ClipsAgain.bin'").c_str()), 0);
    std::ifstream first(folder + "Clips.bin", std::ios::binary), again(folder + "ClipsAgain.bin", std::ios::binary);
    // The empty braces stand for a default iterator, which marks the end of a stream.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), std::string(std::istreambuf_iterator<char>(again), {}));

    // A Length of nan must be refused like a missing one, although nan answers false to every
    // ordered comparison. Case F shows that a track is bound by its clip's End and not by the
    // Length: 0.8 is within 1 but beyond 0.5.
    const struct {
        const char* scene;
        const char* reason;
    } refused[] = {
        {"<Animation Name=\"A\"/>", "animation \"A\": Length needs 0 to 3600 seconds"},
        {"<Animation Name=\"B\" Length=\"nan\"/>", "animation \"B\": Length needs 0 to 3600 seconds"},
        {"<Animation Name=\"C\" Length=\"1\" Start=\"2\"/>", "animation \"C\": Start needs 0 to its Length"},
        {"<Animation Name=\"D\" Length=\"1\" Start=\"0.5\" End=\"0.2\"/>", "animation \"D\": End needs its Start to its Length"},
        {"<Animation Name=\"E\" Length=\"1\"><Track Target=\"x\"/></Animation>", "animation \"E\" track: Target needs a whole number"},
        {"<Animation Name=\"F\" Length=\"1\" End=\"0.5\"><Track Target=\"1\" End=\"0.8\"/></Animation>",
         "animation \"F\" track 1: End needs its Start to the clip's End"},
        {"<Animator/>", "an Animator needs a Name"},
    };
    int n = 0;
    for (const auto& c : refused) {
        const Built r = Build("RefusedClip" + std::to_string(n++), c.scene);
        EXPECT_EQ(r.status, 1) << c.scene;
        EXPECT_NE(r.log.find(c.reason), std::string::npos) << c.scene << " gave: " << r.log;
    }
}

// Keys and what animators play: a track's keys in rising time (a Yaw a turn about the
// vertical), an animator's mode, targets and clips by name; the listing builds the same bytes.
TEST(SceneAnimations, KeyedTracksAndAnimatorsPlaysBuildAndTheirListingBuildsTheSameBytes)
{
    // A track's Target is a place in the animator's list of Targets, not a name: with "Heli
    // Rotor", track 0 moves Heli and track 1 moves Rotor.
    const char* scene = "<Object Name=\"Heli\"><Object Name=\"Rotor\"/></Object>"
                        "<Animation Name=\"Fly\" Length=\"2\"><Track Target=\"0\">"
                        "<Key Time=\"0\" Position=\"0 20 0\"/><Key Time=\"2\" Position=\"10 20 0\" Yaw=\"90\"/>"
                        "</Track><Track Target=\"1\"><Key Time=\"1\" Position=\"0 1 0\" Rotation=\"0 0 0 1\"/>"
                        "</Track></Animation>"
                        "<Animator Name=\"Idle\"/>"
                        "<Animator Name=\"Flight\" Mode=\"Loop\" Targets=\"Heli Rotor\" Clips=\"Fly\"/>";
    const Built b = Build("Keys", scene);
    ASSERT_EQ(b.status, 0) << b.log;
    EXPECT_EQ(b.contents.version, ZUN::Archive::kVersionKeys);
    const ZUN::Archive::TrackRecord& flown = b.contents.animations[0].tracks[0];
    ASSERT_EQ(flown.keys.size(), 2u);
    EXPECT_FLOAT_EQ(flown.keys[1].position.x, 10.0f);
    // A turn about Y by an angle has the sine of half of it in y and the cosine in w. For 90
    // degrees both are those of 45, the square root of a half, about 0.7071.
    EXPECT_NEAR(flown.keys[1].rotation.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(flown.keys[1].rotation.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(flown.keys[0].rotation.w, 1.0f) << "no turn";
    // The entries run beside the animators by index, so Idle, which plays nothing, still needs an
    // empty one; otherwise Flight would not be at 1.
    ASSERT_EQ(b.contents.animatorPlays.size(), 2u) << "one entry per animator";
    EXPECT_EQ(b.contents.animatorPlays[0].targets.size(), 0u);
    EXPECT_EQ(b.contents.animatorPlays[1].mode, 1u);
    // The names have become places in the archive's object list, where Rotor follows the Heli it
    // is nested in.
    EXPECT_EQ(b.contents.animatorPlays[1].targets, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(b.contents.animatorPlays[1].clips, std::vector<uint32_t>{0});

    const std::string folder = QelTest::TempFolder();
    const std::string listing = folder + "KeysListed.scene.xml";
    ASSERT_EQ(std::system((std::string(QEL_SCENETOOL) + " dump '" + folder + "Keys.bin' '" + folder + "KeysPictures' >'" +
                           listing + "'").c_str()),
              0);
    ASSERT_EQ(std::system((std::string(QEL_SCENETOOL) + " build '" + listing + "' '" + folder + "KeysAgain.bin'").c_str()), 0);
    std::ifstream first(folder + "Keys.bin", std::ios::binary), again(folder + "KeysAgain.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), std::string(std::istreambuf_iterator<char>(again), {}));

    // In case A each Time is within the clip, but key 1 at 0.5 comes before key 0 at 1. In H the
    // animator has one target, so 0 is the only number a track of its clip may use, and the clip's
    // 1 is refused.
    const struct {
        const char* scene;
        const char* reason;
    } refused[] = {
        {"<Animation Name=\"A\" Length=\"2\"><Track Target=\"0\"><Key Time=\"1\" Position=\"0 0 0\"/>"
         "<Key Time=\"0.5\" Position=\"0 0 0\"/></Track></Animation>",
         "animation \"A\" track 0 key 1: Time needs the key before's to the track's End"},
        {"<Animation Name=\"B\" Length=\"2\"><Track Target=\"0\"><Key Time=\"1\" Position=\"0 0\"/></Track></Animation>",
         "animation \"B\" track 0 key 0: Position needs 3 numbers"},
        {"<Animation Name=\"C\" Length=\"2\"><Track Target=\"0\"><Key Time=\"1\" Position=\"0 0 0\" Rotation=\"0 0 0 2\"/>"
         "</Track></Animation>",
         "animation \"C\" track 0 key 0: Rotation needs a quaternion of length 1"},
        {"<Animation Name=\"D\" Length=\"2\"><Track Target=\"0\"><Key Time=\"1\" Position=\"0 0 0\" Yaw=\"inf\"/>"
         "</Track></Animation>",
         "animation \"D\" track 0 key 0: Yaw needs -3600 to 3600 degrees"},
        {"<Animator Name=\"E\" Mode=\"Sometimes\"/>", "animator \"E\": Mode needs Once, Loop or Reverse"},
        {"<Animator Name=\"F\" Targets=\"Nobody\"/>", "animator \"F\": Targets names \"Nobody\", no object before it"},
        {"<Animator Name=\"G\" Clips=\"Never\"/>", "animator \"G\": Clips names \"Never\", no animation before it"},
        {"<Object Name=\"O\"/><Animation Name=\"Two\" Length=\"1\"><Track Target=\"1\"/></Animation>"
         "<Animator Name=\"H\" Targets=\"O\" Clips=\"Two\"/>",
         "animator \"H\": clip \"Two\" moves target 1, it has 1"},
    };
    int n = 0;
    for (const auto& c : refused) {
        const Built r = Build("RefusedKey" + std::to_string(n++), c.scene);
        EXPECT_EQ(r.status, 1) << c.scene;
        EXPECT_NE(r.log.find(c.reason), std::string::npos) << c.scene << " gave: " << r.log;
    }
}

TEST(SceneInstances, CopiesAndIncludedScenesBuildWithTheirPlacesAndTheirListingBuildsTheSameBytes)
{
    const std::string folder = QelTest::TempFolder();
    // Has to be written before Build runs, as the including scene names it by file name alone and
    // both lie in the same folder.
    std::ofstream(folder + "Roadside.scene.xml")
        << "<Scene Kind=\"World\"><Mesh Name=\"Post\" Shape=\"box\" Size=\"0.2 2 0.2\"/>"
           "<Object Name=\"Posts\" Mesh=\"Post\"><Property Name=\"ZUN_Category\" Value=\"Static\"/>"
           "<Instance Position=\"10 0 0\"/><Instance Position=\"0 1 -5\" Yaw=\"90\" Scale=\"2\"/>"
           "<Instance Position=\"0 0 0\" Rotation=\"0 0 0.6 0.8\"/></Object></Scene>\n";
    const Built b = Build("Stage", "<Object Name=\"Ground\"/><Include File=\"Roadside.scene.xml\"/>");
    ASSERT_EQ(b.status, 0) << b.log;
    EXPECT_EQ(b.contents.version, ZUN::Archive::kVersionInstances);
    ASSERT_EQ(b.contents.objects.size(), 2u);
    const ZUN::Archive::ObjectRecord& posts = b.contents.objects[1];
    EXPECT_EQ(posts.name, "Posts") << "the included scene's records follow the including one's";
    // Ground has no mesh, so the included post is still the first mesh of the archive.
    ASSERT_EQ(posts.meshes, std::vector<uint32_t>{0});
    ASSERT_EQ(posts.instances.size(), 3u);
    EXPECT_FLOAT_EQ(posts.instances[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(posts.instances[0].rotation.w, 1.0f) << "no turn";
    EXPECT_NEAR(posts.instances[1].rotation.y, std::sqrt(0.5f), 1e-6f) << "a quarter turn round Y";
    EXPECT_NEAR(posts.instances[1].rotation.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(posts.instances[1].scale, 2.0f);
    // The given quaternion has length 1, as 0.36 + 0.64 = 1, and is expected back as it was
    // written.
    EXPECT_FLOAT_EQ(posts.instances[2].rotation.z, 0.6f);
    // The box round every copy: the turned, doubled post reaches 2 m over its place at y 1,
    // the first copy 0.1 m past x 10.
    ASSERT_TRUE(posts.hasBox);
    // Half the post's height, 1, doubled is 2, and with the place at y 1 that makes 3. The third
    // copy leans over at the origin and reaches no further than about 1 along x and 0.4 along y,
    // so it does not set these ends.
    EXPECT_NEAR(posts.box.max.y, 3.0f, 1e-5f);
    EXPECT_NEAR(posts.box.max.x, 10.1f, 1e-5f);
    // The second copy again: half its width, 0.1, doubled and taken from z -5. The quarter turn
    // changes nothing here, as the post is as deep as it is wide.
    EXPECT_NEAR(posts.box.min.z, -5.2f, 1e-5f);

    const std::string listing = folder + "StageListed.scene.xml";
    ASSERT_EQ(std::system((std::string(QEL_SCENETOOL) + " dump '" + folder + "Stage.bin' '" + folder + "StagePictures' >'" +
                           listing + "'").c_str()),
              0);
    ASSERT_EQ(std::system((std::string(QEL_SCENETOOL) + " build '" + listing + "' '" + folder + "StageAgain.bin'").c_str()), 0);
    std::ifstream first(folder + "Stage.bin", std::ios::binary), again(folder + "StageAgain.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), std::string(std::istreambuf_iterator<char>(again), {}));

    // Needed by the last refused case below, which includes it: a Textures scene cannot be taken
    // into the World scene that Build writes.
    std::ofstream(folder + "Pictures.scene.xml") << "<Scene Kind=\"Textures\"/>\n";
    // Instances are counted from 0, so C names its second one 1. Their Yaw is held to 360 degrees
    // either way, while a key's may go to 3600.
    const struct {
        const char* scene;
        const char* reason;
    } refused[] = {
        {"<Mesh Name=\"P\"/><Object Name=\"A\" Mesh=\"P\"><Instance/></Object>", "object \"A\" instance 0: Position needs 3 numbers"},
        {"<Mesh Name=\"P\"/><Object Name=\"B\" Mesh=\"P\"><Instance Position=\"0 0 nan\"/></Object>",
         "object \"B\" instance 0: Position needs 3 numbers"},
        {"<Mesh Name=\"P\"/><Object Name=\"C\" Mesh=\"P\"><Instance Position=\"0 0 0\"/><Instance Position=\"0 0 0\" Yaw=\"400\"/></Object>",
         "object \"C\" instance 1: Yaw needs -360 to 360 degrees"},
        {"<Mesh Name=\"P\"/><Object Name=\"D\" Mesh=\"P\"><Instance Position=\"0 0 0\" Rotation=\"0 0 0 2\"/></Object>",
         "object \"D\" instance 0: Rotation needs a quaternion of length 1"},
        {"<Mesh Name=\"P\"/><Object Name=\"E\" Mesh=\"P\"><Instance Position=\"0 0 0\" Scale=\"0\"/></Object>",
         "object \"E\" instance 0: Scale needs 0.001 to 100"},
        {"<Mesh Name=\"P\"/><Object Name=\"F\" Mesh=\"P\"><Instance Position=\"0 0 0\" Yaw=\"1\" Rotation=\"0 0 0 1\"/></Object>",
         "object \"F\" instance 0: one of Yaw, Rotation"},
        {"<Object Name=\"G\"><Instance Position=\"0 0 0\"/></Object>", "object \"G\": instances of an object without a Mesh"},
        {"<Include/>", "an Include needs a File"},
        {"<Include File=\"Missing.scene.xml\"/>", "include \"Missing.scene.xml\": cannot open"},
        {"<Include File=\"Pictures.scene.xml\"/>", "include \"Pictures.scene.xml\": a scene of another Kind"},
    };
    int n = 0;
    for (const auto& c : refused) {
        const Built r = Build("RefusedCopy" + std::to_string(n++), c.scene);
        EXPECT_EQ(r.status, 1) << c.scene;
        EXPECT_NE(r.log.find(c.reason), std::string::npos) << c.scene << " gave: " << r.log;
    }
}

// An instanced object's levels by distance: a cylinder without its caps (Caps="0") for the
// far level has its sides alone; levels that do not fit the object's meshes stop the build,
// naming the object and the property.
TEST(SceneInstances, ACapLessCylinderIsItsSidesAndLevelsThatDoNotFitTheMeshesAreRefused)
{
    // Two distances for two meshes, the whole cylinder first and the one without caps second,
    // which is the matching case to those refused below.
    const Built b = Build("Levelled",
                          "<Mesh Name=\"Fir\" Shape=\"cylinder\" Radius=\"1\" Height=\"4\" Segments=\"6\"/>"
                          "<Mesh Name=\"FirSides\" Shape=\"cylinder\" Radius=\"1\" Height=\"4\" Segments=\"6\" Caps=\"0\"/>"
                          "<Object Name=\"Firs\" Mesh=\"Fir FirSides\"><Property Name=\"InstanceLevels\" Value=\"80 2000\"/>"
                          "<Instance Position=\"0 2 0\"/><Instance Position=\"9 2 0\"/></Object>");
    ASSERT_EQ(b.status, 0) << b.log;
    ASSERT_EQ(b.contents.meshes.size(), 2u);
    // 36 indices for the sides and 36 for the caps, 72 in all; the mesh without caps keeps the
    // first 36 only.
    EXPECT_EQ(b.contents.meshes[0].indexCount, 6u * 2 * 3 + 2u * 6 * 3) << "six sides of two triangles, two caps of six";
    EXPECT_EQ(b.contents.meshes[1].indexCount, 6u * 2 * 3) << "the sides alone";
    ASSERT_EQ(b.contents.objects.size(), 1u);
    EXPECT_EQ(b.contents.objects[0].instances.size(), 2u);

    // A gives two distances to one mesh, and B gives as many as it has meshes but in falling
    // order, so the count and the order are each tested alone.
    const struct {
        const char* scene;
        const char* reason;
    } refused[] = {
        {"<Mesh Name=\"P\"/><Object Name=\"A\" Mesh=\"P\"><Property Name=\"InstanceLevels\" Value=\"40 300\"/>"
         "<Instance Position=\"0 0 0\"/></Object>",
         "object \"A\": property \"InstanceLevels\" gives 2 level(s) to the object's 1 meshes"},
        {"<Mesh Name=\"P\"/><Mesh Name=\"Q\"/><Object Name=\"B\" Mesh=\"P Q\"><Property Name=\"InstanceLevels\" Value=\"300 40\"/>"
         "<Instance Position=\"0 0 0\"/></Object>",
         "object \"B\": property \"InstanceLevels\" needs distances above 0, each beyond the one before"},
        {"<Mesh Name=\"P\"/><Object Name=\"C\" Mesh=\"P\"><Property Name=\"InstanceLevelMeshes\" Value=\"1\"/>"
         "<Instance Position=\"0 0 0\"/></Object>",
         "object \"C\": property \"InstanceLevelMeshes\" without \"InstanceLevels\""},
        {"<Mesh Name=\"P\" Shape=\"cylinder\" Caps=\"2\"/>", "mesh \"P\": Caps 2 is not 0 to 1"},
    };
    int n = 0;
    for (const auto& c : refused) {
        const Built r = Build("RefusedLevels" + std::to_string(n++), c.scene);
        EXPECT_EQ(r.status, 1) << c.scene;
        EXPECT_NE(r.log.find(c.reason), std::string::npos) << c.scene << " gave: " << r.log;
    }
}
