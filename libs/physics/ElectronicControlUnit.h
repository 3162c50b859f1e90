// The driving aids of a vehicle (anti-lock brakes, stability, traction and start control):
// elements that act after the input handler has set pedals and throttle, and before the
// vehicle hands them on. Each can be switched off, and then acts with its off intensities.
#pragma once
#include "libs/physics/VehicleElement.h"

namespace Physics {

class ElectronicControlUnit : public VehicleElement {
public:
    virtual bool IsActive() const = 0;
    // The aid changed the vehicle's controls in the last step (the HUD's light).
    virtual bool IsIntervening() const = 0;
    virtual void SetActive(bool on) = 0;

    ZUN_METADATA_DECLARE(ElectronicControlUnit);
};

} // namespace Physics
