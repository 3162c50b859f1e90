// First-order smoothing of a point, given by the time after which half of a difference
// remains, so that it behaves alike at any frame rate.
#pragma once
#include "platform/engine/Math.h"

namespace cameralib {

class HalvingTimeFilterVector3 {
public:
    // Starts at value with the factor worked out for the step.
    void Reset(float timeStep, float halvingTime, const ZUN::GVector3& value);
    // One step towards input; the factor is recomputed when the step changes. After
    // ResetOnNextUpdate the input is taken as it is.
    const ZUN::GVector3& Update(const ZUN::GVector3& input, float timeStep);
    void ResetOnNextUpdate() { m_bResetPending = true; }
    bool IsResetPending() const { return m_bResetPending; }
    float GetFactor() const { return m_fFactor; }
    void SetValue(const ZUN::GVector3& value) { m_vValue = value; }
    const ZUN::GVector3& GetValue() const { return m_vValue; }

private:
    void ComputeFactor(float timeStep);

    ZUN::GVector3 m_vValue{0, 0, 0};
    float m_fFactor = 1.0f;
    float m_fTimeStep = 0.0f;
    float m_fHalvingTime = 0.0f;
    bool m_bResetPending = false;
};

} // namespace cameralib
