// The vehicle's wheel block.
#include "libs/physics/Vehicle.h"

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Suspension.h"
#include "libs/physics/VehicleElement.h"
#include "libs/physics/Wheel.h"

namespace Physics {

Vehicle::Vehicle(int wheelCount)
{
    if (wheelCount <= 0) return;
    m_poWheels = ZUN::Metadata::AllocateDynArray<Wheel>(size_t(wheelCount));
    if (!m_poWheels) return;
    m_iWheelCount = wheelCount;
    const bool bike = wheelCount == 2;
    m_suspensions = static_cast<Suspension**>(MemAlloc(sizeof(Suspension*) * size_t(wheelCount)));
    for (int i = 0; i < wheelCount; ++i) {
        m_poWheels[i].m_poVehicle = this;
        m_poWheels[i].m_bIsSteering = bike ? i == 0 : i == 0 || i == 2;
        if (!m_suspensions) continue;
        Suspension* s = nullptr;
        if (!bike) s = MemNew<CarVerticalSuspension>();
        else if (i == 0) s = MemNew<BikeFork>();
        else s = MemNew<BikeSwingArm>();
        if (s) s->SetWheel(m_poWheels + i);
        m_suspensions[i] = s;
    }
}

Suspension* Vehicle::GetSuspension(int index) const
{
    return index >= 0 && index < m_iWheelCount && m_suspensions ? m_suspensions[index] : nullptr;
}

Wheel* Vehicle::GetWheel(int index) const
{
    return index >= 0 && index < m_iWheelCount && m_poWheels ? m_poWheels + index : nullptr;
}

Vehicle::~Vehicle()
{
    for (VehicleElement* e : m_elements) MemDeleteObject(e);
    if (m_suspensions) {
        for (int i = 0; i < m_iWheelCount; ++i)
            if (m_suspensions[i]) MemDeleteObject(m_suspensions[i]);
        MemFree(m_suspensions);
    }
    ZUN::Metadata::FreeDynArray(m_poWheels, size_t(m_iWheelCount));
}

} // namespace Physics
