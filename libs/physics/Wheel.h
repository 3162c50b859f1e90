// One wheel of a vehicle with its tyre: turns load and slips into tyre force, integrates its
// rotation, and brakes with its own brake.
#pragma once
#include "libs/genericlib/Metadata.h"
#include "libs/physics/Brake.h"

namespace Physics {

class Wheel {
public:
    // The wheel's record in the vehicle physics files; the brake's keys come first.
    struct Properties : Brake::Properties {
        float slipCorrection = 0.0f; // lowers the combined slip at large slip ratios
        bool bTractive = true;       // the wheel is driven
        float fInertia = 3.0f;       // about the axle, kg·m²
        float fMass = 25.0f;
        float fRadius = -1.0f;      // used by the race's set-up when positive
        float track = -1.0f;        // likewise
        float spacerWidth = -1.0f;  // likewise
        ZUN_METADATA_DECLARE(Properties);
    };

    // The wheel's saved state.
    struct SBackupable {
        float fAngle = 0.0f;    // accumulated rotation, radians
        float fRotSpeed = 0.0f; // rad/s about the axle, positive rolling forward
        float fSteer = 0.0f;
        float fTireHeating = 0.0f;
        float fTireSkidDecay = 0.0f;
        float fDistanceCovered = 0.0f;
        ZUN_METADATA_DECLARE(SBackupable);
    };

    // The drivetrain's drive torque for this step.
    void AddTorque(float t) { m_fTorque += t; }
    float GetRotationSpeed() const { return m_sData.fRotSpeed; }
    const Properties& GetProperties() const { return m_sProperties; }

    float m_fSlipRatio = 0.0f; // not negative
    float m_fTorque = 0.0f;    // about the axle this step: traction reaction plus drive
    float m_fWheelRadius = 0.0f; // rolling radius, m
    Properties m_sProperties;
    SBackupable m_sData;
    Brake m_brake;
    ZUN_METADATA_DECLARE(Wheel);
};

} // namespace Physics
