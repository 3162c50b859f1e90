// First-order smoothing given by the time after which half of a difference remains, so
// that it behaves the same at any frame rate.
#pragma once

namespace ZUN {

struct HalvingTimeFilter {
    // The filtered value starts at `value`; the factor is worked out for `timeStep`.
    void Init(float timeStep, float halvingTime, float value);
    void SetValue(float value) { m_fValue = value; }
    // One step towards `input`; the factor is recomputed whenever the step changes.
    HalvingTimeFilter& Update(float input, float timeStep);
    // The next update takes its input unchanged.
    void ResetOnNextUpdate() { m_bReset = true; }

    float m_fValue = 0.0f;
    float m_fFactor = 1.0f;
    float m_fTimeStep = 0.0f;
    float m_fHalvingTime = 0.0f;
    bool m_bReset = false;

private:
    void ComputeFactor(float timeStep);
};

// a + (b - a) * t, not clamped.
inline float LerpFloat(const float& t, const float& a, const float& b) { return a + (b - a) * t; }

} // namespace ZUN
