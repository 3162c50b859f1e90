// A ghost's pose at one frame: where the car's body was and how it was turned, captured from
// the physics vehicle and blended between two frames for drawing. The single-player kind
// also keeps what the driver was pressing and one further value of the car; the online kind
// the car's velocity.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}

namespace Phantom {

class State {
public:
    State() = default;
    State(const State&) = default;
    State& operator=(const State&) = default;
    virtual ~State() = default;

    // At the origin, not turned.
    virtual void Reset();
    // The body origin: the vehicle's position less its centre-of-mass offset turned by its
    // rotation, and its orientation.
    virtual void Capture(const Physics::Vehicle& vehicle);
    // Position along the straight line, rotation along the shortest arc, at t from a to b.
    virtual void Blend(float t, const State& a, const State& b);

    ZUN::GVector3 position;
    ZUN::GQuaternion rotation = ZUN::GQuaternion::IDENTITY;
};

} // namespace Phantom

// The pose a recording of a player's drive keeps.
class SinglePlayerGhostState : public Phantom::State {
public:
    // A pedal counts as pressed above this amount.
    static constexpr float kPressed = 0.1f;

    void Reset() override;
    // The pose, then "Throttle", "MainBrake" and "SecondaryBrake" of the driver's actions,
    // and `extra` from the third of the vehicle's detachable parts (how fast it swings on its
    // mount); without a third part `extra` stays as it was.
    void Capture(const Physics::Vehicle& vehicle) override;
    // Blend (inherited) moves the pose only: the pedals and `extra` stay as they were.

    bool throttleOn = false;
    bool mainBrakeOn = false;
    bool secondaryBrakeOn = false;
    float extra = 0.0f;
};

// The pose an online peer's car is shown with.
class NetPhantomState : public Phantom::State {
public:
    void Reset() override;
    // The pose, then the vehicle's linear velocity; tick and distance 0.
    void Capture(const Physics::Vehicle& vehicle) override;

    ZUN::GVector3 velocity;
    // The race step the pose belongs to, and the participant's distance to the end of the
    // race then (as the results' real distance from the end); both cleared by Reset and
    // Capture.
    uint32_t tick = 0;
    float distance = 0.0f;
};
