// Photo mode's full detail.
#include "game3d/graphic_component/modules/PhotoModeLodModule.h"

#include "libs/cameralib/core/Camera.h"
#include "libs/gamelib/GameWorld.h"

namespace GraphicModule {

void PhotoModeLodModule::CameraListener::OnCameraChanged(const cameralib::CXR_CameraMng::CameraChange& change)
{
    // A change that leads to no camera is ignored, so the detail setting stays as it was.
    if (change.to) m_pModule->OnCameraNamed(change.to->GetNameId());
}

void PhotoModeLodModule::OnCameraNamed(const ZUN::CObjectId& name)
{
    if (name.IsEmpty() || !m_pWorld) return;
    // False only for the photo-mode camera; naming another camera gives true again.
    m_pWorld->SetAutomaticDetail(name.Get64() != kPhotoModeCamera);
}

} // namespace GraphicModule
