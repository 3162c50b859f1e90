// The shared element-record overrides; included by the element classes' own sources.
#pragma once
#include "libs/genericlib/Memory.h"
#include "libs/physics/VehicleElement.h"

namespace Physics {

template <typename Self, typename E, typename Base>
VehicleElement* VehicleElementPropertiesOf<Self, E, Base>::CreateElement(Vehicle& vehicle) const
{
    E* element = MemNew<E>();
    if (element) element->Init(vehicle, static_cast<const Self&>(*this));
    return element;
}

template <typename Self, typename E, typename Base>
VehicleElement::Properties* VehicleElementPropertiesOf<Self, E, Base>::Clone() const
{
    return MemNew<Self>(static_cast<const Self&>(*this));
}

} // namespace Physics
