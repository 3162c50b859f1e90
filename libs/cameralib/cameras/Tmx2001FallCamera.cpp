/*
 * Registers a parameter record's class id and its three values on top of the base camera's
 * members, so that they can be stored; no camera behaviour is implemented here.
 */
#include "libs/cameralib/cameras/Tmx2001FallCamera.h"

#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_Tmx2001FallCamera::SXR_Params, "cameralib::CXR_Tmx2001FallCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(Tmx2001FallCameraClassId());
    c.Member("m_fDistanceFromRider", &SXR_Params::m_fDistanceFromRider);
    c.Member("m_fHeight", &SXR_Params::m_fHeight);
    c.Member("m_fDegFocal", &SXR_Params::m_fDegFocal);
}

const uint64_t* CXR_Tmx2001FallCamera::SXR_Params::GetClassId() const { return &Tmx2001FallCameraClassId(); }

} // namespace cameralib
