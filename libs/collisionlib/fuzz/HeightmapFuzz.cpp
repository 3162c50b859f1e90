// Fuzz entry for the height-map loaders (".hmt" and ".mht" read the same bytes): any input
// either loads or fails with a reason; a loaded grid is then queried inside and outside.
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/HeighMapTerrain.h"
#include "libs/collisionlib/MultiHeighMapTerrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/genericlib/Memory.h"

namespace {
template <typename Grid>
void Probe(Grid& grid)
{
    CollisionLib::TerrainFollower* f = grid.CreateFollower();
    if (!f) return;
    const ZUN::GVector3& lo = grid.GetBoundsMin();
    const ZUN::GVector3& hi = grid.GetBoundsMax();
    const ZUN::GVector3 points[] = {{lo.x, 0.0f, lo.z}, {hi.x, 0.0f, hi.z}, {-1.0e30f, 0.0f, 1.0e30f},
                                    {(lo.x + hi.x) * 0.5f, 0.0f, (lo.z + hi.z) * 0.5f}};
    for (const ZUN::GVector3& p : points) f->Update(p);
    MemDeleteObject(f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CollisionLib::HeighMapTerrain single;
    if (single.LoadFromMemory(data, size)) Probe(single);
    CollisionLib::MultiHeighMapTerrain tiled;
    if (tiled.LoadFromMemory(data, size)) Probe(tiled);
    return 0;
}
