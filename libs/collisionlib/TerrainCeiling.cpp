// The terrain's ceiling grid: sized from the terrain's extent, each cell the highest top of
// the triangles whose boxes cover it.
#include "libs/collisionlib/TerrainCeiling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CollisionLib {

// Build writes each triangle's top into the cells its box covers, keeping the highest, and IsAbove
// holds a query's floor against the same cells. Both find cells through CellsOf, so a query that
// meets a triangle's box shares a cell with it. Triangles covering too many cells go into
// m_fWideTop instead, which a query within the extent must clear first. An empty grid, as Clear
// leaves it, makes IsAbove answer false.
void TerrainCeiling::Clear()
{
    m_oTop.Destroy();
    m_uiCellsX = m_uiCellsZ = 0;
    m_fWideTop = -std::numeric_limits<float>::infinity();
}

TerrainCeiling::CellRange TerrainCeiling::CellsOf(double x0, double x1, double z0, double z1) const
{
    // Any function of the coordinate that never decreases serves, the same for building and
    // asking: a product with the cells' inverse size, cut to a whole number.
    auto cell = [this](double v, double origin, uint32_t cells) -> uint32_t {
        const double f = (v - origin) * m_dInverseCellSize;
        // Written negated so that a NaN also lands in cell 0; converting it to an integer would be
        // undefined.
        if (!(f > 0.0)) return 0;
        if (f >= double(cells - 1)) return cells - 1;
        return uint32_t(f);
    };
    return {cell(x0, m_dMinX, m_uiCellsX), cell(x1, m_dMinX, m_uiCellsX), cell(z0, m_dMinZ, m_uiCellsZ),
            cell(z1, m_dMinZ, m_uiCellsZ)};
}

bool TerrainCeiling::Build(const ZUN::CGrowableArray<TerrainTriangleGrid::Box>& boxes,
                           const ZUN::CGrowableArray<float>& tops, ZUN::TString& o_error)
{
    Clear();
    const float inf = std::numeric_limits<float>::infinity();
    m_dMinX = m_dMinZ = std::numeric_limits<double>::infinity();
    m_dMaxX = m_dMaxZ = -std::numeric_limits<double>::infinity();
    const size_t count = std::min(boxes.Count(), tops.Count());
    for (size_t i = 0; i < count; ++i) {
        const TerrainTriangleGrid::Box& b = boxes[i];
        if (!b.IsUsable()) continue;
        m_dMinX = std::min(m_dMinX, double(b.x0));
        m_dMaxX = std::max(m_dMaxX, double(b.x1));
        m_dMinZ = std::min(m_dMinZ, double(b.z0));
        m_dMaxZ = std::max(m_dMaxZ, double(b.z1));
    }
    if (!(m_dMinX <= m_dMaxX)) return true; // nothing to cover: every query may meet
    const double w = m_dMaxX - m_dMinX, h = m_dMaxZ - m_dMinZ;
    // An extent of 4096 by 1024 gives max(2, 4, 1, 2) = 4, hence 1025 by 257 cells.
    const double cellSize = std::max({kMinCellSize, w / 1024.0, h / 1024.0, std::sqrt(w * h / double(kMostCells))});
    m_dInverseCellSize = 1.0 / cellSize;
    // The extra cell takes the far edge, and keeps one cell when the extent has no width.
    m_uiCellsX = uint32_t(w * m_dInverseCellSize) + 1;
    m_uiCellsZ = uint32_t(h * m_dInverseCellSize) + 1;
    if (!m_oTop.Resize(size_t(m_uiCellsX) * m_uiCellsZ)) {
        Clear();
        o_error = "terrain ceiling: out of memory";
        return false;
    }
    for (float& top : m_oTop) top = -inf;
    for (size_t i = 0; i < count; ++i) {
        const TerrainTriangleGrid::Box& b = boxes[i];
        if (!b.IsUsable()) continue;
        // std::max would drop a NaN and leave the cell too low; infinity makes queries there fail.
        const float top = std::isnan(tops[i]) ? inf : tops[i];
        const CellRange r = CellsOf(b.x0, b.x1, b.z0, b.z1);
        // With 2 m cells, a box from 0 to 16 on both axes covers 9 by 9 = 81 cells and goes to the
        // wide top.
        if (r.Count() > kMostCellsPerItem) {
            m_fWideTop = std::max(m_fWideTop, top);
            continue;
        }
        for (uint32_t cz = r.z0; cz <= r.z1; ++cz)
            for (uint32_t cx = r.x0; cx <= r.x1; ++cx) {
                float& cell = m_oTop[size_t(cz) * m_uiCellsX + cx];
                cell = std::max(cell, top);
            }
    }
    return true;
}

bool TerrainCeiling::IsAbove(float x0, float x1, float z0, float z1, float y) const
{
    // The negated test also turns away reversed and NaN boxes.
    if (m_oTop.Empty() || !(x0 <= x1 && z0 <= z1)) return false;
    // A box beside everything covered meets no triangle.
    if (double(x1) < m_dMinX || double(x0) > m_dMaxX || double(z1) < m_dMinZ || double(z0) > m_dMaxZ) return true;
    // A floor level with a top is not above it, and a NaN floor fails too.
    if (!(y > m_fWideTop)) return false;
    const CellRange r = CellsOf(x0, x1, z0, z1);
    if (r.Count() > kMostCellsPerQuery) return false;
    for (uint32_t cz = r.z0; cz <= r.z1; ++cz) {
        const float* row = &m_oTop[size_t(cz) * m_uiCellsX];
        // Cells without triangles hold minus infinity, so they stop no finite floor.
        for (uint32_t cx = r.x0; cx <= r.x1; ++cx)
            if (!(y > row[cx])) return false;
    }
    return true;
}

} // namespace CollisionLib
