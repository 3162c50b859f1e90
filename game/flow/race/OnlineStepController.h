// The online race's stepping: no time factor and no pause, the frame time as the online race
// adjusts it, and the race's own simulation once per schedule cycle while the schedule's
// updaters run every step. While the online race is frozen no time gathers at all.
#pragma once
#include "game/flow/race/FixedStepController.h"

class OnlineStepController : public FixedStepController {
public:
    explicit OnlineStepController(CAbsRace* race) : FixedStepController(race) {}

    void Update(float time, float dt) override;
    void RunSteps(float time, float dt) override;
    void Step(bool& complete) override;
    void Interpolate(float, bool) override {}

    void AccumulateTime(float dt);
};
