// Finds the terrain triangles near a horizontal box for ray queries: a stack of grids over
// x and z, each twice as coarse as the one below. A triangle sits in the finest level where
// it covers at most 2 x 2 cells, so a long sliver or a triangle spanning the whole track
// costs four entries, not one per cell it crosses; the index stays linear in the triangle
// count whatever the map's shape.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace CollisionLib {

class TerrainTriangleGrid {
public:
    // The horizontal box of one triangle. A box that is empty or not finite takes no part.
    struct Box {
        float x0 = 1.0f;
        float x1 = 0.0f;
        float z0 = 1.0f;
        float z1 = 0.0f;

        bool IsUsable() const
        {
            return x0 <= x1 && z0 <= z1 && std::isfinite(x0) && std::isfinite(x1) && std::isfinite(z0) &&
                   std::isfinite(z1);
        }
    };

    // Most cells one triangle is entered in.
    static constexpr size_t kMaxCellsPerItem = 4;
    // Triangles per cell aimed at on the finest level.
    static constexpr double kItemsPerCell = 2.0;

    // Indexes the boxes, item i being box i. False, with the reason and an empty index, when
    // the memory cannot be had or there are more items than an index can name.
    bool Build(const ZUN::CGrowableArray<Box>& boxes, ZUN::TString& o_error);
    void Clear();

    // Calls visit(item) once for every indexed item that may meet the box (a cell of the
    // item's level meets it); the caller tests the item itself. Nothing for a box that is
    // not a box (NaN) or lies outside everything indexed.
    template <typename Visit>
    void Query(float x0, float x1, float z0, float z1, Visit&& visit) const;
    // The same walk, handing over only the items whose own box meets the query box (a
    // shared edge or corner meets it), in the order Query hands them over. Each cell entry
    // keeps its item's box, so an item that misses is passed over without reading it.
    template <typename Visit>
    void QueryMeeting(float x0, float x1, float z0, float z1, Visit&& visit) const;

    bool Empty() const { return m_oItems.Empty(); }
    // The items the index was built over, those that take no part included.
    size_t GetItemCount() const { return m_iItemCount; }
    // Entries over all cells, and cells over all levels: both stay within a fixed multiple
    // of the item count.
    size_t GetEntryCount() const { return m_oItems.Count(); }
    size_t GetCellCount() const { return m_oCellStart.Empty() ? 0 : m_oCellStart.Count() - 1; }
    size_t GetLevelCount() const { return m_oLevels.Count(); }

private:
    struct Level {
        double cellSize = 1.0;
        uint32_t cellsX = 1;
        uint32_t cellsZ = 1;
        size_t firstCell = 0; // of this level in m_oCellStart
        size_t entries = 0;   // none: the level is skipped by queries
    };
    // An item in one cell, with its box.
    struct Entry {
        uint32_t item;
        Box box;
    };
    struct CellRange {
        uint32_t x0, x1, z0, z1;
        size_t Count() const { return size_t(x1 - x0 + 1) * size_t(z1 - z0 + 1); }
    };

    CellRange CellsOf(const Level& level, double x0, double x1, double z0, double z1) const;
    // The finest level where the box covers at most kMaxCellsPerItem cells.
    size_t LevelOf(const Box& box, CellRange& o_cells) const;

    ZUN::CGrowableArray<Level> m_oLevels;
    // Starts a query's visit marks and calls visit(entry) for the entries of the cells the
    // query box meets, level by level, each row of cells from low x to high, each cell's
    // entries in their order.
    template <typename Visit>
    void EachEntry(float x0, float x1, float z0, float z1, Visit&& visit) const;

    // Cell c holds m_oItems[m_oCellStart[c] .. m_oCellStart[c + 1]).
    ZUN::CGrowableArray<size_t> m_oCellStart;
    ZUN::CGrowableArray<Entry> m_oItems;
    size_t m_iItemCount = 0;
    // The box of everything indexed; the grids start at its low corner.
    double m_dMinX = 0.0, m_dMaxX = 0.0, m_dMinZ = 0.0, m_dMaxZ = 0.0;
    // Marks items already visited by the current query (an item may sit in four cells).
    mutable ZUN::CGrowableArray<uint32_t> m_oVisitStamp;
    mutable uint32_t m_uiStamp = 0;
};

template <typename Visit>
void TerrainTriangleGrid::EachEntry(float x0, float x1, float z0, float z1, Visit&& visit) const
{
    if (m_oItems.Empty() || !(x0 <= x1 && z0 <= z1)) return;
    if (double(x1) < m_dMinX || double(x0) > m_dMaxX || double(z1) < m_dMinZ || double(z0) > m_dMaxZ) return;
    if (++m_uiStamp == 0) {
        for (uint32_t& s : m_oVisitStamp) s = 0;
        m_uiStamp = 1;
    }
    for (const Level& level : m_oLevels) {
        if (!level.entries) continue;
        const CellRange r = CellsOf(level, x0, x1, z0, z1);
        for (uint32_t cz = r.z0; cz <= r.z1; ++cz) {
            const size_t row = level.firstCell + size_t(cz) * level.cellsX;
            for (size_t c = row + r.x0; c <= row + r.x1; ++c)
                for (size_t k = m_oCellStart[c]; k < m_oCellStart[c + 1]; ++k) visit(m_oItems[k]);
        }
    }
}

template <typename Visit>
void TerrainTriangleGrid::Query(float x0, float x1, float z0, float z1, Visit&& visit) const
{
    EachEntry(x0, x1, z0, z1, [&](const Entry& e) {
        if (m_oVisitStamp[e.item] == m_uiStamp) return;
        m_oVisitStamp[e.item] = m_uiStamp;
        visit(e.item);
    });
}

template <typename Visit>
void TerrainTriangleGrid::QueryMeeting(float x0, float x1, float z0, float z1, Visit&& visit) const
{
    // A box that misses does so from every cell it sits in: it need not be marked.
    EachEntry(x0, x1, z0, z1, [&](const Entry& e) {
        if (e.box.x0 > x1 || e.box.x1 < x0 || e.box.z0 > z1 || e.box.z1 < z0) return;
        if (m_oVisitStamp[e.item] == m_uiStamp) return;
        m_oVisitStamp[e.item] = m_uiStamp;
        visit(e.item);
    });
}

} // namespace CollisionLib
