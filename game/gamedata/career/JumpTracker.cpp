/*
 * Turns the wheels' clearance, sampled once a step, into jumps. Update opens a jump when the
 * lowest wheel is clear of the ground, extends its height and air time while it lasts, and lets
 * Finish close it at the landing or when the caller is leaving. m_bLanded holds for the closing
 * step alone, so it has to be read before the next Update.
 */
#include "game/gamedata/career/JumpTracker.h"

#include <algorithm>

#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

namespace GameData {

namespace {

// The clearance the scan starts from: far above any wheel.
constexpr float kNoGround = 10000.0f;

} // namespace

float JumpTracker::Clearance(const Physics::Vehicle& vehicle)
{
    float clearance = kNoGround;
    for (int i = 0; i < vehicle.GetWheelCount() && clearance > 0.0f; ++i) {
        Physics::Wheel* wheel = vehicle.GetWheel(i);
        if (!wheel) continue;
        if (wheel->IsOnGround()) {
            clearance = 0.0f;
            break;
        }
        const float height = wheel->m_vPos.y - wheel->GetContactPatch().GetPosition().y;
        clearance = std::min(clearance, std::max(0.0f, height));
    }
    return clearance;
}

void JumpTracker::Finish(float dt, const ZUN::GVector3& at)
{
    if (m_bAirborne && !m_bInvalid) {
        m_vLanding = at;
        m_fLength = (at - m_vTakeOff).Length();
        m_fAirTime += dt;
        m_bLanded = true;
    } else if (m_bAirborne) {
        // m_fLength still holds the 0 set at take-off, so an invalid jump ends without length or
        // time.
        m_fAirTime = 0.0f;
        m_bLanded = true;
    }
    m_bInvalid = false;
    m_bAirborne = false;
}

void JumpTracker::Update(float dt, const Physics::Vehicle& vehicle, bool leaving, bool fallingOff)
{
    m_bLanded = false;
    const ZUN::GVector3& at = vehicle.m_oReference.m_vPos;
    const float clearance = Clearance(vehicle);
    if (clearance > 0.0f && !m_bAirborne) {
        m_bAirborne = !leaving;
        m_fAirTime = 0.0f;
        m_fHighest = 0.0f;
        m_fLength = 0.0f;
        m_vTakeOff = at;
        return;
    }
    if (clearance > 0.0f) {
        // A car falling off the road or on its roof (its up axis pointing down) makes no
        // jump of any length.
        m_bInvalid = m_bInvalid || fallingOff || vehicle.m_oReference.m_mRotation.m[1][1] < 0.0f;
        m_fHighest = std::max(m_fHighest, clearance);
        if (!leaving) {
            // The take-off step adds no time: with steps of 0.1 s, two more in the air and the
            // landing step give 0.3 s.
            m_fAirTime += dt;
            return;
        }
    }
    Finish(dt, at);
}

} // namespace GameData
