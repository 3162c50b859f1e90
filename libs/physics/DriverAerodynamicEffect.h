// Air drag on the chassis against its direction of travel, growing with the square of the
// speed and scaled by the slipstream factor; the driver's posture factors come from the
// data, the neutral one applies.
#pragma once
#include <cstdint>

#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"

namespace Physics {

class DriverAerodynamicEffect;

// Reached as DriverAerodynamicEffect::Properties. Keys the data leave out start at zero.
struct DriverAerodynamicEffectProperties
    : VehicleElementPropertiesOf<DriverAerodynamicEffectProperties, DriverAerodynamicEffect> {
    static constexpr uint64_t kClassId = ZUN::Hash64("DriverAerodynamicEffect::Properties");

    float fAirDrag = 0.0f;
    float fAirDragUp = 0.0f;      // upright posture: kept, not used
    float fAirDragNeutral = 0.0f; // multiplies the drag
    float fAirDragDown = 0.0f;    // tucked posture: kept, not used
    ZUN_METADATA_DECLARE(DriverAerodynamicEffectProperties);
};

class DriverAerodynamicEffect : public VehicleElement {
public:
    using Properties = DriverAerodynamicEffectProperties;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void UpdateForces() override;

    Properties Properties1;
    ZUN_METADATA_DECLARE(DriverAerodynamicEffect);
};

} // namespace Physics
