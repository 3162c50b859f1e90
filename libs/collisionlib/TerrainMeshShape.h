// The track terrain as a Bullet shape ("ADJMESH"): it holds no triangles of its own; every
// contact with it comes from the terrain collision algorithm, which asks the terrain's
// followers and samplers. Ray queries get the adjacency map's triangles inside the ray's
// bounds through a grid built once over the map, and a height map's cell triangles there.
#pragma once
#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <cstdint>

#include "libs/genericlib/GrowableArray.h"

namespace CollisionLib {
class Terrain;
}

// Bullet's custom concave type number; Bullet also uses it for its signed-distance shape,
// so every algorithm slot for it must be ours.
constexpr int kTerrainShapeType = CUSTOM_CONCAVE_SHAPE_TYPE;

ATTRIBUTE_ALIGNED16(class) btTerrainMeshShape : public btConcaveShape {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit btTerrainMeshShape(CollisionLib::Terrain* terrain);
    ~btTerrainMeshShape() override;

    // The terrain's box with 10 m of headroom; the transform is ignored (the terrain never
    // moves).
    void getAabb(const btTransform& transform, btVector3& o_min, btVector3& o_max) const override;
    const char* getName() const override { return "ADJMESH"; }
    // Feeds the adjacency map's triangles whose box meets the given box (part 0, the
    // triangle's index), or the two triangles of each height-map cell there (part 0, the
    // cell's material index).
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override { m_localScaling = scaling; }
    const btVector3& getLocalScaling() const override { return m_localScaling; }
    void calculateLocalInertia(btScalar, btVector3& o_inertia) const override { o_inertia.setValue(0, 0, 0); }

    CollisionLib::Terrain* GetTerrain() const { return m_poTerrain; }

private:
    void BuildGrid();
    // The grid cells that a horizontal box covers, clamped to the grid.
    void CellRange(float x0, float x1, float z0, float z1, int& o_cx0, int& o_cx1, int& o_cz0, int& o_cz1) const;

    CollisionLib::Terrain* m_poTerrain;
    btVector3 m_localScaling{1, 1, 1};
    btVector3 m_boundsMin{0, 0, 0};
    btVector3 m_boundsMax{0, 0, 0};
    // Triangles by grid cell over x and z: cell c holds m_oCellItems[m_oCellStart[c] ..
    // m_oCellStart[c + 1]).
    float m_fCellSize = 1.0f;
    float m_gridOriginX = 0.0f;
    float m_gridOriginZ = 0.0f;
    int m_iCellsX = 0;
    int m_iCellsZ = 0;
    ZUN::CGrowableArray<uint32_t> m_oCellStart;
    ZUN::CGrowableArray<int32_t> m_oCellItems;
    // Marks triangles already fed by the current query (a triangle may sit in many cells).
    mutable ZUN::CGrowableArray<uint32_t> m_oVisitStamp;
    mutable uint32_t m_uiStamp = 0;
};
