// Where the player's ears are during a race: in the car for inside views, behind or above it
// for outside views, towards the camera (at most 100 units from the car) for TV views. The
// race hands the car's and the camera's vectors every frame; the game sound manager sends the
// result to the engine's listener.
#pragma once
#include <string>

#include "platform/engine/Math.h"

class RaceSoundListener {
public:
    struct Input {
        ZUN::GVector3 carVelocity{0, 0, 0};
        ZUN::GVector3 carPosition{0, 0, 0};
        ZUN::GVector3 carFront{0, 0, -1};
        ZUN::GVector3 carUp{0, 1, 0};
        ZUN::GVector3 cameraPosition{0, 0, 0};
        ZUN::GVector3 cameraFront{0, 0, -1};
        ZUN::GVector3 cameraUp{0, 1, 0};
        ZUN::GVector3 cameraVelocity{0, 0, 0};
        bool lookingBack = false;
        int viewMode = -1; // the camera's sound view (1 to 10)
    };

    // The keys of "Sfx\SoundListenerConfig.xml".
    struct Preset {
        bool UseRealListenerVehicle = false;
        bool UseRealListenerTV = true;
        float MoveUpDown_ViewInside = 0.5f;
        float MoveFrontRear_ViewInside = 1.0f;
        float MoveUpDown_ViewOutside = 1.5f;
        float MoveFrontRear_ViewOutside = -2.5f;
        float MoveUpDown_ViewOutsideFar = 2.0f;
        float MoveFrontRear_ViewOutsideFar = -3.5f;
        float MoveFrontRear_isLookingBack = -4.0f;
    };

    struct Output {
        ZUN::GVector3 top{0, 1, 0};
        ZUN::GVector3 front{0, 0, -1};
        ZUN::GVector3 position{0, 0, 0};
        ZUN::GVector3 velocity{0, 0, 0};
    };

    // Reads the preset; false when the file cannot be opened or parsed (the preset then
    // keeps its values, and GetError says why). Unknown element names are skipped.
    bool LoadRaceSoundListenerPreset(const char* path, bool insist);
    void SetInput(const Input& input);
    void Compute();
    // Gives the engine's listener the position, front, top and velocity.
    void Apply() const;

    Preset& GetPreset() { return m_preset; }
    const Input& GetInput() const { return m_input; }
    const Output& GetOutput() const { return m_output; }
    const std::string& GetError() const { return m_error; }

private:
    void UseCamera();
    void BehindOrInside(float upDown, float frontRear, float lookingBackFrontRear);

    Input m_input;
    Preset m_preset;
    Output m_output;
    std::string m_error;
};
