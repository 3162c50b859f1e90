// Follows the player's handbrake use for the career's stage objectives: how long the
// handbrake was held while rolling on the ground, and how far the car went meanwhile in a
// straight line.
#pragma once
#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}

namespace GameData {

class HandBrakeTracker {
public:
    // One step: `leaving` ends a use in progress where the car is now.
    void Update(float dt, const Physics::Vehicle& vehicle, bool leaving);
    // Rolling, the handbrake held and a wheel on the ground.
    static bool IsActive(const Physics::Vehicle& vehicle);

    bool m_bAccumulate = false; // a new use keeps adding to the time
    bool m_bEnded = false;      // a use ended this step
    bool m_bActive = false;
    ZUN::GVector3 m_vStart{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 m_vEnd{0.0f, 0.0f, 0.0f};
    float m_fLength = -1.0f; // metres; -1 before the first use
    float m_fTime = 0.0f;    // seconds

private:
    void Finish(float dt, const ZUN::GVector3& at);
};

} // namespace GameData
