// The terrain's Bullet shape: the triangles of an adjacency map through its triangle grid,
// and the cells of a height map, for ray queries.
#include "libs/collisionlib/TerrainMeshShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/Terrain.h"

namespace {

// Room above the highest ground for bodies that jump.
constexpr float kHeadroom = 10.0f;
// How far from a query box a triangle's plane may pass and the triangle still be handed
// out. Ray and sweep tests only hit a triangle their path reaches (a sweep within a
// millimetre of it); 5 cm is far beyond the rounding of the plane and of their distances,
// even 5 km from the origin.
constexpr float kPlaneSlack = 0.05f;

// Whether the triangle's plane passes clear of the box, by more than the slack: then no
// path inside the box comes near the triangle. A degenerate triangle or a box too large
// to measure is never clear.
bool PlaneClearOfBox(const btVector3 (&corners)[3], const btVector3& aabbMin, const btVector3& aabbMax)
{
    const btVector3 n = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
    const btVector3 centre = (aabbMin + aabbMax) * btScalar(0.5);
    const btVector3 half = (aabbMax - aabbMin) * btScalar(0.5);
    const btVector3 a = n.absolute();
    const btScalar distance = btFabs(n.dot(centre - corners[0]));
    // The slack over the plane's scale: the sum of |n| over its axes is at least its length.
    const btScalar reach = a.dot(half) + kPlaneSlack * (a.x() + a.y() + a.z());
    return distance > reach;
}

void TriangleCorners(const CXR_StcTriangle& t, btVector3 (&o_corners)[3])
{
    for (int i = 0; i < 3; ++i) o_corners[i] = Physics::ToBt(t.GetCorner(i));
}

// Hands a height map's cell triangles to Bullet (part 0, the cell's material index).
class GridTriangleFeed final : public CollisionLib::GridTerrain::TriangleVisitor {
public:
    explicit GridTriangleFeed(btTriangleCallback* callback) : m_poCallback(callback) {}
    void Visit(const ZUN::GVector3 (&corners)[3], int materialIndex) override
    {
        btVector3 triangle[3] = {Physics::ToBt(corners[0]), Physics::ToBt(corners[1]), Physics::ToBt(corners[2])};
        m_poCallback->processTriangle(triangle, 0, materialIndex);
    }

private:
    btTriangleCallback* m_poCallback;
};

} // namespace

btTerrainMeshShape::btTerrainMeshShape(CollisionLib::Terrain* terrain) : m_poTerrain(terrain)
{
    m_shapeType = kTerrainShapeType;
    if (terrain) {
        const ZUN::GVector3& mn = terrain->GetBoundsMin();
        const ZUN::GVector3& mx = terrain->GetBoundsMax();
        m_boundsMin.setValue(mn.x, mn.y, mn.z);
        m_boundsMax.setValue(mx.x, mx.y, mx.z);
    }
    BuildGrid();
}

btTerrainMeshShape::~btTerrainMeshShape() = default;

void btTerrainMeshShape::getAabb(const btTransform&, btVector3& o_min, btVector3& o_max) const
{
    o_min = m_boundsMin;
    o_max = m_boundsMax;
    o_max.setY(o_max.y() + kHeadroom);
}

void btTerrainMeshShape::BuildGrid()
{
    const CXR_AdjMap* map = CXR_AdjMap::FromTerrain(m_poTerrain);
    if (!map || map->GetTriangleCount() <= 0) return;
    const int count = map->GetTriangleCount();
    // The triangles' own box also stands in for a map box that is empty (a damaged header
    // or an old file).
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    ZUN::CGrowableArray<CollisionLib::TerrainTriangleGrid::Box> boxes;
    // Each triangle's highest corner, as the box test of the triangles handed out finds it.
    ZUN::CGrowableArray<float> tops;
    if (!boxes.Resize(size_t(count)) || !tops.Resize(size_t(count))) {
        m_sIndexError = "terrain index: out of memory";
        return;
    }
    bool usable = false;
    for (int i = 0; i < count; ++i) {
        const CXR_StcTriangle& t = map->GetTriangle(i);
        if (!t.HasVertices() || t.m_vNormal.y == 0.0f) continue;
        btVector3 c[3];
        TriangleCorners(t, c);
        CollisionLib::TerrainTriangleGrid::Box& box = boxes[size_t(i)];
        box.x0 = box.x1 = t.m_apoVertex[0]->x;
        box.z0 = box.z1 = t.m_apoVertex[0]->z;
        btVector3 top = c[0];
        for (int k = 0; k < 3; ++k) {
            top.setMax(c[k]);
            box.x0 = std::min(box.x0, t.m_apoVertex[k]->x);
            box.x1 = std::max(box.x1, t.m_apoVertex[k]->x);
            box.z0 = std::min(box.z0, t.m_apoVertex[k]->z);
            box.z1 = std::max(box.z1, t.m_apoVertex[k]->z);
            mn.setMin(c[k]);
            mx.setMax(c[k]);
        }
        tops[size_t(i)] = (std::isnan(c[0].y()) || std::isnan(c[1].y()) || std::isnan(c[2].y()))
                              ? std::numeric_limits<float>::quiet_NaN()
                              : float(top.y());
        usable = true;
    }
    if (usable && (m_boundsMin.x() > m_boundsMax.x() || m_boundsMin.y() > m_boundsMax.y() ||
                   m_boundsMin.z() > m_boundsMax.z())) {
        m_boundsMin = mn;
        m_boundsMax = mx;
    }
    if (m_oGrid.Build(boxes, m_sIndexError) && m_oCeiling.Build(boxes, tops, m_sIndexError)) {
        m_poCeilingMap = map;
        m_uiCeilingGeneration = map->GetSurfaceGeneration();
    }
    if (!m_sIndexError.empty()) m_oGrid.Clear();
}

bool btTerrainMeshShape::CeilingHolds(const CXR_AdjMap* map) const
{
    return map && map == m_poCeilingMap && map->GetSurfaceGeneration() == m_uiCeilingGeneration && !m_oCeiling.Empty();
}

void btTerrainMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                             const btVector3& aabbMax) const
{
    if (const CollisionLib::GridTerrain* grid = CollisionLib::GridTerrain::FromTerrain(m_poTerrain)) {
        GridTriangleFeed feed(callback);
        grid->VisitTriangles(Physics::FromBt(aabbMin), Physics::FromBt(aabbMax), feed);
        return;
    }
    const CXR_AdjMap* map = CXR_AdjMap::FromTerrain(m_poTerrain);
    // The grid names the triangles of the map it was built over; a map reloaded with other
    // triangles is not searched.
    if (!map || !map->IsAvailable() || m_oGrid.Empty() || m_oGrid.GetItemCount() != size_t(map->GetTriangleCount()))
        return;
    // A box above the highest triangle of every cell it covers meets none in the box test below.
    if (CeilingHolds(map) && m_oCeiling.IsAbove(float(aabbMin.x()), float(aabbMax.x()), float(aabbMin.z()),
                                                float(aabbMax.z()), float(aabbMin.y())))
        return;
    // The grid passes over the triangles whose x and z extent misses the box by the boxes it
    // keeps, made from the vertices with the comparisons of btVector3's setMin and setMax: the
    // box test's own answer on those axes, found before the corners' heights are worked out.
    m_oGrid.QueryMeeting(float(aabbMin.x()), float(aabbMax.x()), float(aabbMin.z()), float(aabbMax.z()), [&](uint32_t item) {
        const int index = int(item);
        const CXR_StcTriangle& triangle = map->GetTriangle(index);
        btVector3 corners[3];
        TriangleCorners(triangle, corners);
        btVector3 tmin = corners[0], tmax = corners[0];
        for (int i = 1; i < 3; ++i) {
            tmin.setMin(corners[i]);
            tmax.setMax(corners[i]);
        }
        if (TestAabbAgainstAabb2(tmin, tmax, aabbMin, aabbMax) && !PlaneClearOfBox(corners, aabbMin, aabbMax))
            callback->processTriangle(corners, 0, index);
    });
}

bool btTerrainMeshShape::SweepMeetsNothing(const btConvexShape& cast, const btTransform& from, const btTransform& to,
                                           const btTransform& placed) const
{
    // In place, the sweep's box is the cast shape's box in its end basis around the segment
    // between the two origins. It is grown by a little more than any rounding of its sums
    // before it is held against the ceiling: a larger box is above the ceiling only when the
    // one the sweep asks for is.
    if (!CeilingHolds(m_poCeilingMap) || !(placed.getBasis() == btMatrix3x3::getIdentity()) || !placed.getOrigin().isZero())
        return false;
    btVector3 castMin, castMax;
    cast.getAabb(btTransform(to.getBasis()), castMin, castMax);
    btVector3 lo = from.getOrigin(), hi = from.getOrigin();
    lo.setMin(to.getOrigin());
    hi.setMax(to.getOrigin());
    lo += castMin;
    hi += castMax;
    auto down = [](btScalar v) { return float(v - (btScalar(1e-3) + btFabs(v) * btScalar(1e-5))); };
    auto up = [](btScalar v) { return float(v + (btScalar(1e-3) + btFabs(v) * btScalar(1e-5))); };
    return m_oCeiling.IsAbove(down(lo.x()), up(hi.x()), down(lo.z()), up(hi.z()), down(lo.y()));
}
