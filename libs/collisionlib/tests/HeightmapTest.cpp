// Height-map terrains: the big-endian layouts pinned byte by byte, the grid query with its
// clamping, tiles with absent members, the followers, and damaged files.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/HeightmapTerrainFollower.h"
#include "libs/collisionlib/MultiHeighMapTerrain.h"
#include "libs/collisionlib/MultiHeightmapTerrainFollower.h"

using SurfaceTest::Bytes;
using SurfaceTest::FollowerDeleter;
using SurfaceTest::FollowerPtr;
using SurfaceTest::SingleHeightMapFile;
using SurfaceTest::TiledHeightMapFile;

namespace {

// Loads the same grid as the first test for the tests that only query it. Each 16-bit sample holds
// the surface index in its top four bits and the height in the lower twelve, so 0x1000 is surface
// 1 at height 0 and 0x0FFF is surface 0 at full height, 100 in this box. A failed load is reported
// here but does not stop the calling test.
void LoadTwoByTwo(CollisionLib::HeighMapTerrain& map)
{
    // s00 = 0, s10 = 4095, s01 = 0, s11 = 4095; s00 on surface 1 (TARMAC).
    SurfaceTest::EnsureTestMaterials();
    const Bytes file = SingleHeightMapFile(2, 2, {0, 0, 0}, {10, 100, 10}, {0x1000, 0x0FFF, 0x0000, 0x0FFF});
    EXPECT_TRUE(map.LoadFromMemory(file.data.data(), file.Size())) << map.GetLoadError();
}

} // namespace

TEST(HeightMap, TwoByTwoGridGivesTheInterpolatedHeight)
{
    SurfaceTest::EnsureTestMaterials();
    const Bytes file = SingleHeightMapFile(2, 2, {0, 0, 0}, {10, 100, 10}, {0x1000, 0x0FFF, 0x0000, 0x0FFF});
    // The parts in order: version, surface count, 256 bytes of surface entries, five 4-byte grid
    // values, the two box corners as six floats, and four 2-byte samples, 316 bytes in all. The
    // damage offsets in DamagedFilesFailWithAReason rest on this layout.
    ASSERT_EQ(file.Size(), 4u + 4u + 256u + 20u + 24u + 8u);
    EXPECT_EQ(file.data[0], 0); // big-endian version 1
    EXPECT_EQ(file.data[3], 1);
    CollisionLib::HeighMapTerrain map;
    ASSERT_TRUE(map.LoadFromMemory(file.data.data(), file.Size())) << map.GetLoadError();
    // Column comes before row: (1, 0) is the second sample stored. With the arguments swapped, the
    // third one, 0, would be read.
    EXPECT_EQ(map.GetRawSample(1, 0), 0x0FFF);
    EXPECT_EQ(map.GetBoundsMax(), (ZUN::GVector3{10, 100, 10}));

    CollisionLib::HeightmapSample s;
    // Sample returns true for a point outside the grid, so false is the normal answer. Samples
    // stand 10 / 2 = 5 apart, box size over sample count, so x = 2.5 is halfway between column 0
    // at height 0 and column 1 at 100, which gives 50.
    EXPECT_FALSE(map.Sample(2.5f, 0.0f, s));
    EXPECT_FLOAT_EQ(s.height, 50.0f);
    // The surface is not blended as the height is: the point at column 0.5 takes the surface of
    // column 0, whose index is 1, while column 1 carries index 0.
    EXPECT_EQ(s.material, SurfaceTest::Material("TARMAC"));
    // The ground rises toward +x: the normal leans back toward -x.
    EXPECT_LT(s.normal.x, 0.0f);
    EXPECT_NEAR(s.normal.z, 0.0f, 1e-6f);
}

// The last column and row start no cell, so with samples 5 apart the usable ground ends at 5 on
// both axes although the box reaches 10. Sample still fills its result for a point beyond that,
// and its edge normal points back into the grid.
TEST(HeightMap, OutsidePointsAreClampedWithTheEdgeNormalOfTheLastCase)
{
    CollisionLib::HeighMapTerrain map;
    LoadTwoByTwo(map);
    struct Case {
        float x, z;
        bool outside;
        ZUN::GVector3 edge;
    };
    // Divide by the spacing of 5 to follow a case: x = -0.5 is column -0.1 and still inside, x =
    // -6 is column -1.2 and outside, x = 6 is column 1.2 and past the last cell. The corner case
    // leaves through both the x and z sides, and the z normal is the one that remains.
    const Case cases[] = {
        {2.5f, 2.5f, false, {}},
        {-0.5f, 2.0f, false, {}}, // x' in (-1, 0) truncates to column 0: inside
        {-6.0f, 2.0f, true, {1, 0, 0}},
        {6.0f, 2.0f, true, {-1, 0, 0}}, // column 1 has no right neighbour
        {2.0f, -6.0f, true, {0, 0, 1}},
        {2.0f, 7.0f, true, {0, 0, -1}},
        {-6.0f, 7.0f, true, {0, 0, -1}}, // a later case overwrites the earlier edge
    };
    for (const Case& c : cases) {
        CollisionLib::HeightmapSample s;
        EXPECT_EQ(map.Sample(c.x, c.z, s), c.outside) << c.x << "," << c.z;
        // The edge normal is compared only for outside points; the empty ones in the inside cases
        // are fillers.
        if (c.outside) {
            EXPECT_EQ(s.edgeNormal, c.edge) << c.x << "," << c.z;
        }
    }
    // Points far off the grid, and not-a-number, are clamped too.
    CollisionLib::HeightmapSample s;
    // Neither value fits an integer column or row, and such a float conversion is undefined in
    // C++, so the limits have to be applied before converting. The not-a-number below is harder
    // still: it compares false with both limits, so a plain "below or above" test would let it
    // through.
    EXPECT_TRUE(map.Sample(1e30f, -1e30f, s));
    EXPECT_TRUE(map.Sample(std::nanf(""), 2.0f, s));
}

TEST(HeightMap, FollowerClampsIntoTheBoxAndKeepsItsPositionAboveGround)
{
    CollisionLib::HeighMapTerrain map;
    LoadTwoByTwo(map);
    // The follower refers back to the map, which is declared first and is therefore destroyed
    // after it.
    FollowerPtr f(map.CreateFollowerAt(2.5f, 0.0f));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetTerrain(), &map);
    // Update returns true when it had to clamp, like Sample. Here the point is inside, but its y
    // of 20 is under the ground at 50: the follower is lifted to 50 and the height difference is
    // 50 - 20 = 30.
    EXPECT_FALSE(f->Update(ZUN::GVector3{2.5f, 20.0f, 0.0f}));
    EXPECT_EQ(f->GetPosition(), (ZUN::GVector3{2.5f, 50.0f, 0.0f}));
    EXPECT_FLOAT_EQ(f->GetHeightDifference(), 30.0f);
    EXPECT_TRUE(f->HasSurface());
    // x is clamped from -6 to 0, where the ground is at 0. A y of 90 is above it and is kept, so
    // the follower only pushes up and never pulls down to the ground here.
    EXPECT_TRUE(f->Update(ZUN::GVector3{-6.0f, 90.0f, 3.0f}));
    EXPECT_EQ(f->GetPosition().x, 0.0f);
    EXPECT_EQ(f->GetPosition().y, 90.0f);
    EXPECT_EQ(f->GetBorderNormal(), (ZUN::GVector3{1, 0, 0}));
    // Relocate answers the other way round from Update: true for a point inside the grid. It also
    // lifts y from 0 to the ground, which is why the restored position below has y = 50.
    EXPECT_TRUE(f->Relocate(ZUN::GVector3{2.5f, 0.0f, 0.0f}));
    EXPECT_EQ(f->GetTriangleIndex(), 0);

    CollisionLib::TerrainFollowerState state;
    f->SaveState(state);
    // Moves off the grid on both axes between saving and restoring, so a restore that left the
    // position alone would be noticed.
    f->Update(ZUN::GVector3{8.0f, 0.0f, 8.0f});
    f->RestoreState(state);
    EXPECT_EQ(f->GetPosition(), (ZUN::GVector3{2.5f, 50.0f, 0.0f}));
    FollowerPtr c(f->Clone());
    EXPECT_EQ(c->GetPosition(), f->GetPosition());
    EXPECT_EQ(c->GetSurfaceMaterial(), f->GetSurfaceMaterial());
}

TEST(TiledHeightMap, TileScaleAndOffsetGiveHeightsAndAbsentTilesReadZero)
{
    SurfaceTest::EnsureTestMaterials();
    // Two 2 x 2 tiles side by side along x; the second is absent.
    const Bytes file = TiledHeightMapFile(2, 2, 2, 1, {0, 0, 0}, {40, 1, 20}, {{2.0f, {2048, 2048, 2048, 2048}}, {-1.0f, {}}});
    // A present tile takes 16 bytes, two 4-byte values and four 2-byte samples, while the absent
    // one takes only the 4 bytes of its -1 mark. A reader that skipped a full tile there would run
    // past the end.
    ASSERT_EQ(file.Size(), 4u + 4u + 128u + 40u + 24u + (4u + 4u + 8u) + 4u);
    CollisionLib::MultiHeighMapTerrain map;
    ASSERT_TRUE(map.LoadFromMemory(file.data.data(), file.Size())) << map.GetLoadError();
    EXPECT_EQ(map.GetPresentTileCount(), 1u);
    EXPECT_EQ(map.GetTile(1, 0), nullptr);
    // The bounds are the box written in the file and are not widened by the tiles: the upper y
    // stays 1 although the ground sampled below lies at 11.
    EXPECT_EQ(map.GetBoundsMax(), (ZUN::GVector3{40, 1, 20}));

    CollisionLib::HeightmapSample s;
    // The columns run on across tiles: 2 tiles of 2 samples over 40 give a spacing of 10, so x = 5
    // is column 0.5 and x = 39 is column 3.9. All four corners of this cell hold the same sample,
    // so blending leaves the height as it is. Heights here divide by 4096, not by 4095 as in the
    // single map.
    EXPECT_FALSE(map.Sample(5.0f, 5.0f, s));
    EXPECT_FLOAT_EQ(s.height, 11.0f); // 10 + 2 x 2048/4096
    EXPECT_EQ(s.material, SurfaceTest::Material("TARMAC"));
    // Column 2 lies in the absent tile: height 0 there, blended with column 1.
    EXPECT_FALSE(map.Sample(25.0f, 5.0f, s));
    EXPECT_FLOAT_EQ(s.height, 0.0f);
    EXPECT_TRUE(map.Sample(39.0f, 5.0f, s)); // the last column has no right neighbour
    EXPECT_EQ(s.edgeNormal, (ZUN::GVector3{-1, 0, 0}));

    // The first present tile's centre: sample (1, 1) of tile (0, 0) = (10, 10).
    std::unique_ptr<CollisionLib::TerrainFollower, FollowerDeleter> f(map.CreateFollower());
    EXPECT_FLOAT_EQ(f->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(f->GetPosition().z, 10.0f);
}

TEST(HeightMapFiles, DamagedFilesFailWithAReason)
{
    const Bytes good = SingleHeightMapFile(2, 2, {0, 0, 0}, {10, 100, 10}, {0, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Searched for within the load error, not compared with all of it, so the text around it
        // may change.
        const char* reason;
    };
    std::vector<Case> cases;
    // Overwrites bytes in a copy of the good file without changing its length, so each case has
    // one fault and leaves the others alone. The offset plus the new bytes must stay within the
    // file, since std::copy does not check.
    auto patched = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> b = good.data;
        std::copy(with.begin(), with.end(), b.begin() + long(at));
        return b;
    };
    cases.push_back({"version 2", patched(0, {0, 0, 0, 2}), "version"});
    // The largest signed 32-bit count: multiplied by the size of an entry it would overflow 32
    // bits, so the count has to be refused before any size is worked out from it. The next case is
    // -1 when read as signed.
    cases.push_back({"huge surface count", patched(4, {0x7F, 0xFF, 0xFF, 0xFF}), "surface count"});
    cases.push_back({"negative surface count", patched(4, {0xFF, 0xFF, 0xFF, 0xFF}), "surface count"});
    // The grid values start at 8 + 256 = 264, after the version, the count and the surface
    // entries: the marks 1, 16 and 4 at 264, 268 and 272, then columns at 276 and rows at 280.
    cases.push_back({"grid mark 16 wrong", patched(8 + 256 + 4, {0, 0, 0, 17}), "1, 16, 4"});
    cases.push_back({"grid mark 4 wrong", patched(8 + 256 + 8, {0, 0, 0, 5}), "1, 16, 4"});
    cases.push_back({"one column", patched(8 + 256 + 12, {0, 0, 0, 1}), "2 x 2"});
    // 2 columns by 0x7FFFFFFF rows are 4294967294 samples, which just fits 32 unsigned bits, but
    // their size at 2 bytes each does not.
    cases.push_back({"huge rows", patched(8 + 256 + 16, {0x7F, 0xFF, 0xFF, 0xFF}), "sample count"});
    // The cuts fall in different parts: nothing at all, inside the version, the surface entries,
    // the second grid mark and the box corners, and one byte short of the last sample.
    for (size_t cut : {size_t(0), size_t(3), size_t(100), size_t(270), size_t(300), good.Size() - 1})
        cases.push_back({"truncated", std::vector<uint8_t>(good.data.begin(), good.data.begin() + long(cut)), ""});
    for (const Case& c : cases) {
        CollisionLib::HeighMapTerrain map;
        // For the cut at 0 the vector is empty and data() may be null, so the loader has to cope
        // with a null pointer of size 0.
        EXPECT_FALSE(map.LoadFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(map.GetLoadError().empty()) << c.what;
        EXPECT_NE(map.GetLoadError().find(c.reason), std::string::npos) << c.what << ": " << map.GetLoadError();
    }

    // The sound counterpart of the tiled cases below. It is loaded at the end, to show that they
    // fail for their changed values and not because of the way the file is put together.
    const Bytes tiled = TiledHeightMapFile(2, 2, 1, 1, {0, 0, 0}, {10, 1, 10}, {{1.0f, {1, 2, 3, 4}}});
    struct TiledCase {
        const char* what;
        Bytes bytes;
    };
    // 0x10000 by 0x10000 tiles is 2^32, which wraps to 0 in 32 bits and could pass for a small
    // file. The last case gives three samples to a tile that needs four.
    std::vector<TiledCase> tiledCases = {
        {"huge tile count", TiledHeightMapFile(2, 2, 0x10000, 0x10000, {0, 0, 0}, {10, 1, 10}, {{-1.0f, {}}})},
        {"zero tiles", TiledHeightMapFile(2, 2, 0, 1, {0, 0, 0}, {10, 1, 10}, {})},
        {"one sample across", TiledHeightMapFile(1, 2, 1, 1, {0, 0, 0}, {10, 1, 10}, {{1.0f, {1, 2}}})},
        {"tile samples missing", TiledHeightMapFile(2, 2, 1, 1, {0, 0, 0}, {10, 1, 10}, {{1.0f, {1, 2, 3}}})},
    };
    for (const TiledCase& c : tiledCases) {
        CollisionLib::MultiHeighMapTerrain map;
        EXPECT_FALSE(map.LoadFromMemory(c.bytes.data.data(), c.bytes.Size())) << c.what;
        EXPECT_FALSE(map.GetLoadError().empty()) << c.what;
    }
    CollisionLib::MultiHeighMapTerrain map;
    EXPECT_TRUE(map.LoadFromMemory(tiled.data.data(), tiled.Size())) << map.GetLoadError();
}

TEST(HeightMap, SurfaceIndexBeyondTheFilesListReadsNoMaterial)
{
    // 0xF000 is surface index 15 at height 0, and the point sampled below lies in that sample's
    // cell. The file still loads; the bad index shows only as a null material, so users of a
    // sample must allow for null.
    const Bytes file = SingleHeightMapFile(2, 2, {0, 0, 0}, {10, 1, 10}, {0xF000, 0, 0, 0});
    CollisionLib::HeighMapTerrain map;
    ASSERT_TRUE(map.LoadFromMemory(file.data.data(), file.Size()));
    CollisionLib::HeightmapSample s;
    map.Sample(1.0f, 1.0f, s);
    EXPECT_EQ(s.material, nullptr);
}

#include "libs/collisionlib/HeightmapBuilder.h"

// The ground description the track tools build height maps from (adjtool heightmap): the
// bytes are the file the samples give, and the terrain loaded from them answers the
// description's heights and surfaces; a description at fault is refused naming its line and
// key.
TEST(HeightMapBuilder, TheDescriptionsGroundLoadsAsTheTerrainWithItsRoadHillAndSurfaces)
{
    SurfaceTest::EnsureTestMaterials();
    CollisionLib::HeightmapBuilder builder;
    std::string error;
    ASSERT_TRUE(builder.ParseText("# a meadow\ngrid 4 3\nlower -8 -10 0\nupper 8 30 30\nsurface field GRASS\n"
                                  "surface road GRAVEL\nslope 0.1\nbase 0\nhill -8 0 4 5   # on the left\nroad -1 1 1\n",
                                  error))
        << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(bytes, error)) << error;
    // Columns at x -8, -4, 0, 4; rows at z 0, 10, 20. The base climbs 1 m in 10; the hill,
    // 5 m at (-8, 0), reaches no other sample; the road column keeps the base.
    auto code = [](float height) { return uint16_t(std::lround((height + 10.0f) / 40.0f * 4095.0f)); };
    // Stored row by row, x first. The height takes at most twelve bits, so OR-ing in 0x1000 sets
    // surface index 1, the road, without touching it.
    const std::vector<uint16_t> samples = {
        code(5.0f), code(0.0f), uint16_t(code(0.0f) | 0x1000), code(0.0f),
        code(1.0f), code(1.0f), uint16_t(code(1.0f) | 0x1000), code(1.0f),
        code(2.0f), code(2.0f), uint16_t(code(2.0f) | 0x1000), code(2.0f)};
    // The order of this list gives the surface indexes: field is 0 and road is 1, as in the
    // description.
    const Bytes expected = SingleHeightMapFile(4, 3, {-8, -10, 0}, {8, 30, 30}, samples, {{"field", "GRASS"}, {"road", "GRAVEL"}});
    EXPECT_EQ(bytes, expected.data);

    CollisionLib::HeighMapTerrain map;
    ASSERT_TRUE(map.LoadFromMemory(bytes.data(), bytes.size())) << map.GetLoadError();
    CollisionLib::HeightmapSample sample;
    EXPECT_FALSE(map.Sample(0.0f, 10.0f, sample));
    EXPECT_NEAR(sample.height, 1.0f, 0.01f);
    EXPECT_EQ(sample.material, SurfaceTest::Material("GRAVEL")) << "the road's surface";
    map.Sample(-8.0f, 0.0f, sample);
    EXPECT_NEAR(sample.height, 5.0f, 0.01f) << "the hill's top";
    EXPECT_EQ(sample.material, SurfaceTest::Material("GRASS"));

    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {"grid 1 4\n", "line 1: grid needs two whole numbers of samples, 2 to 1024"},
        {"grid 4 2000\n", "line 1: grid needs two whole numbers"},
        {"grid 4 4\nlower 0 0\n", "line 2: lower needs three numbers (metres)"},
        {"upper 0 nan 0\n", "line 1: upper needs three numbers"},
        {"slope 2\n", "line 1: slope needs a number from -1 to 1"},
        {"\nhill 0 0 0 5\n", "line 2: hill needs X Z, a radius above 0 and a height"},
        {"surface a GRASS\nroad 1 0 0\n", "line 2: road needs X0 below X1 and a surface index"},
        {"surface a GRASS\nroad 0 1 1\n", "line 2: road: surface 1 is not given before it"},
        {"surface a\n", "line 1: surface needs a source and a material name"},
        {"cliff 0 0\n", "line 1: cliff is no key of a height map"},
        {"patch 20 20 1\n", "line 1: patch needs whole metres SX and SZ (1 to 1024) and 2 to 256 texels"},
        {"patch 20 20 257\n", "line 1: patch needs whole metres"},
        {"patch 0 20 9\n", "line 1: patch needs whole metres"},
        {"patch 20.5 20 9\n", "line 1: patch needs whole metres"},
        {"\npatch 20 20\n", "line 2: patch needs whole metres"},
    };
    // A new builder for each text, so nothing read from one refused description can affect the
    // next.
    for (const auto& r : refused) {
        CollisionLib::HeightmapBuilder b;
        std::string why;
        EXPECT_FALSE(b.ParseText(r.text, why)) << r.text;
        EXPECT_NE(why.find(r.reason), std::string::npos) << r.text << " gave: " << why;
    }
    // Descriptions that read but cannot be built.
    const struct {
        const char* text;
        // The hill case has samples 2.5 apart. Its top is sample (2, 2), but the message names (2,
        // 1), which comes earlier in row order. The patch cases fail as 10 / 3 and 10 / 20 are not
        // whole, and as 1000 x 1000 patches exceed 4096.
        const char* reason;
    } unbuilt[] = {
        {"lower 0 0 0\nupper 1 1 1\nsurface a GRASS\n", "no grid"},
        {"grid 2 2\nlower 0 0 0\nupper 1 0 1\nsurface a GRASS\n", "upper corner not above the lower on every axis"},
        {"grid 2 2\nlower 0 0 0\nupper 10 10 10\n", "no surface"},
        {"grid 4 4\nlower 0 0 0\nupper 10 1 10\nsurface a GRASS\nhill 5 5 3 9\n",
         "sample (2, 1) at x 5.00, z 2.50: height 1.10 outside the box's 0.00 to 1.00"},
        {"grid 4 4\nlower 0 0 0\nupper 10 1 10\nsurface a GRASS\npatch 3 5 9\n",
         "line 5: patch: the box's x and z sizes are no whole numbers of patches"},
        {"grid 4 4\nlower 0 0 0\nupper 10 1 10\nsurface a GRASS\npatch 20 5 9\n",
         "line 5: patch: the box's x and z sizes are no whole numbers of patches"},
        {"grid 4 4\nlower 0 0 0\nupper 1000 1 1000\nsurface a GRASS\npatch 1 1 2\n", "line 5: patch: more than 4096 patches"},
    };
    for (const auto& u : unbuilt) {
        CollisionLib::HeightmapBuilder b;
        std::string why;
        ASSERT_TRUE(b.ParseText(u.text, why)) << why;
        std::vector<uint8_t> out;
        EXPECT_FALSE(b.Build(out, why)) << u.text;
        EXPECT_NE(why.find(u.reason), std::string::npos) << u.text << " gave: " << why;
    }
}

// The drawn ground's patches: the box cut into whole patches, counted both ways, with their
// pictures' texels; a description without the statement has none.
TEST(HeightMapBuilder, PatchesCutTheBoxIntoWholePatches)
{
    CollisionLib::HeightmapBuilder b;
    std::string why;
    // The box is 100 by 420, so patches of 20 by 20 give 100 / 20 = 5 across and 420 / 20 = 21
    // along. The corners are negative on the lower side, so the count must come from the
    // difference and not from the upper corner alone.
    ASSERT_TRUE(b.ParseText("grid 10 42\nlower -50 -8 -100\nupper 50 20 320\nsurface a GRASS\npatch 20 20 21\n", why)) << why;
    CollisionLib::HeightmapBuilder::PatchLayout layout;
    ASSERT_TRUE(b.HasPatches());
    ASSERT_TRUE(b.GetPatchLayout(layout, why)) << why;
    EXPECT_EQ(layout.across, 5u);
    EXPECT_EQ(layout.along, 21u);
    EXPECT_EQ(layout.texels, 21u);
    EXPECT_FLOAT_EQ(layout.sizeX, 20.0f);
    EXPECT_FLOAT_EQ(layout.sizeZ, 20.0f);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(b.Build(bytes, why)) << why;

    CollisionLib::HeightmapBuilder none;
    ASSERT_TRUE(none.ParseText("grid 2 2\nlower 0 0 0\nupper 10 1 10\nsurface a GRASS\n", why));
    EXPECT_FALSE(none.HasPatches());
    // Having no patches is not an error: the call returns false but leaves the text empty, which
    // is how a caller tells it from a layout that cannot be made.
    EXPECT_FALSE(none.GetPatchLayout(layout, why));
    EXPECT_TRUE(why.empty()) << why;
}
