// A car or bike as the physics simulates it: its wheels, and what the wheels and the
// drivetrain read of it.
#pragma once

namespace Physics {

class Wheel;

class Vehicle {
public:
    explicit Vehicle(int wheelCount);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    int GetWheelCount() const { return m_iWheelCount; }
    // Null for an index outside the wheels.
    Wheel* GetWheel(int index) const;

private:
    Wheel* m_poWheels = nullptr;
    int m_iWheelCount = 0;
};

} // namespace Physics
