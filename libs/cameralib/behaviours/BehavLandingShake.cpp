/*
 * Turns the sudden end of a fall into a short run of swings added to the eye, the look-at point or
 * both. Apply compares the car's vertical speed with the last frame's, holds the peak gain in
 * m_fAccumulated and, once the gain drops below that peak, fixes an amplitude and loads
 * m_remaining. The same call then steps the swing: a goal, a velocity towards it and the resulting
 * offset. OnActivate must run before a renewed activation, or an old speed could pass for a
 * landing.
 */
#include "libs/cameralib/behaviours/BehavLandingShake.h"

#include <algorithm>
#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavLandingShake::SXR_Params, "cameralib::CXR_BehavLandingShakeSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavLandingShakeClassId());
    c.Member("m_fMinDeltaSpeed", &SXR_Params::m_fMinDeltaSpeed);
    c.Member("m_fMaxDeltaSpeed", &SXR_Params::m_fMaxDeltaSpeed);
    // Signed in spite of its prefix: Apply clamps negative counts to 0 before the cast, which
    // would otherwise wrap them to huge unsigned ones.
    c.Member("m_uiNumShakes", &SXR_Params::m_uiNumShakes);
    c.Member("m_fShakeDuration", &SXR_Params::m_fShakeDuration);
    c.Member("m_vMinPerturbation", &SXR_Params::m_vMinPerturbation);
    c.Member("m_vMaxPerturbation", &SXR_Params::m_vMaxPerturbation);
    c.Member("m_bAffectPosition", &SXR_Params::m_bAffectPosition);
    c.Member("m_bAffectInterest", &SXR_Params::m_bAffectInterest);
    c.Member("m_fDamping", &SXR_Params::m_fDamping);
}

const uint64_t* CXR_BehavLandingShake::SXR_Params::GetClassId() const { return &BehavLandingShakeClassId(); }

void CXR_BehavLandingShake::OnActivate(CameraContext&)
{
    m_remaining = 0;
    m_bFirstFrame = true;
    m_fAccumulated = 0.0f;
}

namespace {

// The goal's component: the amplitude's share with the sign turned from the last goal's
// (0 counts as positive, so the first swing goes down).
float Swing(float previous, float amplitude)
{
    const float size = std::fabs(amplitude);
    return previous >= 0.0f ? -size : size;
}

} // namespace

void CXR_BehavLandingShake::Apply(CameraContext& context)
{
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    const float dt = context.gameTimeStep;
    const ZUN::GVector3* v = context.target ? context.target->GetVelocity() : &context.targetState.velocity;
    const float vy = v ? v->y : 0.0f;
    if (m_bFirstFrame) {
        m_fPreviousVerticalSpeed = vy;
        m_bFirstFrame = false;
    }
    m_fDelta = vy - m_fPreviousVerticalSpeed;
    // A gain is stored just when the car was falling the frame before. Speeds of -8, -1 and 0 give
    // gains of 7 and 1: the 7 is kept, and the 1, being smaller, ends the peak in the other
    // branch.
    if (m_fDelta >= m_fAccumulated) {
        if (m_fPreviousVerticalSpeed < 0.0f) m_fAccumulated = m_fDelta;
    } else {
        // A peak that ends while swings still run starts nothing, as the sum is cleared either
        // way. With the default parameters a peak of 7 gives k = (7 - 1) / 10 = 0.6 and a vertical
        // amplitude of 1.2.
        if (m_fAccumulated > p.m_fMinDeltaSpeed && m_remaining == 0) {
            const uint32_t shakes = uint32_t(std::max(p.m_uiNumShakes, 0));
            m_remaining = shakes + 1;
            m_offset = m_goal = m_velocity = {0, 0, 0};
            // A maximum of 0 gives the whole amplitude.
            float k = p.m_fMaxDeltaSpeed != 0.0f ? (m_fAccumulated - p.m_fMinDeltaSpeed) / p.m_fMaxDeltaSpeed : 1.0f;
            k = std::min(k, 1.0f);
            m_amplitude = p.m_vMinPerturbation + (p.m_vMaxPerturbation - p.m_vMinPerturbation) * k;
        }
        m_fAccumulated = 0.0f;
    }
    if (m_remaining != 0) {
        const uint32_t shakes = uint32_t(std::max(p.m_uiNumShakes, 0));
        // A new shake has zero velocity and its goal at the offset, so this holds at once and the
        // first swing starts in the landing frame. Later a swing ends when the next step would
        // cover the rest of the way, or 0.01 s past its time if damping keeps it short.
        if ((m_velocity * dt).Length() >= (m_goal - m_offset).Length() || m_fSegmentTimeLeft <= -0.01f) {
            m_fSegmentTimeLeft = p.m_fShakeDuration;
            const float s = float(m_remaining) / float(shakes + 1);
            // Four shakes of amplitude 1.2 get the goals -1.2, 0.96, -0.72 and 0: the swing set at
            // 2 brings the offset home. The pass entered with 1 counts down to 0, after which no
            // offset is added.
            if (m_remaining == 2)
                m_goal = {0, 0, 0};
            else
                m_goal = {Swing(m_goal.x, m_amplitude.x * s), Swing(m_goal.y, m_amplitude.y * s),
                          Swing(m_goal.z, m_amplitude.z * s)};
            // A swing of no duration reaches its goal in one frame.
            const float time = p.m_fShakeDuration * s;
            m_desiredVelocity = time > 0.0f ? (m_goal - m_offset) * (1.0f / time)
                                            : (dt > 0.0f ? (m_goal - m_offset) * (1.0f / dt) : ZUN::GVector3{0, 0, 0});
            --m_remaining;
        }
        if (m_remaining != 0) {
            // The blend runs once per frame whatever dt is, so the frame rate affects how fast the
            // velocity settles.
            m_velocity = m_velocity * p.m_fDamping + m_desiredVelocity * (1.0f - p.m_fDamping);
            m_offset += m_velocity * dt;
            m_fSegmentTimeLeft -= dt;
            if (p.m_bAffectPosition) context.position += m_offset;
            if (p.m_bAffectInterest) context.interest += m_offset;
        }
    }
    m_fPreviousVerticalSpeed = vy;
}

} // namespace cameralib
