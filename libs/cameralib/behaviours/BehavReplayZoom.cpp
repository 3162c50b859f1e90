/*
 * Narrows or widens the view of a replay camera from one control axis. OnActivate binds the axis;
 * Apply then reads the eye position, field of view and target matrix left in the context and
 * writes back near plane, field of view and look-at point.
 */
#include "libs/cameralib/behaviours/BehavReplayZoom.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavReplayZoom::SXR_Params, "cameralib::CXR_BehavReplayZoomSXR_Params")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavReplayZoomClassId());
    c.Member("m_fTargetHalfSize", &SXR_Params::m_fTargetHalfSize);
    c.Member("m_fNominalNearPlane", &SXR_Params::m_fNominalNearPlane);
    c.Member("m_fNominalDegFocal", &SXR_Params::m_fNominalDegFocal);
    c.Member("m_vTargetShift", &SXR_Params::m_vTargetShift);
    c.Member("m_sZoomControl", &SXR_Params::m_sZoomControl);
}

const uint64_t* CXR_BehavReplayZoom::SXR_Params::GetClassId() const { return &BehavReplayZoomClassId(); }

// Also during a switch: the replay zoom starts afresh with every camera.
void CXR_BehavReplayZoom::OnActivate(CameraContext& context) { m_zoom.Init(context, Params().m_sZoomControl); }

void CXR_BehavReplayZoom::Apply(CameraContext& context)
{
    if (context.suppressReplayZoom) return;
    const SXR_Params& p = Params();
    if (m_zoom.IsBound()) context.frameFlags |= 4;
    const ZUN::GMatrix& m = context.targetState.matrix;
    const ZUN::GVector3 t = RowOf(m, 3);
    const float a = m_zoom.Evaluate(context);
    // A half size of 2 seen from 20 away gives about 0.1 rad, or 5.7 degrees. With atan2 a
    // distance of zero still gives a defined angle, a quarter turn.
    const float theta = std::atan2(p.m_fTargetHalfSize, (t - context.position).Length());
    const float f = context.verticalFov + (theta - context.verticalFov) * a;
    const float fd = f * kCamRadToDeg;
    // The near plane grows in inverse proportion to the view angle: with the defaults of 0.5 and
    // 65 degrees, a view of 32.5 degrees puts it at 1.0. At 65 degrees or wider it stays at 0.5.
    const float nearPlane = p.m_fNominalDegFocal > fd ? p.m_fNominalNearPlane * p.m_fNominalDegFocal / fd
                                                      : p.m_fNominalNearPlane;
    if (nearPlane > 0.0f) context.nearPlane = nearPlane;
    if (f > 0.0f) context.verticalFov = f;
    context.interest += WorldDirection(m, p.m_vTargetShift) * a;
}

} // namespace cameralib
