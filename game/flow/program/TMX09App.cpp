/*
 * Zeroes the step for one frame after a reset; the total passes unchanged.
 */
#include "game/flow/program/TMX09App.h"

namespace ZUN {

void CTMX09App::Update(float total, float step)
{
    if (m_bFrameTimeReset) {
        m_bFrameTimeReset = false;
        step = 0.0f;
    }
    CXR_App::Update(total, step);
}

} // namespace ZUN
