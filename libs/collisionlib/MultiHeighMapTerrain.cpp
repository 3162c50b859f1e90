// The tiled height map: reading ".mht" files (big-endian, absent tiles allowed) and the
// grid query over tiles.
#include "libs/collisionlib/MultiHeighMapTerrain.h"

#include <cmath>
#include <vector>

#include "libs/collisionlib/HeightmapFile.h"
#include "libs/collisionlib/MultiHeightmapTerrainFollower.h"
#include "libs/collisionlib/TrackFile.h"

namespace CollisionLib {

namespace {
// Tiles scale their 12-bit codes by 1/4096 (the single map uses 1/4095).
constexpr float kTileCodeScale = 1.0f / 4096.0f;
// Far beyond any track, and small enough that sample indexes stay in range.
constexpr int32_t kMaxSamplesPerAxis = 1 << 20;
} // namespace

MultiHeighMapTerrain::MultiHeighMapTerrain()
    : Terrain(GetMultiHeightmapTerrainClassId(), ZUN::GVector3{0.0f, 1.0f, 0.0f}, ZUN::GVector3{0.0f, 0.0f, 0.0f})
{
}

MultiHeighMapTerrain::~MultiHeighMapTerrain() { FreeTiles(); }

void MultiHeighMapTerrain::FreeTiles()
{
    for (Tile* tile : m_oTiles) MemDeleteObject(tile);
    m_oTiles.Destroy();
    m_uiPresentTiles = 0;
}

bool MultiHeighMapTerrain::Load(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadTrackFile(path, bytes, m_sLoadError)) return false;
    return LoadFromMemory(bytes.data(), bytes.size());
}

bool MultiHeighMapTerrain::LoadFromMemory(const void* data, size_t size)
{
    using namespace HeightmapFile;
    auto fail = [this](const char* why) {
        m_sLoadError = why;
        return false;
    };
    ZUN::ByteReader r(data, size);
    const int32_t version = ReadI32BE(r);
    if (r.Failed()) return fail("tiled height map: empty file");
    if (version != 1) return fail("tiled height map: version is not 1");
    std::vector<TerrainSurface> surfaces;
    if (!ReadSurfaces(r, surfaces, m_sLoadError) || !ReadGridMarks(r, m_sLoadError)) return false;
    const int32_t width = ReadI32BE(r), height = ReadI32BE(r);
    const int32_t tilesX = ReadI32BE(r), tilesZ = ReadI32BE(r);
    const int32_t reserved = ReadI32BE(r);
    ReadI32BE(r);
    ReadI32BE(r);
    ZUN::GVector3 origin, extent;
    origin.x = ReadFloatBE(r);
    origin.y = ReadFloatBE(r);
    origin.z = ReadFloatBE(r);
    extent.x = ReadFloatBE(r);
    extent.y = ReadFloatBE(r);
    extent.z = ReadFloatBE(r);
    if (r.Failed()) return fail("tiled height map: truncated grid header");
    if (width < 1 || height < 1 || tilesX < 1 || tilesZ < 1 || width > kMaxSamplesPerAxis ||
        height > kMaxSamplesPerAxis || tilesX > kMaxSamplesPerAxis || tilesZ > kMaxSamplesPerAxis)
        return fail("tiled height map: tile size or tile count out of range");
    const uint64_t totalX = uint64_t(width) * uint64_t(tilesX), totalZ = uint64_t(height) * uint64_t(tilesZ);
    // A query reads a 2 x 2 block of samples.
    if (totalX < 2 || totalZ < 2 || totalX > uint64_t(kMaxSamplesPerAxis) || totalZ > uint64_t(kMaxSamplesPerAxis))
        return fail("tiled height map: grid smaller than 2 x 2 or too large");
    // Every tile takes at least its 4-byte scale.
    const uint64_t tileCount = uint64_t(tilesX) * uint64_t(tilesZ);
    if (tileCount * 4 > r.Remaining()) return fail("tiled height map: tile count exceeds the file");

    ZUN::CGrowableArray<Tile*> tiles;
    auto dropTiles = [&tiles]() {
        for (Tile* t : tiles) MemDeleteObject(t);
    };
    if (!tiles.Reserve(size_t(tileCount))) return fail("tiled height map: out of memory");
    const uint64_t tileSamples = uint64_t(width) * uint64_t(height);
    size_t present = 0;
    for (uint64_t k = 0; k < tileCount; ++k) {
        const float scale = ReadFloatBE(r);
        if (r.Failed()) {
            dropTiles();
            return fail("tiled height map: truncated tile list");
        }
        if (!(scale >= 0.0f)) {
            tiles.PushBack(nullptr);
            continue;
        }
        const float offset = ReadFloatBE(r);
        if (r.Failed() || tileSamples * 2 > r.Remaining()) {
            dropTiles();
            return fail("tiled height map: tile samples exceed the file");
        }
        Tile* tile = MemNew<Tile>();
        if (!tile || !tile->samples.Resize(size_t(tileSamples))) {
            MemDeleteObject(tile);
            dropTiles();
            return fail("tiled height map: out of memory");
        }
        tile->scale = scale;
        tile->offset = offset;
        for (uint64_t i = 0; i < tileSamples; ++i) tile->samples[size_t(i)] = ReadU16BE(r);
        tiles.PushBack(tile);
        ++present;
    }

    FreeTiles();
    m_oSurfaces.Destroy();
    m_oSurfaceIndex.Destroy();
    m_oSurfaces.Reserve(surfaces.size());
    for (const TerrainSurface& s : surfaces) m_oSurfaces.PushBack(s);
    for (const TerrainSurface& s : m_oSurfaces) m_oSurfaceIndex.PushBack(&s);
    m_oTiles.Swap(tiles);
    m_uiPresentTiles = present;
    m_uiTileWidth = uint32_t(width);
    m_uiTileHeight = uint32_t(height);
    m_uiTilesX = uint32_t(tilesX);
    m_uiTilesZ = uint32_t(tilesZ);
    m_iReserved = reserved;
    m_uiTotalX = uint32_t(totalX);
    m_uiTotalZ = uint32_t(totalZ);
    m_vOrigin = origin;
    m_vSize = extent;
    m_fScaleX = float(m_uiTotalX) / extent.x;
    m_fScaleZ = float(m_uiTotalZ) / extent.z;
    m_fCellSizeX = extent.x / float(m_uiTotalX);
    m_fCellSizeZ = extent.z / float(m_uiTotalZ);
    m_fCellArea = m_fCellSizeX * m_fCellSizeZ;
    m_vBoundsMin = origin;
    m_vBoundsMax = origin + extent;
    m_sLoadError.clear();
    return true;
}

void MultiHeighMapTerrain::ReadSample(uint32_t c, uint32_t r, float& o_fHeight, uint32_t& o_uiSurface) const
{
    const Tile* tile = m_oTiles[size_t(r / m_uiTileHeight) * m_uiTilesX + c / m_uiTileWidth];
    if (!tile) {
        o_fHeight = 0.0f;
        o_uiSurface = 0;
        return;
    }
    const uint16_t raw = tile->samples[size_t(r % m_uiTileHeight) * m_uiTileWidth + c % m_uiTileWidth];
    o_fHeight = tile->offset + tile->scale * (float(raw & 0xFFF) * kTileCodeScale);
    o_uiSurface = raw >> 12;
}

bool MultiHeighMapTerrain::Sample(float x, float z, HeightmapSample& o_sample) const
{
    o_sample = HeightmapSample{};
    if (m_uiTotalX < 2 || m_uiTotalZ < 2) {
        o_sample.outside = true;
        return true;
    }
    const float xs = (x - m_vOrigin.x) * m_fScaleX;
    const float zs = (z - m_vOrigin.z) * m_fScaleZ;
    int64_t c = HeightmapFile::CellOf(xs), r = HeightmapFile::CellOf(zs);
    const float fx = xs - std::floor(xs), fz = zs - std::floor(zs);
    if (c < 0) {
        o_sample.edgeNormal = ZUN::GVector3{1.0f, 0.0f, 0.0f};
        o_sample.outside = true;
        c = 0;
    }
    if (c >= int64_t(m_uiTotalX) - 1) {
        o_sample.edgeNormal = ZUN::GVector3{-1.0f, 0.0f, 0.0f};
        o_sample.outside = true;
        c = int64_t(m_uiTotalX) - 2;
    }
    if (r < 0) {
        o_sample.edgeNormal = ZUN::GVector3{0.0f, 0.0f, 1.0f};
        o_sample.outside = true;
        r = 0;
    }
    if (r >= int64_t(m_uiTotalZ) - 1) {
        o_sample.edgeNormal = ZUN::GVector3{0.0f, 0.0f, -1.0f};
        o_sample.outside = true;
        r = int64_t(m_uiTotalZ) - 2;
    }
    float s00, s10, s01, s11;
    uint32_t surface, unused;
    ReadSample(uint32_t(c), uint32_t(r), s00, surface);
    ReadSample(uint32_t(c + 1), uint32_t(r), s10, unused);
    ReadSample(uint32_t(c), uint32_t(r + 1), s01, unused);
    ReadSample(uint32_t(c + 1), uint32_t(r + 1), s11, unused);
    const float left = s00 + (s01 - s00) * fz;
    const float right = s10 + (s11 - s10) * fz;
    const float bottom = s00 + (s10 - s00) * fx;
    const float top = s01 + (s11 - s01) * fx;
    ZUN::GVector3 n{(left - right) * m_fCellSizeZ, m_fCellArea, (bottom - top) * m_fCellSizeX};
    const float length = std::sqrt(n.LengthSq());
    o_sample.normal = length > 0.0f ? n * (1.0f / length) : ZUN::GVector3{0.0f, 1.0f, 0.0f};
    o_sample.height = bottom + (top - bottom) * fz;
    // A surface index beyond the file's list reads as no material.
    o_sample.material = surface < m_oSurfaces.Count() ? m_oSurfaces[surface].material : nullptr;
    return o_sample.outside;
}

TerrainFollower* MultiHeighMapTerrain::CreateFollower()
{
    MultiHeightmapTerrainFollower* follower = MemNew<MultiHeightmapTerrainFollower>(this);
    if (!follower) return nullptr;
    ZUN::GVector3 start = (m_vBoundsMin + m_vBoundsMax) * 0.5f;
    for (uint32_t j = 0; j < m_uiTilesZ; ++j) {
        for (uint32_t i = 0; i < m_uiTilesX; ++i) {
            if (!m_oTiles[size_t(j) * m_uiTilesX + i]) continue;
            start.x = m_vOrigin.x + float(i * m_uiTileWidth + m_uiTileWidth / 2) * m_fCellSizeX;
            start.z = m_vOrigin.z + float(j * m_uiTileHeight + m_uiTileHeight / 2) * m_fCellSizeZ;
            follower->Update(start);
            return follower;
        }
    }
    follower->Update(start);
    return follower;
}

TerrainFollower* MultiHeighMapTerrain::CreateFollowerAt(float x, float z)
{
    MultiHeightmapTerrainFollower* follower = MemNew<MultiHeightmapTerrainFollower>(this);
    if (follower) follower->Update(ZUN::GVector3{x, (m_vBoundsMin.y + m_vBoundsMax.y) * 0.5f, z});
    return follower;
}

} // namespace CollisionLib
