// Time-outs of the online service tasks.
#include "libs/genericlib/RangeTimer.h"

void RangeTimer::Start(float value, int32_t direction)
{
    m_fValue = value;
    m_iDirection = direction;
    m_bRunning = true;
}

bool RangeTimer::Advance(float elapsed)
{
    if (m_iDirection == kDown) {
        m_fValue -= elapsed;
        // Reaching the bound exactly counts. The value is not clamped and may pass it: 0.5 less
        // 0.75 leaves -0.25.
        return m_fLower >= m_fValue;
    }
    m_fValue += elapsed;
    return m_fValue >= m_fUpper;
}
