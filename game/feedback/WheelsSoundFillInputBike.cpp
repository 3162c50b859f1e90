/*
 * Builds one sound record per wheel on each Fill and passes it to the input under the wheel's
 * index, using the car filler's static helpers for surface and values. Without physics the count
 * is 0, and without physics or an input Fill does nothing.
 */
#include "game/feedback/WheelsSoundFillInputBike.h"

#include <algorithm>

#include "game/feedback/WheelsSoundFillInputCar.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"

WheelsSoundFillInputBike::WheelsSoundFillInputBike(Physics::Vehicle* physics, IVehicleSoundInput* input, int wheelCount)
    : m_pPhysics(physics), m_pInput(input),
      m_wheelCount(std::clamp(std::min(wheelCount, physics ? physics->GetWheelCount() : 0), 0,
                              WheelsSoundFillInputCar::kMaxWheels))
{
}

void WheelsSoundFillInputBike::Fill()
{
    if (!m_pPhysics || !m_pInput) return;
    for (int i = 0; i < m_wheelCount; ++i) {
        Physics::Wheel* wheel = m_pPhysics->GetWheel(i);
        if (!wheel) continue;
        m_record = VehicleSound::Wheel();
        m_record.material = WheelsSoundFillInputCar::SurfaceOf(*wheel);
        WheelsSoundFillInputCar::CopyWheelValues(*wheel, m_pPhysics->GetSuspension(i), m_record);
        // This must follow CopyWheelValues, which has just written the rotation speed here.
        if (i == 0) m_record.rollValue = 0.0f;
        m_pInput->SetWheel(i, m_record);
    }
    m_pInput->SetWetFlag(false);
}
