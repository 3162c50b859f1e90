/*
 * Estimates how far the host's clock is ahead and spends that estimate one step at a time through
 * the frame time.
 */
#include "libs/gamelib/NetClockSync.h"

#include <cmath>

int32_t NetClockSync::StepDifference(uint32_t hostStep, uint32_t localStep)
{
    const uint32_t d = (hostStep - localStep) & kStepMask;
    // Sign-extend the 20-bit difference.
    return d & 0x80000u ? int32_t(d) - int32_t(kStepMask + 1) : int32_t(d);
}

void NetClockSync::OnHostTime(uint32_t hostStep, uint32_t localStep, float halfRoundTripMs)
{
    lastHostStep = hostStep & kStepMask;
    const float rtt = std::isfinite(halfRoundTripMs) && halfRoundTripMs > 0.0f ? halfRoundTripMs : 0.0f;
    // A 50 ms half trip is 3 steps; with a difference of 2 the sample is 5 steps, about 0.083 s.
    const float sample = (rtt / 16.666667f + float(StepDifference(hostStep, localStep))) * 0.016666668f;
    offset = 0.5f * sample + 0.5f * offset;
}

float NetClockSync::AdjustStep(float dt)
{
    cooldown -= dt;
    if (std::fabs(offset) > kTolerance && cooldown <= 0.0f) {
        if (offset > 0.0f) {
            // The estimate shrinks by what dt gains, so no correction is applied twice.
            offset -= kStep;
            dt += kStep;
        } else {
            offset += kStep;
            dt -= kStep;
        }
        cooldown = kCooldown;
    }
    if (cooldown < 0.0f) cooldown = 0.0f;
    return dt;
}
