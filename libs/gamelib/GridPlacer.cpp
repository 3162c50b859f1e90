/*
 * Computes poses for vehicles and hands them to PlaceOnGround of their physics components, the one
 * way a vehicle is moved here. Grid placement runs in two passes: it collects a pose per vehicle
 * index, from the markers or, beyond them, from a walk back along the stage's line, and then
 * applies them all. Placement along a line walks whole samples with SampleAlong instead. Both
 * walks add up differences of m_fDistanceToEnd, and no state is kept between calls.
 */
#include "libs/gamelib/GridPlacer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/PlayManager.h"

namespace {

// A vector too short or not finite becomes zero instead of being divided by its length; callers
// detect that through LengthSq.
ZUN::GVector3 Unit(const ZUN::GVector3& v)
{
    const float length = v.Length();
    return length > 1e-6f && std::isfinite(length) ? v * (1.0f / length) : ZUN::GVector3{0.0f, 0.0f, 0.0f};
}

// The point `distance` back along the line from a sample, between the two samples it falls
// within, with the line's direction and side there; false past an open line's start.
bool PointBehind(const CXR_SampledSpline& line, const CXR_SplineInfo& from, float distance, ZUN::GVector3& point,
                 ZUN::GVector3& direction, ZUN::GVector3& side)
{
    const float length = line.GetLength();
    const CXR_SplineInfo* at = &from;
    float run = 0.0f;
    // The guard bounds the walk to about one round, so a closed line cannot keep it going when the
    // distance exceeds the line's length.
    for (int guard = 0; guard <= line.GetSampleCount(); ++guard) {
        const CXR_SplineInfo* back = line.GetSampleAtOffset(at, -1);
        if (!back) return false;
        // Distances fall along the line; a closed line's seam jumps back by its length.
        float d = back->m_fDistanceToEnd - at->m_fDistanceToEnd;
        if (d < 0.0f) d += length;
        if (run + d >= distance && d > 0.0f) {
            // With 6 already walked, a gap of 4 and a wanted distance of 9, t is 0.75: three
            // quarters of the way to the sample behind. Requiring d above zero avoids dividing by
            // zero between coincident samples.
            const float t = (distance - run) / d;
            point = at->m_vPosition + (back->m_vPosition - at->m_vPosition) * t;
            direction = Unit(at->m_vPosition - back->m_vPosition);
            side = Unit(at->m_vSide * (1.0f - t) + back->m_vSide * t);
            return direction.LengthSq() > 0.0f && side.LengthSq() > 0.0f;
        }
        run += d;
        at = back;
    }
    return false;
}

} // namespace

void GridPlacer::GridPose(const Marker& entry, bool offsetBack, ZUN::GVector3& position, ZUN::GVector3& direction)
{
    direction = entry.Direction;
    const float length = direction.Length();
    direction = length > 1e-6f && std::isfinite(length) ? direction * (1.0f / length) : ZUN::GVector3{0.0f, 0.0f, 1.0f};
    position = entry.Position;
    // The direction is unit length by now, so the shift is exactly three units: an entry at z 10
    // facing +z moves to z 7.
    if (offsetBack) position = position - direction * 3.0f;
}

bool GridPlacer::OffsetStartingGrid() { return CXR_GameFileMng::GetInstance()->GetGameConfig()->m_bOffsetStartingGrid; }

float GridPlacer::GridSpacing(const MarkerSection& grid)
{
    const size_t n = grid.Point.Count();
    if (n < 2) return kMinimumSpacing;
    ZUN::GVector3 last, dir;
    // Taken without the shift back, because it is compared with raw marker positions below.
    GridPose(grid.Point[n - 1], false, last, dir);
    // Across the road: level and square to the direction.
    ZUN::GVector3 side{dir.z, 0.0f, -dir.x};
    const float sideLength = side.Length();
    side = sideLength > 1e-6f ? side * (1.0f / sideLength) : ZUN::GVector3{1.0f, 0.0f, 0.0f};
    float spacing = 0.0f;
    // Runs from the entry before the last down to index 0; testing before the decrement keeps the
    // unsigned index from wrapping. If the last entry faces +z at x 0, z 0, one at x 4, z 8 is
    // skipped as another lane, and one at x 0, z 16 gives a spacing of 16.
    for (size_t i = n - 1; i-- > 0;) {
        const ZUN::GVector3 d = grid.Point[i].Position - last;
        const float ahead = d.Dot(dir);
        if (std::fabs(d.Dot(side)) <= 1.0f && ahead > 0.0f) {
            spacing = ahead;
            break;
        }
    }
    if (!(spacing > 0.0f))
        for (size_t i = 1; i < n; ++i)
            spacing = std::max(spacing, std::fabs((grid.Point[i - 1].Position - grid.Point[i].Position).Dot(dir)));
    // An infinite result from bad marker positions falls back to the minimum too, so callers get a
    // finite, positive spacing.
    return std::isfinite(spacing) ? std::max(spacing, kMinimumSpacing) : kMinimumSpacing;
}

bool GridPlacer::PlaceOnGrid(CXR_BaseVehicleManager& manager, const MarkerSection& grid, std::string* why)
{
    const int count = manager.GetVehicleCount();
    const int entries = int(grid.Point.Count());
    if (entries == 0) {
        if (why) *why = "the \"StartingGrid\" markers hold no place";
        return false;
    }
    const bool back = OffsetStartingGrid();
    // Every pose first: a car that finds no ground behind the grid leaves every car where it was.
    struct Pose {
        ZUN::GVector3 at, dir;
    };
    // A negative count would turn into a huge size when converted, so it is held at zero.
    std::vector<Pose> poses(size_t(std::max(count, 0)));
    ZUN::GVector3 last, lastDir;
    GridPose(grid.Point[size_t(entries - 1)], back, last, lastDir);
    const float spacing = GridSpacing(grid);
    // The places beyond the markers follow the stage's line back from the last entry, in its
    // lane (its offset across the line), so that they stay on the road where the line turns.
    const CXR_PlayManager* play = manager.GetPlayManager();
    const CXR_SampledSpline* line = play ? play->GetTrackSpline(0) : nullptr;
    // Two samples are the least that form a stretch to walk back on. A null here sends the extra
    // cars straight behind the last entry.
    const CXR_SplineInfo* lastOnLine = line && line->GetSampleCount() > 1 ? line->FindNearestSample(last) : nullptr;
    float lane = 0.0f, alongFromSample = 0.0f;
    if (lastOnLine) {
        const ZUN::GVector3 side = Unit(lastOnLine->m_vSide);
        // Signed offset along the line's side, added again at each place behind so that the file
        // of cars keeps its lane.
        lane = (last - lastOnLine->m_vPosition).Dot(side);
        // The last entry may stand a little before or past its nearest sample.
        alongFromSample = (lastOnLine->m_vPosition - last).Dot(line->GetSampleUnitTangent(lastOnLine));
        // A line that runs against the grid is no guide behind it.
        if (line->GetSampleUnitTangent(lastOnLine).Dot(lastDir) <= 0.0f || side.LengthSq() == 0.0f) lastOnLine = nullptr;
    }
    for (int i = 0; i < count; ++i) {
        Pose& pose = poses[size_t(i)];
        if (i < entries) {
            GridPose(grid.Point[size_t(i)], back, pose.at, pose.dir);
            continue;
        }
        // With 8 entries and a spacing of 6, car 8 stands 6 m behind the last entry and car 9
        // stands 12 m behind.
        const float behind = spacing * float(i - entries + 1);
        ZUN::GVector3 onLine, side;
        if (lastOnLine && PointBehind(*line, *lastOnLine, behind + alongFromSample, onLine, pose.dir, side)) {
            pose.at = onLine + side * lane;
        } else {
            // Without a line, or past an open line's start: straight behind the last entry.
            pose.dir = lastDir;
            pose.at = last - lastDir * behind;
        }
        CXR_BaseVehicle* v = manager.GetVehicle(i);
        CXR_PhysicsComponent* car = v ? v->GetPhysicsComponent() : nullptr;
        // A car that follows no stage's ground stands where it is put.
        if (!car || !car->HasTerrain()) continue;
        // The probe works on a copy, so the pose kept for the second pass stays as computed.
        ZUN::GVector3 ground = pose.at;
        if (!car->ProbeGround(ground)) {
            if (why) {
                char text[200];
                std::snprintf(text, sizeof(text),
                              "the \"StartingGrid\" markers hold %d places and car %d finds no ground %.1f m behind "
                              "the last",
                              entries, i, double(behind));
                *why = text;
            }
            return false;
        }
    }
    // Reached once no probe has failed, so a failed call has moved nothing. Vehicles lacking a
    // component skip just that part, and the grid position told to each play component is the
    // first marker's own, without the shift back.
    for (int i = 0; i < count; ++i) {
        CXR_BaseVehicle* v = manager.GetVehicle(i);
        if (!v) continue;
        if (CXR_PlayComponent* play = v->GetPlayComponent()) play->m_vGridPosition = grid.Point[0].Position;
        if (CXR_PhysicsComponent* car = v->GetPhysicsComponent()) car->PlaceOnGround(poses[size_t(i)].at, poses[size_t(i)].dir);
    }
    return true;
}

const CXR_SplineInfo* GridPlacer::SampleAlong(const CXR_SampledSpline& line, const CXR_SplineInfo& start, float distance)
{
    const float length = line.GetLength();
    const int step = distance < 0.0f ? -1 : 1;
    const float wanted = std::fabs(distance);
    const CXR_SplineInfo* at = &start;
    // Distances fall along the line; a closed line's seam jumps back by its length.
    float run = 0.0f;
    for (int guard = 0; run < wanted && guard <= line.GetSampleCount(); ++guard) {
        const CXR_SplineInfo* next = line.GetSampleAtOffset(at, step);
        if (!next) return nullptr;
        // Multiplying by the step makes the gap positive both ways: from 500 forward to 490 and
        // from 490 back to 500 both give 10.
        float d = (at->m_fDistanceToEnd - next->m_fDistanceToEnd) * float(step);
        if (d < 0.0f) d += length;
        run += d;
        at = next;
    }
    // Yields the first sample at or past the distance, with no blending: with samples 10 apart, 25
    // ends on the one at 30. A distance of zero returns the start sample itself.
    return run >= wanted ? at : nullptr;
}

const CXR_SplineInfo* GridPlacer::PlaceOneAlongSpline(const CXR_SampledSpline& line, const CXR_SplineInfo& start,
                                                     float distance, CXR_BaseVehicle& vehicle)
{
    const CXR_SplineInfo* at = SampleAlong(line, start, distance);
    CXR_PhysicsComponent* car = vehicle.GetPhysicsComponent();
    if (!at || !car) return nullptr;
    // The tangent is used as it is for negative distances too, so a vehicle put behind the start
    // still faces along the line.
    ZUN::GVector3 dir = line.GetSampleUnitTangent(at);
    if (dir.LengthSq() < 1e-12f) dir = {0.0f, 0.0f, 1.0f};
    car->PlaceOnGround(at->m_vPosition, dir);
    return at;
}

void GridPlacer::PlaceAlongSpline(CXR_BaseVehicleManager& manager, const CXR_SampledSpline& line,
                                  const CXR_SplineInfo& start, bool timeAttack, float startDistance, float spacing)
{
    const float length = line.GetLength();
    if (startDistance > 0.75f * length && length > 0.0f) startDistance -= length;
    const int count = manager.GetVehicleCount();
    int others = 0;
    for (int i = 0; i < count; ++i)
        if (CXR_BaseVehicle* v = manager.GetVehicle(i); v && !(v->LocalHuman || v->SpecialHuman)) ++others;
    if (spacing <= 0.0f) spacing = others > 0 ? 0.5f * length / float(others) : 0.0f;
    float behind = startDistance - spacing;
    for (int i = 0; i < count; ++i) {
        CXR_BaseVehicle* v = manager.GetVehicle(i);
        if (!v) continue;
        if (v->LocalHuman || v->SpecialHuman) {
            PlaceOneAlongSpline(line, start, startDistance, *v);
        } else if (!timeAttack) {
            PlaceOneAlongSpline(line, start, behind, *v);
            behind -= 2.0f * spacing;
        }
    }
}

// All vehicles with a physics component are given the same point; nothing spreads them apart.
void GridPlacer::PlaceAtPosition(CXR_BaseVehicleManager& manager, const ZUN::GVector3& position)
{
    for (int i = 0; i < manager.GetVehicleCount(); ++i)
        if (CXR_BaseVehicle* v = manager.GetVehicle(i))
            if (CXR_PhysicsComponent* car = v->GetPhysicsComponent()) car->PlaceOnGround(position, {0.0f, 0.0f, 1.0f});
}
