// The single height map: reading ".hmt" files (big-endian) and the bilinear grid query.
#include "libs/collisionlib/HeighMapTerrain.h"

#include <cmath>
#include <vector>

#include "libs/collisionlib/HeightmapFile.h"
#include "libs/collisionlib/HeightmapTerrainFollower.h"
#include "libs/collisionlib/TrackFile.h"

namespace CollisionLib {

namespace HeightmapFile {

bool ReadSurfaces(ZUN::ByteReader& r, std::vector<TerrainSurface>& o_surfaces, ZUN::TString& o_error)
{
    const int32_t count = ReadI32BE(r);
    if (r.Failed() || count < 0 || uint64_t(count) * 128 > r.Remaining()) {
        o_error = "height map: surface count exceeds the file";
        return false;
    }
    o_surfaces.resize(size_t(count));
    for (TerrainSurface& s : o_surfaces) {
        char name[64];
        r.ReadBytes(name, sizeof name);
        name[63] = 0;
        s.sourceName = std::string_view(name);
        r.ReadBytes(name, sizeof name);
        name[63] = 0;
        s.materialName = std::string_view(name);
        s.material = Terrain::LookUpMaterial(s.materialName.view());
    }
    return true;
}

bool ReadGridMarks(ZUN::ByteReader& r, ZUN::TString& o_error)
{
    const int32_t a = ReadI32BE(r), b = ReadI32BE(r), c = ReadI32BE(r);
    if (r.Failed()) {
        o_error = "height map: truncated grid header";
        return false;
    }
    if (a != 1 || b != 16 || c != 4) {
        o_error = "height map: grid header is not 1, 16, 4";
        return false;
    }
    return true;
}

} // namespace HeightmapFile

namespace {
constexpr float kCodeScale = 1.0f / 4095.0f;
} // namespace

HeighMapTerrain::HeighMapTerrain()
    : Terrain(GetHeightmapTerrainClassId(), ZUN::GVector3{0.0f, 1.0f, 0.0f}, ZUN::GVector3{0.0f, 0.0f, 0.0f})
{
}

HeighMapTerrain::~HeighMapTerrain() = default;

bool HeighMapTerrain::Load(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadTrackFile(path, bytes, m_sLoadError)) return false;
    return LoadFromMemory(bytes.data(), bytes.size());
}

bool HeighMapTerrain::LoadFromMemory(const void* data, size_t size)
{
    using namespace HeightmapFile;
    ZUN::ByteReader r(data, size);
    const int32_t version = ReadI32BE(r);
    if (r.Failed()) {
        m_sLoadError = "height map: empty file";
        return false;
    }
    if (version != 1) {
        m_sLoadError = "height map: version is not 1";
        return false;
    }
    std::vector<TerrainSurface> surfaces;
    if (!ReadSurfaces(r, surfaces, m_sLoadError) || !ReadGridMarks(r, m_sLoadError)) return false;
    const int32_t columns = ReadI32BE(r), rows = ReadI32BE(r);
    ZUN::GVector3 lower, upper;
    lower.x = ReadFloatBE(r);
    lower.y = ReadFloatBE(r);
    lower.z = ReadFloatBE(r);
    upper.x = ReadFloatBE(r);
    upper.y = ReadFloatBE(r);
    upper.z = ReadFloatBE(r);
    if (r.Failed()) {
        m_sLoadError = "height map: truncated grid header";
        return false;
    }
    // A query reads a 2 x 2 block of samples, so a grid needs two of each.
    if (columns < 2 || rows < 2) {
        m_sLoadError = "height map: grid smaller than 2 x 2";
        return false;
    }
    if (uint64_t(columns) * uint64_t(rows) * 2 > r.Remaining()) {
        m_sLoadError = "height map: sample count exceeds the file";
        return false;
    }
    const size_t count = size_t(columns) * size_t(rows);
    ZUN::CGrowableArray<uint16_t> samples;
    if (!samples.Resize(count)) {
        m_sLoadError = "height map: out of memory";
        return false;
    }
    for (size_t i = 0; i < count; ++i) samples[i] = ReadU16BE(r);

    m_oSurfaces.Destroy();
    m_oSurfaceIndex.Destroy();
    m_oSurfaces.Reserve(surfaces.size());
    for (const TerrainSurface& s : surfaces) m_oSurfaces.PushBack(s);
    for (const TerrainSurface& s : m_oSurfaces) m_oSurfaceIndex.PushBack(&s);
    m_uiColumns = uint32_t(columns);
    m_uiRows = uint32_t(rows);
    m_oSamples.Swap(samples);
    m_vLower = lower;
    m_vUpper = upper;
    m_vSize = upper - lower;
    m_fCellSizeX = m_vSize.x / float(m_uiColumns);
    m_fCellSizeZ = m_vSize.z / float(m_uiRows);
    m_fCellArea = m_fCellSizeX * m_fCellSizeZ;
    m_fScaleX = float(m_uiColumns) / m_vSize.x;
    m_fScaleZ = float(m_uiRows) / m_vSize.z;
    m_vBoundsMin = lower;
    m_vBoundsMax = upper;
    m_sLoadError.clear();
    return true;
}

bool HeighMapTerrain::Sample(float x, float z, HeightmapSample& o_sample) const
{
    o_sample = HeightmapSample{};
    if (m_uiColumns < 2 || m_uiRows < 2) {
        o_sample.outside = true;
        return true;
    }
    const float xs = (x - m_vLower.x) * m_fScaleX;
    const float zs = (z - m_vLower.z) * m_fScaleZ;
    int64_t c = HeightmapFile::CellOf(xs), r = HeightmapFile::CellOf(zs);
    const float fx = xs - std::floor(xs), fz = zs - std::floor(zs);
    if (c < 0) {
        o_sample.edgeNormal = ZUN::GVector3{1.0f, 0.0f, 0.0f};
        o_sample.outside = true;
        c = 0;
    }
    if (c + 1 >= int64_t(m_uiColumns)) {
        o_sample.edgeNormal = ZUN::GVector3{-1.0f, 0.0f, 0.0f};
        o_sample.outside = true;
        c = int64_t(m_uiColumns) - 2;
    }
    if (r < 0) {
        o_sample.edgeNormal = ZUN::GVector3{0.0f, 0.0f, 1.0f};
        o_sample.outside = true;
        r = 0;
    }
    if (r + 1 >= int64_t(m_uiRows)) {
        o_sample.edgeNormal = ZUN::GVector3{0.0f, 0.0f, -1.0f};
        o_sample.outside = true;
        r = int64_t(m_uiRows) - 2;
    }
    const size_t base = size_t(r) * m_uiColumns + size_t(c);
    const uint16_t raw00 = m_oSamples[base];
    const float s00 = float(raw00 & 0xFFF) * kCodeScale;
    const float s10 = float(m_oSamples[base + 1] & 0xFFF) * kCodeScale;
    const float s01 = float(m_oSamples[base + m_uiColumns] & 0xFFF) * kCodeScale;
    const float s11 = float(m_oSamples[base + m_uiColumns + 1] & 0xFFF) * kCodeScale;
    const float left = s00 + (s01 - s00) * fz;
    const float right = s10 + (s11 - s10) * fz;
    const float bottom = s00 + (s10 - s00) * fx;
    const float top = s01 + (s11 - s01) * fx;
    ZUN::GVector3 n{(left - right) * m_fCellSizeZ * m_vSize.y, m_fCellArea, (bottom - top) * m_fCellSizeX * m_vSize.y};
    const float length = std::sqrt(n.LengthSq());
    o_sample.normal = length > 0.0f ? n * (1.0f / length) : ZUN::GVector3{0.0f, 1.0f, 0.0f};
    o_sample.height = (bottom + (top - bottom) * fz) * m_vSize.y + m_vLower.y;
    // A surface index beyond the file's list reads as no material.
    const size_t surface = raw00 >> 12;
    o_sample.material = surface < m_oSurfaces.Count() ? m_oSurfaces[surface].material : nullptr;
    return o_sample.outside;
}

TerrainFollower* HeighMapTerrain::CreateFollower()
{
    HeightmapTerrainFollower* follower = MemNew<HeightmapTerrainFollower>(this);
    if (follower) {
        const ZUN::GVector3 centre = (m_vBoundsMin + m_vBoundsMax) * 0.5f;
        follower->Update(centre);
    }
    return follower;
}

TerrainFollower* HeighMapTerrain::CreateFollowerAt(float x, float z)
{
    HeightmapTerrainFollower* follower = MemNew<HeightmapTerrainFollower>(this);
    if (follower) follower->Update(ZUN::GVector3{x, (m_vBoundsMin.y + m_vBoundsMax.y) * 0.5f, z});
    return follower;
}

} // namespace CollisionLib
