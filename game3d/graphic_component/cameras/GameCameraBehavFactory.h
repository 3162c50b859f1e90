// The game's camera-behaviour factory, current from the program's start: it makes the
// game's own behaviours (the photo mode's extra effects) and passes every other record on to
// the camera library's factory.
#pragma once
#include "libs/cameralib/core/BehaviourFactory.h"

class CXR_GameCameraBehavFactory : public cameralib::CXR_BehaviourFactory {
public:
    cameralib::CXR_Behaviour* Create(const cameralib::CXR_Behaviour::SXR_Params* record) override;

    // The program's instance.
    static CXR_GameCameraBehavFactory& Instance();
};
