#include "game/flow/modules/SSSFadeVehicleModule.h"

#include <cmath>

uint8_t SSSFadeVehicleModule::Update(float ownDistance, float otherDistance)
{
    float gap = std::fabs(ownDistance - otherDistance);
    if (!(gap == gap)) gap = 0.0f; // a distance that is not a number hides the car
    if (m_fRange > 0.0f && gap > m_fRange) gap = m_fRange;
    if (gap < m_fMinimumGap) m_uiAlpha = 0;
    else if (m_fRange <= 0.0f) m_uiAlpha = 255;
    else m_uiAlpha = uint8_t(gap / m_fRange * 255.0f);
    return m_uiAlpha;
}
