#include "libs/genericlib/HalvingTimeFilter.h"

#include <cmath>

namespace ZUN {

void HalvingTimeFilter::Init(float timeStep, float halvingTime, float value)
{
    m_fValue = value;
    m_fHalvingTime = halvingTime;
    ComputeFactor(timeStep);
}

void HalvingTimeFilter::ComputeFactor(float timeStep)
{
    m_fFactor = 1.0f;
    if (m_fHalvingTime > 0.0f) m_fFactor = 1.0f - std::pow(0.5f, timeStep / m_fHalvingTime);
    m_fTimeStep = timeStep;
}

HalvingTimeFilter& HalvingTimeFilter::Update(float input, float timeStep)
{
    // Written as "not equal" so that a NaN step is recomputed every time too.
    if (!(timeStep == m_fTimeStep)) ComputeFactor(timeStep);
    if (m_bReset) {
        m_bReset = false;
        m_fValue = input;
    } else {
        m_fValue = m_fValue + (input - m_fValue) * m_fFactor;
    }
    return *this;
}

} // namespace ZUN
