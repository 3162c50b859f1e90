// Helpers of the track-surface tests: little- and big-endian byte writers for pinning file
// and stream layouts, the catalogue materials the test maps name, small meshes and splines,
// and followers owned by the test.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/TerrainTriangleGrid.h"
#include "libs/network/base/BitStream.h"
#include "cmake/TestTempFolder.h"

namespace SurfaceTest {

struct Bytes {
    std::vector<uint8_t> data;
    bool bigEndian = false;

    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v)
    {
        if (bigEndian) {
            data.push_back(uint8_t(v >> 8));
            data.push_back(uint8_t(v));
        } else {
            data.push_back(uint8_t(v));
            data.push_back(uint8_t(v >> 8));
        }
        return *this;
    }
    Bytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(v >> (8 * (bigEndian ? 3 - i : i))));
        return *this;
    }
    Bytes& I32(int32_t v) { return U32(uint32_t(v)); }
    Bytes& F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Bytes& Text(const char* s)
    {
        while (*s) data.push_back(uint8_t(*s++));
        return *this;
    }
    Bytes& Zeros(size_t n)
    {
        data.insert(data.end(), n, 0);
        return *this;
    }
    // A zero-padded 64-byte name field.
    Bytes& Name64(const char* s)
    {
        const size_t n = std::strlen(s);
        Text(s);
        return Zeros(64 - n);
    }
    size_t Size() const { return data.size(); }
};

// The materials the test maps name, in the process-wide catalogue (added once).
inline void EnsureTestMaterials()
{
    CollisionLib::MaterialsCatalog* c = CollisionLib::MaterialsCatalog::GetInstance();
    for (const char* name : {"TARMAC", "GRASS", "GRAVEL"})
        if (!c->FindMaterial(ZUN::CObjectId(name))) c->AddMaterial(ZUN::CObjectId(name));
}

inline const CollisionLib::MaterialEntry* Material(const char* name)
{
    return CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId(name));
}

// A surface record of a height-map file: where it came from and its material's name.
struct HeightMapSurface {
    const char* source;
    const char* material;
};

// A single height map (".hmt"): version, surfaces, grid marks, N x M, box, samples (row
// after row), big-endian.
inline Bytes SingleHeightMapFile(int32_t n, int32_t m, ZUN::GVector3 lo, ZUN::GVector3 hi,
                                 const std::vector<uint16_t>& samples,
                                 const std::vector<HeightMapSurface>& surfaces = {{"field", "GRASS"},
                                                                                  {"road", "TARMAC"}})
{
    Bytes b;
    b.bigEndian = true;
    b.I32(1).I32(int32_t(surfaces.size()));
    for (const HeightMapSurface& s : surfaces) b.Name64(s.source).Name64(s.material);
    b.I32(1).I32(16).I32(4).I32(n).I32(m);
    b.F32(lo.x).F32(lo.y).F32(lo.z).F32(hi.x).F32(hi.y).F32(hi.z);
    for (uint16_t s : samples) b.U16(s);
    return b;
}

// A tiled height map (".mht") with one surface (road, TARMAC): W x H tiles, tilesX x tilesZ,
// then each tile: scale [offset samples].
inline Bytes TiledHeightMapFile(int32_t w, int32_t h, int32_t tx, int32_t tz, ZUN::GVector3 origin, ZUN::GVector3 size,
                                const std::vector<std::pair<float, std::vector<uint16_t>>>& tiles,
                                float offset = 10.0f)
{
    Bytes b;
    b.bigEndian = true;
    b.I32(1).I32(1).Name64("road").Name64("TARMAC");
    b.I32(1).I32(16).I32(4).I32(w).I32(h).I32(tx).I32(tz).I32(99).I32(0).I32(0);
    b.F32(origin.x).F32(origin.y).F32(origin.z).F32(size.x).F32(size.y).F32(size.z);
    for (const auto& [scale, samples] : tiles) {
        b.F32(scale);
        if (!(scale >= 0.0f)) continue;
        b.F32(offset);
        for (uint16_t s : samples) b.U16(s);
    }
    return b;
}

// A strip along +z: `columns` cells across (x from 0, `cell` wide), `rows` cells long, each
// vertex at the ground's height there. Column c's material is materials[c]; the outer long
// edges carry border code 7.
inline std::vector<uint8_t> BuildStrip(int columns, int rows, float cell, const std::vector<std::string>& materials,
                                       const std::function<float(float, float)>& ground)
{
    CollisionLib::AdjMapBuilder b;
    auto vid = [&](int c, int r) { return r * (columns + 1) + c; };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) b.AddVertex(ZUN::GVector3{c * cell, ground(c * cell, r * cell), r * cell});
    for (int c = 0; c < columns; ++c) {
        b.BeginGroup(materials[size_t(c)]);
        for (int r = 0; r < rows; ++r) {
            b.AddTriangle(vid(c, r), vid(c + 1, r), vid(c + 1, r + 1));
            b.AddTriangle(vid(c, r), vid(c + 1, r + 1), vid(c, r + 1));
        }
    }
    for (int r = 0; r < rows; ++r) {
        b.SetBorderCode(vid(0, r), vid(0, r + 1), 7);
        b.SetBorderCode(vid(columns, r), vid(columns, r + 1), 7);
    }
    ZUN::CGrowableArray<uint8_t> bytes;
    ZUN::TString error;
    if (!b.Build(bytes, error)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The same strip, flat at the given height.
inline std::vector<uint8_t> BuildStrip(int columns, int rows, float cell, const std::vector<std::string>& materials,
                                       float height = 0.0f)
{
    return BuildStrip(columns, rows, cell, materials, [height](float, float) { return height; });
}

// Rolling ground over a 60 m square of 3 m cells (x and z from 0), a metre up and down.
inline float Hills(float x, float z) { return std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.3f * std::sin(z * 0.5f); }

inline std::vector<uint8_t> RollingHillsMap()
{
    return BuildStrip(20, 20, 3.0f, std::vector<std::string>(20, "TARMAC"), Hills);
}

// The horizontal box of a grid item.
inline CollisionLib::TerrainTriangleGrid::Box GridBox(float x0, float x1, float z0, float z1)
{
    CollisionLib::TerrainTriangleGrid::Box b;
    b.x0 = x0;
    b.x1 = x1;
    b.z0 = z0;
    b.z1 = z1;
    return b;
}

// A fixed pseudo-random sequence in [0, 1) from the given seed.
struct Draws {
    explicit Draws(uint32_t seed) : state(seed) {}
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
    uint32_t state;
};

// A follower the test owns, given back to the pool it came from.
struct FollowerDeleter {
    void operator()(CollisionLib::TerrainFollower* f) const { MemDeleteObject(f); }
};
using FollowerPtr = std::unique_ptr<CollisionLib::TerrainFollower, FollowerDeleter>;

inline CXR_AdjMapFollower& AsAdj(const FollowerPtr& f) { return *static_cast<CXR_AdjMapFollower*>(f.get()); }

// A 12 m wide road of three 4 m columns (grass, tarmac, grass), 40 m long in 4 m cells,
// 2 m up, with followers made on it.
class StripMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureTestMaterials();
        const std::vector<uint8_t> bytes = BuildStrip(3, 10, 4.0f, {"GRASS", "TARMAC", "GRASS"}, 2.0f);
        ASSERT_EQ(map.LoadFromMemory(bytes.data(), bytes.size()), 0) << map.GetLoadError();
    }
    FollowerPtr At(float x, float z) { return FollowerPtr(map.CreateFollowerAt(x, z)); }

    CXR_AdjMap map;
};

// A fresh folder of the test's own under the temporary folder, made the working directory
// while the test runs and removed after it.
class WorkingFolderTest : public ::testing::Test {
protected:
    // The folder's name starts with the prefix and ends with the run's seed and the test's
    // name, so that runs side by side never share one.
    explicit WorkingFolderTest(const char* prefix) : m_prefix(prefix) {}
    void SetUp() override
    {
        const ::testing::UnitTest* run = ::testing::UnitTest::GetInstance();
        m_previous = std::filesystem::current_path();
        m_root = std::filesystem::path(QelTest::TempFolder()) /
                 (m_prefix + std::to_string(run->random_seed()) + "_" + run->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        std::filesystem::current_path(m_root);
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    std::string m_prefix;
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
};

// What a stream holds, up to its last written byte.
inline std::vector<uint8_t> StreamBytes(const NET::BitStream& s)
{
    return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
}

// A straight spline along +z: samples 1 apart, distances to end counting down to 0.
inline void MakeStraightSpline(CXR_SampledSpline& s, int samples)
{
    std::vector<CXR_SplineInfo> v(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        v[size_t(i)].m_vPosition = ZUN::GVector3{0, 0, float(i)};
        v[size_t(i)].m_fDistanceToEnd = float(samples - 1 - i);
    }
    s.Assign(v.data(), samples, float(samples - 1), false);
}

} // namespace SurfaceTest
