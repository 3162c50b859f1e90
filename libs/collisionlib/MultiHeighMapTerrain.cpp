// The tiled height map: reading ".mht" files (big-endian, absent tiles allowed) and the
// grid query over tiles.
#include "libs/collisionlib/MultiHeighMapTerrain.h"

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

MultiHeighMapTerrain::MultiHeighMapTerrain() : GridTerrain(GetMultiHeightmapTerrainClassId()) {}

MultiHeighMapTerrain::~MultiHeighMapTerrain() { FreeTiles(); }

// The array holds raw pointers, so the tiles have to be deleted before it is emptied.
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

// Everything is read into locals, and members other than the error text change only after the last
// possible failure.
bool MultiHeighMapTerrain::LoadFromMemory(const void* data, size_t size)
{
    using namespace HeightmapFile;
    auto fail = [this](const char* why) {
        m_sLoadError = why;
        return false;
    };
    ZUN::ByteReader r(data, size);
    std::vector<TerrainSurface> surfaces;
    if (!ReadPreamble(r, "tiled height map", surfaces, m_sLoadError)) return false;
    // Declarators are evaluated left to right, which keeps the reads in file order. As arguments
    // of one call they would have no fixed order.
    const int32_t width = ReadI32BE(r), height = ReadI32BE(r);
    const int32_t tilesX = ReadI32BE(r), tilesZ = ReadI32BE(r);
    const int32_t reserved = ReadI32BE(r);
    // Two values are read and dropped to bring the reader to the origin.
    ReadI32BE(r);
    ReadI32BE(r);
    const ZUN::GVector3 origin = ReadVector3BE(r);
    const ZUN::GVector3 extent = ReadVector3BE(r);
    if (r.Failed()) return fail("tiled height map: truncated grid header");
    if (width < 1 || height < 1 || tilesX < 1 || tilesZ < 1 || width > kMaxSamplesPerAxis ||
        height > kMaxSamplesPerAxis || tilesX > kMaxSamplesPerAxis || tilesZ > kMaxSamplesPerAxis)
        return fail("tiled height map: tile size or tile count out of range");
    // The range check above makes the casts from signed values sound and bounds each product by
    // 2^40, well within 64 bits.
    const uint64_t totalX = uint64_t(width) * uint64_t(tilesX), totalZ = uint64_t(height) * uint64_t(tilesZ);
    // A query reads a 2 x 2 block of samples.
    if (totalX < 2 || totalZ < 2 || totalX > uint64_t(kMaxSamplesPerAxis) || totalZ > uint64_t(kMaxSamplesPerAxis))
        return fail("tiled height map: grid smaller than 2 x 2 or too large");
    // Every tile takes at least its 4-byte scale.
    const uint64_t tileCount = uint64_t(tilesX) * uint64_t(tilesZ);
    // Keeps a small file with a huge tile count from causing a huge reservation below.
    if (tileCount * 4 > r.Remaining()) return fail("tiled height map: tile count exceeds the file");

    ZUN::CGrowableArray<Tile*> tiles;
    // Each early return from here on must release the tiles read so far, as the array does not own
    // them.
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
        // Written as a negation so that NaN counts as absent along with negative scales. An absent
        // tile has neither offset nor samples in the file, while a scale of 0 is a present, flat
        // tile.
        if (!(scale >= 0.0f)) {
            tiles.PushBack(nullptr);
            continue;
        }
        const float offset = ReadFloatBE(r);
        // Samples take two bytes each, so a 64 x 64 tile needs 8192 more bytes. Checked before the
        // memory is requested.
        if (r.Failed() || tileSamples * 2 > r.Remaining()) {
            dropTiles();
            return fail("tiled height map: tile samples exceed the file");
        }
        Tile* tile = MemNew<Tile>();
        if (!tile || !tile->samples.Resize(size_t(tileSamples))) {
            // This tile is not in the array yet, so dropTiles would miss it.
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

    // The old tiles must go before the swap, because the local array that receives the old storage
    // would not delete them.
    FreeTiles();
    SetSurfaces(surfaces);
    m_oTiles.Swap(tiles);
    m_uiPresentTiles = present;
    m_uiTileWidth = uint32_t(width);
    m_uiTileHeight = uint32_t(height);
    m_uiTilesX = uint32_t(tilesX);
    m_uiTilesZ = uint32_t(tilesZ);
    m_iReserved = reserved;
    // Tile samples are heights already.
    SetGrid(uint32_t(totalX), uint32_t(totalZ), origin, extent, 1.0f, 0.0f);
    m_vBoundsMin = origin;
    m_vBoundsMax = origin + extent;
    m_sLoadError.clear();
    return true;
}

void MultiHeighMapTerrain::ReadSample(uint32_t c, uint32_t r, float& o_fHeight, uint32_t& o_uiSurface) const
{
    // Division picks the tile and the remainder picks the sample within it. With 4 x 4 tiles, 3
    // across, sample (9, 6) lies in tile 1 * 3 + 2 = 5, at position 2 * 4 + 1 = 9. The coordinates
    // are not range-checked.
    const Tile* tile = m_oTiles[size_t(r / m_uiTileHeight) * m_uiTilesX + c / m_uiTileWidth];
    if (!tile) {
        o_fHeight = 0.0f;
        o_uiSurface = 0;
        return;
    }
    const uint16_t raw = tile->samples[size_t(r % m_uiTileHeight) * m_uiTileWidth + c % m_uiTileWidth];
    // The low 12 bits are the height and the top 4 the surface. For 0x3800 with offset 10 and
    // scale 8, the code 2048 gives 10 + 8 * 0.5 = 14, on surface 3.
    o_fHeight = tile->offset + tile->scale * (float(raw & 0xFFF) * kTileCodeScale);
    o_uiSurface = raw >> 12;
}

// Corners are ordered along the column first, then the next row, and the surface is that of corner
// (c, r). Both c + 1 and r + 1 must lie inside the grid. Neighbours may fall in another tile, so
// each corner is looked up separately.
void MultiHeighMapTerrain::ReadCell(uint32_t c, uint32_t r, float (&o_values)[4], uint32_t& o_surface) const
{
    uint32_t unused;
    ReadSample(c, r, o_values[0], o_surface);
    ReadSample(c + 1, r, o_values[1], unused);
    ReadSample(c, r + 1, o_values[2], unused);
    ReadSample(c + 1, r + 1, o_values[3], unused);
}

GridTerrainFollower* MultiHeighMapTerrain::NewFollower() { return MemNew<MultiHeightmapTerrainFollower>(this); }

TerrainFollower* MultiHeighMapTerrain::CreateFollower()
{
    GridTerrainFollower* follower = NewFollower();
    if (!follower) return nullptr;
    ZUN::GVector3 start = (m_vBoundsMin + m_vBoundsMax) * 0.5f;
    // Starts the follower at the middle of the first present tile, in row order, since the centre
    // of the whole map may be a gap. For tile column 2 of width 4 that is sample 2 * 4 + 2 = 10,
    // times the cell size.
    for (uint32_t j = 0; j < m_uiTilesZ; ++j) {
        for (uint32_t i = 0; i < m_uiTilesX; ++i) {
            if (!m_oTiles[size_t(j) * m_uiTilesX + i]) continue;
            start.x = GetOrigin().x + float(i * m_uiTileWidth + m_uiTileWidth / 2) * GetCellSizeX();
            start.z = GetOrigin().z + float(j * m_uiTileHeight + m_uiTileHeight / 2) * GetCellSizeZ();
            follower->Update(start);
            return follower;
        }
    }
    // Reached when no tile is present: the query is made at the centre of the bounds.
    follower->Update(start);
    return follower;
}

} // namespace CollisionLib
