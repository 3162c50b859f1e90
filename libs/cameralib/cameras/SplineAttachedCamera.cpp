/*
 * Applies the record's motion blur choice to each frame, reports the record's length as the
 * duration and remembers the owning set.
 */
#include "libs/cameralib/cameras/SplineAttachedCamera.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_SplineAttachedCamera::SXR_Params, "SplineAttachedCamera")
{
    c.Parent<CXR_TimedCamera::SXR_Params>().StructId(SplineAttachedCameraClassId());
    c.Member("m_vActivationPoint", &SXR_Params::m_vActivationPoint);
    c.Member("m_fActualLength", &SXR_Params::m_fActualLength);
    c.Member("m_bVehicleAttachedMotionBlur", &SXR_Params::m_bVehicleAttachedMotionBlur);
}

const uint64_t* CXR_SplineAttachedCamera::SXR_Params::GetClassId() const { return &SplineAttachedCameraClassId(); }

void CXR_SplineAttachedCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    // Written after the base update, so the record's flag replaces whatever that update left; with
    // no record the flag stays as it is.
    if (const auto* p = static_cast<const SXR_Params*>(GetParams()))
        context.afx.m_MotionBlur.m_bTargetModeSpeed = p->m_bVehicleAttachedMotionBlur;
}

void CXR_SplineAttachedCamera::SetOwners(CXR_CameraMng* manager, CXR_CameraSet* parent)
{
    CXR_TimedCamera::SetOwners(manager, parent);
    // A borrowed pointer kept for GetOwnerSet; this class never frees it.
    m_pOwnerSet = parent;
}

float CXR_SplineAttachedCamera::GetDuration() const
{
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    // The length stored in the record, not the value a set passes to SetTimedDuration.
    return p ? p->m_fActualLength : -1.0f;
}

} // namespace cameralib
