// One online participant as a phantom car: the states received for it in tick order,
// replayed against the race tick (blended between the two around it, the last one held
// when nothing newer came), smoothed onto the phantom object, and its progress written
// into the participant's results so that standings and HUD see it like a real car.
#pragma once
#include <cstdint>

#include "game/phantom/PhantomState.h"
#include "libs/cameralib/behaviours/DistanceDamper.h"
#include "libs/cameralib/behaviours/SpringDamperFilter.h"
#include "libs/gamelib/NetRaceResults.h"

class CAbsVehicleResults;
class CXR_CurveFollower;
class PhantomObject;

// The distance along the follower's spline measured from the reference r: d when r is 0,
// d - r past it, else d - (r - length) (r lies one lap back on a looped spline).
float SplineDistanceFrom(float reference, const CXR_CurveFollower& follower);

class NetPhantomSlot {
public:
    static constexpr int kMaxStates = 10;
    static constexpr float kFinishedHold = 1.0f;
    static constexpr int32_t kHideMs = 2000;

    NetPhantomSlot();

    // Index of the held state whose segment holds the tick: the first i in [0, count - 2]
    // with tick < states[i + 1].tick; otherwise count - 1 (0 when empty).
    int FindSegment(uint32_t tick) const;
    // The state at the tick (false, out unchanged, when nothing is held). Drops the oldest
    // state once its successor has begun; past the newest it holds that one (its tick
    // following the race tick, its distance the results' real distance).
    bool GetStateAt(uint32_t tick, NetPhantomState& out);
    // New states (ascending ticks) received at the race tick `tick`.
    void MergeStates(const NetPhantomState* states, int n, uint32_t tick);
    // The state smoothed onto the phantom object and into the results.
    void ApplyState(const NetPhantomState& state, float dt);
    // One race step: nothing without a phantom; a phantom finished for more than 1 s stays.
    void Update(uint32_t tick, float dt);
    void TickHideTimer(float dt);
    ZUN::GVector3 GetPosition() const;

    // The set-up: `fill` states of the given distance (ticks 0, 1 ...), dampers at rest.
    void Setup(const NetParticipantKey& key, PhantomObject* phantom, CAbsVehicleResults* results, float distance,
               int fill = kMaxStates);
    // Every held state and the phantom on the pose and distance, dampers at rest there.
    void ResetToPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation, float distance);
    void Hide();

    const NetParticipantKey& GetKey() const { return m_key; }
    int GetCount() const { return m_iCount; }
    const NetPhantomState& GetHeldState(int i) const { return m_aStates[i]; }
    PhantomObject* GetPhantom() const { return m_pPhantom; }
    CAbsVehicleResults* GetResults() const { return m_pResults; }
    int32_t GetHideTimer() const { return m_iHideTimerMs; }
    float GetFinishedTime() const { return m_fFinishedTime; }
    float GetDampedDistance() const { return m_distanceDamper.GetPosition(); }
    const cameralib::SpringDamperFilter& GetPositionDamper() const { return m_positionDamper; }

private:
    void DropOldest();

    NetParticipantKey m_key;
    NetPhantomState m_aStates[kMaxStates];
    int m_iCount = 0;
    CAbsVehicleResults* m_pResults = nullptr;
    PhantomObject* m_pPhantom = nullptr;
    int32_t m_iHideTimerMs = 0;
    cameralib::SpringDamperFilter m_positionDamper;
    DistanceDamper m_distanceDamper;
    float m_fFinishedTime = 0.0f;
};
