// The track terrain as a Bullet shape ("ADJMESH"): it holds no triangles of its own; every
// contact with it comes from the terrain collision algorithm, which asks the terrain's
// followers and samplers. Ray queries get the adjacency map's triangles inside the ray's
// bounds through a triangle grid built once over the map, and a height map's cell triangles
// there.
#pragma once
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <cstdint>

#include "libs/collisionlib/TerrainCeiling.h"
#include "libs/collisionlib/TerrainTriangleGrid.h"
#include "platform/engine/String.h"

namespace CollisionLib {
class Terrain;
}
class CXR_AdjMap;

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
    // Feeds the adjacency map's triangles whose box meets the given box and whose plane
    // passes through it or within 5 cm of it (part 0, the triangle's index), or the two
    // triangles of each height-map cell there (part 0, the cell's material index).
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    // Whether Bullet's convex sweep of the shape from one transform to the other against this
    // shape placed at `placed` certainly hands its callback no triangle: the sweep's box lies
    // above the terrain's ceiling there. False whenever that is not certain (the shape moved,
    // a height map, a box that is not one).
    bool SweepMeetsNothing(const btConvexShape& cast, const btTransform& from, const btTransform& to,
                           const btTransform& placed) const;
    void setLocalScaling(const btVector3& scaling) override { m_localScaling = scaling; }
    const btVector3& getLocalScaling() const override { return m_localScaling; }
    void calculateLocalInertia(btScalar, btVector3& o_inertia) const override { o_inertia.setValue(0, 0, 0); }

    CollisionLib::Terrain* GetTerrain() const { return m_poTerrain; }
    // Why the adjacency map's triangles could not be indexed (empty when they were, or when
    // the terrain is no adjacency map); such a shape must not join a world.
    const ZUN::TString& GetIndexError() const { return m_sIndexError; }
    const CollisionLib::TerrainTriangleGrid& GetTriangleGrid() const { return m_oGrid; }

private:
    void BuildGrid();
    // Whether the ceiling stands for the given map's triangles as they are now.
    bool CeilingHolds(const CXR_AdjMap* map) const;

    CollisionLib::Terrain* m_poTerrain;
    btVector3 m_localScaling{1, 1, 1};
    btVector3 m_boundsMin{0, 0, 0};
    btVector3 m_boundsMax{0, 0, 0};
    CollisionLib::TerrainTriangleGrid m_oGrid;
    CollisionLib::TerrainCeiling m_oCeiling;
    // The map and load the ceiling was made from: a load of other triangles in its place
    // leaves the ceiling unused.
    const CXR_AdjMap* m_poCeilingMap = nullptr;
    uint32_t m_uiCeilingGeneration = 0;
    ZUN::TString m_sIndexError;
};
