#include "libs/gamelib/VehiclePlacementInterpolator.h"

#include <algorithm>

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
    m_fAccumulatedTime = std::min(m_fAccumulatedTime, 0.6f);
    m_bInterpolating = on;
    if (on) {
        m_fRememberedTime = std::max(m_fAccumulatedTime, 0.3f);
        m_fAccumulatedTime = 0.0f;
    }
}

ZUN::GMatrix VehiclePlacementInterpolator::Compute(const ZUN::GMatrix& world, const Physics::Vehicle* vehicle)
{
    // Nothing switches interpolation on yet: the placement given is shown, the body's kept
    // for the moment it is.
    Capture(vehicle);
    m_mResult = world;
    return m_mResult;
}
