// The highest ground over each cell of a coarse horizontal grid of the terrain: a query box
// whose floor lies above the ceiling of every cell it covers meets no triangle, which the
// chassis' sweeps (a sphere at the chassis' centre, well above the road) mostly are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

#include "libs/collisionlib/TerrainTriangleGrid.h"
#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace CollisionLib {

class TerrainCeiling {
public:
    // About the most cells the grid has (at most 1,025 a side); cells are at least
    // kMinCellSize across.
    static constexpr size_t kMostCells = size_t(1) << 20;
    static constexpr double kMinCellSize = 2.0;
    // A triangle covering more cells than this raises one ceiling over the whole terrain.
    static constexpr size_t kMostCellsPerItem = 64;
    // A query covering more cells than this is not looked at (the answer is "may meet").
    static constexpr size_t kMostCellsPerQuery = 64;

    // Builds over the triangles' horizontal boxes (those that are no boxes take no part, as
    // in the triangle grid) and their highest corners: a top that is not a number counts as
    // infinitely high. False, with the reason and an empty ceiling, when the memory cannot be had.
    bool Build(const ZUN::CGrowableArray<TerrainTriangleGrid::Box>& boxes, const ZUN::CGrowableArray<float>& tops,
               ZUN::TString& o_error);
    void Clear();
    bool Empty() const { return m_oTop.Empty(); }

    // True when every triangle whose box meets the horizontal box [x0, x1] x [z0, z1] (a
    // shared edge meets it) has its top below y; false whenever that is not certain.
    bool IsAbove(float x0, float x1, float z0, float z1, float y) const;

private:
    struct CellRange {
        uint32_t x0, x1, z0, z1;
        size_t Count() const { return size_t(x1 - x0 + 1) * size_t(z1 - z0 + 1); }
    };
    // The cells a box covers, clamped to the grid: the cell of a coordinate only grows with
    // it, so boxes that meet cover a common cell.
    CellRange CellsOf(double x0, double x1, double z0, double z1) const;

    double m_dMinX = 0.0, m_dMaxX = 0.0, m_dMinZ = 0.0, m_dMaxZ = 0.0;
    double m_dInverseCellSize = 1.0;
    uint32_t m_uiCellsX = 0, m_uiCellsZ = 0;
    ZUN::CGrowableArray<float> m_oTop;
    // The highest of the triangles too wide to be entered cell by cell.
    float m_fWideTop = -std::numeric_limits<float>::infinity();
};

} // namespace CollisionLib
