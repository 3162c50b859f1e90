// The vehicle's wheel block.
#include "libs/physics/Vehicle.h"

#include "libs/genericlib/MetadataAccessors.h"
#include "libs/physics/Wheel.h"

namespace Physics {

Vehicle::Vehicle(int wheelCount)
{
    if (wheelCount <= 0) return;
    m_poWheels = ZUN::Metadata::AllocateDynArray<Wheel>(size_t(wheelCount));
    if (!m_poWheels) return;
    m_iWheelCount = wheelCount;
    for (int i = 0; i < wheelCount; ++i) {
        m_poWheels[i].m_poVehicle = this;
        m_poWheels[i].m_bIsSteering = i == 0 || i == 2;
    }
}

Wheel* Vehicle::GetWheel(int index) const
{
    return index >= 0 && index < m_iWheelCount && m_poWheels ? m_poWheels + index : nullptr;
}

Vehicle::~Vehicle() { ZUN::Metadata::FreeDynArray(m_poWheels, size_t(m_iWheelCount)); }

} // namespace Physics
