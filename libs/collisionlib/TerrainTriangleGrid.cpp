// The terrain's triangle grid for ray queries: sizing the levels from the triangle count,
// and the two passes (count, then place) that fill the cells.
#include "libs/collisionlib/TerrainTriangleGrid.h"

#include <algorithm>
#include <limits>

namespace CollisionLib {

void TerrainTriangleGrid::Clear()
{
    m_oLevels.Destroy();
    m_oCellStart.Destroy();
    m_oItems.Destroy();
    m_oVisitStamp.Destroy();
    m_iItemCount = 0;
    m_uiStamp = 0;
}

TerrainTriangleGrid::CellRange TerrainTriangleGrid::CellsOf(const Level& level, double x0, double x1, double z0,
                                                            double z1) const
{
    auto cell = [&level](double v, double origin, uint32_t cells) -> uint32_t {
        const double f = std::floor((v - origin) / level.cellSize);
        if (!(f > 0.0)) return 0;
        if (f >= double(cells - 1)) return cells - 1;
        return uint32_t(f);
    };
    return {cell(x0, m_dMinX, level.cellsX), cell(x1, m_dMinX, level.cellsX), cell(z0, m_dMinZ, level.cellsZ),
            cell(z1, m_dMinZ, level.cellsZ)};
}

size_t TerrainTriangleGrid::LevelOf(const Box& box, CellRange& o_cells) const
{
    // The top level is a single cell, so the search always ends.
    for (size_t l = 0; l < m_oLevels.Count(); ++l) {
        o_cells = CellsOf(m_oLevels[l], box.x0, box.x1, box.z0, box.z1);
        if (o_cells.Count() <= kMaxCellsPerItem) return l;
    }
    return m_oLevels.Count() - 1;
}

bool TerrainTriangleGrid::Build(const ZUN::CGrowableArray<Box>& boxes, ZUN::TString& o_error)
{
    Clear();
    auto fail = [this, &o_error](const char* why) {
        Clear();
        o_error = why;
        return false;
    };
    const size_t count = boxes.Count();
    // Items are named by 32-bit numbers, and a stamp of every item is kept.
    if (count >= size_t(std::numeric_limits<uint32_t>::max()))
        return fail("terrain index: more triangles than the index can name");

    size_t usable = 0;
    m_dMinX = m_dMinZ = std::numeric_limits<double>::infinity();
    m_dMaxX = m_dMaxZ = -std::numeric_limits<double>::infinity();
    for (const Box& b : boxes) {
        if (!b.IsUsable()) continue;
        m_dMinX = std::min(m_dMinX, double(b.x0));
        m_dMaxX = std::max(m_dMaxX, double(b.x1));
        m_dMinZ = std::min(m_dMinZ, double(b.z0));
        m_dMaxZ = std::max(m_dMaxZ, double(b.z1));
        ++usable;
    }
    m_iItemCount = count;
    if (!usable) return true;

    // The finest cells: about kItemsPerCell items each over the box's area, but never so
    // thin that one side gets more cells than there are items' worth. Then cells along x
    // times cells along z stays below 3 * target + 1 for any box.
    const double width = m_dMaxX - m_dMinX, depth = m_dMaxZ - m_dMinZ;
    const double target = std::max(1.0, std::floor(double(usable) / kItemsPerCell));
    double cellSize = std::max({std::sqrt(width * depth / target), width / target, depth / target});
    if (!(cellSize > 0.0) || !std::isfinite(cellSize)) cellSize = 1.0;
    Level level;
    level.cellSize = cellSize;
    level.cellsX = uint32_t(std::min(std::floor(width / cellSize) + 1.0, target + 1.0));
    level.cellsZ = uint32_t(std::min(std::floor(depth / cellSize) + 1.0, target + 1.0));
    size_t cells = 0;
    for (;;) {
        level.firstCell = cells;
        cells += size_t(level.cellsX) * size_t(level.cellsZ);
        if (!m_oLevels.PushBack(level)) return fail("terrain index: out of memory");
        if (level.cellsX == 1 && level.cellsZ == 1) break;
        level.cellsX = (level.cellsX + 1) / 2;
        level.cellsZ = (level.cellsZ + 1) / 2;
        level.cellSize *= 2.0;
    }
    if (!m_oCellStart.Resize(cells + 1)) return fail("terrain index: out of memory");
    for (size_t& s : m_oCellStart) s = 0;

    // Count the entries of each cell, then place the items.
    auto forEachCell = [this, &boxes](auto&& enter) {
        for (size_t i = 0; i < boxes.Count(); ++i) {
            if (!boxes[i].IsUsable()) continue;
            CellRange r;
            Level& l = m_oLevels[LevelOf(boxes[i], r)];
            l.entries += r.Count();
            for (uint32_t cz = r.z0; cz <= r.z1; ++cz)
                for (uint32_t cx = r.x0; cx <= r.x1; ++cx)
                    enter(l.firstCell + size_t(cz) * l.cellsX + cx, uint32_t(i));
        }
    };
    forEachCell([this](size_t c, uint32_t) { ++m_oCellStart[c]; });
    size_t total = 0;
    for (size_t& s : m_oCellStart) {
        const size_t n = s;
        s = total;
        total += n;
    }
    ZUN::CGrowableArray<size_t> fill;
    if (!m_oItems.Resize(total) || !fill.Assign(m_oCellStart) || !m_oVisitStamp.Resize(count))
        return fail("terrain index: out of memory");
    for (Level& l : m_oLevels) l.entries = 0;
    forEachCell([this, &fill, &boxes](size_t c, uint32_t item) { m_oItems[fill[c]++] = Entry{item, boxes[item]}; });
    for (uint32_t& s : m_oVisitStamp) s = 0;
    return true;
}

} // namespace CollisionLib
