#include "libs/gamelib/FollowSteering.h"

#include <algorithm>
#include <cmath>

#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/physics/Vehicle.h"

bool FollowSteeringApplies(const Physics::Vehicle* vehicle, const CXR_CurveFollower* follower)
{
    return vehicle && follower && follower->GetSpline() && follower->GetCurrentSample() &&
           vehicle->GetSpeed() > kFollowSteeringMinSpeed;
}

int8_t ComputeFollowSteering(const Physics::Vehicle* vehicle, const CXR_CurveFollower* follower)
{
    if (!vehicle || !follower || !follower->GetSpline() || !follower->GetCurrentSample()) return 0;
    const float range = vehicle->GetMaxSteer();
    if (!(range > 0.0f) || !std::isfinite(range)) return 0;
    const CXR_SplineInfo* target = nullptr;
    const CXR_SampledSpline* spline = nullptr;
    follower->GetAdjacentCrossSpline(kFollowSteeringLookAhead, target, spline);
    if (!target) return 0;
    // Both directions in the horizontal plane: a slope ahead does not steer the car.
    const ZUN::GMatrix& rotation = vehicle->m_oReference.m_mRotation;
    const ZUN::GVector3& at = vehicle->m_oReference.m_vPos;
    const float fx = rotation.m[2][0], fz = rotation.m[2][2];
    const float dx = target->m_vPosition.x - at.x, dz = target->m_vPosition.z - at.z;
    const float heading = std::sqrt(fx * fx + fz * fz), toward = std::sqrt(dx * dx + dz * dz);
    if (!(heading > 1e-6f) || !(toward > 1e-6f)) return 0;
    // The world is right-handed with y up: a car heading +z has its right on -x. A point
    // to its right gives a positive angle, and a positive steering byte turns it right.
    const float cross = (fx * dz - fz * dx) / (heading * toward);
    const float dot = (fx * dx + fz * dz) / (heading * toward);
    const float angle = std::atan2(cross, dot);
    const float value = std::clamp(127.0f / range * angle, -127.0f, 127.0f);
    return int8_t(int(value));
}
