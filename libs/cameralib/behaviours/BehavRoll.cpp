/*
 * Turns, tilts and rolls the current view without moving the eye. Apply takes the vector from eye
 * to look-at point, turns it by the two look axes, limits its elevation, optionally fixes its
 * length and writes the look-at point back, leaving roll to ApplyRoll. The elevation limits are
 * prepared in OnActivate, which therefore has to run before the first Apply.
 */
#include "libs/cameralib/behaviours/BehavRoll.h"

#include <cmath>

#include "libs/cameralib/behaviours/LookAxes.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavRoll::SXR_Params, "cameralib::CXR_BehavRollSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavRollClassId());
    c.Member("m_sHorizontalConfig", &SXR_Params::m_sHorizontalConfig);
    c.Member("m_sVerticalConfig", &SXR_Params::m_sVerticalConfig);
    c.Member("m_sRollControl", &SXR_Params::m_sRollControl);
    c.Member("m_fForceInterestDist", &SXR_Params::m_fForceInterestDist);
    c.Member("m_fMaxDegAngleWithHorizon", &SXR_Params::m_fMaxDegAngleWithHorizon);
    c.Member("m_fMinDegAngleWithHorizon", &SXR_Params::m_fMinDegAngleWithHorizon);
    c.Member("m_bForceUp", &SXR_Params::m_bForceUp);
    c.Member("m_s90DegreeSwitch", &SXR_Params::m_s90DegreeSwitch);
}

const uint64_t* CXR_BehavRoll::SXR_Params::GetClassId() const { return &BehavRollClassId(); }

void CXR_BehavRoll::OnActivate(CameraContext& context)
{
    // While a switch is in progress the axes, the quarter-turn state and the limits stay as the
    // last full activation left them.
    if (context.switchInProgress) return;
    const SXR_Params& p = Params();
    ActivateLookAxes(context, m_horizontal, p.m_sHorizontalConfig, m_vertical, p.m_sVerticalConfig);
    m_roll.Init(context, p.m_sRollControl);
    m_switch.Init(context, p.m_s90DegreeSwitch);
    m_bSwitched = false;
    // Apply compares sines and so needs no inverse trigonometry per frame. A limit changed in the
    // parameters takes effect at the next full activation.
    m_fSinHigh = std::sin(p.m_fMaxDegAngleWithHorizon * kCamDegToRad);
    m_fSinLow = std::sin(p.m_fMinDegAngleWithHorizon * kCamDegToRad);
}

void CXR_BehavRoll::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    const float yaw = m_horizontal.Evaluate(context) * kCamDegToRad;
    const float pitch = m_vertical.Evaluate(context) * kCamDegToRad;
    // The flags tell that a control is bound, not that it is being moved: they are set even when
    // the axis reads zero.
    if (m_roll.IsBound()) context.frameFlags |= 8;
    if (m_horizontal.IsBound() || m_vertical.IsBound()) context.frameFlags |= 2;
    const ZUN::GVector3 u = Normalized(context.up);

    ZUN::GVector3 d = context.interest - context.position;
    ZUN::GVector3 side, vertical;
    LookFrame(u, d, side, vertical);
    if (yaw != 0.0f) d = d * std::cos(yaw) + side * std::sin(yaw);
    if (pitch != 0.0f) d = d * std::cos(pitch) + vertical * std::sin(pitch);
    // This behaviour caps the height of the look only; its horizontal part is kept.
    const float length = d.Length();
    // A look-at point lying on the eye has no elevation, and the division below would fail.
    if (length > 0.0f) {
        // With an upper limit of 30 degrees, d = (6, 8, 0) has length 10 and s = 0.8, above 0.5,
        // so y becomes 5 and the length drops to about 7.8. Elevation is measured along the y
        // axis, whatever context.up is.
        const float s = d.y / length;
        if (s > m_fSinHigh)
            d.y = m_fSinHigh * length;
        else if (s < m_fSinLow)
            d.y = m_fSinLow * length;
    }
    // This follows the limits because they can shorten d. Zero or a negative distance leaves the
    // length alone.
    if (p.m_fForceInterestDist > 0.0f && d.Length() > 1.000000013351432e-10f)
        d = d * (p.m_fForceInterestDist / d.Length());
    context.interest = context.position + d;

    // The new look-at point is already in the context here, so ApplyRoll is given the turned view.
    ApplyRoll(context, m_switch, m_bSwitched, m_roll, p.m_bForceUp, vertical);
}

} // namespace cameralib
