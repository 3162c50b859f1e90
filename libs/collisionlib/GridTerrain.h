// What the two height-map terrains share: a regular grid of height samples, the query that
// gives the height, normal and material under a horizontal point, and the two triangles of
// each grid cell for ray queries.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/collisionlib/Terrain.h"
#include "platform/engine/Math.h"

namespace CollisionLib {

class GridTerrainFollower;

// What a height-map query gives for a horizontal point.
struct HeightmapSample {
    ZUN::GVector3 normal;
    float height = 0.0f;
    ZUN::GVector3 edgeNormal; // only when outside: the way back into the grid
    const MaterialEntry* material = nullptr;
    bool outside = false;
};

class GridTerrain : public Terrain {
public:
    ~GridTerrain() override;

    // The terrain as a height-map grid (single or tiled); null for another kind or none.
    static const GridTerrain* FromTerrain(const Terrain* terrain);

    // A new follower, updated at (x, z) halfway up the box.
    TerrainFollower* CreateFollowerAt(float x, float z) override;

    // The query at (x, z); returns whether the point lay outside the grid.
    bool Sample(float x, float z, HeightmapSample& o_sample) const;

    // Receives the triangles of the cells under a box, corners in world coordinates, with
    // the catalogue index of the cell's material (kNoMaterialIndex for none).
    class TriangleVisitor {
    public:
        virtual void Visit(const ZUN::GVector3 (&corners)[3], int materialIndex) = 0;

    protected:
        ~TriangleVisitor() = default;
    };
    // Each grid cell whose heights meet the box gives two triangles, split along the
    // diagonal from sample (c, r) to (c + 1, r + 1), both facing up.
    void VisitTriangles(const ZUN::GVector3& boxMin, const ZUN::GVector3& boxMax, TriangleVisitor& visitor) const;

    // Samples along x and z: sample (c, r) stands at the origin plus c cells along x and r
    // along z.
    uint32_t GetSamplesX() const { return m_uiSamplesX; }
    uint32_t GetSamplesZ() const { return m_uiSamplesZ; }
    const ZUN::GVector3& GetOrigin() const { return m_vOrigin; }
    float GetCellSizeX() const { return m_fCellSizeX; }
    float GetCellSizeZ() const { return m_fCellSizeZ; }

protected:
    explicit GridTerrain(const ZUN::CObjectId& classId);

    // Takes a newly loaded grid: its sample counts, the position of sample (0, 0), the size
    // of the box that the samples divide into cells, and the scale and offset that turn a
    // grid value into a height. The bounding box is the caller's to set.
    void SetGrid(uint32_t samplesX, uint32_t samplesZ, const ZUN::GVector3& origin, const ZUN::GVector3& size,
                 float heightScale, float heightOffset);
    // Takes the surface list read from a newly loaded file; a sample's surface index picks
    // its record directly.
    void SetSurfaces(const std::vector<TerrainSurface>& surfaces);
    // The grid values at the corners (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1) of a
    // cell, and the surface index of the first.
    virtual void ReadCell(uint32_t c, uint32_t r, float (&o_values)[4], uint32_t& o_surface) const = 0;
    virtual GridTerrainFollower* NewFollower() = 0;

private:
    const MaterialEntry* SurfaceMaterial(uint32_t surface) const;

    uint32_t m_uiSamplesX = 0;
    uint32_t m_uiSamplesZ = 0;
    ZUN::GVector3 m_vOrigin;
    float m_fScaleX = 0.0f;
    float m_fScaleZ = 0.0f;
    float m_fCellSizeX = 0.0f;
    float m_fCellSizeZ = 0.0f;
    float m_fCellArea = 0.0f;
    float m_fHeightScale = 1.0f;
    float m_fHeightOffset = 0.0f;
};

} // namespace CollisionLib
