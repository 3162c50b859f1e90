// The damped second-order follower.
#include "libs/collisionlib/DampedResponse.h"

#include <cmath>
#include <cstring>

void DampedResponse::SetParameters(float k, float c)
{
    // The regime depends on k and c alone: from the bits it was last made from it comes out
    // as it was made (a signed zero or a NaN counts as other bits).
    if (m_bParametersMade && std::memcmp(&k, &m_fStiffness, sizeof(float)) == 0 &&
        std::memcmp(&c, &m_fDamping, sizeof(float)) == 0)
        return;
    m_bParametersMade = true;
    m_fStiffness = k;
    m_fDamping = c;
    if (k == 0.0f) return;
    m_fSigma = -c * 0.5f;
    float d = k - c * c * 0.25f;
    if (d > 0.0f) {
        float omega = std::sqrt(d);
        m_fRegime0 = omega;
        m_fRegime1 = std::sqrt(m_fSigma * m_fSigma + omega * omega);
        m_fRegime2 = std::atan2(omega, m_fSigma);
    } else if (d < 0.0f) {
        float root = std::sqrt(-d);
        m_fRegime0 = d;
        m_fRegime1 = m_fSigma + root;
        m_fRegime2 = m_fSigma - root;
    } else {
        m_fRegime0 = 0.0f;
    }
}

float DampedResponse::Step(float target, float dt)
{
    if (m_fStiffness == 0.0f) {
        m_fValue = target;
        return m_fValue;
    }
    float x0 = m_fValue - target;
    float u = m_fVelocity;
    float x, v;
    if (m_fRegime0 > 0.0f) {
        float omega = m_fRegime0;
        float p = (u - m_fSigma * x0) / omega;
        float a = std::sqrt(x0 * x0 + p * p) * std::exp(m_fSigma * dt);
        float theta = std::atan2(x0, p);
        x = a * std::sin(theta + omega * dt);
        v = m_fRegime1 * a * std::sin(theta + omega * dt + m_fRegime2);
    } else if (m_fRegime0 == 0.0f) {
        // x(t) = (x0 + r t) e^(sigma t), whose derivative is (r - c/2 (x0 + r t)) e^(sigma t).
        float r = u + m_fDamping * 0.5f * x0;
        float e = std::exp(m_fSigma * dt);
        x = (r * dt + x0) * e;
        v = (r - m_fDamping * (r * dt + x0) * 0.5f) * e;
    } else {
        float r1 = m_fRegime1, r2 = m_fRegime2;
        float c1 = (u - r2 * x0) / (r1 - r2);
        float c2 = (r1 * x0 - u) / (r1 - r2);
        float e1 = std::exp(r1 * dt), e2 = std::exp(r2 * dt);
        x = c1 * e1 + c2 * e2;
        v = r1 * c1 * e1 + r2 * c2 * e2;
    }
    m_fValue = x + target;
    m_fVelocity = v;
    m_fAcceleration = (v - u) / dt;
    return m_fValue;
}
