#include "libs/cameralib/behaviours/BehavRotation.h"

#include <cmath>

#include "libs/cameralib/behaviours/LookAxes.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavRotation::SXR_Params, "cameralib::CXR_BehavRotationSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavRotationClassId());
    c.Member("m_sHorizontalConfig", &SXR_Params::m_sHorizontalConfig);
    c.Member("m_sVerticalConfig", &SXR_Params::m_sVerticalConfig);
    c.Member("m_sRollControl", &SXR_Params::m_sRollControl);
    c.Member("m_fForceInterestDist", &SXR_Params::m_fForceInterestDist);
    c.Member("m_fMaxDegAngleWithHorizon", &SXR_Params::m_fMaxDegAngleWithHorizon);
    c.Member("m_fMinDegAngleWithHorizon", &SXR_Params::m_fMinDegAngleWithHorizon);
    c.Member("m_vTargetOffset", &SXR_Params::m_vTargetOffset);
    c.Member("m_bRotateAroundTarget", &SXR_Params::m_bRotateAroundTarget);
    c.Member("m_fInterpolationDuration", &SXR_Params::m_fInterpolationDuration);
    c.Member("m_bForceUp", &SXR_Params::m_bForceUp);
    c.Member("m_fInterestFilter", &SXR_Params::m_fInterestFilter);
    c.Member("m_s90DegreeSwitch", &SXR_Params::m_s90DegreeSwitch);
    c.Member("m_fNormalSpeedDegFocal", &SXR_Params::m_fNormalSpeedDegFocal);
}

const uint64_t* CXR_BehavRotation::SXR_Params::GetClassId() const { return &BehavRotationClassId(); }

void CXR_BehavRotation::OnActivate(CameraContext& context)
{
    if (context.switchInProgress) return;
    const SXR_Params& p = Params();
    ActivateLookAxes(context, m_horizontal, p.m_sHorizontalConfig, m_vertical, p.m_sVerticalConfig);
    // The roll axis starts from the roll the view already has.
    m_roll.Init(context, p.m_sRollControl, context.GetRoll() * kCamRadToDeg);
    m_switch.Init(context, p.m_s90DegreeSwitch);
    m_bSwitched = false;
    m_fSinHigh = std::sin(p.m_fMaxDegAngleWithHorizon * kCamDegToRad);
    m_fSinLow = std::sin(p.m_fMinDegAngleWithHorizon * kCamDegToRad);
    m_fCosHigh = std::cos(p.m_fMaxDegAngleWithHorizon * kCamDegToRad);
    m_fCosLow = std::cos(p.m_fMinDegAngleWithHorizon * kCamDegToRad);
    if (p.m_fInterestFilter >= 0.0f) m_interestFilter.Reset(context.realTimeStep, p.m_fInterestFilter, context.interest);
    m_bOrbiting = p.m_bRotateAroundTarget;
}

void CXR_BehavRotation::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    if (p.m_bRotateAroundTarget != m_bOrbiting) {
        if (p.m_bRotateAroundTarget)
            m_blend.Start(context, p.m_fInterpolationDuration);
        else
            m_blend.Stop();
        m_bOrbiting = p.m_bRotateAroundTarget;
    }
    // Orbiting needs a target to turn about: without one the frame is left alone.
    if (p.m_bRotateAroundTarget && !context.target) return;
    float yaw = m_horizontal.Evaluate(context) * kCamDegToRad;
    float pitch = m_vertical.Evaluate(context) * kCamDegToRad;
    if (m_roll.IsBound()) context.frameFlags |= 8;
    if (m_horizontal.IsBound() || m_vertical.IsBound()) context.frameFlags |= 2;
    const ZUN::GVector3 u = Normalized(context.up);
    ZUN::GVector3 side, vertical;

    if (p.m_bRotateAroundTarget) {
        ZUN::GVector3 pivot;
        if (!context.target->GetCenterPoint(pivot)) pivot = RowOf(*context.target->GetMatrix(0), 3);
        pivot += p.m_vTargetOffset;
        ZUN::GVector3 r = context.position - pivot;
        LookFrame(u, r, side, vertical);
        // The sideways turn swings the eye about the up axis: its height along the up axis is
        // kept (turning the whole of r in its plane with the level side would drop the eye
        // towards the ground and pull it in, the more the higher it looks down).
        if (yaw != 0.0f) {
            const ZUN::GVector3 along = u * u.Dot(r);
            r = along + (r - along) * std::cos(yaw) - side * std::sin(yaw);
            // The tilt goes about the turned eye's own frame.
            LookFrame(u, r, side, vertical);
        }
        if (pitch != 0.0f) r = r * std::cos(pitch) + vertical * std::sin(pitch);
        float length = r.Length();
        if (length > 0.0f) {
            const float s = r.y / length;
            if (s > m_fSinHigh)
                r.y = m_fSinHigh * length;
            else if (s < m_fSinLow)
                r.y = m_fSinLow * length;
        }
        length = r.Length();
        if (p.m_fForceInterestDist > 0.0f && length > 1.000000013351432e-10f) r = r * (p.m_fForceInterestDist / length);
        context.interest = pivot;
        context.position = pivot + r;
    } else {
        if (p.m_fNormalSpeedDegFocal > 0.0f) {
            // Turning slows down as the view narrows.
            const float k = std::tan(context.verticalFov / 2.0f) / std::tan(p.m_fNormalSpeedDegFocal / 2.0f * kCamDegToRad);
            yaw *= k;
            pitch *= k;
        }
        ZUN::GVector3 d = context.interest - context.position;
        LookFrame(u, d, side, vertical);
        // The turn, as the orbit's, is about the up axis: the view keeps its elevation.
        if (yaw != 0.0f) {
            const ZUN::GVector3 along = u * u.Dot(d);
            d = along + (d - along) * std::cos(yaw) + side * std::sin(yaw);
            LookFrame(u, d, side, vertical);
        }
        if (pitch != 0.0f) d = d * std::cos(pitch) + vertical * std::sin(pitch);
        // The view is held at the limit elevation with its length kept.
        const float length = d.Length();
        if (length > 0.0f) {
            const float s = d.y / length;
            const float flat = std::sqrt(d.x * d.x + d.z * d.z);
            if (s > m_fSinHigh || s < m_fSinLow) {
                const bool high = s > m_fSinHigh;
                const float k = flat > 0.0f ? (high ? m_fCosHigh : m_fCosLow) * length / flat : 0.0f;
                d.x *= k;
                d.z *= k;
                d.y = (high ? m_fSinHigh : m_fSinLow) * length;
            }
        }
        if (p.m_fForceInterestDist > 0.0f && d.Length() > 1.000000013351432e-10f)
            d = d * (p.m_fForceInterestDist / d.Length());
        context.interest = context.position + d;
    }

    // The roll is about the up of the view as it now stands: the vertical of the view before
    // the turn leans along the old view and, once the eye stands beside the car, would tip the
    // horizon by as much as the view looks down.
    LookFrame(u, context.interest - context.position, side, vertical);
    ApplyRoll(context, m_switch, m_bSwitched, m_roll, p.m_bForceUp, vertical);

    if (p.m_fInterestFilter >= 0.0f) {
        const ZUN::GVector3 view = context.interest - context.position;
        // Across a reversal of the view the filter would sweep through the eye: it snaps.
        if (view.Dot(m_interestFilter.GetValue() - context.position) > 0.0f)
            context.interest = m_interestFilter.Update(context.interest, context.realTimeStep);
        else
            m_interestFilter.SetValue(context.interest);
    }
    m_blend.Update(context);
}

} // namespace cameralib
