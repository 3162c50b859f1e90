// The single height map: reading ".hmt" files (big-endian) and its samples as grid values.
#include "libs/collisionlib/HeighMapTerrain.h"

#include <vector>

#include "libs/collisionlib/HeightmapFile.h"
#include "libs/collisionlib/HeightmapTerrainFollower.h"
#include "libs/collisionlib/TrackFile.h"

namespace CollisionLib {

namespace {
// A sample's 12-bit code as a fraction of the box's height (the tiled map uses 1/4096).
constexpr float kCodeScale = 1.0f / 4095.0f;
} // namespace

HeighMapTerrain::HeighMapTerrain() : GridTerrain(GetHeightmapTerrainClassId()) {}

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
    std::vector<TerrainSurface> surfaces;
    if (!ReadPreamble(r, "height map", surfaces, m_sLoadError)) return false;
    const int32_t columns = ReadI32BE(r), rows = ReadI32BE(r);
    const ZUN::GVector3 lower = ReadVector3BE(r);
    const ZUN::GVector3 upper = ReadVector3BE(r);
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

    SetSurfaces(surfaces);
    m_oSamples.Swap(samples);
    // Codes are fractions of the box's height above its floor.
    const ZUN::GVector3 boxSize = upper - lower;
    SetGrid(uint32_t(columns), uint32_t(rows), lower, boxSize, boxSize.y, lower.y);
    m_vBoundsMin = lower;
    m_vBoundsMax = upper;
    m_sLoadError.clear();
    return true;
}

void HeighMapTerrain::ReadCell(uint32_t c, uint32_t r, float (&o_values)[4], uint32_t& o_surface) const
{
    const size_t columns = GetSamplesX();
    const size_t base = size_t(r) * columns + c;
    const uint16_t raw00 = m_oSamples[base];
    o_values[0] = float(raw00 & 0xFFF) * kCodeScale;
    o_values[1] = float(m_oSamples[base + 1] & 0xFFF) * kCodeScale;
    o_values[2] = float(m_oSamples[base + columns] & 0xFFF) * kCodeScale;
    o_values[3] = float(m_oSamples[base + columns + 1] & 0xFFF) * kCodeScale;
    o_surface = raw00 >> 12;
}

GridTerrainFollower* HeighMapTerrain::NewFollower() { return MemNew<HeightmapTerrainFollower>(this); }

TerrainFollower* HeighMapTerrain::CreateFollower()
{
    GridTerrainFollower* follower = NewFollower();
    if (follower) follower->Update((m_vBoundsMin + m_vBoundsMax) * 0.5f);
    return follower;
}

} // namespace CollisionLib
