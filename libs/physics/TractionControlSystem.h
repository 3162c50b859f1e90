// Traction control: while the driven wheels' spin keeps growing under power, with the clutch
// engaged, it halves a throttle factor every race step's time and gives it back as fast once
// the spin falls; driven wheels spinning past their tyre's grip peak are pulled most of the
// way back toward it.
#pragma once
#include <cstdint>

#include "libs/physics/ElectronicControlUnit.h"
#include "platform/engine/Hash.h"

namespace Physics {

class TractionControlSystem;

// Reached as TractionControlSystem::Properties.
struct TractionControlSystemProperties
    : VehicleElementPropertiesOf<TractionControlSystemProperties, TractionControlSystem> {
    static constexpr uint64_t kClassId = ZUN::Hash64("TractionControlSystem::Properties");

    float TCSCoeff = 0.5f; // loaded and kept; nothing reads it
    float TcsIntensity = 0.0f;
    float TcsOffIntensity = 0.0f; // below 0 counts as 0
    ZUN_METADATA_DECLARE(TractionControlSystemProperties);
};

class TractionControlSystem : public ElectronicControlUnit {
public:
    using Properties = TractionControlSystemProperties;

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

    float GetThrottleFactor() const { return m_throttleFactor; }
    float GetPreviousMaxSlip() const { return m_previousMaxSlip; }

    bool m_isActive = true;
    bool m_isIntervening = false;
    Properties Properties1;
    ZUN_METADATA_DECLARE(TractionControlSystem);

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);

    float m_previousMaxSlip = 0.0f;
    float m_throttleFactor = 1.0f;
};

} // namespace Physics
