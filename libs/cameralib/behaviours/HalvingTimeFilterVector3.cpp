/*
 * Each update covers a fixed share of the remaining difference, and that share is worked out again
 * only when the time step changes.
 */
#include "libs/cameralib/behaviours/HalvingTimeFilterVector3.h"

#include <cmath>

namespace cameralib {

void HalvingTimeFilterVector3::ComputeFactor(float timeStep)
{
    // With a halving time of 0.3, a step of 0.3 gives 0.5; two steps of 0.15 give about 0.293 each
    // and leave the same half. A time of 0 or less takes the input at once.
    m_fFactor = m_fHalvingTime > 0.0f ? 1.0f - std::pow(0.5f, timeStep / m_fHalvingTime) : 1.0f;
    m_fTimeStep = timeStep;
}

void HalvingTimeFilterVector3::Reset(float timeStep, float halvingTime, const ZUN::GVector3& value)
{
    m_vValue = value;
    m_fHalvingTime = halvingTime;
    ComputeFactor(timeStep);
}

const ZUN::GVector3& HalvingTimeFilterVector3::Update(const ZUN::GVector3& input, float timeStep)
{
    if (!(timeStep == m_fTimeStep)) ComputeFactor(timeStep);
    if (m_bResetPending) {
        m_bResetPending = false;
        m_vValue = input;
        return m_vValue;
    }
    m_vValue = m_vValue + (input - m_vValue) * m_fFactor;
    return m_vValue;
}

} // namespace cameralib
