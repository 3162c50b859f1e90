// The game's camera factory: makes the race's own camera kinds ("SemaphoreCamera",
// "FinishlineCamera", "StartCameraSet") and hands every other record to the camera
// library's factory. It is the current factory from the program's start.
#pragma once
#include "libs/cameralib/core/CameraFactory.h"

class CXR_GameCameraFactory : public cameralib::CXR_CameraFactory {
public:
    cameralib::CXR_Camera* Create(const cameralib::CXR_Camera::SXR_Params* record) override;

    // The program's instance.
    static CXR_GameCameraFactory& Instance();
};
