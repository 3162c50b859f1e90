// The offline race's stepping: the frame's time, scaled by the time factor, is gathered and
// spent in whole fixed steps; what is left over is handed on for interpolation.
#pragma once
#include "game/race/RaceStepController.h"

class FixedStepController : public RaceStepController {
public:
    explicit FixedStepController(CAbsRace* race) : RaceStepController(race) {}

    void Update(float time, float dt) override;
    void RunSteps(float time, float dt) override;
    void Step(bool& complete) override;

    void AccumulateTime(float dt);
    float GetAccumulator() const { return m_fAccumulator; }
    void SetAccumulator(float seconds) { m_fAccumulator = seconds; }

    // A step is taken once 0.95 of it has gathered: a frame a hair shorter than the step
    // must not leave every other frame without a step.
    static constexpr float kStepThreshold = 0.95f;
    // Less than this left after the steps counts as nothing (the borrowed part of a step is
    // forgotten rather than carried).
    static constexpr float kEmptyAccumulator = 0.00001f;

protected:
    // The shared loop of the fixed and online stepping: the steps taken and the simulated time
    // they cover.
    float SpendAccumulator();

    float m_fAccumulator = 0.0f;
};
