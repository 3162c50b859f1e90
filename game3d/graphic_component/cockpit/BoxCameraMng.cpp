#include "game3d/graphic_component/cockpit/BoxCameraMng.h"

#include "libs/cameralib/core/ClassIds.h"

void CXR_BoxCameraMng::Update(float elapsed)
{
    UpdateFrame(cameralib::CameraFrameInput(m_pViewCamera, m_pWorld, elapsed));
}

bool CXR_BoxCameraMng::IsPlaylistSet(const cameralib::CXR_Camera* camera)
{
    return camera && camera->IsCameraSet() && camera->GetParams() &&
           *camera->GetParams()->GetClassId() == cameralib::PlaylistSetClassId();
}

cameralib::CXR_CameraSet* CXR_BoxCameraMng::FindPlaylistSet() const
{
    for (size_t i = 0; i < GetEntryCount(); ++i)
        if (IsPlaylistSet(GetEntry(i))) return static_cast<cameralib::CXR_CameraSet*>(GetEntry(i));
    return nullptr;
}

void CXR_BoxCameraMng::ApplyParamsToPlaylistSets()
{
    if (!m_pShowroomParams) return;
    for (size_t i = 0; i < GetEntryCount(); ++i) {
        if (!IsPlaylistSet(GetEntry(i))) continue;
        auto* set = static_cast<cameralib::CXR_CameraSet*>(GetEntry(i));
        for (size_t k = 0; k < set->GetEntryCount(); ++k) set->GetEntry(k)->SetParams(m_pShowroomParams);
    }
}
