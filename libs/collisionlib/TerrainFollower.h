// A point tracked over a terrain: remembers where it last was, so that a point moving a
// little between steps (a wheel, a body, a camera, a ghost) is answered cheaply, and says
// when the point ran into the edge of the drivable area.
#pragma once
#include <cstdint>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "platform/engine/Math.h"

namespace CollisionLib {

class Terrain;

// The height meaning "no upper surface"; the test is exact equality.
constexpr float kNoUpperHeight = -897655552.0f;

// What SaveState fills and RestoreState reads back (a camera keeps one to undo a probe).
struct TerrainFollowerState {
    int32_t triangleIndex = -1; // adjacency map only
    ZUN::GVector3 position;
    ZUN::GVector3 borderNormal;
    float heightDifference = 0.0f;
    int16_t borderCode = -1; // adjacency map only
};

class TerrainFollower {
public:
    virtual ~TerrainFollower();

    // Moves to the horizontal position of the point. True when the point could not be
    // reached (stopped at a border, or clamped into a height map).
    virtual bool Update(const ZUN::GVector3& point) = 0;
    // Places the follower at the point without walking.
    virtual bool Relocate(const ZUN::GVector3& point) = 0;
    virtual void SaveState(TerrainFollowerState& o_state) const = 0;
    virtual void RestoreState(const TerrainFollowerState& state) = 0;
    // Makes this follower equal to another of the same kind.
    virtual void CopyFrom(const TerrainFollower& other) = 0;
    virtual bool HasSurface() const = 0;
    virtual void Reset() = 0;
    virtual void PlaceOnTriangle(const ZUN::GVector3& point, int triangleIndex) = 0;
    virtual int GetTriangleIndex() const = 0;
    virtual void StepTowardCentroid() = 0;

    // A new follower of the same terrain made equal to this one; owned by the caller.
    TerrainFollower* Clone() const;

    bool HasUpperHeight() const { return m_fUpperHeight != kNoUpperHeight; }

    const ZUN::GVector3& GetPosition() const { return m_vPosition; }
    // Terrain height minus the query point's y: positive when the point lies underground.
    float GetHeightDifference() const { return m_fHeightDifference; }
    const ZUN::GVector3& GetSurfaceNormal() const { return m_vSurfaceNormal; }
    const MaterialEntry* GetSurfaceMaterial() const { return m_poSurfaceMaterial; }
    // After stopping at an edge: the edge's horizontal normal, pointing back inside.
    const ZUN::GVector3& GetBorderNormal() const { return m_vBorderNormal; }
    Terrain* GetTerrain() const { return m_poTerrain; }
    float GetUpperHeight() const { return m_fUpperHeight; }

protected:
    TerrainFollower() = default;
    TerrainFollower(const TerrainFollower&) = default;
    TerrainFollower& operator=(const TerrainFollower&) = default;

    void CopyBaseFrom(const TerrainFollower& other) { *this = other; }

    ZUN::GVector3 m_vPosition;
    float m_fHeightDifference = 0.0f;
    ZUN::GVector3 m_vSurfaceNormal{0.0f, 1.0f, 0.0f};
    const MaterialEntry* m_poSurfaceMaterial = nullptr;
    ZUN::GVector3 m_vBorderNormal{0.0f, 1.0f, 0.0f};
    Terrain* m_poTerrain = nullptr;
    float m_fUpperHeight = kNoUpperHeight;
};

} // namespace CollisionLib
