// The world's wind record and how it wanders.
#include "libs/collisionlib/Wind.h"

#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/genericlib/Random.h"
#include "platform/engine/Threads.h"

#include <cmath>

namespace Physics {

namespace {

// Low 32 bits of the high-resolution clock in microseconds.
uint32_t ClockSeed()
{
    int64_t count = 0, frequency = 0;
    if (ZUN::QueryPerformanceCounter(&count) && ZUN::QueryPerformanceFrequency(&frequency) && frequency > 0)
        return uint32_t(uint64_t(double(count) * (1000000.0 / double(frequency))));
    return 0;
}

// A drift component this close to calm would leave the first second without wind.
float PushOutOfCalm(float v)
{
    if (v > -0.1f && v <= 0.0f) return -0.1f;
    if (v > 0.0f && v < 0.1f) return 0.1f;
    return v;
}

// Turns v by a factor f in [-0.2, 0.2): shrinks it for f at or below 0, stretches it above.
float Stretch(float v, float f) { return f <= 0.0f ? v / (1.0f - f) : v * (1.0f + f); }

const ZUN::GVector3 kUp{0.0f, 1.0f, 0.0f};

} // namespace

Wind::Wind() : Wind(ClockSeed()) {}

Wind::Wind(uint32_t randomState) : m_uiRandomState(randomState)
{
    DrawDrift();
    m_vDrift.x = PushOutOfCalm(m_vDrift.x);
    m_vDrift.z = PushOutOfCalm(m_vDrift.z);
}

void Wind::DrawDrift()
{
    // The first draw gives z, the second x.
    const float r1 = RandomUnitFloat(&m_uiRandomState);
    const float r2 = RandomUnitFloat(&m_uiRandomState);
    m_vDrift.Set(0.3f * r2 - 0.15f, 0.0f, 0.3f * r1 - 0.15f);
}

void Wind::Advance(float dt)
{
    m_vWind += m_vDrift * dt;
    m_fElapsed += dt;
    if (!(m_fElapsed > 1.0f)) return;

    const float drift = m_vDrift.Length();
    if (drift > 0.4f || drift < 0.1f) DrawDrift();
    if (m_vWind.Length() > 0.5f) {
        // Head back toward calm.
        QuaternionRotateVector(m_vDrift, QuaternionFromAxisAngleDegrees(kUp, 180.0f));
    } else {
        const float turn = RandomUnitFloat(&m_uiRandomState);
        QuaternionRotateVector(m_vDrift, QuaternionFromAxisAngleDegrees(kUp, 180.0f * turn - 180.0f));
        const float fx = 0.4f * RandomUnitFloat(&m_uiRandomState) - 0.2f;
        m_vDrift.x = Stretch(m_vDrift.x, fx);
        const float fz = 0.4f * RandomUnitFloat(&m_uiRandomState) - 0.2f;
        m_vDrift.z = Stretch(m_vDrift.z, fz);
    }
    // The excess over the second is dropped.
    m_fElapsed = 0.0f;
}

ZUN::GVector3 Wind::SampleGust(const ZUN::GVector3& p) const
{
    const float s = 0.3f * std::sin(20.0f * (p.x + p.y + p.z));
    return m_vWind + ZUN::GVector3{s, s, s};
}

} // namespace Physics
