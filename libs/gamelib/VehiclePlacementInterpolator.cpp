/*
 * Eases a vehicle's drawn orientation toward its physics body and builds the matrix to draw it
 * with. While interpolation is off, Compute passes the given matrix through and captures the
 * body's pose, so switching on through Reset starts from there. Each interpolating call then
 * advances the stored pose.
 */
#include "libs/gamelib/VehiclePlacementInterpolator.h"

#include <algorithm>
#include <cmath>

#include "libs/physics/Vehicle.h"

void VehiclePlacementInterpolator::Capture(const Physics::Vehicle* vehicle)
{
    m_vOffset = ZUN::GVector3{0, 0, 0};
    if (!vehicle) return;
    m_vDisplayedPosition = vehicle->m_oReference.m_vPos;
    D3DXQuaternionRotationMatrix(&m_qDisplayedOrientation, &vehicle->m_oReference.m_mRotation);
}

void VehiclePlacementInterpolator::Reset(bool on)
{
    // The remembered time ends up within 0.3 to 0.6: 2.0 gives 0.6, 0.1 gives 0.3.
    m_fAccumulatedTime = std::min(m_fAccumulatedTime, 0.6f);
    m_bInterpolating = on;
    if (on) {
        m_fRememberedTime = std::max(m_fAccumulatedTime, 0.3f);
        m_fAccumulatedTime = 0.0f;
    }
}

ZUN::GMatrix VehiclePlacementInterpolator::Compute(const ZUN::GMatrix& world, const Physics::Vehicle* vehicle)
{
    if (!m_bInterpolating || !vehicle) {
        // The placement given is shown, the body's kept for the moment interpolation starts.
        Capture(vehicle);
        m_mResult = world;
        return m_mResult;
    }
    ZUN::GQuaternion body;
    D3DXQuaternionRotationMatrix(&body, &vehicle->m_oReference.m_mRotation);
    const ZUN::GQuaternion& shown = m_qDisplayedOrientation;
    // Opposite-signed quaternions are the same rotation, hence the absolute value; the cap below
    // keeps rounding out of acos's invalid range.
    const float dot = std::fabs(shown.x * body.x + shown.y * body.y + shown.z * body.z + shown.w * body.w);
    const float angle = 2.0f * std::acos(std::min(dot, 1.0f));
    // With angle 0.2, step 0.035 and previous rate 0, the rate is 0.05 and turn 0.25.
    m_fAngleRate = 0.5f * (angle * m_fStepLength / 0.07f) + 0.5f * m_fAngleRate;
    const float turn = angle <= m_fAngleRate ? 1.0f : m_fAngleRate / angle;
    ZUN::GQuaternion turned;
    D3DXQuaternionSlerp(&turned, &m_qDisplayedOrientation, &body, turn);
    m_qDisplayedOrientation = turned;
    m_vOffset = m_vOffset * 0.925f;
    m_vDisplayedPosition = vehicle->m_oReference.m_vPos + m_vOffset;

    D3DXMatrixRotationQuaternion(&m_mResult, &m_qDisplayedOrientation);
    const ZUN::GVector3& cm = vehicle->m_vCM;
    for (int axis = 0; axis < 3; ++axis) {
        const float rotated = m_mResult.m[0][axis] * cm.x + m_mResult.m[1][axis] * cm.y + m_mResult.m[2][axis] * cm.z;
        // Places the rotated centre of mass, not the model origin, on the displayed position.
        m_mResult.m[3][axis] = (&m_vDisplayedPosition.x)[axis] - rotated;
    }
    m_mResult.m[3][3] = 1.0f;
    return m_mResult;
}
