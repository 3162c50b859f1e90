// Anti-lock brakes: while a braked wheel's slip keeps growing the brake is released step by
// step, and it is let back on as the slip falls.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/physics/ElectronicControlUnit.h"
#include "platform/engine/Hash.h"

namespace Physics {

class AntilockBrakingSystem;
class Wheel;

// Reached as AntilockBrakingSystem::Properties. Keys the data leave out start at zero.
struct AntilockBrakingSystemProperties
    : VehicleElementPropertiesOf<AntilockBrakingSystemProperties, AntilockBrakingSystem> {
    static constexpr uint64_t kClassId = ZUN::Hash64("AntilockBrakingSystem::Properties");

    float IncreaseThreshold = 0.0f;  // slip growth ratio above which the brake is released further
    float DecreaseThreshold = 0.0f;  // slip ratio below which the brake recovers
    float IncreaseMultiplier = 0.0f; // applied to the brake factor while the slip grows
    float DecreaseMultiplier = 0.0f; // rate of recovery toward a full brake
    float Intensity = 0.0f;
    float OffIntensity = 0.0f;
    ZUN::CGrowableArray<int32_t> Wheels; // indexes of the controlled wheels
    ZUN_METADATA_DECLARE(AntilockBrakingSystemProperties);
};

class AntilockBrakingSystem : public ElectronicControlUnit {
public:
    using Properties = AntilockBrakingSystemProperties;

    struct WheelState {
        float lastSlip = 0.0f;
        float brakeFactor = 1.0f;
    };

    uint64_t GetClassId() const override;
    // Takes the wheels "Wheels" names, each once; an index the vehicle has no wheel for is
    // skipped and reported.
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void UpdateControls(float dt) override;
    void WriteState(NET::BitStream& stream) const override { WriteStateTo(stream, false); }
    bool ReadState(NET::BitStream& stream) override { return ReadStateFrom(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const override { WriteStateTo(stream, true); }
    bool ReadCompactState(NET::BitStream& stream) override { return ReadStateFrom(stream, true); }

    bool IsActive() const override { return m_isActive; }
    bool IsIntervening() const override { return m_isIntervening; }
    void SetActive(bool on) override;

    size_t GetWheelCount() const { return m_wheels.Count(); }
    Wheel* GetControlledWheel(size_t i) const { return m_wheels[i]; }
    const WheelState& GetWheelState(size_t i) const { return m_states[i]; }

    bool m_isActive = true;
    bool m_isIntervening = false;
    Properties Properties1;
    ZUN_METADATA_DECLARE(AntilockBrakingSystem);

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);

    ZUN::CGrowableArray<WheelState> m_states;
    ZUN::CGrowableArray<Wheel*> m_wheels;
};

} // namespace Physics
