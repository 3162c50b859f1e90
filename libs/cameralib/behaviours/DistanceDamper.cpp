/*
 * Drives the three-component filter through x alone, feeding 0 to y and z, so that a single number
 * follows the filter's law.
 */
#include "libs/cameralib/behaviours/DistanceDamper.h"

DistanceDamper::DistanceDamper()
{
    m_filter.SetCoefficients(0.75f, 1.0f, 0.0f);
    Reset(0.0f);
}

void DistanceDamper::Reset(float value)
{
    m_filter.Reset({value, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    m_fLastTarget = value;
    m_fTargetSpeed = 0.0f;
}

float DistanceDamper::Step(float dt, float target, float targetSpeed)
{
    m_filter.StepOnce(dt, {target, 0.0f, 0.0f}, {targetSpeed, 0.0f, 0.0f});
    return GetPosition();
}
