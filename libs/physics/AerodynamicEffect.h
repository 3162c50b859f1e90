// Lift (or downforce) on the chassis along its up axis, growing with the square of the
// speed and scaled by the slipstream factor.
#pragma once
#include <cstdint>

#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Math.h"

namespace Physics {

class AerodynamicEffect;

// Reached as AerodynamicEffect::Properties. Keys the data leave out start at zero.
struct AerodynamicEffectProperties : VehicleElementPropertiesOf<AerodynamicEffectProperties, AerodynamicEffect> {
    static constexpr uint64_t kClassId = ZUN::Hash64("AerodynamicEffect::Properties");

    ZUN::GVector3 ApplicationPoint; // kept from the data; the force acts at the frame's centre
    float Efficiency = 0.0f;        // kept from the data, not used
    float Lift = 0.0f;              // positive presses the car down
    ZUN_METADATA_DECLARE(AerodynamicEffectProperties);
};

class AerodynamicEffect : public VehicleElement {
public:
    using Properties = AerodynamicEffectProperties;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void UpdateForces() override;

    Properties Properties1;
    ZUN_METADATA_DECLARE(AerodynamicEffect);
};

} // namespace Physics
