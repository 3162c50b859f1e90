// The bike handler that steers as a rider does: the steering input asks for a lean, and the
// handlebar is turned so that the front tyre gives the side force that leans the bike so
// far. At low speed, where that law is unstable, it blends toward the steady-turn angle of
// a bike leaning as asked; a help torque pushes toward the side force asked for.
#pragma once
#include <cstdint>

#include "libs/physics/BikeInputHandler.h"

namespace Physics {

class HandlebarBikeInputHandler;

// Reached as HandlebarBikeInputHandler::Properties.
struct HandlebarBikeInputHandlerProperties
    : BikeHandlerPropertiesOf<HandlebarBikeInputHandlerProperties, HandlebarBikeInputHandler,
                              BikeInputHandler::Properties> {
    static constexpr uint64_t kClassId = ZUN::Hash64("HandlebarBikeInputHandler::Properties");

    float HelpFactor = 0.3f;
    float HelpSteerFactor = 0.3f;
    float SteadySteerLowSpeedThreshold = 2.0f;  // m/s: below, the steady-turn angle alone
    float SteadySteerHighSpeedThreshold = 10.0f; // m/s: above, the lean law alone
    float SteadySteerCounterSteerFactor = 0.0f;  // the data gives it
    float LeanMaxAcceleration = 0.0f; // rad/s2; 0 leaves the roll acceleration free
    float LeanMaxSpeed = 0.0f;        // copied, not used
    float LeanK = 200.0f;
    float LeanDamp = 80.0f;
    float DesiredLeanSmorz = 0.977f;
    float HandlebarK = 0.0f; // 0: the handlebar takes its target at once
    float HandlebarDamp = 0.0f;
    float LoadMinPercentage = 0.0f; // of the vehicle mass; the data gives it
    float LoadMaxPercentage = 0.0f;
    float LoadSmorz = 0.0f;           // half-life of the load smoothing, s; 0 or less: none
    float LeanPredictionStep = 0.02f; // s; no data key
    ZUN_METADATA_DECLARE(HandlebarBikeInputHandlerProperties);
};

class HandlebarBikeInputHandler : public BikeInputHandler {
public:
    using Properties = HandlebarBikeInputHandlerProperties;
    // The most side force asked of the front tyre, per newton of its (smoothed) load: bounded,
    // as a bike on its side asks for any force at all, but above the tyre's own grip, as the
    // help makes up what the tyre cannot give (at one and a half, a bike pulling away on the
    // Mixed Lanes Stage with its rider's weight back, its front load light, could not be held
    // to its lean between 7 and 11 m/s and fell).
    static constexpr float kMostSideForcePerLoad = 2.5f;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    void Reset() override;
    void UpdateForces() override;

    // The handlebar angle that leans the bike toward the given lean, and the one that holds
    // a steady turn at the desired lean.
    float HandlebarFromLean(float lean);
    float SteerFromSideForce(const ZUN::GVector3& force);
    float SteadySteerAngle() const;

    float Load = 0.0f; // smoothed front-wheel load, N
    float DesiredSlipAngle = 0.0f;
    float DesiredSideForce = 0.0f;
    float DesiredTorqueOnZ = 0.0f;
    ZUN_METADATA_DECLARE(HandlebarBikeInputHandler);

protected:
    void UpdateSteering(float dt) override;

private:
    void UpdateLoadSmoothing(float step);

    const Properties* m_handlebarProperties = nullptr;
    float m_loadSmoothing = 1.0f;
    bool m_loadSmoothingKnown = false;
};

} // namespace Physics
