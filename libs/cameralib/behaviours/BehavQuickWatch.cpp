/*
 * Blends the camera towards a glance pose while a control is held. Apply shapes and filters the
 * input into a signed amount, whose sign picks the side and whose size is the blend weight, then
 * builds the glance's eye and look-at points and mixes them, the field of view and the clip planes
 * with the live values. OnActivate binds the control and must come first; the filter value
 * outlasts an activation, the switched state does not.
 */
#include "libs/cameralib/behaviours/BehavQuickWatch.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavQuickWatch::SXR_Params, "cameralib::CXR_BehavQuickWatchSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavQuickWatchClassId());
    c.Member("m_szInputScript", &SXR_Params::m_szInputScript);
    c.Member("m_szPositiveCommand", &SXR_Params::m_szPositiveCommand);
    c.Member("m_szNegativeCommand", &SXR_Params::m_szNegativeCommand);
    c.Member("m_bSmooth", &SXR_Params::m_bSmooth);
    c.Member("m_bExclusive", &SXR_Params::m_bExclusive);
    c.Member("m_bRelativePosition", &SXR_Params::m_bRelativePosition);
    c.Member("m_bRelativeInterest", &SXR_Params::m_bRelativeInterest);
    c.Member("m_fInputExponent", &SXR_Params::m_fInputExponent);
    c.Member("m_vLocalPosition", &SXR_Params::m_vLocalPosition);
    c.Member("m_vTargetAtOffset", &SXR_Params::m_vTargetAtOffset);
    c.Member("m_fDegFocal", &SXR_Params::m_fDegFocal);
    c.Member("m_fNearPlane", &SXR_Params::m_fNearPlane);
    c.Member("m_fFarPlane", &SXR_Params::m_fFarPlane);
    c.Member("m_fTransitionHalvingTime", &SXR_Params::m_fTransitionHalvingTime);
    c.Member("m_eTransitionType", &SXR_Params::m_eTransitionType, InterpolationTypeNames());
}

CXR_BehavQuickWatch::SXR_Params::~SXR_Params()
{
    // The record owns the three strings, so they go with it.
    MemFree(m_szNegativeCommand);
    MemFree(m_szPositiveCommand);
    MemFree(m_szInputScript);
}

const uint64_t* CXR_BehavQuickWatch::SXR_Params::GetClassId() const { return &BehavQuickWatchClassId(); }

void CXR_BehavQuickWatch::OnActivate(CameraContext& context)
{
    const SXR_Params& p = Params();
    m_input.Bind(context, p.m_szInputScript, p.m_szPositiveCommand, p.m_szNegativeCommand);
    // The amount carries over: a camera left and found again while the control is held
    // resumes the glance.
    m_filter.Init(context.gameTimeStep, p.m_fTransitionHalvingTime, m_filter.m_fValue);
    // In the mode without smoothing, a glance resumed at half or more therefore marks a cut in the
    // first Apply.
    m_bSwitched = false;
}

void CXR_BehavQuickWatch::Apply(CameraContext& context)
{
    const SXR_Params& p = Params();
    // The sign has to survive the exponent, because it selects the side further down.
    float a = SignedPow(m_input.ReadValue(context), p.m_fInputExponent);
    a = m_filter.Update(a, context.gameTimeStep).m_fValue;
    // The claim is made while the amount still carries its sign, before the mirroring makes it
    // positive.
    if (p.m_bExclusive) context.ClaimQuickWatch(this, a);
    ZUN::GVector3 eyeOffset = p.m_vLocalPosition, atOffset = p.m_vTargetAtOffset;
    if (a < 0.0f) {
        // The negative command glances to the other side.
        eyeOffset.x = -eyeOffset.x;
        atOffset.x = -atOffset.x;
        a = -a;
    }
    ZUN::GMatrix frame;
    // Offsets are measured in this frame, and its origin and up row later serve as centre and axis
    // of the curved blends.
    GetUpAlignedMatrix(context, frame);
    // The relative form adds the offset to the live eye; the other one places the eye at a fixed
    // point of the car's frame, wherever the live eye is.
    const ZUN::GVector3 watchEye = p.m_bRelativePosition ? context.position + WorldDirection(frame, eyeOffset)
                                                         : WorldPoint(frame, eyeOffset);
    const ZUN::GVector3 watchAt = p.m_bRelativeInterest ? context.interest + WorldDirection(frame, atOffset)
                                                        : WorldPoint(frame, atOffset);
    const float currentDeg = context.verticalFov * kCamRadToDeg;
    // A focal value of 0 or less keeps the current angle, so the blend below changes nothing.
    const float watchDeg = p.m_fDegFocal > 0.0f ? p.m_fDegFocal : currentDeg;
    float d = a;
    if (!p.m_bSmooth) {
        // The threshold is tested on the filtered amount, so the switch comes some time after the
        // control passes half way.
        const bool on = a >= 0.5f;
        d = on ? 1.0f : 0.0f;
        // Switching fully at half deflection is a cut, both ways.
        if (on != m_bSwitched) context.MarkCut();
        // Remembering the state marks one cut per crossing instead of one in each frame of the
        // glance.
        m_bSwitched = on;
    }
    // From 60 towards 40 degrees, a weight of 0.25 gives 55.
    const float fovDeg = currentDeg + (watchDeg - currentDeg) * d;
    const ZUN::GVector3 centre = RowOf(frame, 3);
    // A straight blend can pass through the car: between (0, 1, -5) and (0, 1, 5) half way is (0,
    // 1, 0). The other two types get the frame's origin as a centre to turn around.
    if (p.m_eTransitionType == filters::eLinearInterpolation) {
        context.position = context.position + (watchEye - context.position) * d;
        context.interest = context.interest + (watchAt - context.interest) * d;
    } else if (p.m_eTransitionType == filters::eSphericalInterpolation) {
        context.position = InterpolatePoint(d, filters::eSphericalInterpolation, context.position, watchEye, centre, {0, 1, 0});
        context.interest = InterpolatePoint(d, filters::eSphericalInterpolation, context.interest, watchAt, centre, {0, 1, 0});
    } else {
        // Types other than linear and spherical end up here, turning about the frame's own up row
        // instead of the world's.
        const ZUN::GVector3 axis = RowOf(frame, 1);
        context.position = InterpolatePoint(d, filters::eCylindricalInterpolation, context.position, watchEye, centre, axis);
        context.interest = InterpolatePoint(d, filters::eCylindricalInterpolation, context.interest, watchAt, centre, axis);
    }
    if (fovDeg > 0.0f) context.verticalFov = fovDeg * kCamDegToRad;
    // The clip planes follow the same weight, and a value of 0 or less leaves a plane alone: from
    // 0.5 towards 0.1, a weight of 0.5 gives 0.3.
    if (p.m_fNearPlane > 0.0f) context.nearPlane += (p.m_fNearPlane - context.nearPlane) * std::fabs(d);
    if (p.m_fFarPlane > 0.0f) context.farPlane += (p.m_fFarPlane - context.farPlane) * std::fabs(d);
}

} // namespace cameralib
