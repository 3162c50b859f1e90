/*
 * Each frame Apply decides which of the two springs gets a new kick, notes their displacements,
 * steps them, and shifts the look-at point by the first along the camera's up vector and by the
 * second sideways. The frequency and strength of a kick come from one random sequence shared by
 * all instances, so the order in which they draw decides what each one gets.
 */
#include "libs/cameralib/behaviours/BehavTargetNoise.h"

#include <cmath>

#include "libs/cameralib/cameras/TimedCameraSet.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/genericlib/Random.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavTargetNoise::SXR_Params, "cameralib::CXR_BehavTargetNoiseSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavTargetNoiseClassId());
    c.Member("m_fNoiseDeltaTime", &SXR_Params::m_fNoiseDeltaTime);
    c.Member("m_fAmplitudeBase", &SXR_Params::m_fAmplitudeBase);
    c.Member("m_fFrequencyBase", &SXR_Params::m_fFrequencyBase);
    c.Member("m_fAmplitudeRange", &SXR_Params::m_fAmplitudeRange);
    c.Member("m_fFrequencyRange", &SXR_Params::m_fFrequencyRange);
    c.Member("m_fFriction", &SXR_Params::m_fFriction);
}

const uint64_t* CXR_BehavTargetNoise::SXR_Params::GetClassId() const { return &BehavTargetNoiseClassId(); }

namespace {

// One sequence for every wander of the process (cameras run on the main thread only).
uint32_t g_noiseSeed = 0;
bool g_noiseSeeded = false;

uint32_t& SharedSeed()
{
    if (!g_noiseSeeded) {
        g_noiseSeed = uint32_t(ClockMicroseconds());
        g_noiseSeeded = true;
    }
    return g_noiseSeed;
}

} // namespace

void CXR_BehavTargetNoise::SetSharedSeed(uint32_t seed)
{
    g_noiseSeed = seed;
    g_noiseSeeded = true;
}

void CXR_BehavTargetNoise::OnActivate(CameraContext&)
{
    m_afTimers[0] = m_afTimers[1] = 0.0f;
    // With 0 here the sign test in Apply passes, so the first kick waits only for the timer and a
    // speed that is not negative.
    m_afPrevious[0] = m_afPrevious[1] = 0.0f;
}

void CXR_BehavTargetNoise::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const float dt = context.gameTimeStep;
    for (int i = 0; i < 2; ++i) {
        NoiseSpring& spring = m_springs[i];
        m_afTimers[i] += dt;
        if (m_afTimers[i] > p.m_fNoiseDeltaTime && m_afPrevious[i] * spring.displacement <= 0.0f &&
            spring.speed >= 0.0f) {
            m_afTimers[i] = 0.0f;
            spring.displacement = 0.0f;
            uint32_t& seed = SharedSeed();
            // Separate statements fix the order of the draws, frequency first. With the default
            // parameters, draws of 0.5 give frequency 7.5 and strength 0.45.
            const float r1 = RandomUnitFloat(&seed);
            const float r2 = RandomUnitFloat(&seed);
            spring.SetFrequency(r1 * p.m_fFrequencyRange + p.m_fFrequencyBase);
            spring.Kick(r2 * p.m_fAmplitudeRange + p.m_fAmplitudeBase);
            spring.damping = p.m_fFriction;
        }
    }
    // Taken before the step, so the next frame's sign test compares the displacements on either
    // side of it.
    for (int i = 0; i < 2; ++i) m_afPrevious[i] = m_springs[i].displacement;
    for (NoiseSpring& spring : m_springs) spring.Step(dt);

    const float t = (context.position - (context.interest + ZUN::GVector3{0, 1, 0})).Length();
    if (!(t > 0.000001f)) return;
    const float speed = context.targetState.speed;
    // Full reach needs a distance of 10 and a speed of 7: at 2.5 and 3.5 it is 0.5 * 0.5 = 0.25,
    // and a standing car gives none.
    const float reach = (t > 10.0f ? 1.0f : std::sqrt(t / 10.0f)) * (speed > 7.0f ? 1.0f : speed / 7.0f);
    const ZUN::GVector3 f = Normalized(context.interest - context.position);
    context.interest += context.up * (m_springs[0].displacement * reach / t) +
                        CrossOf(context.up, f) * (m_springs[1].displacement * reach / t);
}

} // namespace cameralib
