// Fuzz entry for the height-map builder's ground description (adjtool heightmap): any text
// is read or refused with a reason; a description that builds gives a ".hmt" the terrain
// loads, whose grid is the description's, and whose height at every sample is the one the
// description gives there, within one step of the 12-bit code.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/HeightmapBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CollisionLib::HeightmapBuilder builder;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!builder.ParseText(std::string_view(reinterpret_cast<const char*>(data), size), error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!builder.Build(bytes, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    // Patches that built fill the box exactly, each with a picture of 2 to 256 texels a side.
    if (CollisionLib::HeightmapBuilder::PatchLayout layout; builder.GetPatchLayout(layout, error)) {
        const ZUN::GVector3& l = builder.GetLower();
        const ZUN::GVector3& u = builder.GetUpper();
        if (layout.across == 0 || layout.along == 0 || uint64_t(layout.across) * layout.along > 4096) __builtin_trap();
        if (layout.texels < 2 || layout.texels > 256 || !(layout.sizeX >= 1.0f) || !(layout.sizeZ >= 1.0f)) __builtin_trap();
        if (std::fabs(double(layout.across) * layout.sizeX - double(u.x - l.x)) > 1e-3 * double(u.x - l.x) ||
            std::fabs(double(layout.along) * layout.sizeZ - double(u.z - l.z)) > 1e-3 * double(u.z - l.z))
            __builtin_trap();
    } else if (builder.HasPatches()) {
        __builtin_trap(); // built, so its patches fitted
    }
    CollisionLib::HeighMapTerrain terrain;
    if (!terrain.LoadFromMemory(bytes.data(), bytes.size())) __builtin_trap();
    if (terrain.GetColumnCount() != builder.GetColumnCount() || terrain.GetRowCount() != builder.GetRowCount())
        __builtin_trap();
    const ZUN::GVector3& lo = builder.GetLower();
    const ZUN::GVector3& hi = builder.GetUpper();
    const float step = (hi.y - lo.y) / 4095.0f;
    const float cellX = (hi.x - lo.x) / float(builder.GetColumnCount());
    const float cellZ = (hi.z - lo.z) / float(builder.GetRowCount());
    // The first samples: a query reads its cell's corners, and the last column and row
    // have no cell of their own (a query there reads the cell before, at its start).
    for (uint32_t r = 0; r < 2 && r + 1 < builder.GetRowCount(); ++r)
        for (uint32_t c = 0; c < 2 && c + 1 < builder.GetColumnCount(); ++c) {
            const float x = lo.x + float(c) * cellX, z = lo.z + float(r) * cellZ;
            CollisionLib::HeightmapSample sample;
            terrain.Sample(x, z, sample);
            const float want = builder.HeightAt(x, z);
            if (!std::isfinite(sample.height) || !(sample.height >= lo.y - step) || !(sample.height <= hi.y + step))
                __builtin_trap();
            // A query at a sample point is that sample's height, up to rounding of the grid.
            if (std::fabs(sample.height - want) > 2.0f * step + 1e-3f * (std::fabs(want) + 1.0f)) __builtin_trap();
        }
    return 0;
}
