// The terrain's Bullet shape: its triangle grid over an adjacency map, and the cells of a
// height map, for ray queries.
#include "libs/collisionlib/TerrainMeshShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/Terrain.h"

namespace {

// Room above the highest ground for bodies that jump.
constexpr float kHeadroom = 10.0f;
// Aim for a few triangles per grid cell.
constexpr float kTrianglesPerCell = 4.0f;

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
    // The grid spans the triangles' own box, which also stands in for a map box that is
    // empty (a damaged header).
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    int usable = 0;
    for (int i = 0; i < count; ++i) {
        const CXR_StcTriangle& t = map->GetTriangle(i);
        if (!t.HasVertices() || t.m_vNormal.y == 0.0f) continue;
        btVector3 c[3];
        TriangleCorners(t, c);
        for (const btVector3& p : c) {
            mn.setMin(p);
            mx.setMax(p);
        }
        ++usable;
    }
    if (!usable) return;
    if (m_boundsMin.x() > m_boundsMax.x() || m_boundsMin.y() > m_boundsMax.y() || m_boundsMin.z() > m_boundsMax.z()) {
        m_boundsMin = mn;
        m_boundsMax = mx;
    }
    float width = float(mx.x() - mn.x()), depth = float(mx.z() - mn.z());
    float area = std::max(width * depth, 1e-6f);
    m_fCellSize = std::max(std::sqrt(area * kTrianglesPerCell / float(usable)), 0.01f);
    m_iCellsX = std::clamp(int(width / m_fCellSize) + 1, 1, 4096);
    m_iCellsZ = std::clamp(int(depth / m_fCellSize) + 1, 1, 4096);
    m_fCellSize = std::max(width / float(m_iCellsX), depth / float(m_iCellsZ));
    if (!(m_fCellSize > 0.0f)) m_fCellSize = 1.0f;
    m_gridOriginX = float(mn.x());
    m_gridOriginZ = float(mn.z());

    const size_t cells = size_t(m_iCellsX) * size_t(m_iCellsZ);
    if (!m_oCellStart.Resize(cells + 1)) return;
    for (uint32_t& s : m_oCellStart) s = 0;
    // Two passes: count the triangles of each cell, then place them.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            uint32_t total = 0;
            for (size_t c = 0; c <= cells; ++c) {
                uint32_t n = m_oCellStart[c];
                m_oCellStart[c] = total;
                total += n;
            }
            if (!m_oCellItems.Resize(total)) {
                m_oCellStart.Destroy();
                return;
            }
        }
        ZUN::CGrowableArray<uint32_t> fill;
        if (pass == 1 && !fill.Assign(m_oCellStart)) return;
        for (int i = 0; i < count; ++i) {
            const CXR_StcTriangle& t = map->GetTriangle(i);
            if (!t.HasVertices() || t.m_vNormal.y == 0.0f) continue;
            float x0 = t.m_apoVertex[0]->x, x1 = x0, z0 = t.m_apoVertex[0]->z, z1 = z0;
            for (int k = 1; k < 3; ++k) {
                x0 = std::min(x0, t.m_apoVertex[k]->x);
                x1 = std::max(x1, t.m_apoVertex[k]->x);
                z0 = std::min(z0, t.m_apoVertex[k]->z);
                z1 = std::max(z1, t.m_apoVertex[k]->z);
            }
            int cx0, cx1, cz0, cz1;
            CellRange(x0, x1, z0, z1, cx0, cx1, cz0, cz1);
            for (int cz = cz0; cz <= cz1; ++cz)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    size_t c = size_t(cz) * size_t(m_iCellsX) + size_t(cx);
                    if (pass == 0) ++m_oCellStart[c];
                    else m_oCellItems[fill[c]++] = i;
                }
        }
    }
    m_oVisitStamp.Resize(size_t(count));
}

void btTerrainMeshShape::CellRange(float x0, float x1, float z0, float z1, int& o_cx0, int& o_cx1, int& o_cz0,
                                   int& o_cz1) const
{
    auto cell = [this](float v, float origin, int cells) {
        float f = (v - origin) / m_fCellSize;
        if (!(f > 0.0f)) return 0; // also NaN
        if (f >= float(cells - 1)) return cells - 1;
        return int(f);
    };
    o_cx0 = cell(x0, m_gridOriginX, m_iCellsX);
    o_cx1 = cell(x1, m_gridOriginX, m_iCellsX);
    o_cz0 = cell(z0, m_gridOriginZ, m_iCellsZ);
    o_cz1 = cell(z1, m_gridOriginZ, m_iCellsZ);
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
    if (!map || !map->IsAvailable() || m_oCellItems.Empty() || m_oVisitStamp.Count() != size_t(map->GetTriangleCount()))
        return;
    if (aabbMax.x() < m_gridOriginX || aabbMax.z() < m_gridOriginZ) return;
    if (++m_uiStamp == 0) {
        for (uint32_t& s : m_oVisitStamp) s = 0;
        m_uiStamp = 1;
    }
    int cx0, cx1, cz0, cz1;
    CellRange(float(aabbMin.x()), float(aabbMax.x()), float(aabbMin.z()), float(aabbMax.z()), cx0, cx1, cz0, cz1);
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx) {
            size_t c = size_t(cz) * size_t(m_iCellsX) + size_t(cx);
            for (uint32_t k = m_oCellStart[c]; k < m_oCellStart[c + 1]; ++k) {
                int index = m_oCellItems[k];
                if (m_oVisitStamp[size_t(index)] == m_uiStamp) continue;
                m_oVisitStamp[size_t(index)] = m_uiStamp;
                btVector3 corners[3];
                TriangleCorners(map->GetTriangle(index), corners);
                btVector3 tmin = corners[0], tmax = corners[0];
                for (int i = 1; i < 3; ++i) {
                    tmin.setMin(corners[i]);
                    tmax.setMax(corners[i]);
                }
                if (!TestAabbAgainstAabb2(tmin, tmax, aabbMin, aabbMax)) continue;
                callback->processTriangle(corners, 0, index);
            }
        }
}
