// Where a race car stands for the labels that ride over it: position, forward axis, velocity
// and speed of its physics, read once.
#pragma once
#include "platform/engine/Math.h"

class CXR_BaseVehicle;

struct VehicleFrame {
    ZUN::GVector3 position;
    ZUN::GVector3 forward;
    ZUN::GVector3 velocity;
    float speed = 0.0f; // m/s
    float engineSpeed = 0.0f; // rad/s

    // False, nothing read, for a vehicle without physics.
    bool Read(const CXR_BaseVehicle* vehicle);
    // The page's turn about y that makes it face along the direction.
    static float YawAlong(const ZUN::GVector3& d);
};
