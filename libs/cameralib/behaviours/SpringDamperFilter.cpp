/*
 * Integrates a damped spring that pulls a vector to a target. A step moves the value with the
 * stored acceleration, computes a new acceleration there, then moves the velocity by the mean of
 * the two. The frame calls differ in whether they split the frame and in where the target velocity
 * comes from, and they share the remembered last target. Coefficients and Reset come first,
 * otherwise the filter has no pull and starts at the origin.
 */
#include "libs/cameralib/behaviours/SpringDamperFilter.h"

#include <cmath>

namespace cameralib {

void SpringDamperFilter::SetCoefficients(float naturalFrequency, float correction, float viscousFriction)
{
    // Step multiplies by this value twice and by 4, so the pull per unit of distance is (2 pi f)
    // squared.
    m_fPulsation = 3.1415927410125732f * naturalFrequency;
    // At 2 Hz a sub-step is at most 0.0175 s. A frequency of 0 makes this infinite, which Advance
    // tests for.
    m_fMaxStep = 0.035f / naturalFrequency;
    m_fViscousFriction = viscousFriction;
    m_fCorrection = correction;
}

void SpringDamperFilter::Reset(const ZUN::GVector3& value, const ZUN::GVector3& velocity)
{
    m_value = value;
    m_velocity = velocity;
    // On the target and moving with it, the spring and correction terms are zero, so only the
    // viscous term remains.
    m_acceleration = velocity * (-4.0f * m_fPulsation * m_fViscousFriction);
    m_previousTarget = value;
    m_previousTargetVelocity = velocity;
}

void SpringDamperFilter::Step(float dt, const ZUN::GVector3& target, const ZUN::GVector3& targetVelocity)
{
    // Backwards, the motion is mirrored: the same spring runs on negated velocities.
    const bool backwards = dt < 0.0f;
    ZUN::GVector3 v = targetVelocity;
    if (backwards) {
        m_velocity = m_velocity * -1.0f;
        m_acceleration = m_acceleration * -1.0f;
        m_fViscousFriction = -m_fViscousFriction;
        v = v * -1.0f;
    }
    const float h = std::fabs(dt);
    m_value = m_value + m_velocity * h + m_acceleration * (h * h * 0.5f);
    const ZUN::GVector3 next =
        ((m_value - target) * m_fPulsation + m_velocity * m_fViscousFriction + (m_velocity - v) * m_fCorrection) *
        (-4.0f * m_fPulsation);
    m_velocity = m_velocity + (m_acceleration + next) * (h * 0.5f);
    m_acceleration = next;
    // Undoing the flips leaves the stored velocity in forward time and the friction as it was
    // configured.
    if (backwards) {
        m_velocity = m_velocity * -1.0f;
        m_acceleration = m_acceleration * -1.0f;
        m_fViscousFriction = -m_fViscousFriction;
    }
}

const ZUN::GVector3& SpringDamperFilter::Advance(float dt, const ZUN::GVector3& target,
                                                 const ZUN::GVector3& targetVelocity)
{
    const float h = std::fabs(dt);
    if (h < 9.999999717180685e-10f) return m_value;
    const float sign = dt < 0.0f ? -1.0f : 1.0f;
    float covered = 0.0f;
    // A frequency of 0 or below gives no usable sub-step: one step a frame. A sub-step too
    // small to move `covered` ends the split as well.
    if (m_fMaxStep > 0.0f && std::isfinite(m_fMaxStep)) {
        // With h = 0.04 and a limit of 0.0175, two full sub-steps run at k = 0 and 0.4375, and the
        // remaining 0.005 is stepped below towards the final target.
        while (h > covered + m_fMaxStep && covered + m_fMaxStep > covered) {
            const float k = covered / h;
            Step(sign * m_fMaxStep, m_previousTarget + (target - m_previousTarget) * k,
                 m_previousTargetVelocity + (targetVelocity - m_previousTargetVelocity) * k);
            covered += m_fMaxStep;
        }
    }
    Step(sign * (h - covered), target, targetVelocity);
    m_previousTarget = target;
    m_previousTargetVelocity = targetVelocity;
    return m_value;
}

const ZUN::GVector3& SpringDamperFilter::AdvanceEstimated(float dt, const ZUN::GVector3& target)
{
    // Written as a negation so that NaN is refused too, along with zero and negative times.
    if (!(dt >= 1.0000000116860974e-7f)) return m_value;
    return Advance(dt, target, (target - m_previousTarget) * (1.0f / dt));
}

const ZUN::GVector3& SpringDamperFilter::StepOnce(float dt, const ZUN::GVector3& target,
                                                  const ZUN::GVector3& targetVelocity)
{
    Step(dt, target, targetVelocity);
    m_previousTarget = target;
    m_previousTargetVelocity = targetVelocity;
    return m_value;
}

const ZUN::GVector3& SpringDamperFilter::StepEstimated(float dt, const ZUN::GVector3& target)
{
    if (!(dt >= 1.0000000116860974e-7f)) return m_value;
    return StepOnce(dt, target, (target - m_previousTarget) * (1.0f / dt));
}

} // namespace cameralib
