// Fuzz entry for the ".adj" loader: any bytes either load or fail with a reason; a map that
// loads is then walked over, so damaged links cannot hang or crash a follower, and becomes
// the world's terrain shape, whose triangle grid must stay bounded and answer queries.
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/TerrainMeshShape.h"
#include "libs/genericlib/Memory.h"

namespace {

struct CountTriangles final : btTriangleCallback {
    void processTriangle(btVector3*, int, int) override { ++count; }
    size_t count = 0;
};

// What the shape must feed for a box, found the slow way: every triangle with a finite
// horizontal box and a height whose corners' box meets it.
size_t CountByHand(const CXR_AdjMap& map, const btVector3& boxMin, const btVector3& boxMax)
{
    size_t count = 0;
    for (int i = 0; i < map.GetTriangleCount(); ++i) {
        const CXR_StcTriangle& t = map.GetTriangle(i);
        if (!t.HasVertices() || t.m_vNormal.y == 0.0f) continue;
        CollisionLib::TerrainTriangleGrid::Box box;
        box.x0 = box.x1 = t.m_apoVertex[0]->x;
        box.z0 = box.z1 = t.m_apoVertex[0]->z;
        for (const CXR_AdjVertex* v : t.m_apoVertex) {
            box.x0 = std::min(box.x0, v->x);
            box.x1 = std::max(box.x1, v->x);
            box.z0 = std::min(box.z0, v->z);
            box.z1 = std::max(box.z1, v->z);
        }
        if (!box.IsUsable()) continue;
        btVector3 lo = Physics::ToBt(t.GetCorner(0)), hi = lo;
        for (int k = 1; k < 3; ++k) {
            lo.setMin(Physics::ToBt(t.GetCorner(k)));
            hi.setMax(Physics::ToBt(t.GetCorner(k)));
        }
        count += TestAabbAgainstAabb2(lo, hi, boxMin, boxMax) ? 1 : 0;
    }
    return count;
}

} // namespace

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

    btTerrainMeshShape shape(&map);
    const CollisionLib::TerrainTriangleGrid& grid = shape.GetTriangleGrid();
    if (grid.GetEntryCount() > CollisionLib::TerrainTriangleGrid::kMaxCellsPerItem * size_t(map.GetTriangleCount()))
        __builtin_trap();
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 middle = Physics::ToBt(map.GetTriangle(0).GetCentroidOnPlane());
    const btVector3 reach(1.0f, 1.0f, 1.0f);
    const std::pair<btVector3, btVector3> queries[] = {{mn, mx}, {mn, mn}, {middle - reach, middle + reach}};
    for (const auto& [lo, hi] : queries) {
        // Bullet asks only for boxes; a damaged header can give an empty one.
        if (!(lo.x() <= hi.x() && lo.y() <= hi.y() && lo.z() <= hi.z())) continue;
        CountTriangles fed;
        shape.processAllTriangles(&fed, lo, hi);
        if (fed.count != CountByHand(map, lo, hi)) __builtin_trap();
    }
    return 0;
}
