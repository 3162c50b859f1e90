/*
 * Registers the vehicle input under its class id and finds a wheel's record by a linear search on
 * the wheel id.
 */
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"

#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<BehaviourInput, BehaviourInputVehicle> s_registerVehicleInput(BehaviourInputVehicle::kClassId);
}

BehaviourInputVehicle::WheelInput* BehaviourInputVehicle::FindWheelInput(uint64_t wheelId)
{
    for (WheelInput& w : Wheels)
        if (w.m_uiWheelId == wheelId) return &w;
    return nullptr;
}

} // namespace GCLib
