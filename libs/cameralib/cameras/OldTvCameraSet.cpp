#include "libs/cameralib/cameras/OldTvCameraSet.h"

#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_OldTvCameraSet::SXR_Params, "cameralib::CXR_OldTvCameraSetSXR_Params")
{
    c.Parent<CXR_CameraSet::SXR_Params>().StructId(TvCameraSetClassId());
    c.Member("m_uiVersion", &SXR_Params::m_uiVersion);
}

CXR_OldTvCameraSet::SXR_Params::SXR_Params()
{
    static const ZUN::CObjectId tv("CAMERA_TV");
    m_szDescription = tv;
}

const uint64_t* CXR_OldTvCameraSet::SXR_Params::GetClassId() const { return &TvCameraSetClassId(); }

void CXR_OldTvCameraSet::Update(CameraContext& context)
{
    if (!m_bManual) {
        const int zone = context.targetState.track.zone;
        // Off the zoned part of the track the set and its cameras rest.
        if (zone < 0) return;
        CXR_Camera* current = GetCurrentEntry();
        const int covered =
            IsOldTvCamera(current) ? static_cast<const CXR_OldTvCamera::SXR_Params*>(current->GetParams())->m_iId : -1;
        if (covered >= 0 && covered != zone)
            for (size_t i = 0; i < GetEntryCount(); ++i) {
                CXR_Camera* entry = GetEntry(i);
                if (IsOldTvCamera(entry) &&
                    static_cast<const CXR_OldTvCamera::SXR_Params*>(entry->GetParams())->m_iId == zone) {
                    SelectCamera(entry);
                    break;
                }
            }
    }
    CXR_CameraSet::Update(context);
}

} // namespace cameralib
