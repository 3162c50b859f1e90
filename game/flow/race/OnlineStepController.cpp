#include "game/flow/race/OnlineStepController.h"

#include "libs/gamelib/AbsRace.h"

void OnlineStepController::Update(float time, float dt)
{
    AccumulateTime(dt);
    RunSteps(time, dt);
    AfterSteps();
}

void OnlineStepController::AccumulateTime(float dt)
{
    m_fAccumulator += m_pRace->AdjustTimeStep(dt);
    // Frozen by the session's error handling: the peers are not stepping either.
    if (m_pRace->IsPausedOnline()) m_fAccumulator = 0.0f;
}

void OnlineStepController::RunSteps(float, float dt)
{
    const float stepped = SpendAccumulator();
    m_pRace->Update(0, dt, stepped);
}

void OnlineStepController::Step(bool& complete)
{
    // The peers agree on the simulation once per schedule cycle; the schedule's updaters
    // (and its step counter) run every step.
    if (m_pRace->GetSchedulerSlotIndex() == 0) m_pRace->FixedStep();
    complete = m_pRace->RunScheduledUpdates();
}
