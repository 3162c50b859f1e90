// The rolling, splash and bump sounds of a car's wheels, one member for the player's or an
// AI car, dry or wet. Its script lists terrains, each a material group of the materials
// catalogue, and for each up to four wave forms turning the wheel's roll and the car's speed
// into gain and pitch. The focused car is heard wheel by wheel, every other car through the
// wheel on its most important surface.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/audio/CarSingleWheelSound.h"
#include "game/audio/VehicleSoundInput.h"

class CRWStruct;
class CXR_SoundComponent;
class CXR_SoundLib;
class CXR_WaveForm;

class DUN_CarWheelsSoundManager {
public:
    static constexpr int kMaxTerrains = DUN_CarSingleWheelSound::kRows;
    static constexpr int kMaxWaveForms = DUN_CarSingleWheelSound::kColumns;

    struct Terrain {
        std::string id;
        int bumpLow = -1;
        int bumpMiddle = -1;
        int bumpHigh = -1;
    };

    // Kinds: 0 the player's, 1 an AI car's, 2 the player's on a wet surface, 3 an AI car's wet.
    DUN_CarWheelsSoundManager(const char* name, int wheelCount);
    ~DUN_CarWheelsSoundManager();
    DUN_CarWheelsSoundManager(const DUN_CarWheelsSoundManager&) = delete;
    DUN_CarWheelsSoundManager& operator=(const DUN_CarWheelsSoundManager&) = delete;

    // An empty name reads the script read before. Until the sounds are set up the result is
    // that of the set-up; afterwards whether the script opened.
    bool ReadScript(const char* fileName, bool insist);
    bool SetupSounds(const char* libraryFile);
    // Reads a script held in memory without setting up sounds (tools and the fuzz target).
    bool ReadScriptBuffer(const void* data, size_t size);

    void SetEnabled(bool on);
    void SetKind(int value) { kind = value; }
    void SetOwner(CXR_SoundComponent* value) { owner = value; }
    void SetViewAttenuator(float value) { viewAttenuator = value; }
    void SetSoundsLevel(float level);
    void ActivateTVDistances(bool tv);
    void SetCulled(bool culled);
    void SetLimiterAttenuator(float value) { limiterAttenuator = value; }
    void SetWheelStatus(int i, const VehicleSound::Wheel& wheel);
    void SetWetFlag(bool wet) { wetFlag = wet; }
    void Process(const float* position, const float* velocity, int ms, bool force);
    void ProcessComplex(int ms);
    void ProcessSimple(int ms);
    void StopAll();

    const std::string& GetName() const { return name; }
    const std::string& GetScriptFile() const { return scriptFile; }
    // What the last script read cut or skipped, empty when nothing.
    const std::string& GetLoadReport() const { return m_loadReport; }
    int GetKind() const { return kind; }
    bool IsEnabled() const { return enabled; }
    float GetViewAttenuator() const { return viewAttenuator; }
    bool IsCulled() const { return culled; }
    float GetLimiterAttenuator() const { return limiterAttenuator; }
    int GetProcessCount() const { return m_processes; }
    bool GetWetFlag() const { return wetFlag; }
    const VehicleSound::Wheel* GetWheelStatus(int i) const;
    DUN_CarSingleWheelSound* GetWheel(int i) const;
    CXR_SoundComponent* GetOwner() const { return owner; }

    // The wheel's share of the surface this member is for (dry or wet), at most 1.
    float Intensity(const DUN_CarSingleWheelSound& wheel) const;
    float SpeedRatio(float speed) const { return maxSpeedPreset > speed ? speed / maxSpeedPreset : 1.0f; }
    // Pitch of a wheel's bump sounds: the wheels differ a little so that four bumps at
    // once do not sound as one.
    static float BumpPitch(int wheel);
    // The rolling speed factor of a wheel.
    static float SpeedFactor(int wheel);

    bool enabled = true;
    std::vector<DUN_CarSingleWheelSound*> wheels;
    int wheelCount = 0;
    int terrainCount = 0;
    int waveFormCount = 0;
    float priorities[kMaxTerrains];
    bool soundsReady = false;
    bool wetFlag = false;
    float fixedSpeed = 20.0f;
    float maxSpeedPreset = 150.0f; // km/h
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    std::string name;
    std::string scriptFile = "InvalidName!";
    CXR_SoundLib* soundLib = nullptr;
    std::string soundLibFile = "InvalidName!";
    float viewAttenuator = 1.0f;
    CXR_WaveForm* gravelWaveForm = nullptr;
    int gravelHoldLimit = 1000; // ms
    int gravelHold = 0;
    float gravelInput = 0.0f;
    float gravelWeightInput = 0.0f;
    CXR_SoundComponent* owner = nullptr;
    float cullDistance = 0.0f;
    bool audible = true;
    bool needsSilence = false;
    int gravelIndex = -1;
    int splashIndex = -1;
    float wetRollAttenuator = 1.0f; // read, not used
    std::vector<Terrain> terrains;
    int kind = 0;
    float limiterAttenuator = 1.0f;
    float minDist = 1.0f;
    float maxDist = 100.0f;
    float minDistTV = 0.1f;
    float maxDistTV = 100.0f;
    bool culled = false;

private:
    void ReadOpened(CRWStruct& reader, int slot);
    float VehicleSpeed() const;
    void Report(const std::string& line);
    void SilenceRows();
    void PlaceSound(CXR_WaveForm& waveForm, const float* at);
    void HoldGravel(CXR_WaveForm* waveForm, float input, float weightInput, int ms);
    void PlayGravelTail(float intensity, int ms, bool limit);

    std::string m_loadReport;
    int m_processes = 0;
};
