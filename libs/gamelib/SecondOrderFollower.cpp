/*
 * Moves the value with the old acceleration, computes the new one from the moved value, then
 * advances the rate by the average of the two.
 */
#include "libs/gamelib/SecondOrderFollower.h"

void SecondOrderFollower::Step(float dt, float target, float targetRate)
{
    const float k = params.stiffness;
    value += 0.5f * dt * dt * acceleration + rate * dt;
    const float next = -4.0f * k * (k * (value - target) + params.damping * rate + params.rateDamping * (rate - targetRate));
    rate += (acceleration + next) * 0.5f * dt;
    acceleration = next;
}

void SecondOrderFollower::ResetState()
{
    value = rate = acceleration = lastTarget = lastTargetRate = 0.0f;
}
