// What the two height-map followers share: no walk, every update is a fresh grid query,
// and an outside point is clamped into the grid's box.
#pragma once
#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/TerrainFollower.h"
#include "libs/network/base/BitStream.h"

namespace CollisionLib {

// Keeps a follower's ground data current by sampling the grid under a point. Update does the work:
// it samples, sets the position, clamps it when the point lies outside, then stores the height
// difference, normal and material. Relocate, RestoreState, PlaceOnTriangle and both read methods
// go through it, which is why a position is all that is saved or streamed. The triangle methods
// have nothing to track here, so they do nothing or return 0.
class GridTerrainFollower : public TerrainFollower {
public:
    explicit GridTerrainFollower(GridTerrain* terrain) { m_poTerrain = terrain; }

    bool Update(const ZUN::GVector3& point) override
    {
        HeightmapSample s;
        const bool outside = Grid()->Sample(point.x, point.z, s);
        // The stored height is the higher of ground and point, but the difference below uses the
        // point as given: ground 3 and point 5 store 5 and -2, ground 3 and point 1 store 3 and 2.
        m_vPosition = ZUN::GVector3{point.x, s.height > point.y ? s.height : point.y, point.z};
        if (outside) {
            const ZUN::GVector3& lo = m_poTerrain->GetBoundsMin();
            const ZUN::GVector3& hi = m_poTerrain->GetBoundsMax();
            m_vPosition.x = m_vPosition.x < lo.x ? lo.x : (m_vPosition.x > hi.x ? hi.x : m_vPosition.x);
            m_vPosition.z = m_vPosition.z < lo.z ? lo.z : (m_vPosition.z > hi.z ? hi.z : m_vPosition.z);
            // Written only for an outside point. After an inside one it still holds the last
            // border met, so the returned flag tells whether it applies.
            m_vBorderNormal = s.edgeNormal;
        }
        m_fHeightDifference = s.height - point.y;
        m_vSurfaceNormal = s.normal;
        m_poSurfaceMaterial = s.material;
        return outside;
    }
    bool Relocate(const ZUN::GVector3& point) override
    {
        Update(point);
        return true;
    }
    // A height-map follower is its position: the rest follows from the grid.
    void WriteState(NET::BitStream& stream) const override { WritePosition(stream, m_vPosition, false); }
    bool ReadState(NET::BitStream& stream) override { return ReadPositionAndUpdate(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const override { WritePosition(stream, m_vPosition, true); }
    bool ReadCompactState(NET::BitStream& stream) override { return ReadPositionAndUpdate(stream, true); }
    void SaveState(TerrainFollowerState& o_state) const override { o_state.position = m_vPosition; }
    void RestoreState(const TerrainFollowerState& state) override { Update(state.position); }
    void CopyFrom(const TerrainFollower& other) override { CopyBaseFrom(other); }
    bool HasSurface() const override { return m_poSurfaceMaterial != nullptr; }
    void Reset() override {}
    void PlaceOnTriangle(const ZUN::GVector3& point, int) override { Update(point); }
    int GetTriangleIndex() const override { return 0; }
    void StepTowardCentroid() override {}

protected:
    bool ReadPositionAndUpdate(NET::BitStream& stream, bool compact)
    {
        const ZUN::GVector3 position = ReadPosition(stream, compact);
        // Tested before Update so that a position from a failed read is not taken as the
        // follower's own.
        if (stream.ReadFailed()) return false;
        Update(position);
        return true;
    }
    const GridTerrain* Grid() const { return static_cast<const GridTerrain*>(m_poTerrain); }
};

} // namespace CollisionLib
