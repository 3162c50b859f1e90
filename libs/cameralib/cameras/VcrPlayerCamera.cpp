/*
 * Plays a recorded track into the context at a time derived from the timed camera's elapsed
 * seconds. SetOwners requests the load into the context's owned objects, Activate looks the track
 * up there by name, and Deactivate drops the pointer. Update plays it after the base class has
 * updated.
 */
#include "libs/cameralib/cameras/VcrPlayerCamera.h"

#include "libs/cameralib/cameras/VcrTrack.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_VcrPlayerCamera::SXR_Params, "cameralib::CXR_VcrPlayerCameraSXR_Params")
{
    c.Parent<CXR_TimedCamera::SXR_Params>().StructId(VcrPlayerCameraClassId());
    c.Member("szTrackName", &SXR_Params::szTrackName);
}

const uint64_t* CXR_VcrPlayerCamera::SXR_Params::GetClassId() const { return &VcrPlayerCameraClassId(); }

void CXR_VcrPlayerCamera::SetOwners(CXR_CameraMng* manager, CXR_CameraSet* parent)
{
    CXR_TimedCamera::SetOwners(manager, parent);
    if (manager && GetParams()) GetOrLoadVcrTrack(manager->GetContext().ownedObjects, Params().szTrackName.c_str());
}

void CXR_VcrPlayerCamera::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    const ZUN::TString& name = Params().szTrackName;
    m_pTrack = name.empty() ? nullptr : FindVcrTrack(context.ownedObjects, ZUN::CObjectId(name.c_str()));
}

void CXR_VcrPlayerCamera::Deactivate(CameraContext& context)
{
    m_pTrack = nullptr;
    CXR_Camera::Deactivate(context);
}

// Without a track the duration is 0, so a timed set moves on at its next check.
float CXR_VcrPlayerCamera::GetDuration() const { return m_pTrack ? m_pTrack->GetLength() : 0.0f; }

float CXR_VcrPlayerCamera::PlaybackTime() const
{
    const float duration = GetTimedDuration();
    // The curve works on a fraction and is scaled back to seconds; the duration test keeps the
    // division away from zero. Linear timing returns the elapsed time unchanged, without needing a
    // duration.
    if (Params().m_eTimeFunction != eFunctionLinear && duration >= 9.999999717180685e-10f)
        return EvaluateTimeFunction(Params().m_eTimeFunction, GetElapsed() / duration) * duration;
    return GetElapsed();
}

void CXR_VcrPlayerCamera::Update(CameraContext& context)
{
    CXR_Camera::Update(context);
    if (m_pTrack) m_pTrack->Play(PlaybackTime(), context);
}

} // namespace cameralib
