// A wheel's brake: turns the service and parking brake pedals into a brake torque at the
// wheel, lets the anti-lock system scale it down, and keeps a disc temperature that rises
// with the braking power and cools toward the air, faster at speed (the discs' glow).
#pragma once
#include "libs/genericlib/Metadata.h"

namespace Physics {

class Wheel;
class World;

class Brake {
public:
    // The first keys of every wheel record of the vehicle physics files.
    struct Properties {
        float discSurface = 0.19f; // cooling surface, m²
        float discMass = 3.0f;     // kg
        float discHeatingPercentage = 0.8f; // share of the braking power that heats the disc
        float optimalDiscTemperature = 450.0f; // the glow starts here
        float damageStartDiscTemperature = 600.0f; // read from the data, not used
        float maxDiscTemperature = 660.0f; // full glow
        float brakeForce = 3500.0f;        // N at the wheel's radius, full service pedal
        float parkingBrakeForce = 3500.0f; // N, full parking pedal
        float dissipationMultiplier = 1.0f; // scales the cooling
        ZUN_METADATA_DECLARE(Properties);
    };

    struct Backupable {
        float temperature = 0.0f; // of the disc, in the air temperature's unit
        ZUN_METADATA_DECLARE(Backupable);
    };

    void SetProperties(const Properties& properties) { m_brakeProperties = properties; }
    const Properties& GetProperties() const { return m_brakeProperties; }
    void SetWheel(Wheel* wheel) { m_wheel = wheel; }
    // The disc takes the world's air temperature.
    void ResetTemperature(World& world);
    // Service pedal b and parking pedal h, each 0 to 1: the larger one brakes (the service
    // brake on a tie), the two are never added. Ignored until the brake has its wheel.
    void SetPedals(float service, float parking);
    // The anti-lock system's cut until the next pedal input.
    void LimitTorqueFactor(float f)
    {
        if (f < m_torqueFactor) m_torqueFactor = f;
    }
    float GetEffectiveTorque() const { return m_torque * m_torqueFactor; }
    float GetTorque() const { return m_torque; }
    float GetPedal() const { return m_pedal; }
    bool IsParkingBrakeDominant() const { return m_parkingBrakeDominant; }
    float GetTemperature() const { return m_sData.temperature; }
    void SetTemperature(float t) { m_sData.temperature = t; }
    // Heats the disc by the requested torque on the signed wheel speed and cools it toward
    // the air; airflow 0 standing still, 1 from 300 km/h.
    void UpdateTemperature(float dt, float airflow, float airTemperature);
    // 0 up to the optimal temperature, 1 from the maximum.
    float GetGlow() const;

    float m_torque = 0.0f;
    float m_pedal = 0.0f;
    Backupable m_sData;
    Properties m_brakeProperties;
    Wheel* m_wheel = nullptr;
    bool m_parkingBrakeDominant = false;
    float m_torqueFactor = 1.0f;
    ZUN_METADATA_DECLARE(Brake);
};

} // namespace Physics
