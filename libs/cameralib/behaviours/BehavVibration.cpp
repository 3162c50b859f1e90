/*
 * Apply watches on which side of the followed car, along its forward axis, the eye lies. A change
 * of sign starts a timer and kicks both springs; while the timer runs, further crossings are
 * ignored and, once the delay is over, the springs' displacements move the look-at point.
 * OnActivate loads the springs from the parameters and clears the state of an earlier showing.
 */
#include "libs/cameralib/behaviours/BehavVibration.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavVibration::SXR_Params, "cameralib::CXR_BehavVibrationSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavVibrationClassId());
    c.Member("vSpring", &SXR_Params::vSpring);
    c.Member("fMaxVibTime", &SXR_Params::fMaxVibTime);
    c.Member("fDelayBeforeStart", &SXR_Params::fDelayBeforeStart);
}

const uint64_t* CXR_BehavVibration::SXR_Params::GetClassId() const { return &BehavVibrationClassId(); }

void CXR_BehavVibration::OnActivate(CameraContext&)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_fMaxVibrationTime = p.fMaxVibTime;
    m_fDelay = p.fDelayBeforeStart;
    // A side kept from an earlier showing could differ in sign from the first new one and pass for
    // a crossing.
    m_fPreviousSide = 0.0f;
    m_bHasPrevious = false;
    m_fTimer = -1.0f;
    for (int i = 0; i < 2; ++i) {
        m_springs[i].damping = p.vSpring[i].z;
        m_springs[i].SetFrequency(p.vSpring[i].x);
        m_springs[i].displacement = 0.0f;
        m_springs[i].speed = 0.0f;
        m_afAmplitudes[i] = p.vSpring[i].y;
    }
}

void CXR_BehavVibration::Apply(CameraContext& context)
{
    const float dt = context.gameTimeStep;
    // The springs step during the delay too, so the tremor starts with motion that has already
    // been running since the kick.
    for (NoiseSpring& spring : m_springs) spring.Step(dt);
    const ZUN::GMatrix& m = context.targetState.matrix;
    const ZUN::GVector3 t = RowOf(m, 3);
    const float side = (context.position - t).Dot(RowOf(m, 2));
    if (m_fTimer >= 0.0f) {
        m_fTimer -= dt;
        if (m_fTimer < 0.0f) {
            // The timer counts down through the delay first: with a delay of 0.5 and a time of 2
            // it starts at 2.5, and the look-at point moves only once it is below 2.
            m_fTimer = -1.0f;
        } else if (m_fMaxVibrationTime > m_fTimer) {
            // A constant angle of tremor: the displacement divided by the distance.
            const ZUN::GVector3 d = context.position - t;
            const float n = d.Length();
            if (n > 0.000001f) {
                // Horizontal and at right angles to the line from the car to the eye.
                const ZUN::GVector3 lateral = Normalized({d.z, 0, -d.x});
                context.interest += ZUN::GVector3{0, 1, 0} * (m_springs[0].displacement / n) +
                                    lateral * (m_springs[1].displacement / n);
            }
        }
    } else if (m_bHasPrevious && m_fPreviousSide * side < 0.0f) {
        // The car has just passed: the nearer (within 30) and faster (10 to 20), the harder.
        const float d = std::fmax(0.0f, 1.0f - (context.position - t).Length() / 30.0f);
        const float speed = context.targetState.speed;
        const float s = speed < 10.0f ? 0.0f : (speed > 20.0f ? 1.0f : (speed - 10.0f) / 10.0f);
        m_fTimer = m_fDelay + m_fMaxVibrationTime;
        for (int i = 0; i < 2; ++i) {
            m_springs[i].displacement = 0.0f;
            // At distance 15 and speed 15 both factors are 0.5, so the kick has a quarter of the
            // amplitude.
            m_springs[i].Kick(m_afAmplitudes[i] * s * d);
        }
    }
    m_fPreviousSide = side;
    m_bHasPrevious = true;
}

} // namespace cameralib
