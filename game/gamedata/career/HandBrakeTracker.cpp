/*
 * Turns per-frame car state into handbrake stretches with a time and a straight-line length,
 * flagging the end for one update.
 */
#include "game/gamedata/career/HandBrakeTracker.h"

#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

namespace GameData {

namespace {

// Below this the car stands: a held handbrake does not count.
constexpr float kMinRollingSpeed = 0.001f;

} // namespace

bool HandBrakeTracker::IsActive(const Physics::Vehicle& vehicle)
{
    // Written as a negated comparison so that a NaN speed also counts as standing.
    if (!(vehicle.m_fSpeed >= kMinRollingSpeed) || vehicle.m_sInput.cRearBrake == 0) return false;
    for (int i = 0; i < vehicle.GetWheelCount(); ++i)
        if (const Physics::Wheel* wheel = vehicle.GetWheel(i); wheel && wheel->IsOnGround()) return true;
    return false;
}

void HandBrakeTracker::Finish(float dt, const ZUN::GVector3& at)
{
    if (m_bActive) {
        m_fTime += dt;
        m_vEnd = at;
        m_fLength = (m_vEnd - m_vStart).Length();
        m_bEnded = true;
    }
    m_bActive = false;
}

// The starting frame adds no time but the ending one does: with 0.1 s frames, a start, two held
// frames and a release give 0.3 s.
void HandBrakeTracker::Update(float dt, const Physics::Vehicle& vehicle, bool leaving)
{
    m_bEnded = false;
    const ZUN::GVector3& at = vehicle.m_oReference.m_vPos;
    const bool active = IsActive(vehicle);
    if (active && !m_bActive) {
        m_bActive = true;
        m_vStart = at;
        m_fLength = 0.0f;
        if (!m_bAccumulate) m_fTime = 0.0f;
    } else if (active && !leaving) {
        m_fTime += dt;
        return;
    } else {
        Finish(dt, at);
    }
    // Cancels a stretch that began in this very frame, without marking it ended.
    if (leaving) m_bActive = false;
}

} // namespace GameData
