// The ".adj" layout pinned byte by byte, and the loader's answers to damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"

using SurfaceTest::Bytes;

namespace {

// Entries from kB to kB + 255 mark an outline edge, and its border code is the entry minus kB: kB
// + 2 reads back as code 2. Anything lower is the index of the neighbour triangle.
constexpr uint32_t kB = CXR_StcTriangle::kBorderBase;

// Two triangles over the square (0,0)-(2,2), flat at height 3, split along v0-v2:
// triangle 0 = v0 v1 v2 on surface slot 0 ("Tarmac"), triangle 1 = v0 v2 v3 on slot 1.
struct TinyMap {
    uint8_t version = 2;
    std::function<void(Bytes&)> patchTriangles; // replaces the triangle block when set
    // These four numbers reach the file's count and size fields alone. Make() still writes two
    // triangles, four vertices, a 19-byte name table and two records, so a test that changes one
    // of them gets a header that disagrees with its body.
    uint32_t triangleCount = 2;
    uint32_t vertexCount = 4;
    uint32_t recordCount = 2;
    uint32_t tableSize = 19;

    // Blocks follow in file order: header, box (version 2), vertices, triangles, name table,
    // records. The tests patch bytes by counting back from the end, so a change to the table or
    // record sizes here moves their targets.
    Bytes Make() const
    {
        Bytes b;
        // The fixed header is 28 bytes: 8 of magic, 2 single bytes, 6 zeros and three 4-byte
        // numbers.
        b.Text("ADJ_DATA").U8(version).U8(20).Zeros(6).U32(triangleCount).U32(tableSize).U32(recordCount);
        if (version >= 2) b.F32(0).F32(3).F32(0).F32(2).F32(3).F32(2);
        // A vertex stores x and z only. Its height comes from a triangle's plane: normal (0, 1, 0)
        // with d = -3 gives y = 3 everywhere.
        b.U32(vertexCount).F32(0).F32(0).F32(0).F32(2).F32(2).F32(2).F32(2).F32(0);
        if (patchTriangles) {
            // The patch must write both triangles whole, including the upper-height field when the
            // version is 2.
            patchTriangles(b);
        } else {
            // borders, normal, d, link, [upper], vertices
            b.U32(kB + 1).U32(kB + 0).U32(1).F32(0).F32(1).F32(0).F32(-3).U32((0u << 4) | (0u << 6) | (0u << 16));
            // Version2LayoutLoadsEveryField expects this value to read back as kNoUpperHeight,
            // while triangle 1 carries a real upper height of 7.5.
            if (version >= 2) b.F32(-897655552.0f);
            b.U32(0).U32(1).U32(2);
            // The link word packs several fields. Its lowest two bits hold 2: edge 0 here meets
            // edge 2 of triangle 0, whose own bits 4-5 hold 0 and point back. 1 << 6 selects
            // surface record 1 and 1 << 16 selects surface slot 1.
            b.U32(0).U32(kB + 2).U32(kB + 255).F32(0).F32(1).F32(0).F32(-3).U32(2u | (1u << 6) | (1u << 16));
            if (version >= 2) b.F32(7.5f);
            b.U32(0).U32(2).U32(3);
        }
        // surface-name table: count, 3 offsets, "Tarmac" "GRASS"
        b.U16(2).U16(8).U16(14).U16(19).Text("TarmacGRASS");
        // A record is two 64-byte names, the source name and then the material name, so the two
        // records fill the last 256 bytes of the file.
        b.Name64("strip").Name64("TARMAC").Name64("verge").Name64("GRASS");
        return b;
    }
};

} // namespace

TEST(AdjMapFile, Version2LayoutLoadsEveryField)
{
    // Materials must be registered before the load, because the records' material pointers are
    // compared with them further down.
    SurfaceTest::EnsureTestMaterials();
    const Bytes file = TinyMap{}.Make();
    // Header, box, vertex count, vertices, triangles, name table and records add up to 459 bytes.
    ASSERT_EQ(file.Size(), 28u + 24u + 4u + 32u + 2u * 48u + 19u + 256u);
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(file.data.data(), file.Size()), 0) << map.GetLoadError();
    EXPECT_EQ(map.GetVersion(), 2);
    EXPECT_EQ(map.GetParameter(), 20);
    ASSERT_EQ(map.GetTriangleCount(), 2);
    ASSERT_EQ(map.GetVertexCount(), 4u);
    EXPECT_EQ(map.GetBoundsMin(), (ZUN::GVector3{0, 3, 0}));
    EXPECT_EQ(map.GetBoundsMax(), (ZUN::GVector3{2, 3, 2}));

    const CXR_StcTriangle& t0 = map.GetTriangle(0);
    const CXR_StcTriangle& t1 = map.GetTriangle(1);
    EXPECT_TRUE(t0.IsBorder(0));
    EXPECT_EQ(t0.GetBorderMaterial(0), 1u);
    EXPECT_EQ(t0.GetBorderMaterial(1), 0u);
    EXPECT_FALSE(t0.IsBorder(2));
    EXPECT_EQ(t0.m_auiBorder[2], 1u);
    EXPECT_EQ(t1.GetPartnerEdge(0), 2);
    EXPECT_EQ(t1.GetBorderMaterial(1), 2u);
    EXPECT_EQ(t1.GetBorderMaterial(2), 255u);
    EXPECT_EQ(t0.m_fUpperHeight, CollisionLib::kNoUpperHeight);
    EXPECT_EQ(t1.m_fUpperHeight, 7.5f);
    // The file's vertex index 3 has become a pointer into the map's own vertex array.
    EXPECT_EQ(t1.m_apoVertex[2], map.GetVertices() + 3);
    EXPECT_FLOAT_EQ(t1.GetHeight(1.5f, 0.5f), 3.0f);
    EXPECT_EQ(t1.GetSurfaceRecordIndex(), 1u);
    EXPECT_EQ(t1.GetSurfaceSlot(), 1u);

    ASSERT_EQ(map.GetSurfaces().Count(), 2u);
    EXPECT_EQ(map.GetSurfaces()[0].sourceName.view(), "strip");
    EXPECT_EQ(map.GetSurfaces()[1].materialName.view(), "GRASS");
    EXPECT_EQ(map.GetSurfaces()[1].material, SurfaceTest::Material("GRASS"));
    ASSERT_EQ(map.GetSurfaceNameCount(), 2);
    ZUN::TFixedStringA<64> name;
    ASSERT_TRUE(map.GetSurfaceName(0, name));
    EXPECT_EQ(name.view(), "Tarmac");
    // The table has three offsets for two names, the last one marking the end of "GRASS", so index
    // 2 is not a name.
    EXPECT_FALSE(map.GetSurfaceName(2, name));
    // "Tarmac" finds the record named "TARMAC": the name match ignores case.
    ASSERT_EQ(map.GetSurfaceIndex().Count(), 2u);
    EXPECT_EQ(map.GetSurfaceIndex()[0], &map.GetSurfaces()[0]);
    EXPECT_EQ(map.GetSurfaceIndex()[1], &map.GetSurfaces()[1]);
}

TEST(AdjMapFile, Version1HasShortTrianglesNoUpperHeightAndAComputedBox)
{
    TinyMap tiny;
    tiny.version = 1;
    const Bytes file = tiny.Make();
    // Version 1 lacks the 24-byte box and 4 bytes per triangle: 427 bytes against 459.
    ASSERT_EQ(file.Size(), 28u + 4u + 32u + 2u * 44u + 19u + 256u);
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(file.data.data(), file.Size()), 0) << map.GetLoadError();
    EXPECT_EQ(map.GetTriangle(1).m_fUpperHeight, CollisionLib::kNoUpperHeight);
    EXPECT_EQ(map.GetTriangle(1).m_apoVertex[2], map.GetVertices() + 3);
    // The file has no box; one from the triangles keeps bodies from falling through.
    EXPECT_EQ(map.GetBoundsMin(), (ZUN::GVector3{0, 3, 0}));
    EXPECT_EQ(map.GetBoundsMax(), (ZUN::GVector3{2, 3, 2}));
}

TEST(AdjMapFile, BorderEntriesAtTheLimitsGiveCodes0And255)
{
    CXR_StcTriangle t;
    t.m_auiBorder[0] = 0x3FFFFF00u;
    t.m_auiBorder[1] = 0x3FFFFFFFu;
    // One below the first border value, so it reads as a neighbour index.
    t.m_auiBorder[2] = 0x3FFFFEFFu;
    EXPECT_EQ(t.GetBorderMaterial(0), 0u);
    EXPECT_EQ(t.GetBorderMaterial(1), 255u);
    EXPECT_FALSE(t.IsBorder(2));
}

TEST(AdjMapFile, UnmatchedSurfaceNameFallsBackToTheFirstRecordAndUnknownMaterialIsNull)
{
    SurfaceTest::EnsureTestMaterials();
    Bytes b = TinyMap{}.Make();
    // Rename "GRASS" in the name table to "MUD__" and the second record's material to "LAVA".
    const size_t table = b.Size() - 256 - 19;
    // The table begins with 8 bytes of count and offsets, then the 6 letters of "Tarmac", so this
    // lands on "GRASS". The new name has the same length, which keeps the offsets valid.
    std::memcpy(&b.data[table + 8 + 6], "MUD__", 5);
    // The second record's material name is the last 64 bytes. The copied terminator overwrites the
    // final S of "GRASS"; without it the name would read "LAVAS".
    std::memcpy(&b.data[b.Size() - 64], "LAVA\0", 5);
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(b.data.data(), b.Size()), 0);
    EXPECT_EQ(map.GetSurfaceIndex()[1], &map.GetSurfaces()[0]);
    EXPECT_EQ(map.GetSurfaces()[1].material, nullptr);
}

TEST(AdjMapFile, RoadTestComparesMaterialNamesExactly)
{
    SurfaceTest::EnsureTestMaterials();
    Bytes b = TinyMap{}.Make();
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(b.data.data(), b.Size()), 0);
    EXPECT_TRUE(CXR_AdjMap::IsRoadSurface(0, map));  // "TARMAC"
    EXPECT_FALSE(CXR_AdjMap::IsRoadSurface(1, map)); // "GRASS"
    EXPECT_FALSE(CXR_AdjMap::IsRoadSurface(2, map)); // no such triangle
    // 192 bytes from the end is the first record's material name, 64 bytes into the 256-byte
    // record block. Only the case changes, which is enough to stop it counting as road.
    std::memcpy(&b.data[b.Size() - 192], "Tarmac", 6);
    CXR_AdjMap renamed;
    ASSERT_EQ(renamed.LoadFromMemory(b.data.data(), b.Size()), 0);
    EXPECT_FALSE(CXR_AdjMap::IsRoadSurface(0, renamed));
}

TEST(AdjMapFile, DamagedFilesFailWithAReasonAndLeaveTheMapAsItWas)
{
    const Bytes good = TinyMap{}.Make();
    // Builds a file whose triangle 0 has the given entries for edges 0 and 2, link word, third
    // vertex and normal height. Triangle 1 stays valid, so the value under test is the one thing
    // wrong.
    auto withTriangle0 = [](uint32_t e0, uint32_t e2, uint32_t link, uint32_t v2, float normalY = 1.0f) {
        TinyMap t;
        t.patchTriangles = [=](Bytes& b) {
            b.U32(e0).U32(kB).U32(e2).F32(0).F32(normalY).F32(0).F32(-3).U32(link).F32(0).U32(0).U32(1).U32(v2);
            b.U32(0).U32(kB).U32(kB).F32(0).F32(1).F32(0).F32(-3).U32(2).F32(0).U32(0).U32(2).U32(3);
        };
        return t.Make();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        Bytes b = good;
        b.data[3] = 'X';
        cases.push_back({"bad magic", b.data, "magic"});
    }
    {
        TinyMap t;
        t.triangleCount = 0;
        cases.push_back({"no triangles", t.Make().data, "no triangles"});
    }
    // The cuts fall in different blocks of the 459 bytes: nothing at all, one byte short of the
    // header, in the box (40), the vertices (60), triangle 0 (100), the name table (200), and one
    // byte short of the end.
    for (size_t cut : {size_t(0), size_t(27), size_t(40), size_t(60), size_t(100), size_t(200), good.Size() - 1}) {
        cases.push_back({"truncated", std::vector<uint8_t>(good.data.begin(), good.data.begin() + long(cut)), ""});
    }
    {
        TinyMap t;
        // Counts this large also test the size arithmetic. For example, 0x40000000 records of 128
        // bytes is 2^37, which would wrap to 0 in 32 bits and look as if it fitted.
        t.triangleCount = 0x7FFFFFFF;
        cases.push_back({"huge triangle count", t.Make().data, "triangle count"});
        TinyMap v;
        v.vertexCount = 0xFFFFFFFF;
        cases.push_back({"huge vertex count", v.Make().data, "vertex count"});
        TinyMap r;
        r.recordCount = 0x40000000;
        cases.push_back({"huge record count", r.Make().data, "record count"});
        TinyMap s;
        s.tableSize = 0xFFFFFF00;
        cases.push_back({"huge table", s.Make().data, "surface-name table"});
    }
    cases.push_back({"neighbour out of range", withTriangle0(kB, 2, 0, 2).data, "neighbour index"});
    // kB - 1 is the largest entry that is not a border, so it must be checked as an index.
    cases.push_back({"neighbour index huge", withTriangle0(kB, kB - 1, 0, 2).data, "neighbour index"});
    cases.push_back({"vertex out of range", withTriangle0(kB, 1, 0, 4).data, "vertex index"});
    // A two-bit field can hold 3, but a triangle's edges are numbered 0 to 2.
    cases.push_back({"partner edge 3", withTriangle0(kB, 1, 3u << 4, 2).data, "edge number"});
    // The surface record (bits 6-15) and surface slot (bits 16-25) lie within the two
    // records and the two names.
    cases.push_back({"surface record 2", withTriangle0(kB, 1, 2u << 6, 2).data, "surface record index"});
    // 1023 is the largest value the ten-bit field can hold.
    cases.push_back({"surface record 1023", withTriangle0(kB, 1, 1023u << 6, 2).data, "surface record index"});
    cases.push_back({"surface slot 2", withTriangle0(kB, 1, 2u << 16, 2).data, "surface slot"});
    cases.push_back({"flat normal", withTriangle0(kB, 1, 0, 2, 0.0f).data, "height component"});
    // NaN compares unequal to everything, so a plain test against zero would let it through.
    cases.push_back({"NaN normal", withTriangle0(kB, 1, 0, 2, std::nanf("")).data, "height component"});
    for (uint8_t version : {uint8_t(0), uint8_t(3), uint8_t(255)}) {
        TinyMap t;
        t.version = version;
        cases.push_back({"version byte", t.Make().data, "version"});
    }
    {
        Bytes b = good;
        const size_t table = b.Size() - 256 - 19;
        // The count takes bytes 0-1 and the offsets start at bytes 2, 4 and 6, so this changes the
        // third one.
        b.data[table + 6] = 40; // last offset beyond the table
        cases.push_back({"name offset out of range", b.data, "offset"});
    }

    SurfaceTest::EnsureTestMaterials();
    for (const Case& c : cases) {
        CXR_AdjMap map;
        // Every case starts from a good load, so the checks below can tell whether the failed load
        // disturbed it.
        ASSERT_EQ(map.LoadFromMemory(good.data.data(), good.Size()), 0);
        EXPECT_EQ(map.LoadFromMemory(c.bytes.data(), c.bytes.size()), -1) << c.what;
        EXPECT_NE(map.GetLoadError().find(c.reason), std::string::npos) << c.what << ": " << map.GetLoadError();
        // The truncated cases have an empty reason, which find() matches in any string, so this
        // check is what demands a message from them.
        EXPECT_FALSE(map.GetLoadError().empty()) << c.what;
        // The earlier load stands.
        EXPECT_EQ(map.GetTriangleCount(), 2) << c.what;
        EXPECT_EQ(map.GetSurfaces().Count(), 2u) << c.what;
    }
}

TEST(AdjMapFile, BuilderOutputLoadsWithLinksPartnersAndBox)
{
    SurfaceTest::EnsureTestMaterials();
    // Two cells across and three along, 2 m each at height 1, with two triangles per cell: 12
    // triangles over a 4 by 6 box.
    const std::vector<uint8_t> bytes = SurfaceTest::BuildStrip(2, 3, 2.0f, {"TARMAC", "GRASS"}, 1.0f);
    ASSERT_FALSE(bytes.empty());
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
    ASSERT_EQ(map.GetTriangleCount(), 12);
    EXPECT_EQ(map.GetBoundsMin(), (ZUN::GVector3{0, 1, 0}));
    EXPECT_EQ(map.GetBoundsMax(), (ZUN::GVector3{4, 1, 6}));
    int borders = 0;
    for (int i = 0; i < map.GetTriangleCount(); ++i) {
        const CXR_StcTriangle& t = map.GetTriangle(i);
        // The point lies outside most of these triangles; GetHeight evaluates the plane, which is
        // the same for all of them.
        EXPECT_FLOAT_EQ(t.GetHeight(1.0f, 1.0f), 1.0f);
        for (int e = 0; e < 3; ++e) {
            if (t.IsBorder(e)) {
                ++borders;
                continue;
            }
            // The partner edge leads back, and runs the other way along the same vertices.
            const CXR_StcTriangle& n = map.GetTriangle(int(t.m_auiBorder[e]));
            // In the hand-made map above, edge 2 of triangle 0 runs v2 to v0 and its partner, edge
            // 0 of triangle 1, runs v0 to v2. The pointers can be compared directly because both
            // triangles point into one vertex array.
            const int k = t.GetPartnerEdge(e);
            EXPECT_EQ(n.m_auiBorder[k], uint32_t(i));
            EXPECT_EQ(n.m_apoVertex[k], t.m_apoVertex[(e + 1) % 3]);
            EXPECT_EQ(n.m_apoVertex[(k + 1) % 3], t.m_apoVertex[e]);
        }
        // Every triangle contains its own centroid: the winding suits the containment rule.
        float cx, cz;
        t.GetCentroid(cx, cz);
        EXPECT_TRUE(t.Contains(cx, cz));
    }
    // The 12 triangles have 36 edge sides; 13 shared edges use 26 of them, leaving 10.
    EXPECT_EQ(borders, 2 * 2 + 2 * 3); // the strip's outline: 2 + 2 cells across, 3 + 3 along
}

TEST(AdjMapFile, BuilderRejectsMeshesThatMakeNoMap)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // The second degenerate case has three distinct corners, but it stands upright and so has no
    // area seen from above. In the last one three triangles share edge 0-1, while an edge entry
    // has room for a single neighbour.
    const Case cases[] = {
        {"", "no triangles"},
        {"v 0 0 0\nv 1 0 0\nv 2 0 0\nt 0 1 2\n", "degenerate"},
        {"v 0 0 0\nv 0 1 0\nv 1 0 0\nt 0 1 2\n", "degenerate"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\nt 0 1 5\n", "out of range"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\nv 1 0 1\nv 0 0 -1\nt 0 1 2\nt 0 1 3\nt 0 1 4\n", "more than two"},
    };
    for (const Case& c : cases) {
        CollisionLib::AdjMapBuilder b;
        ZUN::TString error;
        // These texts are well formed and must parse; the refusal has to come from Build(), which
        // sees the mesh as a whole.
        ASSERT_TRUE(b.ParseText(c.text, error)) << error;
        ZUN::CGrowableArray<uint8_t> out;
        EXPECT_FALSE(b.Build(out, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AdjMapFile, BuilderRefusesMalformedStatementsNamingTheLine)
{
    // Each source fails on its last line, which the message names.
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"v 0 0\n", "line 1: a vertex"},
        {"q 1 2 3\n", "line 1: unknown statement"},
        {"v 0 0 0\nb 0 1 300\n", "line 2: a border code lies in 0..255"},
        {"v 0 0 0\n\n# a comment\nt 0 1 2 x\n", "line 4: \"x\" is not a number"},
        {"v 0 0 0\nt 0 1 2 4m\n", "line 2: \"4m\" is not a number"},
        {"v 0 0 0junk\n", "line 1: \"0junk\" is not a number"},
        {"v 0 0 0\nt 0 1.5 2\n", "line 2: \"1.5\" is not a number"},
        {"t 0 1 2 3 4\n", "line 1: a triangle is"},
        {"b 0 1 x\n", "line 1: \"x\" is not a number"},
        {"g TARMAC road extra\n", "line 1: a group is"},
        // A listing's statements.
        {"p 0 1 0 0\n", "line 1: a plane follows its triangle"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\nt 0 1 2\np 0 -1 0 0\n", "line 5: a plane's normal points up"},
        {"v 0 0 0\nv 1 0 0\nv 0 0 1\nt 0 1 2\np 0 nan 0 0\n", "line 5: a plane's numbers are finite"},
        {"g A\ns 1\n", "line 2: no surface group 1"},
        {"version 3\n", "line 1: the version is 1 or 2"},
        {"box 0 0 0 1 inf 1\n", "line 1: a box's numbers are finite"},
    };
    for (const Case& c : cases) {
        CollisionLib::AdjMapBuilder b;
        ZUN::TString error;
        EXPECT_FALSE(b.ParseText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }

    // What stays allowed: signs, exponents, an upper height, Windows line ends.
    CollisionLib::AdjMapBuilder b;
    ZUN::TString error;
    // The optional fourth number of a triangle is its upper height, here -4.5, and 3e1 must arrive
    // as z = 30.
    ASSERT_TRUE(b.ParseText("v +1 -2 3e1\r\nv 1 0 0\nv 0 0 1 # tip\ng T\nt 0 1 2 -4.5\nb 0 1 7\r\n", error)) << error;
    EXPECT_EQ(b.GetVertexCount(), 3u);
    EXPECT_EQ(b.GetTriangleCount(), 1u);
    ZUN::CGrowableArray<uint8_t> out;
    ASSERT_TRUE(b.Build(out, error)) << error;
    CXR_AdjMap map;
    ASSERT_EQ(map.LoadFromMemory(out.Data(), out.Count()), 0) << map.GetLoadError();
    EXPECT_EQ(map.GetTriangle(0).m_fUpperHeight, -4.5f);
    EXPECT_EQ(map.GetVertices()[0].z, 30.0f);
}
