/*
 * OnActivate binds the zoom axis to its control, and Apply turns its value, in degrees, into the
 * context's field of view, which is in radians. The detail field of view is scaled by the same
 * ratio.
 */
#include "libs/cameralib/behaviours/BehavZoom.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavZoom::SXR_Params, "cameralib::CXR_BehavZoomSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavZoomClassId());
    c.Member("m_sZoomControl", &SXR_Params::m_sZoomControl);
    c.Member("PreserveInitialValue", &SXR_Params::PreserveInitialValue);
}

const uint64_t* CXR_BehavZoom::SXR_Params::GetClassId() const { return &BehavZoomClassId(); }

void CXR_BehavZoom::OnActivate(CameraContext& context)
{
    // During a switch the axis is not initialised again and keeps the state it has.
    if (context.switchInProgress) return;
    if (Params().PreserveInitialValue)
        m_zoom.Init(context, Params().m_sZoomControl, context.verticalFov * kCamRadToDeg);
    else
        m_zoom.Init(context, Params().m_sZoomControl);
}

void CXR_BehavZoom::Apply(CameraContext& context)
{
    if (m_zoom.IsBound()) context.frameFlags |= 4;
    // Read before the overwrite below, because the detail ratio needs the old value: going from 50
    // to 25 degrees turns a detail field of view of 40 into 20.
    const float old = context.verticalFov;
    const float z = m_zoom.Evaluate(context);
    if (z > 0.0f) context.verticalFov = z * kCamDegToRad;
    // A zoom of 0 or less makes the detail override 0 or less, which means none.
    if (context.lodFovDeg > 0.0f) context.lodFovDeg = context.lodFovDeg * z / (old * kCamRadToDeg);
}

} // namespace cameralib
