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
    // Pulls the spinning driven wheels back in each substep (PullSpin with its length).
    void UpdateForces() override;
    // While the race step's controls found the throttle above the main brake: every driven
    // wheel spinning past the limit is pulled back by this time's share of what a race step
    // takes off it (a tenth of its spin past the limit is left after a race step's time).
    void PullSpin(float seconds);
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
    // Set by the race step's controls: whether the driven wheels are pulled back in its
    // substeps (the main brake below the throttle).
    bool m_bPulling = false;
};

} // namespace Physics
