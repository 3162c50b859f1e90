/*
 * Gathers frame time and spends it in whole race steps, then passes the remainder on as a fraction
 * of a step. Update gathers first, so time from this frame can already be stepped in it.
 */
#include "game/flow/race/FixedStepController.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/UpdateScheduler.h"

void FixedStepController::Update(float time, float dt)
{
    AccumulateTime(dt);
    RunSteps(time, dt);
    AfterSteps();
}

void FixedStepController::AccumulateTime(float dt)
{
    const float adjusted = m_pRace->AdjustTimeStep(dt);
    if (!m_pRace->IsPaused()) m_fAccumulator += m_fTimeFactor * adjusted;
}

float FixedStepController::SpendAccumulator()
{
    // Read every frame: the schedule may be loaded or replaced between races.
    const float step = GetRaceCycleLength();
    const double threshold = double(step) * double(kStepThreshold);
    bool complete = true;
    float stepped = 0.0f;
    // An unfinished schedule keeps the loop going even without enough time, so the accumulator can
    // fall below zero.
    while (double(m_fAccumulator) >= threshold || !complete) {
        Step(complete);
        m_fAccumulator = float(double(m_fAccumulator) - double(step));
        stepped = float(double(stepped) + double(step));
    }
    // With a step of 0.01, a gathered 0.0096 passes the threshold of 0.0095 and leaves -0.0004,
    // which becomes 0.
    if (m_fAccumulator < kEmptyAccumulator) m_fAccumulator = 0.0f;
    return stepped;
}

void FixedStepController::RunSteps(float time, float dt)
{
    float stepped = 0.0f;
    // A paused race neither steps nor moves its in-between pose.
    if (!m_pRace->IsPaused()) {
        stepped = SpendAccumulator();
        // With 0.004 left of a 0.01 step the fraction is 0.4.
        Interpolate(float(double(m_fAccumulator) / double(GetRaceCycleLength())), stepped > 0.0f);
    }
    (void)time;
    // Also called while paused, with 0 seconds stepped.
    m_pRace->Update(0, dt, stepped);
}

void FixedStepController::Step(bool& complete)
{
    m_pRace->FixedStep();
    complete = m_pRace->RunScheduledUpdates();
}
