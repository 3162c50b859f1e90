// The racing state ("Game"): begins the race on entry, keeps the trackside clock running as
// a race clock and changes to "NextState" once the race has ended.
#pragma once
#include "game/race/RaceState.h"

class GameRaceState : public RaceState {
public:
    struct Config : RaceState::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        ZUN::CObjectId NextState;
        ZUN_METADATA_DECLARE(Config);
    };

    void Enter(const RaceTransitionContext& context) override;
    void PrePhysicsUpdate(const RaceStepContext& context) override;

    // The clock's hours, minutes and seconds: the start hour plus one minute plus the whole
    // seconds of the race time; hours are not wrapped at 24.
    static void ClockTime(int startHour, float raceTime, int& hours, int& minutes, int& seconds);
};
