// Start stability control: at low speed, where the stability control does not act, a yaw
// torque against the car's turning, stronger the faster it turns and the slower it goes.
// It keeps no state between steps.
#pragma once
#include <cstdint>

#include "libs/physics/ElectronicControlUnit.h"
#include "platform/engine/Hash.h"

namespace Physics {

class StartStabilityControl;

// Reached as StartStabilityControl::Properties.
struct StartStabilityControlProperties
    : VehicleElementPropertiesOf<StartStabilityControlProperties, StartStabilityControl> {
    static constexpr uint64_t kClassId = ZUN::Hash64("StartStabilityControl::Properties");

    float StartDriftSpeed = 0.1f; // rad/s at which it starts
    float MaxDriftSpeed = 0.2f;   // rad/s of full response
    float Intensity = 55.0f;
    float OffIntensity = 0.0f;
    float Linearity = 1.0f;
    float StopSpeed = 20.0f; // m/s from which it does nothing
    ZUN_METADATA_DECLARE(StartStabilityControlProperties);
};

class StartStabilityControl : public ElectronicControlUnit {
public:
    using Properties = StartStabilityControlProperties;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void UpdateControls(float dt) override;

    bool IsActive() const override { return IsActiveFlag; }
    bool IsIntervening() const override { return IsActiveFlag && OperationPercentage > 0.0f; }
    void SetActive(bool on) override { IsActiveFlag = on; }

    // Created switched off: the realism settings switch it with the stability control.
    bool IsActiveFlag = false;
    Properties Properties1;
    float FrameTime = 1.0f / 120.0f;
    float OperationPercentage = 0.0f;
    ZUN_METADATA_DECLARE(StartStabilityControl);
};

} // namespace Physics
