/*
 * Copies a car's physics state in one read and gives the yaw that the pages riding with cars
 * share.
 */
#include "game/overprints/VehicleFrame.h"

#include <cmath>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"

bool VehicleFrame::Read(const CXR_BaseVehicle* vehicle)
{
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    if (!physics) return false;
    const ZUN::GMatrix& r = physics->m_oReference.m_mRotation;
    position = physics->m_oReference.m_vPos;
    forward = {r(2, 0), r(2, 1), r(2, 2)};
    velocity = physics->m_oReference.m_vSpeed;
    speed = physics->GetSpeed();
    engineSpeed = physics->GetEngine().GetSpeed();
    return true;
}

float VehicleFrame::YawAlong(const ZUN::GVector3& d)
{
    // Brings local -z onto d, ignoring d.y: d = (0, 0, 1) gives pi/2 + pi/2 = pi.
    return std::atan2(d.z, -d.x) + 1.5707964f;
}
