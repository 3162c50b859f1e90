// The finished state: waits "TimeBeforeResults" of race time from its entry, then asks for
// the results screens (race event 241), once per entry.
#pragma once
#include "game/race/RaceState.h"

class FinishedRaceState : public RaceState {
public:
    struct Config : RaceState::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        float TimeBeforeResults = 0.0f;
        ZUN_METADATA_DECLARE(Config);
    };

    void Enter(const RaceTransitionContext& context) override;
    void PrePhysicsUpdate(const RaceStepContext& context) override;
    bool AreResultsRequested() const { return m_bResultsRequested; }

private:
    float AccumulatedTime() const;

    bool m_bResultsRequested = false;
    float m_fFinishMoment = 0.0f;
};
