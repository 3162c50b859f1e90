// One wheel of a vehicle with its tyre: turns load and slips into tyre force, integrates its
// rotation, and brakes with its own brake.
#pragma once
#include "libs/physics/Brake.h"

namespace Physics {

class Wheel {
public:
    // The wheel's saved state.
    struct SBackupable {
        float fAngle = 0.0f;    // accumulated rotation, radians
        float fRotSpeed = 0.0f; // rad/s about the axle, positive rolling forward
        float fSteer = 0.0f;
        float fTireHeating = 0.0f;
        float fTireSkidDecay = 0.0f;
        float fDistanceCovered = 0.0f;
    };

    SBackupable m_sData;
    float m_fWheelRadius = 0.0f; // rolling radius, m
    Brake m_brake;
};

} // namespace Physics
