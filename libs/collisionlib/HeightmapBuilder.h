// Builds ".hmt" height maps for the track tools from a text description of the ground: a
// grid over a box, a base that climbs along z, rounded hills laid over it and strips of road
// that keep the base and take their own surface.
//
// Text, one statement a line ('#' starts a comment):
//   grid N M                    samples along x and along z (2 to 1024 each)
//   lower X Y Z                 the grid box's lower corner (metres)
//   upper X Y Z                 its upper corner, above the lower on every axis
//   surface SOURCE MATERIAL     the next surface record (index 0, 1, ... up to 15); the first
//                               is every sample's unless a road gives another
//   slope S                     the base climbs S metres a metre along z: base(z) = BASE +
//                               S * z (S from -1 to 1; default 0)
//   base Y                      the base height at z 0 (default the box's middle height)
//   hill X Z RADIUS HEIGHT      a rounded bump (a cosine bell, HEIGHT at its middle, 0 at
//                               RADIUS and beyond; HEIGHT may be below 0) added to the base
//   road X0 X1 SURFACE          the samples with X0 <= x <= X1 keep the base height (no hill
//                               reaches them) and take surface record SURFACE
//   patch SX SZ TEXELS          the drawn ground is cut into patches of SX by SZ metres (whole
//                               metres, 1 to 1024), whose count must fill the box's x and z
//                               sizes exactly (at most 4096 patches); each carries its heights
//                               and colours in pictures of TEXELS by TEXELS (2 to 256) spanning
//                               it edge to edge, the edges shared with its neighbours
//   patch SX SZ TEXELS PIECES   the same with each patch's mesh cut into PIECES by PIECES
//                               sub-meshes (1 to 16; PIECES divides TEXELS - 1, SX and SZ)
// grid, lower, upper and one surface are required. Every sample's height must lie within
// the box's heights. A sample (c, r) stands at lower + (c, r) times the cell size (the box's
// size over N and M): the last column and row lie one cell short of the upper corner.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace CollisionLib {

class HeightmapBuilder {
public:
    static constexpr uint32_t kMaxSamples = 1024;
    static constexpr uint32_t kMaxSurfaces = 16;

    // Reads the description. False with the line and the key at fault.
    bool ParseText(std::string_view text, std::string& o_error);
    // The ".hmt" bytes (big-endian). False with the reason when the description is
    // incomplete or a sample's height lies outside the box.
    bool Build(std::vector<uint8_t>& o_bytes, std::string& o_error) const;

    // The height the description gives at (x, z), before it is coded in 12 bits.
    float HeightAt(float x, float z) const;
    // The surface record of the samples at x: a road's, else the first.
    uint32_t SurfaceAt(float x) const;
    // The tessellable terrain's patches (the statement "patch"): their size, how many across x
    // and along z, and the texels a side of their pictures.
    struct PatchLayout {
        float sizeX = 0.0f, sizeZ = 0.0f;
        uint32_t across = 0, along = 0, texels = 0;
        // The sub-meshes a side each patch's mesh is cut into (1: one mesh a patch).
        uint32_t pieces = 1;
    };
    bool HasPatches() const { return m_bPatch; }
    // False with the line and the key when the patches do not fill the box (or without
    // patches, the reason empty).
    bool GetPatchLayout(PatchLayout& o_layout, std::string& o_error) const;

    // The material of surface record i ("" past the last).
    std::string GetSurfaceMaterial(uint32_t i) const { return i < m_surfaces.size() ? m_surfaces[i].material : std::string(); }
    uint32_t GetSurfaceCount() const { return uint32_t(m_surfaces.size()); }
    uint32_t GetColumnCount() const { return m_columns; }
    uint32_t GetRowCount() const { return m_rows; }
    const ZUN::GVector3& GetLower() const { return m_lower; }
    const ZUN::GVector3& GetUpper() const { return m_upper; }

private:
    struct Surface {
        std::string source, material;
    };
    struct Hill {
        float x, z, radius, height;
    };
    struct Road {
        float x0, x1;
        uint32_t surface;
    };
    // The road strip holding x, or null.
    const Road* RoadAt(float x) const;

    uint32_t m_columns = 0, m_rows = 0;
    bool m_bLower = false, m_bUpper = false, m_bBase = false;
    ZUN::GVector3 m_lower = {0, 0, 0}, m_upper = {0, 0, 0};
    float m_slope = 0.0f, m_base = 0.0f;
    std::vector<Surface> m_surfaces;
    std::vector<Hill> m_hills;
    std::vector<Road> m_roads;
    bool m_bPatch = false;
    int m_patchLine = 0;
    PatchLayout m_patch;
};

} // namespace CollisionLib
