// The bike handler of the older bike model: a desired lean follows the steering with
// speed-dependent smoothing, a spring-damper torque pulls the chassis to it, a yaw torque
// turns the bike in proportion to it, and the wheel's steering angle is derived from it.
#pragma once
#include <cstdint>

#include "libs/physics/BikeInputHandler.h"

namespace Physics {

class OldPhysicsBikeInputHandler;

// Reached as OldPhysicsBikeInputHandler::Properties. Members marked "the data gives it"
// start at zero.
struct OldPhysicsBikeInputHandlerProperties
    : BikeHandlerPropertiesOf<OldPhysicsBikeInputHandlerProperties, OldPhysicsBikeInputHandler,
                              BikeInputHandler::Properties> {
    static constexpr uint64_t kClassId = ZUN::Hash64("OldPhysicsBikeInputHandler::Properties");

    float OldLeanParameter = 2000.0f;    // lean spring
    float OldLeanDampParameter = 120.0f; // lean damper
    float OldSteerParameter = 9.83f;     // yaw torque per radian of desired lean
    float BrakeLeaveTrajectory = 0.0f;   // yaw torque change with the front brake; the data gives it
    float CountersteerFactor = 0.0f;
    float FrontBrakeBackSmorzerMult = 1.0f;
    float LeanSmorzOut = 0.983f;  // while the lean grows
    float LeanBrakeSmorzOutCoeff = 0.0f;
    float LeanSmorzBack = 0.987f; // while it shrinks
    float LeanSmorzHard = 1.0f;
    float LeanThreshold = 0.95f;  // fraction of LeanLimit
    float HardLeanSpeed1 = 0.0f;  // m/s (km/h in the data); the data gives it
    float HardLeanSpeed2 = 0.0f;  // m/s; above it the player's lean holds
    float CounterSteerReactionTime = 0.0f; // s; the data gives it
    float SteerFactor = 0.8f;
    float SteerLinearity = 0.0f; // the data gives it
    float SteerSmorzer = 0.9f;
    float LowSpeedSteerCoeff = 5.0f;
    float SteerLowSpeedThreshold = 3.6f;   // m/s
    float SteerHighSpeedThreshold = 36.0f; // m/s
    float LeanAnimSmorzer = 0.93f;
    ZUN_METADATA_DECLARE(OldPhysicsBikeInputHandlerProperties);
};

class OldPhysicsBikeInputHandler : public BikeInputHandler {
public:
    using Properties = OldPhysicsBikeInputHandlerProperties;

    // The steering byte counts full at this value (before the end of its range).
    static constexpr float kFullSteerInput = 100.0f;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateForces() override;
    // The bike's value, then the desired lean, as raw floats.
    void WriteState(NET::BitStream& stream) const override;
    bool ReadState(NET::BitStream& stream) override;

    void UpdateDesiredLean(float maximumLean);
    void ApplyLeanTorques();

    float DesiredLean = 0.0f; // radians
    ZUN_METADATA_DECLARE(OldPhysicsBikeInputHandler);

protected:
    void UpdateSteering(float dt) override;

private:
    const Properties* m_oldProperties = nullptr;
};

} // namespace Physics
