// Follows the player's drifts for the race statistics and the career's stage objectives: when
// one starts and ends, how far the car slid and for how long.
#pragma once
#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}

namespace GameData {

class SkidTracker {
public:
    // One step: `leaving` ends a drift in progress (the car left the measured stretch).
    void Update(float dt, const Physics::Vehicle& vehicle, bool leaving);
    // Whether the vehicle counts as drifting this step.
    static bool IsDrifting(const Physics::Vehicle& vehicle);
    void Reset() { *this = SkidTracker(); }

    bool m_bAccumulate = false; // a new drift keeps adding to the drift time
    bool m_bEnded = false;      // a drift ended this step
    bool m_bDrifting = false;
    ZUN::GVector3 m_vStart{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 m_vEnd{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 m_vLast{0.0f, 0.0f, 0.0f};
    float m_fLength = -1.0f; // metres travelled in the current drift; -1 before the first
    float m_fTime = 0.0f;    // seconds of the current drift
    float m_fTotalTime = 0.0f;

private:
    void Accumulate(float dt, const ZUN::GVector3& at);
};

} // namespace GameData
