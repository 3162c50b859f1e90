// The game's camera-behaviour factory, current from the program's start. The game has no
// camera behaviour of its own yet: every record goes to the camera library's factory.
#pragma once
#include "libs/cameralib/core/BehaviourFactory.h"

class CXR_GameCameraBehavFactory : public cameralib::CXR_BehaviourFactory {
public:
    cameralib::CXR_Behaviour* Create(const cameralib::CXR_Behaviour::SXR_Params* record) override;

    // The program's instance.
    static CXR_GameCameraBehavFactory& Instance();
};
