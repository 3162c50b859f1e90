/*
 * Holds a fixed eye beside the track and aims it at the car, choosing a new spot when the car
 * leaves a window of track distance. Place derives the eye and both ends of that window from the
 * follower's distance along its spline. Activate runs Place, and Update calls Activate again once
 * the car is outside the window. The view is written after the base class has updated, so these
 * values win.
 */
#include "libs/cameralib/cameras/SplineTVCamera.h"

#include <cmath>

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/SampledSplineWrapper.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_SplineTVCamera::ExportParams, "CXR_SplineTVCamera::ExportParams")
{
    c.Member("m_szFileName", &ExportParams::m_szFileName);
}

ZUN_METADATA_DEFINE(CXR_SplineTVCamera::SXR_Params, "cameralib::CXR_SplineTVCameraSXR_Params")
{
    c.Parent<CXR_GameCamera::SXR_Params>().StructId(SplineTVCameraClassId());
    c.Member("m_fPlaceDistance", &SXR_Params::m_fPlaceDistance);
    c.Member("m_fPlaceHeight", &SXR_Params::m_fPlaceHeight);
    c.Member("m_fChangeDistance", &SXR_Params::m_fChangeDistance);
    c.Member("m_fFocalWidth", &SXR_Params::m_fFocalWidth);
    c.Member("m_ExportParams", &SXR_Params::m_ExportParams);
}

const uint64_t* CXR_SplineTVCamera::SXR_Params::GetClassId() const { return &SplineTVCameraClassId(); }

void CXR_SplineTVCamera::Place(CameraContext& context)
{
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const auto* follower = context.target ? context.target->GetSplineFollower() : nullptr;
    // A follower on another kind of curve fails this cast and reaches the same early return as a
    // missing one, before the eye or the window is touched.
    const auto* wrapper = follower ? dynamic_cast<const curvelib::SampledSplineWrapper*>(follower->m_pCurve) : nullptr;
    const CXR_SampledSpline* spline = wrapper ? wrapper->GetSpline() : nullptr;
    if (!spline) return;
    const float a = follower->m_fDistance;
    const float length = spline->GetLength();
    // With a at 100 on a spline 1000 long and the default record, the window runs from 96 to 140
    // and the spot lies at 150, looked up as 850.
    m_fStartDistance = a - 4.0f;
    const float c = length < 200.0f ? a + 10.0f : a + p.m_fPlaceDistance;
    m_fChangeDistance = c + p.m_fChangeDistance;
    const int index = spline->FindSampleByDistance(length - c);
    if (index < 0) return;
    const CXR_SplineInfo& sample = spline->GetSample(index);
    m_eye = sample.m_vPosition + ZUN::GVector3{0, p.m_fPlaceHeight, 0} + sample.GetSideXZ(*spline) * 5.0f;
}

void CXR_SplineTVCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    Place(context);
}

namespace {

// The distance shifted by a lap when that brings it nearer the reference.
float NearLap(float b, float reference, float length)
{
    // On a lap of 1000, b at 20 against a reference of 990 becomes 1020, so crossing the lap line
    // counts as moving on, not as falling behind.
    if (b > reference + length * 0.5f) return b - length;
    if (b < reference - length * 0.5f) return b + length;
    return b;
}

} // namespace

void CXR_SplineTVCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const ZUN::GMatrix* part = context.target ? context.target->GetMatrix(uint32_t(p.m_iTargetPartIndex)) : nullptr;
    const ZUN::GMatrix& m = part ? *part : context.targetState.matrix;
    const float length = context.targetState.track.trackLength;
    // On a track of 200 or less the window is not tested, and the spot from activation stays.
    if (length > 200.0f) {
        float b = length - context.targetState.track.distanceToEnd;
        b = NearLap(b, m_fChangeDistance, length);
        if (b > m_fChangeDistance) {
            Activate(context);
        } else {
            b = NearLap(b, m_fStartDistance, length);
            if (b < m_fStartDistance) Activate(context);
        }
    }
    const ZUN::GVector3 car = RowOf(m, 3);
    // Half the width over the distance gives half the angle: a width of 5 at distance 10 gives
    // about 0.49 radians.
    const float fov = 2.0f * std::atan2(p.m_fFocalWidth * 0.5f, (m_eye - car).Length());
    if (fov > 0.0f) context.verticalFov = fov;
    context.position = m_eye;
    context.interest = car;
    context.up = {0, 1, 0};
    context.targetState.interiorVisible = false;
    context.targetState.vehicleVisible = 1;
}

} // namespace cameralib
