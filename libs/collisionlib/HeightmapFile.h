// What the two height-map files share: big-endian reads, the surface list at their start
// and the grid query's cell arithmetic.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "libs/collisionlib/Terrain.h"
#include "libs/genericlib/ByteReader.h"
#include "platform/engine/Math.h"

namespace CollisionLib::HeightmapFile {

inline uint32_t ReadU32BE(ZUN::ByteReader& r) { return __builtin_bswap32(r.ReadU32()); }
inline int32_t ReadI32BE(ZUN::ByteReader& r) { return int32_t(ReadU32BE(r)); }
inline uint16_t ReadU16BE(ZUN::ByteReader& r) { return __builtin_bswap16(r.ReadU16()); }
inline float ReadFloatBE(ZUN::ByteReader& r)
{
    const uint32_t bits = ReadU32BE(r);
    float f;
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
}

inline ZUN::GVector3 ReadVector3BE(ZUN::ByteReader& r)
{
    ZUN::GVector3 v;
    v.x = ReadFloatBE(r);
    v.y = ReadFloatBE(r);
    v.z = ReadFloatBE(r);
    return v;
}

// The start of both files: the version (must be 1), the surface list and the grid marks.
// False with the reason, which names the file's kind, when any of them is wrong.
bool ReadPreamble(ZUN::ByteReader& r, const char* kind, std::vector<TerrainSurface>& o_surfaces, ZUN::TString& o_error);

// The surface list: a count, then records of 64 bytes source name and 64 bytes material
// name. False with the reason when it does not fit the file.
bool ReadSurfaces(ZUN::ByteReader& r, std::vector<TerrainSurface>& o_surfaces, ZUN::TString& o_error);

// The fixed grid header values every height-map file carries.
bool ReadGridMarks(ZUN::ByteReader& r, ZUN::TString& o_error);

// The cell column (or row) of a scaled coordinate, truncated toward zero. Values that are
// not numbers or lie far outside any grid come back as -1 or a large column, so that the
// query clamps them like any outside point.
inline int64_t CellOf(float scaled)
{
    if (!(scaled == scaled)) return -1;
    if (scaled < -1.0e9f) return -1;
    if (scaled > 1.0e9f) return int64_t(1) << 40;
    return int64_t(scaled);
}

} // namespace CollisionLib::HeightmapFile
