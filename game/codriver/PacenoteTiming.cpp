/*
 * Subtracts a timing offset from a stage distance, so a positive offset places the car behind
 * where it really is.
 */
#include "game/codriver/PacenoteTiming.h"

#include <cmath>

namespace PacenoteTiming {

float EffectiveOffset(float d, float startDistance, float offset)
{
    const float since = std::fabs(d - startDistance);
    if (offset < 0.0f && -offset > since) return since / offset;
    return offset;
}

float Position(float d, float startDistance, float offset) { return d - EffectiveOffset(d, startDistance, offset); }

} // namespace PacenoteTiming
