/*
 * Builds a chase view from a point on the car and the track's point and direction beside it. The
 * eye is set back along the track's direction, not the car's, so turning the car moves the view
 * only through its aimed offset.
 */
#include "libs/cameralib/cameras/SplineCamera.h"

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_SplineCamera::SXR_Params, "cameralib::CXR_SplineCameraSXR_Params")
{
    c.Parent<CXR_GameCamera::SXR_Params>().StructId(SplineCameraClassId());
    c.Member("m_vTargetLocalOffset", &SXR_Params::m_vTargetLocalOffset);
    c.Member("m_vSplinePos", &SXR_Params::m_vSplinePos);
    c.Member("m_fCameraSideFactor", &SXR_Params::m_fCameraSideFactor);
    c.Member("m_fTargetSideFactor", &SXR_Params::m_fTargetSideFactor);
    c.Member("m_fRadFocal", &SXR_Params::m_fRadFocal).Kind(ZUN::Metadata::kTypeAngle);
}

const uint64_t* CXR_SplineCamera::SXR_Params::GetClassId() const { return &SplineCameraClassId(); }

void CXR_SplineCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    const ZUN::GVector3 t = WorldPoint(context.targetState.matrix, p.m_vTargetLocalOffset);
    const ZUN::GVector3& s = context.targetState.track.point;
    const ZUN::GVector3& d = context.targetState.track.direction;
    // The pull works on x and z only, keeping the aimed height. With t.x 10, s.x 4 and a factor of
    // 0.5, x becomes 10 - 6 * 0.5 = 7.
    const ZUN::GVector3 look{t.x - (t.x - s.x) * p.m_fTargetSideFactor, t.y, t.z - (t.z - s.z) * p.m_fTargetSideFactor};
    const float back = p.m_vSplinePos.z;
    // The sideways pull is measured at the aimed point, not at the eye: at factor 1, x and z
    // become s + d * back, on the straight line through s.
    const ZUN::GVector3 eye{t.x + d.x * back - (t.x - s.x) * p.m_fCameraSideFactor,
                            t.y + d.y * back + p.m_vSplinePos.y,
                            t.z + d.z * back - (t.z - s.z) * p.m_fCameraSideFactor};
    if (p.m_fRadFocal > 0.0f) context.verticalFov = p.m_fRadFocal;
    context.position = eye;
    context.interest = look;
    context.up = {0, 1, 0};
    context.targetState.interiorVisible = false;
    context.targetState.vehicleVisible = 1;
}

} // namespace cameralib
