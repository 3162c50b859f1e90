/*
 * Binds six recording controls to the camera's context when it is activated and hands the player
 * the context's object list. Nothing here reads the controls afterwards.
 */
#include "libs/cameralib/behaviours/BehavRecorder.h"

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_BehavRecorder::SXR_Params, "cameralib::CXR_BehavRecorderSXR_Params")
{
    // The id registered here is the one GetClassId returns, so the metadata and a live parameter
    // object name the same class.
    c.Parent<CXR_Behaviour::SXR_Params>().StructId(BehavRecorderClassId());
    c.Member("m_oPlayConfig", &SXR_Params::m_oPlayConfig);
    c.Member("m_oRecConfig", &SXR_Params::m_oRecConfig);
    c.Member("m_oSaveController", &SXR_Params::m_oSaveController);
    c.Member("m_oNextTrackConfig", &SXR_Params::m_oNextTrackConfig);
    c.Member("m_oPrevTrackConfig", &SXR_Params::m_oPrevTrackConfig);
    c.Member("m_oSpeedConfig", &SXR_Params::m_oSpeedConfig);
}

const uint64_t* CXR_BehavRecorder::SXR_Params::GetClassId() const { return &BehavRecorderClassId(); }

void CXR_BehavRecorder::OnActivate(CameraContext& context)
{
    // The downcast is unchecked: it relies on this behaviour being paired with its own SXR_Params.
    const auto& p = *static_cast<const SXR_Params*>(GetParams());
    m_play.Init(context, p.m_oPlayConfig);
    m_record.Init(context, p.m_oRecConfig);
    m_save.Init(context, p.m_oSaveController);
    m_next.Init(context, p.m_oNextTrackConfig);
    m_previous.Init(context, p.m_oPrevTrackConfig);
    m_speed.Init(context, p.m_oSpeedConfig);
    // The address is passed, so the player is given the context's own list and not a copy made
    // here.
    m_player.SetCollection(&context.ownedObjects);
}

} // namespace cameralib
