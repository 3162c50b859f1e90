// The motion-seat component a vehicle's catalogue names: this base drives no seat (vehicles
// without one); the seat kinds derive from it and start their telemetry at each race start.
#pragma once
#include "game/components/GameObjectComponent.h"

class CAbsRace;

class MotionFeedbackComponent : public GameObjectComponent {
public:
    // The hash of "MotionFeedbackComponent".
    const uint64_t* GetClassId() const override;
    // Called by the race for its vehicles at every start and restart; nothing here.
    virtual void InitForRace(CAbsRace* race) {}

    bool dummyProperty = false; // stored only

    ZUN_METADATA_DECLARE(MotionFeedbackComponent);
};
