// Follows the player's jumps for the race statistics and the career's stage objectives: the
// take-off, the highest clearance over the ground, the landing and the length in a straight
// line. A jump that ends with the car on its roof, or that falls off the road (the race's
// fall-off test, which the caller runs on the track it knows), keeps its height but has no
// length.
#pragma once
#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}

namespace GameData {

class JumpTracker {
public:
    // One step: `leaving` ends a jump in progress where the car is now; `fallingOff` is the
    // race's fall-off test for the car in this step.
    void Update(float dt, const Physics::Vehicle& vehicle, bool leaving, bool fallingOff);
    // The car's lowest wheel clearance over its ground contact; 0 when a wheel touches.
    static float Clearance(const Physics::Vehicle& vehicle);
    void Reset() { *this = JumpTracker(); }

    bool m_bLanded = false; // a jump ended this step
    bool m_bInvalid = false;
    bool m_bAirborne = false;
    float m_fHighest = -1.0f; // metres of clearance; -1 before the first jump
    ZUN::GVector3 m_vTakeOff{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 m_vLanding{0.0f, 0.0f, 0.0f};
    float m_fLength = -1.0f;  // metres
    float m_fAirTime = -1.0f; // seconds

private:
    void Finish(float dt, const ZUN::GVector3& at);
};

} // namespace GameData
