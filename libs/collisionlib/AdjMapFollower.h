// The follower of the adjacency map: keeps a copy of the triangle it stands on and walks a
// straight horizontal line to each new point, crossing into neighbours through the edge
// links, stopping just inside the drivable area at a border. Every body, wheel, camera and
// ghost runs this walk every step.
#pragma once
#include <cstdint>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/TerrainFollower.h"

class CXR_AdjMapFollower : public CollisionLib::TerrainFollower {
public:
    // How far a border stop moves back toward the triangle's centre, so that the follower
    // stands strictly inside.
    static constexpr float kBorderNudge = 0.03f;

    CXR_AdjMapFollower();
    CXR_AdjMapFollower(const CXR_AdjMapFollower& other);
    CXR_AdjMapFollower& operator=(const CXR_AdjMapFollower& other);
    // A follower made equal to another (CopyFrom); the terrain collision builds its own so.
    explicit CXR_AdjMapFollower(const CollisionLib::TerrainFollower& other);
    // A follower standing at the position on the given triangle of the map (the track's
    // samples keep the triangle under them); an index outside the map locates the position.
    CXR_AdjMapFollower(int triangleIndex, const ZUN::GVector3& position, CXR_AdjMap& map);
    ~CXR_AdjMapFollower() override;

    bool Update(const ZUN::GVector3& point) override;
    // The same walk, leaving the surface fields (normal, upper height, material) as they
    // were: for a follower whose place, triangle and height difference alone are read.
    bool UpdatePlace(const ZUN::GVector3& point);
    bool Relocate(const ZUN::GVector3& point) override;
    // Triangle index, height difference, border code, position, border normal. A triangle
    // index read that is not one of the map's leaves the follower without a triangle, as
    // RestoreState does.
    void WriteState(NET::BitStream& stream) const override { WriteStateTo(stream, false); }
    bool ReadState(NET::BitStream& stream) override { return ReadStateFrom(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const override { WriteStateTo(stream, true); }
    bool ReadCompactState(NET::BitStream& stream) override { return ReadStateFrom(stream, true); }
    void SaveState(CollisionLib::TerrainFollowerState& o_state) const override;
    // A triangle index that is not one of the map's (state from a replay, a save or the
    // network) leaves the follower without a triangle rather than reading past the map.
    void RestoreState(const CollisionLib::TerrainFollowerState& state) override;
    void CopyFrom(const CollisionLib::TerrainFollower& other) override;
    CXR_AdjMapFollower* AsAdjMapFollower() override { return this; }
    const CXR_AdjMapFollower* AsAdjMapFollower() const override { return this; }
    bool HasSurface() const override { return m_iTriangle != -1; }
    void Reset() override;
    // An index outside the map (it may come from a spline sample) falls back to locating
    // the point over the whole map.
    void PlaceOnTriangle(const ZUN::GVector3& point, int triangleIndex) override;
    int GetTriangleIndex() const override { return m_iTriangle; }
    void StepTowardCentroid() override { MoveTowardCentroid(kBorderNudge); }

    // Stands on the given triangle of the map at the point (the race places followers on a
    // spline sample's triangle this way).
    void PlaceOnRecord(const ZUN::GVector3& point, int triangleIndex, CXR_AdjMap& map);
    // Stands on no triangle of the map, at the point (a point location that found none);
    // the triangle copy stays as it was.
    void PlaceOffMap(const ZUN::GVector3& point, CXR_AdjMap& map);
    // Sets the map only; the follower is placed afterwards.
    void SetAdjMap(CXR_AdjMap* map) { m_poTerrain = map; }
    CXR_AdjMap* GetAdjMap() const { return static_cast<CXR_AdjMap*>(m_poTerrain); }

    // One step of the walk toward (x, z) from the current position: 0 moved into a
    // neighbour (the entry edge becomes the edge crossed into), 1 stopped at a border edge
    // (o_iStopEdge; the position moves onto the edge), -1 crossed nothing.
    int WalkStep(float x, float z, int& io_iEntryEdge, int& o_iStopEdge);
    // The same, treating an edge into a triangle the filter refuses as a border; a stop
    // leaves the position 0.001 inside toward the centroid.
    int RoadWalkStep(float x, float z, int& io_iEntryEdge, int& o_iStopEdge, CXR_AdjMap::SurfaceFilter filter);
    // Walks to the point crossing only triangles the filter accepts; true when stopped.
    // The border code stays -1.
    bool UpdateOnRoad(const ZUN::GVector3& point, int& o_iStopEdge, CXR_AdjMap::SurfaceFilter filter);
    // As Update, starting from the centroid when the position lies outside the triangle;
    // a successful walk leaves the surface fields as they were.
    bool UpdateFromInside(const ZUN::GVector3& point, int& o_iStopEdge);

    // Moves the position (x and z) toward the triangle's centroid by the distance, or half
    // way when the centroid is nearer; then refreshes the surface fields.
    void MoveTowardCentroid(float distance);
    // Surface normal and upper height from the triangle copy; the material too when the
    // follower stands on a triangle.
    void RefreshSurface();

    const CXR_StcTriangle& GetTriangle() const { return m_oTriangle; }
    // The border code of the last stop (0..255), -1 when the last walk reached its point.
    int GetBorderCode() const { return m_iBorderCode; }
    // The surface record of the current triangle (source and material names), or null.
    const CollisionLib::TerrainSurface* GetSurfaceRecord() const;

private:
    void TakeTriangle(const CXR_AdjMap& map, int index);
    // Update, with or without refreshing the surface fields at the end.
    bool Walk(const ZUN::GVector3& point, bool refreshSurface);
    // MoveTowardCentroid without the surface refresh.
    void NudgeTowardCentroid(float distance);
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
    // Takes up a saved or received state; the surface fields wait for the next Update.
    void ApplyState(int32_t triangleIndex, const ZUN::GVector3& position, const ZUN::GVector3& borderNormal,
                    float heightDifference, int32_t borderCode);
    // Walks toward the point one step at a time (a WalkStep or RoadWalkStep taking the entry
    // edge); true when a step stopped at an edge. Arriving puts the position on the point
    // at the triangle's height; a step that crosses nothing settles on the centroid.
    template <typename Step>
    bool WalkTo(const ZUN::GVector3& point, Step step);
    // Moves into the neighbour across the edge when the move (mx, mz) goes into it; false
    // (staying) when it leaves the neighbour again at once.
    bool EnterNeighbour(const CXR_AdjMap& map, int edge, float mx, float mz, int& io_iEntryEdge);
    bool IsInside(float x, float z) const { return m_oTriangle.Contains(x, z); }
    void MoveToCentroid();
    // How many triangles one walk may cross before it is treated as lost: a straight line
    // crosses each triangle at most once, so more than the map holds means the links loop.
    int WalkLimit() const;

    CXR_StcTriangle m_oTriangle;
    int32_t m_iTriangle = -1;
    int32_t m_iBorderCode = -1;
    // The material of the last surface slot looked up, and the map and load it came from:
    // a walk mostly stays on one surface, so RefreshSurface asks the map only on a change.
    const CXR_AdjMap* m_poSlotMap = nullptr;
    uint32_t m_uiSlotGeneration = 0;
    uint32_t m_uiSlot = 0;
    const CollisionLib::MaterialEntry* m_poSlotMaterial = nullptr;
};
