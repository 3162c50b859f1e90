// A leaf of the drivetrain: one wheel, which takes the torque and momentum handed to it.
#pragma once
#include "libs/physics/TransmissionPart.h"
#include "platform/engine/Hash.h"

namespace Physics {

class Wheel;

class WheelTransmissionPart : public TransmissionPart {
public:
    struct Properties : TransmissionPart::Properties {
        static constexpr uint64_t kClassId = ZUN::Hash64("WheelTransmissionPart::Properties");

        uint64_t GetClassId() const override { return kClassId; }
        TransmissionPart* CreatePart(Vehicle& vehicle) const override;
        const char* CheckWheels(int wheelCount) const override;
        TransmissionPart::Properties* Clone() const override;

        int32_t wheel = 0; // index into the vehicle's wheels
        ZUN_METADATA_DECLARE(Properties);
    };

    WheelTransmissionPart() = default;
    explicit WheelTransmissionPart(Wheel* wheel) : m_poWheel(wheel) {}

    uint64_t GetClassId() const override { return ZUN::Hash64("WheelTransmissionPart"); }
    float GetAngularSpeed() const override;
    float GetSlip() const override;
    float GetInertia() const override;
    float GetReactionTorque() const override;
    void AddTorque(float t) override;
    void SetMomentum(float L) override;

    Wheel* m_poWheel = nullptr; // not owned
    ZUN_METADATA_DECLARE(WheelTransmissionPart);
};

} // namespace Physics
