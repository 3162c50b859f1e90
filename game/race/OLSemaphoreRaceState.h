// The online start count-down: the offline one's steps and displays, but the race starts
// when the online race reports the common start moment, and the steps keep to it: they wait
// on the first until the machines have agreed the start, then each ends when the steps after
// it leave just the time to the agreed start, so that the last ends at it on every machine.
#pragma once
#include <vector>

#include "game/race/SemaphoreRaceState.h"

class OLSemaphoreRaceState : public SemaphoreRaceState {
public:
    struct Config : SemaphoreRaceState::Config {
        uint64_t GetClassId() const override;
        RaceElement* CreateElement() const override;
        uint8_t OLNeededForMetaData = 0;
        ZUN_METADATA_DECLARE(Config);
    };

    // A step reached while a start was agreed, and the seconds then left to it.
    struct AgreedStep {
        int step = 0;
        float left = 0.0f;
    };

    OLSemaphoreRaceState() { m_bOnline = true; }
    bool IsStartReached() const override;
    void Enter(const RaceTransitionContext& context) override;
    void PrePhysicsUpdate(const RaceStepContext& context) override;
    // The steps reached since the state was entered, while a start was agreed, in order.
    const std::vector<AgreedStep>& GetAgreedSteps() const { return m_agreedSteps; }

private:
    std::vector<AgreedStep> m_agreedSteps;
    // Puts the current step where the agreed start has it (steps are only ever advanced).
    void FollowAgreedStart();
};
