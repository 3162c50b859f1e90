#include "libs/gamelib/GridPlacer.h"

#include <cmath>

#include "game3d/graphic_component/dressing/GameFileMng.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"

void GridPlacer::GridPose(const Marker& entry, bool offsetBack, ZUN::GVector3& position, ZUN::GVector3& direction)
{
    direction = entry.Direction;
    const float length = direction.Length();
    direction = length > 1e-6f && std::isfinite(length) ? direction * (1.0f / length) : ZUN::GVector3{0.0f, 0.0f, 1.0f};
    position = entry.Position;
    if (offsetBack) position = position - direction * 3.0f;
}

bool GridPlacer::OffsetStartingGrid() { return CXR_GameFileMng::GetInstance()->GetGameConfig()->m_bOffsetStartingGrid; }

bool GridPlacer::PlaceOnGrid(CXR_BaseVehicleManager& manager, const MarkerSection& grid)
{
    const int count = manager.GetVehicleCount();
    if (grid.Point.Count() == 0 || int(grid.Point.Count()) < count) return false;
    const bool back = OffsetStartingGrid();
    for (int i = 0; i < count; ++i) {
        CXR_BaseVehicle* v = manager.GetVehicle(i);
        if (!v) continue;
        if (CXR_PlayComponent* play = v->GetPlayComponent()) play->m_vGridPosition = grid.Point[0].Position;
        CXR_PhysicsComponent* car = v->GetPhysicsComponent();
        if (!car) continue;
        ZUN::GVector3 at, dir;
        GridPose(grid.Point[size_t(i)], back, at, dir);
        car->PlaceOnGround(at, dir);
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
        float d = (at->m_fDistanceToEnd - next->m_fDistanceToEnd) * float(step);
        if (d < 0.0f) d += length;
        run += d;
        at = next;
    }
    return run >= wanted ? at : nullptr;
}

const CXR_SplineInfo* GridPlacer::PlaceOneAlongSpline(const CXR_SampledSpline& line, const CXR_SplineInfo& start,
                                                     float distance, CXR_BaseVehicle& vehicle)
{
    const CXR_SplineInfo* at = SampleAlong(line, start, distance);
    CXR_PhysicsComponent* car = vehicle.GetPhysicsComponent();
    if (!at || !car) return nullptr;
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

void GridPlacer::PlaceAtPosition(CXR_BaseVehicleManager& manager, const ZUN::GVector3& position)
{
    for (int i = 0; i < manager.GetVehicleCount(); ++i)
        if (CXR_BaseVehicle* v = manager.GetVehicle(i))
            if (CXR_PhysicsComponent* car = v->GetPhysicsComponent()) car->PlaceOnGround(position, {0.0f, 0.0f, 1.0f});
}
