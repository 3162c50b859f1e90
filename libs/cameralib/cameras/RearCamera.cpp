/*
 * Places the eye and look-at point from fixed offsets in the target's frame and derives the field
 * of view from its speed.
 */
#include "libs/cameralib/cameras/RearCamera.h"

#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_RearCamera::SXR_Params, "cameralib::CXR_RearCameraSXR_Params")
{
    c.Parent<CXR_GameCamera::SXR_Params>().StructId(RearCameraClassId());
    c.Member("m_vLocalPos", &SXR_Params::m_vLocalPos);
    c.Member("m_vLocalInterest", &SXR_Params::m_vLocalInterest);
    c.Member("m_fStillRadFocal", &SXR_Params::m_fStillRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMaxRadFocal", &SXR_Params::m_fMaxRadFocal).Kind(ZUN::Metadata::kTypeAngle);
    c.Member("m_fMaxFocalMsSpeed", &SXR_Params::m_fMaxFocalMsSpeed);
}

const uint64_t* CXR_RearCamera::SXR_Params::GetClassId() const { return &RearCameraClassId(); }

float SpeedFocal(float still, float max, float maxSpeed, float speed)
{
    // With still 1.0, max 1.4, maxSpeed 20 and speed 5, a quarter of the range is added, giving
    // 1.1. For speeds of 0 or more the test also keeps a zero maxSpeed out of the division.
    if (maxSpeed > speed) return still + (speed / maxSpeed) * (max - still);
    return max;
}

void CXR_RearCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    const SXR_Params& p = ParamsFor<SXR_Params>(context);
    // The state's matrix is the starting value handed to GetTargetMatrix. Up, eye and interest all
    // use the one result, so they agree with each other.
    ZUN::GMatrix m = context.targetState.matrix;
    context.GetTargetMatrix(m);
    context.up = RowOf(m, 1);
    context.position = WorldPoint(m, p.m_vLocalPos);
    context.interest = WorldPoint(m, p.m_vLocalInterest);
    const float fov = SpeedFocal(p.m_fStillRadFocal, p.m_fMaxRadFocal, p.m_fMaxFocalMsSpeed, context.targetState.speed);
    if (fov > 0.0f) context.verticalFov = fov;
}

} // namespace cameralib
