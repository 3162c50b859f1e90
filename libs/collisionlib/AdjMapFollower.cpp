// The adjacency-map follower's walks: the plain walk that stops at the drivable area's
// border, and the road walk that also stops at edges into triangles that are not road.
#include "libs/collisionlib/AdjMapFollower.h"

#include <cmath>

#include "libs/collisionlib/VectorProducts.h"
#include "libs/network/base/BitStream.h"

using CollisionLib::TerrainFollower;
using CollisionLib::TerrainFollowerState;

namespace {

// The horizontal normal of edge A->B pointing into the triangle (its vertices run clockwise
// seen from above).
ZUN::GVector3 InwardEdgeNormal(const CXR_AdjVertex& a, const CXR_AdjVertex& b)
{
    return CollisionLib::HorizontalSide(b.x - a.x, b.z - a.z);
}

} // namespace

// The index is still -1 here, so the refresh takes only the normal and upper height of the empty
// triangle and asks no map for a material.
CXR_AdjMapFollower::CXR_AdjMapFollower() { RefreshSurface(); }

CXR_AdjMapFollower::CXR_AdjMapFollower(const CXR_AdjMapFollower& other) = default;

CXR_AdjMapFollower& CXR_AdjMapFollower::operator=(const CXR_AdjMapFollower& other) = default;

// Delegating first means that a follower of another kind, which CopyFrom ignores, leaves this one
// in the default state.
CXR_AdjMapFollower::CXR_AdjMapFollower(const TerrainFollower& other) : CXR_AdjMapFollower() { CopyFrom(other); }

CXR_AdjMapFollower::~CXR_AdjMapFollower() = default;

// Changes the triangle copy and its index together. The position and the surface fields are left
// to the caller.
void CXR_AdjMapFollower::TakeTriangle(const CXR_AdjMap& map, int index)
{
    m_oTriangle = map.GetTriangle(index);
    m_iTriangle = index;
}

// The 4 is slack above the triangle count: a map of 2 triangles allows 6 steps, and no map at all
// still allows 4.
int CXR_AdjMapFollower::WalkLimit() const
{
    const CXR_AdjMap* map = GetAdjMap();
    return (map ? map->GetTriangleCount() : 0) + 4;
}

void CXR_AdjMapFollower::MoveToCentroid() { m_vPosition = m_oTriangle.GetCentroidOnPlane(); }

// The step returns 0 after crossing into a neighbour, 1 after stopping at an edge and a negative
// number when it found no way on. Only a stop returns true. After a stop the position's height is
// still the old one, so callers set it from the triangle.
template <typename Step>
bool CXR_AdjMapFollower::WalkTo(const ZUN::GVector3& point, Step step)
{
    // No edge has index -1, so the first step tests all three edges.
    int entryEdge = -1;
    // Most walks arrive without a step: the limit is looked up for the first one.
    int limit = -1;
    for (int steps = 0;; ++steps) {
        // Tested before each step, so a point inside the current triangle costs no edge tests, and
        // every crossing is followed by a fresh arrival test.
        if (IsInside(point.x, point.z)) {
            m_vPosition = ZUN::GVector3{point.x, m_oTriangle.GetHeight(point.x, point.z), point.z};
            return false;
        }
        if (limit < 0) limit = WalkLimit();
        // Past the limit the links must form a loop (a damaged file): settle as for a walk
        // that finds no edge.
        const int result = steps < limit ? step(entryEdge) : -1;
        if (result == 0) continue;
        if (result < 0) {
            // Returns false as an arrival does, although the position is now the centroid and not
            // the point asked for.
            MoveToCentroid();
            return false;
        }
        return true;
    }
}

bool CXR_AdjMapFollower::Update(const ZUN::GVector3& point) { return Walk(point, true); }

bool CXR_AdjMapFollower::UpdatePlace(const ZUN::GVector3& point) { return Walk(point, false); }

bool CXR_AdjMapFollower::Walk(const ZUN::GVector3& point, bool refreshSurface)
{
    // A follower that was never placed has no triangle to walk from: place it first.
    if (!m_oTriangle.HasVertices()) {
        CXR_AdjMap* map = GetAdjMap();
        if (!map || !map->LocateTriangle(*this, point.x, point.z)) {
            // With no triangle found the walk counts as stopped, but the code stays -1 because no
            // border edge was met. The surface fields are not refreshed on this path, whatever the
            // flag says.
            m_fHeightDifference = 0.0f;
            m_iBorderCode = -1;
            return true;
        }
    }
    int stopEdge = -1;
    if (WalkTo(point, [&](int& io_iEntryEdge) { return WalkStep(point.x, point.z, io_iEntryEdge, stopEdge); })) {
        // The nudge changes x and z, so it has to come before the height is read from the
        // triangle's plane. The height difference then follows from that height and is positive
        // when the ground lies above the point.
        NudgeTowardCentroid(kBorderNudge);
        m_vPosition.y = m_oTriangle.GetHeight(m_vPosition.x, m_vPosition.z);
        m_fHeightDifference = m_vPosition.y - point.y;
        m_iBorderCode = int32_t(m_oTriangle.GetBorderMaterial(stopEdge));
        if (refreshSurface) RefreshSurface();
        return true;
    }
    m_fHeightDifference = m_vPosition.y - point.y;
    m_iBorderCode = -1;
    if (refreshSurface) RefreshSurface();
    return false;
}

// Changes the entry edge and the triangle only on success. The position is not moved: it stays at
// the start of the walk, so each step tests the same straight line against the next triangle.
bool CXR_AdjMapFollower::EnterNeighbour(const CXR_AdjMap& map, int edge, float mx, float mz, int& io_iEntryEdge)
{
    // The link and the partner edge belong to the old triangle, so they are read before
    // TakeTriangle overwrites the copy.
    const int neighbour = int(m_oTriangle.m_auiBorder[edge]);
    const int k = m_oTriangle.GetPartnerEdge(edge);
    const CXR_StcTriangle& n = map.GetTriangle(neighbour);
    const CXR_AdjVertex& a = *n.m_apoVertex[k];
    const CXR_AdjVertex& b = *n.m_apoVertex[(k + 1) % 3];
    // The sign of this cross product tells the side of the neighbour's edge the move heads for.
    // For an edge from (0,0) to (0,1) in x and z, a move (1,0) gives -1 and enters, while (-1,0)
    // gives 1 and is refused. A move along the edge gives 0 and enters. Written negated, the test
    // also refuses NaN.
    if (!((b.x - a.x) * mz - (b.z - a.z) * mx <= 0.0f)) return false;
    io_iEntryEdge = k;
    TakeTriangle(map, neighbour);
    return true;
}

// Intersects the line from the position to (x, z) with each edge. t is the fraction of the move at
// the crossing, and u is the offset from vertex a along the edge's longer axis. Only a stop
// changes the position, and then only x and z.
int CXR_AdjMapFollower::WalkStep(float x, float z, int& io_iEntryEdge, int& o_iStopEdge)
{
    const float px = m_vPosition.x, pz = m_vPosition.z;
    const float mx = x - px, mz = z - pz;
    const CXR_AdjMap* map = GetAdjMap();
    for (int i = 0; i < 3; ++i) {
        // The line still begins at the walk's start, so it also crosses the edge it came in by.
        // Without this skip the walk could turn back through it.
        if (i == io_iEntryEdge) continue;
        const CXR_AdjVertex& a = *m_oTriangle.m_apoVertex[i];
        const CXR_AdjVertex& b = *m_oTriangle.m_apoVertex[(i + 1) % 3];
        const float ex = b.x - a.x, ez = b.z - a.z;
        float t, u, uMax;
        // Dividing by the larger component keeps the slope within 1. Example: position (1,0),
        // target (1,2), edge (0,1) to (2,1). den is -2, t is -1 / -2 = 0.5 and u is 1, within
        // 0..2, so the crossing is at (1,1).
        if (std::fabs(ex) > std::fabs(ez)) {
            const float den = mx * ez / ex - mz;
            if (std::fabs(den) <= 1e-6f) continue;
            t = ((pz - a.z) - (px - a.x) * ez / ex) / den;
            u = (px - a.x) + t * mx;
            uMax = ex;
        } else {
            // Here ez is the larger component, so when it is near zero the edge has no usable
            // length.
            if (std::fabs(ez) <= 1e-6f) continue;
            const float den = mz * ex / ez - mx;
            if (std::fabs(den) <= 1e-6f) continue;
            t = ((px - a.x) - (pz - a.z) * ex / ez) / den;
            u = (pz - a.z) + t * mz;
            uMax = ez;
        }
        // The offset has the sign of the edge's direction: with uMax -2, a u of -1 lies on the
        // edge and a u of 1 does not.
        const bool withinEdge = uMax >= 0.0f ? (u >= 0.0f && u <= uMax) : (u <= 0.0f && u >= uMax);
        if (!(t >= 0.0f && t <= 1.0f) || !withinEdge) continue;

        if (!m_oTriangle.IsBorder(i)) {
            const int neighbour = int(m_oTriangle.m_auiBorder[i]);
            if (map && map->IsValidTriangle(neighbour) && EnterNeighbour(*map, i, mx, mz, io_iEntryEdge)) return 0;
            // A link that can't be entered is no stop. The remaining edges are still tried, which
            // matters when the line runs through a corner where two edges meet.
            continue;
        }
        m_vBorderNormal = InwardEdgeNormal(a, b);
        o_iStopEdge = i;
        m_vPosition.x = px + t * mx;
        m_vPosition.z = pz + t * mz;
        return 1;
    }
    return -1;
}

int CXR_AdjMapFollower::RoadWalkStep(float x, float z, int& io_iEntryEdge, int& o_iStopEdge,
                                     CXR_AdjMap::SurfaceFilter filter)
{
    // A null filter means the map's own road test.
    if (!filter) filter = &CXR_AdjMap::IsRoadSurface;
    const float px = m_vPosition.x, pz = m_vPosition.z;
    const float mx = x - px, mz = z - pz;
    const CXR_AdjMap* map = GetAdjMap();
    for (int i = 0; i < 3; ++i) {
        if (i == io_iEntryEdge) continue;
        const CXR_AdjVertex& a = *m_oTriangle.m_apoVertex[i];
        const CXR_AdjVertex& b = *m_oTriangle.m_apoVertex[(i + 1) % 3];
        const float ex = b.x - a.x, ez = b.z - a.z;
        float den, t, s;
        // Unlike WalkStep, x is the dividing axis unless ex is almost zero, and s is a fraction of
        // the edge (0..1) rather than an offset.
        if (std::fabs(ex) < 1e-6f) {
            den = mz * ex / ez - mx;
            t = ((px - a.x) - (pz - a.z) * ex / ez) / den;
            s = (t * mz + pz - a.z) / ez;
        } else {
            den = mx * ez / ex - mz;
            t = ((pz - a.z) - (px - a.x) * ez / ex) / den;
            s = (t * mx + px - a.x) / ex;
        }
        // Checked after the divisions: a zero den has by now given an infinite or NaN t, which is
        // dropped here. An edge of zero length gives a NaN den, and the negated comparison drops
        // that too.
        if (!(std::fabs(den) > 1e-6f)) continue;
        if (!(t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= 1.0f)) continue;

        if (!m_oTriangle.IsBorder(i)) {
            const int neighbour = int(m_oTriangle.m_auiBorder[i]);
            // A neighbour that is refused by the filter, or whose index is not valid, falls
            // through to the stop below. One that is accepted but can't be entered only moves on
            // to the next edge.
            if (map && map->IsValidTriangle(neighbour) && filter(neighbour, *map)) {
                if (EnterNeighbour(*map, i, mx, mz, io_iEntryEdge)) return 0;
                continue;
            }
        }
        m_vBorderNormal = InwardEdgeNormal(a, b);
        o_iStopEdge = i;
        const float hx = px + t * mx, hz = pz + t * mz;
        float cx, cz;
        m_oTriangle.GetCentroid(cx, cz);
        const float dx = cx - hx, dz = cz - hz;
        const float d2 = dx * dx + dz * dz;
        if (d2 > 1e-6f) {
            // Scales the offset to a length of 0.001: with the centroid 2 away, inv is 0.0005 and
            // the move is 2 * 0.0005. A hit within 0.001 of the centroid lands on the centroid
            // instead.
            const float inv = 0.001f / std::sqrt(d2);
            m_vPosition.x = hx + dx * inv;
            m_vPosition.z = hz + dz * inv;
        } else {
            m_vPosition.x = cx;
            m_vPosition.z = cz;
        }
        return 1;
    }
    return -1;
}

bool CXR_AdjMapFollower::UpdateOnRoad(const ZUN::GVector3& point, int& o_iStopEdge, CXR_AdjMap::SurfaceFilter filter)
{
    // Without a triangle this counts as stopped, and o_iStopEdge keeps the caller's value. It is
    // also left alone when the walk arrives.
    if (!m_oTriangle.HasVertices()) return true;
    // The steps look for the edge by which the line leaves the triangle, so the walk has to start
    // inside it.
    if (!IsInside(m_vPosition.x, m_vPosition.z)) MoveToCentroid();
    const bool stopped = WalkTo(
        point, [&](int& io_iEntryEdge) { return RoadWalkStep(point.x, point.z, io_iEntryEdge, o_iStopEdge, filter); });
    // RoadWalkStep has already moved the stop inside, so no nudge is needed, only the height. On
    // arrival WalkTo has set it.
    if (stopped) m_vPosition.y = m_oTriangle.GetHeight(m_vPosition.x, m_vPosition.z);
    m_fHeightDifference = m_vPosition.y - point.y;
    m_iBorderCode = -1;
    RefreshSurface();
    return stopped;
}

bool CXR_AdjMapFollower::UpdateFromInside(const ZUN::GVector3& point, int& o_iStopEdge)
{
    if (!m_oTriangle.HasVertices()) return true;
    if (!IsInside(m_vPosition.x, m_vPosition.z)) MoveToCentroid();
    if (WalkTo(point, [&](int& io_iEntryEdge) { return WalkStep(point.x, point.z, io_iEntryEdge, o_iStopEdge); })) {
        // This variant refreshes the surface fields, so they change on a stop but not on an
        // arrival.
        MoveTowardCentroid(kBorderNudge);
        m_vPosition.y = m_oTriangle.GetHeight(m_vPosition.x, m_vPosition.z);
        m_fHeightDifference = m_vPosition.y - point.y;
        m_iBorderCode = int32_t(m_oTriangle.GetBorderMaterial(o_iStopEdge));
        return true;
    }
    m_fHeightDifference = m_vPosition.y - point.y;
    m_iBorderCode = -1;
    return false;
}

void CXR_AdjMapFollower::MoveTowardCentroid(float distance)
{
    NudgeTowardCentroid(distance);
    RefreshSurface();
}

void CXR_AdjMapFollower::NudgeTowardCentroid(float distance)
{
    if (m_oTriangle.HasVertices()) {
        float cx, cz;
        m_oTriangle.GetCentroid(cx, cz);
        const float dx = cx - m_vPosition.x, dz = cz - m_vPosition.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 > 1e-6f) {
            const float d = std::sqrt(d2);
            // Never overshoots the centroid. With a distance of 0.03, a centroid 1.5 away gives a
            // scale of 0.02, while one 0.02 away gives 0.5 and a move of 0.01. Within 0.001 the
            // position stays put, which also keeps the division away from zero.
            const float scale = d > distance ? distance / d : 0.5f;
            m_vPosition.x += dx * scale;
            m_vPosition.z += dz * scale;
        }
    }
}

void CXR_AdjMapFollower::RefreshSurface()
{
    m_vSurfaceNormal = m_oTriangle.m_vNormal;
    m_fUpperHeight = m_oTriangle.m_fUpperHeight;
    // Off the map the last material is kept; only the normal and upper height have been taken from
    // the copy.
    if (!HasSurface()) return;
    const CXR_AdjMap* map = GetAdjMap();
    if (!map) {
        m_poSurfaceMaterial = nullptr;
        return;
    }
    const uint32_t slot = m_oTriangle.GetSurfaceSlot();
    // All three must match. The same slot number means something else in another map or after a
    // new load, so without the generation an old material pointer could be used. The first lookup
    // always misses, since m_poSlotMap starts null and map is not null here.
    if (map != m_poSlotMap || slot != m_uiSlot || map->GetSurfaceGeneration() != m_uiSlotGeneration) {
        m_poSlotMap = map;
        m_uiSlot = slot;
        m_uiSlotGeneration = map->GetSurfaceGeneration();
        m_poSlotMaterial = map->GetSurfaceMaterial(m_oTriangle);
    }
    m_poSurfaceMaterial = m_poSlotMaterial;
}

const CollisionLib::TerrainSurface* CXR_AdjMapFollower::GetSurfaceRecord() const
{
    const CXR_AdjMap* map = GetAdjMap();
    if (!map || !HasSurface()) return nullptr;
    const uint32_t record = m_oTriangle.GetSurfaceRecordIndex();
    // A record index beyond the surface table gives null instead of reading past its end.
    return record < map->GetSurfaces().Count() ? &map->GetSurfaces()[record] : nullptr;
}

bool CXR_AdjMapFollower::Relocate(const ZUN::GVector3& point)
{
    CXR_AdjMap* map = GetAdjMap();
    return map && map->LocateTriangle(*this, point.x, point.z);
}

void CXR_AdjMapFollower::SaveState(TerrainFollowerState& o_state) const
{
    o_state.triangleIndex = m_iTriangle;
    o_state.position = m_vPosition;
    o_state.borderNormal = m_vBorderNormal;
    o_state.heightDifference = m_fHeightDifference;
    // The narrowing keeps -1 and the codes 0..255 intact.
    o_state.borderCode = int16_t(m_iBorderCode);
}

void CXR_AdjMapFollower::RestoreState(const TerrainFollowerState& state)
{
    ApplyState(state.triangleIndex, state.position, state.borderNormal, state.heightDifference, state.borderCode);
}

// The map has to be set beforehand, since the index is checked against it and the triangle copied
// from it. Without a valid index only m_iTriangle is cleared; the triangle copy stays as it was.
void CXR_AdjMapFollower::ApplyState(int32_t triangleIndex, const ZUN::GVector3& position,
                                    const ZUN::GVector3& borderNormal, float heightDifference, int32_t borderCode)
{
    m_vPosition = position;
    m_vBorderNormal = borderNormal;
    m_fHeightDifference = heightDifference;
    m_iBorderCode = borderCode;
    const CXR_AdjMap* map = GetAdjMap();
    if (triangleIndex == -1) {
        m_iTriangle = -1;
    } else if (map && map->IsValidTriangle(triangleIndex)) {
        TakeTriangle(*map, triangleIndex);
    } else {
        m_iTriangle = -1;
    }
}

// The order and the compact flag must match ReadStateFrom, as the fields carry no tags.
void CXR_AdjMapFollower::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    stream.WriteInt32(m_iTriangle);
    WriteHeightDifference(stream, m_fHeightDifference, compact);
    stream.WriteInt32(m_iBorderCode);
    WritePosition(stream, m_vPosition, compact);
    WriteBorderNormal(stream, m_vBorderNormal, compact);
}

bool CXR_AdjMapFollower::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    // Everything is read into locals and applied only after both checks, so a short or unusable
    // state leaves the follower unchanged.
    const int32_t triangleIndex = stream.ReadInt32();
    const float heightDifference = ReadHeightDifference(stream, compact);
    const int32_t borderCode = stream.ReadInt32();
    const ZUN::GVector3 position = ReadPosition(stream, compact);
    const ZUN::GVector3 borderNormal = ReadBorderNormal(stream, compact);
    if (stream.ReadFailed()) return false;
    // A place outside the world's box reads as NaN: no ground is followed from there.
    const auto finite = [](const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(position) || !finite(borderNormal) || !std::isfinite(heightDifference)) return false;
    ApplyState(triangleIndex, position, borderNormal, heightDifference, borderCode);
    return true;
}

void CXR_AdjMapFollower::CopyFrom(const TerrainFollower& other)
{
    const CXR_AdjMapFollower* o = other.AsAdjMapFollower();
    if (!o) return;
    m_oTriangle = o->m_oTriangle;
    m_iTriangle = o->m_iTriangle;
    m_vPosition = o->m_vPosition;
    m_poTerrain = o->m_poTerrain;
    // The border code belongs to the other follower's last walk and is not taken over. The height
    // difference, border normal and surface fields keep this follower's own values.
    m_iBorderCode = -1;
}

void CXR_AdjMapFollower::Reset()
{
    // Cleared before the refresh, so that RefreshSurface leaves the material alone. The map and
    // the triangle copy are kept.
    m_iTriangle = -1;
    m_vPosition = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    m_fHeightDifference = 0.0f;
    RefreshSurface();
}

void CXR_AdjMapFollower::PlaceOnTriangle(const ZUN::GVector3& point, int triangleIndex)
{
    CXR_AdjMap* map = GetAdjMap();
    if (!map) return;
    if (!map->IsValidTriangle(triangleIndex)) {
        map->LocateTriangle(*this, point.x, point.z);
        // Set after the location, so the follower keeps the given point, height included, whether
        // or not a triangle was found.
        m_vPosition = point;
        return;
    }
    TakeTriangle(*map, triangleIndex);
    m_vPosition = point;
}

CXR_AdjMapFollower::CXR_AdjMapFollower(int triangleIndex, const ZUN::GVector3& position, CXR_AdjMap& map)
    : CXR_AdjMapFollower()
{
    PlaceOnRecord(position, triangleIndex, map);
}

void CXR_AdjMapFollower::PlaceOnRecord(const ZUN::GVector3& point, int triangleIndex, CXR_AdjMap& map)
{
    // PlaceOnTriangle takes its map from m_poTerrain, so the map must be set first.
    m_poTerrain = &map;
    PlaceOnTriangle(point, triangleIndex);
}

void CXR_AdjMapFollower::PlaceOffMap(const ZUN::GVector3& point, CXR_AdjMap& map)
{
    m_poTerrain = &map;
    m_iTriangle = -1;
    m_vPosition = point;
}
