// A car or bike as the physics simulates it: its wheels, engine, pedals and speed, and
// what the wheels and the drivetrain read of it.
#pragma once
#include <cstdint>

#include "libs/physics/Engine.h"

namespace Physics {

class Wheel;

class Vehicle {
public:
    // "m_uiFlags": the vehicle is driven by a player (not by the computer).
    static constexpr uint32_t kFlagPlayerDriven = 1;

    // The tuning values the wheels read.
    struct Properties {
        float fWaterDrag = 0.0f; // drag of standing water on a wheel
    };

    // Builds its wheels; wheels 0 and 2 steer.
    explicit Vehicle(int wheelCount);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    int GetWheelCount() const { return m_iWheelCount; }
    // Null for an index outside the wheels.
    Wheel* GetWheel(int index) const;
    bool IsTwoWheeled() const { return m_iWheelCount == 2; }
    bool IsDrivenByPlayer() const { return (m_uiFlags & kFlagPlayerDriven) != 0; }
    float GetSpeed() const { return m_fSpeed; }
    Engine& GetEngine() { return m_oEngine; }
    const Engine& GetEngine() const { return m_oEngine; }

    Properties m_sProperties;
    uint32_t m_uiFlags = 0;
    float m_fSpeed = 0.0f; // m/s
    float m_fThrottle = 0.0f;
    float m_fFrontBrake = 0.0f;
    float m_fRearBrake = 0.0f;
    Engine m_oEngine;

private:
    Wheel* m_poWheels = nullptr;
    int m_iWheelCount = 0;
};

} // namespace Physics
