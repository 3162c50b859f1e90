// A value that follows a target like a mass on a spring and damper: the suspensions, the
// bike input, the cockpit steering wheel and the controller filters smooth their values
// with it.
#pragma once

class DampedResponse {
public:
    DampedResponse() = default;

    // Stiffness k and damping c; picks the oscillating, critical or overdamped solution.
    // A stiffness of 0 makes the value jump to its target.
    void SetParameters(float k, float c);
    // Advances by dt toward the target with the exact solution of the spring equation;
    // returns the new value.
    float Step(float target, float dt);

    float GetValue() const { return m_fValue; }
    float GetVelocity() const { return m_fVelocity; }
    float GetAcceleration() const { return m_fAcceleration; }
    void SetValue(float x) { m_fValue = x; }
    void SetVelocity(float v) { m_fVelocity = v; }

private:
    float m_fValue = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fStiffness = 9000.0f;
    float m_fDamping = 700.0f;
    float m_fSigma = 0.0f;
    // Oscillating: omega, R, phi. Overdamped: D (< 0), r1, r2. Critical: 0.
    float m_fRegime0 = 0.0f;
    float m_fRegime1 = 0.0f;
    float m_fRegime2 = 0.0f;
    // Whether the regime above was made by SetParameters from the stiffness and damping
    // beside it: callers set them every substep, mostly to the values they set before.
    bool m_bParametersMade = false;
};
