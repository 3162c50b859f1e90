// Stability control: when the car slides (its heading and its direction of travel part by
// more than a start angle) at speed, it cuts the throttle and corrects the slide by braking
// one wheel, by a yaw torque from that wheel's braking force, and by a yaw torque about the
// ground normal, each as strong as the data say.
#pragma once
#include <cstdint>

#include "libs/physics/ElectronicControlUnit.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Math.h"

namespace Physics {

class ElectronicStabilityControl;

// Reached as ElectronicStabilityControl::Properties.
struct ElectronicStabilityControlProperties
    : VehicleElementPropertiesOf<ElectronicStabilityControlProperties, ElectronicStabilityControl> {
    static constexpr uint64_t kClassId = ZUN::Hash64("ElectronicStabilityControl::Properties");

    float StartAngle = 0.017453292f; // rad (degrees in the data)
    float MaxAngle = 0.17453292f;    // above the start angle: full response
    float Linearity = 1.2f;
    float BackToCenterMultiplier = 0.5f; // while the slide shrinks
    float ArcadeIntensity = 5.0f;
    float RealisticIntensity = 1.0f;
    float ArcadeOffIntensity = 0.0f;
    float RealisticOffIntensity = 0.0f;
    float MinSpeed = 2.7777779f; // m/s
    float MaxSpeed = 69.444443f; // m/s: full response
    float HandbrakeTimer = 3.0f; // s of fade-in after the secondary brake
    float UltraArcadeIntensity = 0.0f;
    float UltraArcadeOffIntensity = 0.0f;
    float ThrottleReductionPercentage = 1.0f;
    ZUN_METADATA_DECLARE(ElectronicStabilityControlProperties);
};

class ElectronicStabilityControl : public ElectronicControlUnit {
public:
    using Properties = ElectronicStabilityControlProperties;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void UpdateControls(float dt) override;
    void WriteState(NET::BitStream& stream) const override { WriteStateTo(stream, false); }
    bool ReadState(NET::BitStream& stream) override { return ReadStateFrom(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const override { WriteStateTo(stream, true); }
    bool ReadCompactState(NET::BitStream& stream) override { return ReadStateFrom(stream, true); }

    bool IsActive() const override { return m_isActive; }
    bool IsIntervening() const override { return m_isIntervening; }
    void SetActive(bool on) override;

    // It brakes wheels 0 to 3: a vehicle with fewer wheels may not carry one that brakes or
    // turns by braking force. Empty when it may.
    static const char* CheckWheels(const Properties& properties, int wheelCount);

    float GetPreviousDriftAngle() const { return m_previousDriftAngle; }
    float GetHandbrakeTimeLeft() const { return m_handbrakeTimeLeft; }

    bool m_isActive = true;
    bool m_isIntervening = false;
    Properties Properties1;
    float m_frameTime = 1.0f / 120.0f;
    ZUN_METADATA_DECLARE(ElectronicStabilityControl);

private:
    void Correct(float k, const ZUN::GVector3& c);
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);

    float m_previousDriftAngle = 0.0f;
    float m_handbrakeTimeLeft = 0.0f;
};

} // namespace Physics
