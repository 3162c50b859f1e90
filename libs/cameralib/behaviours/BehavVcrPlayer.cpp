/*
 * The work is split by cost: Attach loads the track into the manager's owned objects, OnActivate
 * looks it up there by the id of its name, and Apply only plays it through the pointer kept since
 * then.
 */
#include "libs/cameralib/behaviours/BehavVcrPlayer.h"

#include "libs/cameralib/cameras/VcrTrack.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavVcrPlayer::SXR_Params, "BehavVcrPlayer")
{
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavVcrPlayerClassId());
    c.Member("szTrackName", &SXR_Params::szTrackName);
}

const uint64_t* CXR_BehavVcrPlayer::SXR_Params::GetClassId() const { return &BehavVcrPlayerClassId(); }

void CXR_BehavVcrPlayer::Attach(CXR_CameraMng* manager, CXR_Camera* camera)
{
    CXR_Behaviour::Attach(manager, camera);
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    if (manager && p) GetOrLoadVcrTrack(manager->GetContext().ownedObjects, p->szTrackName.c_str());
}

void CXR_BehavVcrPlayer::OnActivate(CameraContext& context)
{
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    // An empty name or a failed lookup leaves the pointer null, and Apply then leaves the view as
    // it is.
    m_pTrack = p && !p->szTrackName.empty() ? FindVcrTrack(context.ownedObjects, ZUN::CObjectId(p->szTrackName.c_str()))
                                            : nullptr;
}

void CXR_BehavVcrPlayer::Apply(CameraContext& context)
{
    // The progress scales the track's length: 0.25 on a track of length 8 plays the moment 2.
    if (m_pTrack) m_pTrack->Play(m_pTrack->GetLength() * context.trackParameter, context);
}

} // namespace cameralib
