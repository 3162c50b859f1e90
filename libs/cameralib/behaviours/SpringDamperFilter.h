// A vector pulled towards a moving target by a spring, damped against its motion relative
// to the target and against its own motion; long frames are split into short sub-steps
// so that the explicit integration stays stable.
#pragma once
#include "platform/engine/Math.h"

namespace cameralib {

class SpringDamperFilter {
public:
    // Natural frequency in Hz, damping ratios against the velocity relative to the target
    // (correction) and against the absolute velocity (viscous friction).
    void SetCoefficients(float naturalFrequency, float correction, float viscousFriction);
    void Reset(const ZUN::GVector3& value, const ZUN::GVector3& velocity);
    // One integration step over dt (negative: time runs backwards).
    void Step(float dt, const ZUN::GVector3& target, const ZUN::GVector3& targetVelocity);
    // The frame in sub-steps, the target interpolated from the last frame's.
    const ZUN::GVector3& Advance(float dt, const ZUN::GVector3& target, const ZUN::GVector3& targetVelocity);
    // As Advance, the target velocity estimated from the last target; dt below 1e-7 changes
    // nothing.
    const ZUN::GVector3& AdvanceEstimated(float dt, const ZUN::GVector3& target);
    // One step over the whole frame, however long.
    const ZUN::GVector3& StepOnce(float dt, const ZUN::GVector3& target, const ZUN::GVector3& targetVelocity);
    const ZUN::GVector3& StepEstimated(float dt, const ZUN::GVector3& target);

    const ZUN::GVector3& GetValue() const { return m_value; }
    const ZUN::GVector3& GetVelocity() const { return m_velocity; }
    float GetMaximumStep() const { return m_fMaxStep; }

private:
    ZUN::GVector3 m_value{0, 0, 0};
    ZUN::GVector3 m_velocity{0, 0, 0};
    ZUN::GVector3 m_acceleration{0, 0, 0};
    ZUN::GVector3 m_previousTarget{0, 0, 0};
    ZUN::GVector3 m_previousTargetVelocity{0, 0, 0};
    float m_fPulsation = 0.0f;
    float m_fMaxStep = 0.0f;
    float m_fViscousFriction = 0.0f;
    float m_fCorrection = 0.0f;
};

} // namespace cameralib
