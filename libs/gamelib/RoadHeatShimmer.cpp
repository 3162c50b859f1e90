/*
 * Apply checks the world and its climate first, then lets Place turn the car's position and the
 * horizontal view direction into a point, and adds one source there.
 */
#include "libs/gamelib/RoadHeatShimmer.h"

#include <cmath>

#include "libs/physics/Vehicle.h"
#include "libs/renderlib/world/Base3dWorld.h"

bool RoadHeatShimmer::Place(const Physics::Vehicle* car, const ZUN::GVector3& eye, const ZUN::GVector3& target,
                            ZUN::GVector3& out)
{
    if (!car) return false;
    const float dx = target.x - eye.x, dz = target.z - eye.z;
    const float along = std::sqrt(dx * dx + dz * dz);
    // The negated comparison also refuses a NaN length, and it keeps the divisions below away from
    // a view with almost no ground length, such as one straight down.
    if (!(along > 1e-3f)) return false;
    const ZUN::GVector3& at = car->m_oReference.m_vPos;
    const ZUN::GVector3 place{at.x + dx / along * kAhead, at.y + kHeight, at.z + dz / along * kAhead};
    if (!std::isfinite(place.x) || !std::isfinite(place.y) || !std::isfinite(place.z)) return false;
    out = place;
    return true;
}

bool RoadHeatShimmer::Apply(RenderLib::Base3dWorld* world, const Physics::Vehicle* car, const ZUN::GVector3& eye,
                            const ZUN::GVector3& target)
{
    ZUN::GVector3 place;
    if (!world || !world->HasSunnyClimate() || !Place(car, eye, target, place)) return false;
    world->AddHeatDistortionSource(place, kStrength, ZUN::GVector2{kWidth, kDepth});
    return true;
}
