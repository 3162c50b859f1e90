/*
 * Measures drifts step by step: IsDrifting judges the car, and Update starts, extends or ends a
 * drift from the answer. Length is summed between successive positions, so it follows the curve
 * driven. m_bEnded is true only for the step that ends a drift.
 */
#include "game/gamedata/career/SkidTracker.h"

#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

namespace GameData {

namespace {

// Below this speed (m/s) a car sliding sideways is not drifting but stopping.
constexpr float kMinDriftSpeed = 1.0f;

float Distance(const ZUN::GVector3& a, const ZUN::GVector3& b) { return (a - b).Length(); }

} // namespace

bool SkidTracker::IsDrifting(const Physics::Vehicle& vehicle)
{
    // A car being pushed back onto the road is not the driver's drift.
    if (vehicle.m_isBeingPushedBack) return false;
    // A smaller cosine means a wider angle. The negated comparisons also turn away a NaN.
    if (!(vehicle.m_cosDriftAngle < vehicle.m_minCosDriftAngle) || !(vehicle.m_fSpeed > kMinDriftSpeed)) return false;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i)
        if (const Physics::Wheel* wheel = vehicle.GetWheel(i); wheel && wheel->IsOnGround()) return true;
    return false;
}

void SkidTracker::Accumulate(float dt, const ZUN::GVector3& at)
{
    m_fTotalTime += dt;
    m_fTime += dt;
    m_fLength += Distance(m_vLast, at);
    m_vLast = at;
}

void SkidTracker::Update(float dt, const Physics::Vehicle& vehicle, bool leaving)
{
    m_bEnded = false;
    const ZUN::GVector3& at = vehicle.m_oReference.m_vPos;
    const bool drifting = IsDrifting(vehicle);
    if (drifting && !m_bDrifting) {
        m_bDrifting = !leaving;
        m_vStart = m_vLast = at;
        m_fLength = 0.0f;
        // When accumulating, the time of earlier drifts is kept, though the length starts again.
        if (!m_bAccumulate) m_fTime = 0.0f;
        return;
    }
    if (drifting && !leaving) {
        Accumulate(dt, at);
        return;
    }
    if (m_bDrifting) {
        // The closing step still counts, even though the car may no longer be drifting.
        Accumulate(dt, at);
        m_vEnd = at;
        m_bEnded = true;
    }
    m_bDrifting = false;
}

} // namespace GameData
