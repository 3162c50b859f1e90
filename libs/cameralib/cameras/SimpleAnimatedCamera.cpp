/*
 * Marks the view as attached to the chosen parent object, sets the field of view and leaves the
 * rest to the base camera.
 */
#include "libs/cameralib/cameras/SimpleAnimatedCamera.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_SimpleAnimatedCamera::SXR_Params, "cameralib::CXR_SimpleAnimatedCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(SimpleAnimatedCameraClassId());
}

const uint64_t* CXR_SimpleAnimatedCamera::SXR_Params::GetClassId() const { return &SimpleAnimatedCameraClassId(); }

void CXR_SimpleAnimatedCamera::Update(CameraContext& context)
{
    context.attachedToParent = true;
    context.parentObject = m_pParent;
    // The default of 60 degrees gives about 1.047 radians.
    const float f = m_fFovDeg * kCamDegToRad;
    if (f > 0.0f) context.verticalFov = f;
    // Runs last, so the base update already sees the parent and field of view set above.
    CXR_Camera::Update(context);
}

} // namespace cameralib
