// A sound of the surroundings that follows an animated object of the stage (a helicopter, a
// train): the race's game world binds it by the object's name and keeps its position.
#pragma once
#include <string>

class CXR_Sound;

class CXR_MobileSound {
public:
    // Starts the loop when it is bound and not playing yet.
    void Start();
    void Update();
    void Stop();

    CXR_Sound* sound = nullptr;
    float maxDist = 100.0f;
    float minDist = 1.0f;
    float attenuator = 1.0f;
    float position[3] = {0, 0, 0};
    std::string animName;
    bool attached = false;
};
