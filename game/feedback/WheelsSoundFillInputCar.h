// The wheels of a car for its sound input: each wheel's surface and rolling values, and a
// splash once when a wheel enters water fast (again only after it left the water).
#pragma once
#include <cstdint>

#include "game/audio/VehicleSoundInput.h"
#include "game/feedback/IWheelsSoundFillInput.h"

namespace Physics {
class Suspension;
class Vehicle;
class Wheel;
} // namespace Physics

class WheelsSoundFillInputCar : public IWheelsSoundFillInput {
public:
    static constexpr int kMaxWheels = 8;
    // Above this speed (m/s) a wheel entering water splashes.
    static constexpr float kSplashSpeed = 35.0f;

    // The wheel count is held to what the physics and the filler have.
    WheelsSoundFillInputCar(Physics::Vehicle* physics, IVehicleSoundInput* input, int wheelCount);
    void Fill() override;

    int GetWheelCount() const { return m_wheelCount; }
    bool IsSplashArmed(int wheel) const { return wheel >= 0 && wheel < m_wheelCount && m_splashArmed[wheel] != 0; }

    // The surface a wheel rolls on, as the catalogue names it; the null material off the
    // ground.
    static VehicleSound::MaterialRef SurfaceOf(Physics::Wheel& wheel);
    // "R_Ford" of the materials catalogue (its id with no index when the catalogue lacks it).
    static VehicleSound::MaterialRef FordSurface();
    // The wheel's six values; its bump value is its suspension's (0 without one).
    static void CopyWheelValues(Physics::Wheel& wheel, const Physics::Suspension* suspension,
                                VehicleSound::Wheel& record);
    // How fast (m/s) the body's own squat, pitch and roll on flat ground push a suspension in
    // at most: no bump.
    static constexpr float kBodyMotionSpeed = 0.75f;
    // A wheel's bump: how much faster than kBodyMotionSpeed (m/s) its suspension is being
    // pushed in while it stands compressed beyond its rest; 0 while it stands at or below its
    // rest, extends or moves with the body, as on flat ground, whatever the tyre's slip.
    static float BumpOf(const Physics::Suspension* suspension);

private:
    Physics::Vehicle* m_pPhysics;
    IVehicleSoundInput* m_pInput;
    int m_wheelCount;
    VehicleSound::Wheel m_record;
    uint8_t m_splashArmed[kMaxWheels] = {};
};
