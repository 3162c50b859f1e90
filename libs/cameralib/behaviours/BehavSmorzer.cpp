/*
 * Smooths eye, look-at point and up vector by letting three spring filters chase the values found
 * in the context. OnActivate seeds the filters from the current view and subscribes a checker to
 * the manager; Apply picks stiffness and clock, restarts the filters on a cut or a pending notice,
 * then advances those that are switched on. The filters keep position and velocity between frames,
 * so each jump of the view needs a restart or it would be smoothed into a visible sweep.
 * OnDeactivate and the destructor both end the subscription.
 */
#include "libs/cameralib/behaviours/BehavSmorzer.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavSmorzer::SXR_Params, "cameralib::CXR_BehavSmorzerSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavSmorzerClassId());
    c.Member("m_fNaturalFrequency", &SXR_Params::m_fNaturalFrequency);
    c.Member("m_fCorrectionFactor", &SXR_Params::m_fCorrectionFactor);
    c.Member("m_fViscousFrictionFactor", &SXR_Params::m_fViscousFrictionFactor);
    c.Member("m_fExtraNaturalFrequency", &SXR_Params::m_fExtraNaturalFrequency);
    c.Member("m_fExtraCorrectionFactor", &SXR_Params::m_fExtraCorrectionFactor);
    c.Member("m_fExtraViscousFrictionFactor", &SXR_Params::m_fExtraViscousFrictionFactor);
    c.Member("m_fMaxNoiseAmplitude", &SXR_Params::m_fMaxNoiseAmplitude);
    c.Member("m_bApplyOnPosition", &SXR_Params::m_bApplyOnPosition);
    c.Member("m_bApplyOnTarget", &SXR_Params::m_bApplyOnTarget);
    c.Member("m_bApplyOnUp", &SXR_Params::m_bApplyOnUp);
    c.Member("m_bInitialPositionVelAsTargetVel", &SXR_Params::m_bInitialPositionVelAsTargetVel);
    c.Member("m_bUseGameTime", &SXR_Params::m_bUseGameTime);
    c.Member("m_bMixTimes", &SXR_Params::m_bMixTimes);
    c.Member("m_bClampLocalPosition", &SXR_Params::m_bClampLocalPosition);
    c.Member("m_vLocalPositionClamping", &SXR_Params::m_vLocalPositionClamping);
    c.Member("m_bWorkOnNegativeTime", &SXR_Params::m_bWorkOnNegativeTime);
    c.Member("m_bPositionApplyXAxis", &SXR_Params::m_bPositionApplyXAxis);
    c.Member("m_bPositionApplyYAxis", &SXR_Params::m_bPositionApplyYAxis);
    c.Member("m_bPositionApplyZAxis", &SXR_Params::m_bPositionApplyZAxis);
    c.Member("m_sDependency", &SXR_Params::m_sDependency);
}

const uint64_t* CXR_BehavSmorzer::SXR_Params::GetClassId() const { return &BehavSmorzerClassId(); }

// The checker is a member and dies with this object, so the manager must not be left holding a
// subscription to it.
CXR_BehavSmorzer::~CXR_BehavSmorzer() { m_checker.Subscribe(nullptr); }

void CXR_BehavSmorzer::SetCoefficients(float frequency, float correction, float friction)
{
    m_position.SetCoefficients(frequency, correction, friction);
    m_interest.SetCoefficients(frequency, correction, friction);
    m_up.SetCoefficients(frequency, correction, friction);
}

void CXR_BehavSmorzer::OnActivate(CameraContext& context)
{
    const SXR_Params& p = Params();
    SetCoefficients(p.m_fNaturalFrequency, p.m_fCorrectionFactor, p.m_fViscousFrictionFactor);
    const ZUN::GVector3 zero{0, 0, 0};
    // The target's velocity is a meaningful start only on the game clock; on the real-time clock
    // the springs start at rest.
    const ZUN::GVector3 v = (p.m_bUseGameTime || p.m_bMixTimes) ? context.targetState.velocity : zero;
    m_position.Reset(context.position, p.m_bInitialPositionVelAsTargetVel ? v : zero);
    m_interest.Reset(context.interest, v);
    m_up.Reset(context.up, zero);
    // Repeated activation under the same manager keeps the existing subscription; a different
    // manager or a lost subscription leads to a new one.
    if (m_checker.m_pManager != context.manager || !m_checker.IsSubscribed()) {
        m_checker.Subscribe(context.manager);
        m_checker.m_pManager = context.manager;
    }
    m_dependency.Init(context, p.m_sDependency);
}

void CXR_BehavSmorzer::OnDeactivate(CameraContext&)
{
    m_checker.Subscribe(nullptr);
    m_checker.m_pManager = nullptr;
}

void CXR_BehavSmorzer::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    const float a = m_dependency.Evaluate(context);
    // Written as a negated equality so that a NaN on either side also counts as a change.
    if (!(a == m_fLastDependency)) {
        // A negative extra value means the base stays in force. Otherwise the factor mixes the
        // two: base 4 and extra 2 at a = 0.5 give 3.
        auto blend = [a](float base, float extra) { return extra >= 0.0f ? base + (extra - base) * a : base; };
        SetCoefficients(blend(p.m_fNaturalFrequency, p.m_fExtraNaturalFrequency),
                        blend(p.m_fCorrectionFactor, p.m_fExtraCorrectionFactor),
                        blend(p.m_fViscousFrictionFactor, p.m_fExtraViscousFrictionFactor));
        m_fLastDependency = a;
    }

    const ZUN::GVector3 zero{0, 0, 0};
    // With m_bMixTimes alone the velocity stays zero although the step below comes from the game
    // clock; the filters then go through AdvanceEstimated, which is given no velocity.
    ZUN::GVector3 v = p.m_bUseGameTime ? context.targetState.velocity : zero;
    float dt;
    if (p.m_bUseGameTime || p.m_bMixTimes) {
        dt = context.gameTimeStep;
        // When game time runs backwards, either the velocity or the step changes sign, never both.
        if (context.gameTimeReversed) {
            if (p.m_bWorkOnNegativeTime)
                v = v * -1.0f;
            else
                dt = -context.gameTimeStep;
        }
    } else {
        dt = context.realTimeStep;
    }

    // The notice is cleared as it is read, so one announcement restarts the filters once.
    const bool announced = m_checker.m_bPending;
    m_checker.m_bPending = false;
    if (announced || context.cut) {
        // All three filters restart on the new view, even those not applied, and the zero step
        // keeps them from travelling in this frame. Only the eye keeps a starting velocity.
        m_position.Reset(context.position, v);
        m_interest.Reset(context.interest, zero);
        m_up.Reset(context.up, zero);
        dt = 0.0f;
    }

    // An axis switched off takes the unsmoothed value. The axes are those of the world, and the
    // look-at point uses the same switches as the eye. Only the local result is changed, not the
    // filter's state.
    auto keepLiveAxes = [&p](ZUN::GVector3& smoothed, const ZUN::GVector3& live) {
        if (!p.m_bPositionApplyXAxis) smoothed.x = live.x;
        if (!p.m_bPositionApplyYAxis) smoothed.y = live.y;
        if (!p.m_bPositionApplyZAxis) smoothed.z = live.z;
    };

    if (p.m_bApplyOnPosition) {
        ZUN::GVector3 pos = p.m_bUseGameTime ? m_position.Advance(dt, context.position, v)
                                             : m_position.AdvanceEstimated(dt, context.position);
        keepLiveAxes(pos, context.position);
        if (p.m_bClampLocalPosition) {
            const ZUN::GMatrix& m = context.targetState.matrix;
            // The lag behind the live eye is measured once and then limited along each axis of the
            // target. This relies on the matrix rows being perpendicular and of unit length, so
            // that correcting one axis leaves the others as measured.
            const ZUN::GVector3 d = pos - context.position;
            const float limits[3] = {p.m_vLocalPositionClamping.x, p.m_vLocalPositionClamping.y,
                                     p.m_vLocalPositionClamping.z};
            bool clamped = false;
            for (int i = 0; i < 3; ++i) {
                const ZUN::GVector3 axis = RowOf(m, i);
                const float offset = d.Dot(axis);
                if (std::fabs(offset) > limits[i]) {
                    // The whole offset along the axis is removed and the limit put back with the
                    // same sign: an offset of -0.8 with a limit of 0.5 becomes -0.5. Limits must
                    // not be negative; a limit of zero ties that axis to the live eye.
                    pos = pos - axis * offset + axis * (limits[i] * (offset < 0.0f ? -1.0f : 1.0f));
                    clamped = true;
                }
            }
            // The filter has to continue from the limited point; otherwise its state would stay
            // beyond the limit and the next frame would start from there.
            if (clamped) m_position.Reset(pos, v);
        }
        context.position = pos;
    }
    if (p.m_bApplyOnTarget) {
        ZUN::GVector3 look = p.m_bUseGameTime ? m_interest.Advance(dt, context.interest, v)
                                              : m_interest.AdvanceEstimated(dt, context.interest);
        keepLiveAxes(look, context.interest);
        context.interest = look;
    }
    // The up vector has no velocity to follow, so it uses the estimating form on either clock. It
    // is not normalised here.
    if (p.m_bApplyOnUp) context.up = m_up.AdvanceEstimated(dt, context.up);
}

} // namespace cameralib
