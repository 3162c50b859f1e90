// A point tracked over a terrain: remembers where it last was, so that a point moving a
// little between steps (a wheel, a body, a camera, a ghost) is answered cheaply, and says
// when the point ran into the edge of the drivable area.
#pragma once
#include <cstdint>

#include "libs/collisionlib/MaterialsCatalog.h"
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}

class CXR_AdjMapFollower;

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
    // The follower on a stream, exactly (32-bit values), for replays, rewind and online
    // play.
    virtual void WriteState(NET::BitStream& stream) const = 0;
    // Reads what WriteState wrote and takes it up. False, leaving the follower as it was,
    // when the stream ran out (a short or damaged record).
    virtual bool ReadState(NET::BitStream& stream) = 0;
    // As WriteState with the floats quantised (see WritePosition and its neighbours).
    virtual void WriteCompactState(NET::BitStream& stream) const = 0;
    virtual bool ReadCompactState(NET::BitStream& stream) = 0;
    virtual void SaveState(TerrainFollowerState& o_state) const = 0;
    virtual void RestoreState(const TerrainFollowerState& state) = 0;
    // Makes this follower equal to another of the same kind.
    virtual void CopyFrom(const TerrainFollower& other) = 0;
    virtual bool HasSurface() const = 0;
    virtual void Reset() = 0;
    virtual void PlaceOnTriangle(const ZUN::GVector3& point, int triangleIndex) = 0;
    virtual int GetTriangleIndex() const = 0;
    virtual void StepTowardCentroid() = 0;
    // This follower as an adjacency map's, or null: asked at every contact of a body with
    // the ground, where a dynamic cast cost more than the answer.
    virtual CXR_AdjMapFollower* AsAdjMapFollower() { return nullptr; }
    virtual const CXR_AdjMapFollower* AsAdjMapFollower() const { return nullptr; }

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

    // The state's values on a stream, exact or quantised. Compact ranges: positions within
    // 20 km of the origin across and 10 km up or down in 24 bits per axis, height
    // differences within 100 m and normal components in 16 bits; values beyond come back
    // clamped.
    static void WritePosition(NET::BitStream& stream, const ZUN::GVector3& v, bool compact);
    static ZUN::GVector3 ReadPosition(NET::BitStream& stream, bool compact);
    static void WriteBorderNormal(NET::BitStream& stream, const ZUN::GVector3& v, bool compact);
    static ZUN::GVector3 ReadBorderNormal(NET::BitStream& stream, bool compact);
    static void WriteHeightDifference(NET::BitStream& stream, float v, bool compact);
    static float ReadHeightDifference(NET::BitStream& stream, bool compact);

    ZUN::GVector3 m_vPosition;
    float m_fHeightDifference = 0.0f;
    ZUN::GVector3 m_vSurfaceNormal{0.0f, 1.0f, 0.0f};
    const MaterialEntry* m_poSurfaceMaterial = nullptr;
    ZUN::GVector3 m_vBorderNormal{0.0f, 1.0f, 0.0f};
    Terrain* m_poTerrain = nullptr;
    float m_fUpperHeight = kNoUpperHeight;
};

} // namespace CollisionLib
