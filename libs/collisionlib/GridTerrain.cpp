// The height-map grid query, and the triangles of its cells that ray queries test.
#include "libs/collisionlib/GridTerrain.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/GridTerrainFollower.h"
#include "libs/collisionlib/HeightmapFile.h"

namespace CollisionLib {

// Answers point and box queries against a regular grid of height samples. SetGrid has to run
// first, since it derives the scales and cell sizes that both queries use; SetSurfaces supplies
// the list that turns a cell's surface index into a material. Sample and VisitTriangles both find
// cells from world x and z, fetch four raw corner heights and a surface index through ReadCell,
// and apply the height scale and offset themselves. A grid with fewer than two samples on a side
// has no cells, so Sample reports outside and VisitTriangles visits nothing.
GridTerrain::GridTerrain(const ZUN::CObjectId& classId)
    : Terrain(classId, ZUN::GVector3{0.0f, 1.0f, 0.0f}, ZUN::GVector3{0.0f, 0.0f, 0.0f})
{
}

GridTerrain::~GridTerrain() = default;

const GridTerrain* GridTerrain::FromTerrain(const Terrain* terrain)
{
    if (!terrain) return nullptr;
    const ZUN::CObjectId& kind = terrain->GetClassId();
    // The class id is what justifies the static cast: only these two kinds are taken to be grids,
    // and any other terrain gives null.
    return kind == GetHeightmapTerrainClassId() || kind == GetMultiHeightmapTerrainClassId()
               ? static_cast<const GridTerrain*>(terrain)
               : nullptr;
}

void GridTerrain::SetGrid(uint32_t samplesX, uint32_t samplesZ, const ZUN::GVector3& origin, const ZUN::GVector3& size,
                          float heightScale, float heightOffset)
{
    m_uiSamplesX = samplesX;
    m_uiSamplesZ = samplesZ;
    m_vOrigin = origin;
    // 512 samples over a size of 1024 give a scale of 0.5 cells per unit and a cell size of 2.
    // Sizes and sample counts are both divisors, so none may be zero.
    m_fScaleX = float(samplesX) / size.x;
    m_fScaleZ = float(samplesZ) / size.z;
    m_fCellSizeX = size.x / float(samplesX);
    m_fCellSizeZ = size.z / float(samplesZ);
    m_fCellArea = m_fCellSizeX * m_fCellSizeZ;
    m_fHeightScale = heightScale;
    m_fHeightOffset = heightOffset;
}

void GridTerrain::SetSurfaces(const std::vector<TerrainSurface>& surfaces)
{
    m_oSurfaces.Destroy();
    m_oSurfaceIndex.Destroy();
    m_oSurfaces.Reserve(surfaces.size());
    for (const TerrainSurface& s : surfaces) m_oSurfaces.PushBack(s);
    // Pointers into the list are taken only after it is complete, as growing it could move the
    // elements. Any later change to the list needs this index rebuilt.
    for (const TerrainSurface& s : m_oSurfaces) m_oSurfaceIndex.PushBack(&s);
}

const MaterialEntry* GridTerrain::SurfaceMaterial(uint32_t surface) const
{
    // A surface index beyond the file's list reads as no material.
    return surface < m_oSurfaces.Count() ? m_oSurfaces[surface].material : nullptr;
}

bool GridTerrain::Sample(float x, float z, HeightmapSample& o_sample) const
{
    o_sample = HeightmapSample{};
    if (m_uiSamplesX < 2 || m_uiSamplesZ < 2) {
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
    // A cell needs the sample after it too, so with 512 samples the last cell is 510; 511 counts
    // as outside and reads cell 510.
    if (c + 1 >= int64_t(m_uiSamplesX)) {
        o_sample.edgeNormal = ZUN::GVector3{-1.0f, 0.0f, 0.0f};
        o_sample.outside = true;
        c = int64_t(m_uiSamplesX) - 2;
    }
    // Tested after x, so beyond a corner of the grid the z edge's normal is the one kept. The edge
    // normals point back into the grid.
    if (r < 0) {
        o_sample.edgeNormal = ZUN::GVector3{0.0f, 0.0f, 1.0f};
        o_sample.outside = true;
        r = 0;
    }
    if (r + 1 >= int64_t(m_uiSamplesZ)) {
        o_sample.edgeNormal = ZUN::GVector3{0.0f, 0.0f, -1.0f};
        o_sample.outside = true;
        r = int64_t(m_uiSamplesZ) - 2;
    }
    // Corner order is x first, then z: s00, s10, s01, s11.
    float v[4];
    uint32_t surface;
    ReadCell(uint32_t(c), uint32_t(r), v, surface);
    const float s00 = v[0], s10 = v[1], s01 = v[2], s11 = v[3];
    const float left = s00 + (s01 - s00) * fz;
    const float right = s10 + (s11 - s10) * fz;
    const float bottom = s00 + (s10 - s00) * fx;
    const float top = s01 + (s11 - s01) * fx;
    // A cell of 2 by 2 that rises by 2 along x, with height scale 1, gives (-4, 4, 0), the normal
    // of a 45 degree slope. The height offset cancels out of the differences and is not needed.
    ZUN::GVector3 n{(left - right) * m_fCellSizeZ * m_fHeightScale, m_fCellArea,
                    (bottom - top) * m_fCellSizeX * m_fHeightScale};
    const float length = std::sqrt(n.LengthSq());
    o_sample.normal = length > 0.0f ? n * (1.0f / length) : ZUN::GVector3{0.0f, 1.0f, 0.0f};
    o_sample.height = (bottom + (top - bottom) * fz) * m_fHeightScale + m_fHeightOffset;
    o_sample.material = SurfaceMaterial(surface);
    return o_sample.outside;
}

void GridTerrain::VisitTriangles(const ZUN::GVector3& boxMin, const ZUN::GVector3& boxMax,
                                 TriangleVisitor& visitor) const
{
    if (m_uiSamplesX < 2 || m_uiSamplesZ < 2) return;
    // The cells from the one holding the box's low corner to the one holding its high
    // corner, kept to cells that have samples on all four corners.
    const int64_t lastX = int64_t(m_uiSamplesX) - 2, lastZ = int64_t(m_uiSamplesZ) - 2;
    // With the origin at 0 and a scale of 0.5, a box from 3 to 7 covers cells 1 to 3, both ends
    // included.
    const int64_t c0 = HeightmapFile::CellOf(std::floor((boxMin.x - m_vOrigin.x) * m_fScaleX));
    const int64_t c1 = HeightmapFile::CellOf(std::floor((boxMax.x - m_vOrigin.x) * m_fScaleX));
    const int64_t r0 = HeightmapFile::CellOf(std::floor((boxMin.z - m_vOrigin.z) * m_fScaleZ));
    const int64_t r1 = HeightmapFile::CellOf(std::floor((boxMax.z - m_vOrigin.z) * m_fScaleZ));
    // A box wholly beside the grid is dropped before the loops clamp their ranges to it.
    if (c1 < 0 || r1 < 0 || c0 > lastX || r0 > lastZ) return;
    for (int64_t r = std::max<int64_t>(r0, 0); r <= std::min(r1, lastZ); ++r) {
        for (int64_t c = std::max<int64_t>(c0, 0); c <= std::min(c1, lastX); ++c) {
            float v[4];
            uint32_t surface;
            ReadCell(uint32_t(c), uint32_t(r), v, surface);
            // Heights become world heights first, since the box they are compared with is in world
            // units.
            for (float& h : v) h = h * m_fHeightScale + m_fHeightOffset;
            const float low = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
            const float high = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
            if (high < boxMin.y || low > boxMax.y) continue;
            // Neighbouring cells compute their shared corners alike, so no ray slips between.
            const float x0 = m_vOrigin.x + float(c) * m_fCellSizeX, x1 = m_vOrigin.x + float(c + 1) * m_fCellSizeX;
            const float z0 = m_vOrigin.z + float(r) * m_fCellSizeZ, z1 = m_vOrigin.z + float(r + 1) * m_fCellSizeZ;
            const ZUN::GVector3 p00{x0, v[0], z0}, p10{x1, v[1], z0}, p01{x0, v[2], z1}, p11{x1, v[3], z1};
            const MaterialEntry* material = SurfaceMaterial(surface);
            const int index = material ? material->index : kNoMaterialIndex;
            // Both triangles share the diagonal from p00 to p11 and wind so that their normals
            // point up. Sample blends all four corners instead, so the two can differ inside a
            // cell: with heights 0, 1, 1, 0 its centre is 0.5, but 0 on the diagonal.
            const ZUN::GVector3 first[3] = {p00, p11, p10};
            const ZUN::GVector3 second[3] = {p00, p01, p11};
            visitor.Visit(first, index);
            visitor.Visit(second, index);
        }
    }
}

TerrainFollower* GridTerrain::CreateFollowerAt(float x, float z)
{
    GridTerrainFollower* follower = NewFollower();
    // The follower is placed at once, at half the height of the terrain's bounds because the
    // caller gives only x and z. A null from NewFollower is passed on.
    if (follower) follower->Update(ZUN::GVector3{x, (m_vBoundsMin.y + m_vBoundsMax.y) * 0.5f, z});
    return follower;
}

} // namespace CollisionLib
