// Fuzz entry for the ".adj" loader: any bytes either load or fail with a reason; a map that
// loads is then walked over, so damaged links cannot hang or crash a follower.
#include <cstddef>
#include <cstdint>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/genericlib/Memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_AdjMap map;
    if (map.LoadFromMemory(data, size) != 0) return 0;
    CollisionLib::TerrainFollower* follower = map.CreateFollower();
    if (!follower) return 0;
    const ZUN::GVector3& lo = map.GetBoundsMin();
    const ZUN::GVector3& hi = map.GetBoundsMax();
    const ZUN::GVector3 targets[] = {{lo.x, 0.0f, lo.z}, {hi.x, 0.0f, hi.z}, {lo.x, 0.0f, hi.z},
                                     {1.0e6f, 0.0f, -1.0e6f}, {0.0f, 0.0f, 0.0f}};
    for (const ZUN::GVector3& t : targets) follower->Update(t);
    float forward = 0.0f, backward = 0.0f;
    int hint = -1;
    map.MeasureRoadExtent(targets[4], ZUN::GVector3{1.0f, 0.0f, 0.0f}, forward, backward, hint);
    MemDeleteObject(follower);
    return 0;
}
