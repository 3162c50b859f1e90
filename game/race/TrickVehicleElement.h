// A bike's trick element: runs the race's trick container once per step, starts a trick
// session at take-off and ends it on landing; landing while a trick's animation still runs
// throws the rider off. While the computer rides the bike its rider presses a trick in the
// air itself (ComputerTrickRider).
#pragma once
#include <cstdint>

#include "game/race/ComputerTrickRider.h"
#include "game/race/TrickContainer.h"
#include "libs/gamelib/TrickPerformer.h"
#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"
#include "platform/engine/Math.h"

namespace ZUN {
class CInputManager;
}
namespace Physics {
class BikeInputHandler;
}

class TrickVehicleElement;

struct TrickVehicleElementProperties : Physics::VehicleElementPropertiesOf<TrickVehicleElementProperties, TrickVehicleElement> {
    static constexpr uint64_t kClassId = ZUN::Hash64("TrickVehicleElement::Properties");
    const TrickContainer::JumpConditions* JumpConditions = nullptr; // not owned; may be null
    ZUN_METADATA_DECLARE(TrickVehicleElementProperties);
};

class TrickVehicleElement : public Physics::VehicleElement, public TrickPerformer {
public:
    using Properties = TrickVehicleElementProperties;
    static constexpr float kDegreesToRadians = 0.017453292f;

    uint64_t GetClassId() const override;
    void Init(Physics::Vehicle& vehicle, const Physics::VehicleElement::Properties& properties) override;
    void ApplyProperties(const Properties& properties);
    void Attach(ZUN::CInputManager* input, TrickContainer* container);
    // The computer rides the bike (no person on its buttons): its rider presses a trick in
    // the air itself.
    void SetComputerRides(bool on) { m_bComputerRides = on; }
    // Finds the input handler; take-off axes back to unit Z and X.
    void Reset() override;
    // The per-step hook: the container, then take-off and landing.
    void UpdateControls(float dt) override;

    TrickContainer* GetContainer() const { return m_pContainer; }
    bool HasTrickContainer() const override { return m_pContainer != nullptr; }
    bool IsPerformingTrick() const override { return m_pContainer && m_pContainer->GetPerformingTrick(); }
    bool WasAirborne() const { return m_bWasAirborne; }
    const ZUN::GVector3& GetTakeOffZ() const { return m_vTakeOffZ; }
    float GetJumpMinPitchSine() const { return m_fJumpMinPitchSin; }
    // The computer rider's reckoning of the seconds its bike has left in the air: its lowest
    // wheel flown ahead along its rise and fall, a step at a time, until it meets the terrain
    // (without a terrain, the ground under it taken as flat; -1 without wheels).
    float AirTimeLeft() const;
    static constexpr float kLookAheadStep = 0.02f;   // s
    static constexpr float kLookAheadSeconds = 3.0f; // the longest flight looked for
    static constexpr float kLandingGap = 0.05f;      // m over the ground that counts as down

    Properties m_properties;
    ZUN_METADATA_DECLARE(TrickVehicleElement);

private:
    float m_fJumpMinPitchSin = 0.0f, m_fFallMaxPitchSin = 0.0f, m_fJumpMaxRollSin = 0.0f, m_fFallMinRollSin = 0.0f;
    bool m_bWasAirborne = false;
    ZUN::GVector3 m_vTakeOffZ{0.0f, 0.0f, 1.0f};
    ZUN::GVector3 m_vTakeOffX{1.0f, 0.0f, 0.0f};
    ZUN::CInputManager* m_pInput = nullptr;
    TrickContainer* m_pContainer = nullptr;
    Physics::BikeInputHandler* m_pHandler = nullptr;
    bool m_bComputerRides = false;
    ComputerTrickRider m_computer;
};
