// A car's engine sound: up to 24 looping samples driven as wave forms by the engine's speed,
// torque and load, a gearbox whine, a backfire, and the car kit's event sounds (gear shifts,
// exhaust pops, anti-lag, wipers, wind, a snapped piston) recognised by their names. Read
// from the car's engine script and two sound libraries; placed around the car or, inside
// it, around the listener; silent beyond its cull distance. The game sound manager's cache
// makes, clones and deletes it; the car's sound component feeds it every frame.
#pragma once
#include <cstdint>
#include <string>

#include "game/audio/VehicleSoundInput.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

class CXR_BackFireSound;
class CXR_Sound;
class CXR_SoundComponent;
class CXR_SoundLib;
class CXR_WaveForm;
class DUN_TransmissionSound;

// The engine-load input the manager hands every engine.
struct LoadEnginePreset {
    bool m_useLoadEngine = true;
    float m_inputFactor = 1.0f;
};

// The wind effect of the engine, in the order the engine takes it.
struct WindEffectSettings {
    float minVolAmount = 0.3f;
    float maxVolAmount = 1.0f;
    float maxTolerance = 1.0f;
    float minTolerance = 0.2f;
    float minFreqAmount = 0.5f;
    float maxFreqAmount = 1.5f;
};

class DUN_CarEngineSound {
public:
    static constexpr int kMaxWaveForms = 24;
    static constexpr int kMaxTransmissionWaveForms = 4;
    static constexpr int kMaxSounds = 53;
    static constexpr int kMaxExhaustSounds = 10;
    static constexpr int kMaxAntilagSounds = 5;

    explicit DUN_CarEngineSound(const char* name, bool instanceFlag = false);
    ~DUN_CarEngineSound();
    DUN_CarEngineSound(const DUN_CarEngineSound&) = delete;
    DUN_CarEngineSound& operator=(const DUN_CarEngineSound&) = delete;

    // Reads the script, binds the engine samples and loads the car kit; false when the
    // script does not open or a library does not load (the kit's result when one is named).
    // What the script asked beyond the tables (wave forms, kit sounds) is cut and told in
    // GetLoadReport.
    bool ReadScript(const char* fileName, bool insist);
    bool SetupEngineSounds(const char* libraryFile, bool insist);
    bool SetupCarKitSounds(const char* libraryFile, bool insist);
    void RescaleFrequencyPoints();
    // A new engine ("Cloned Engine") with everything the script set, sounds of its own from
    // the same libraries, the points as rescaled here.
    DUN_CarEngineSound* Clone() const;
    // Stops every sound and gives back the libraries, wave forms, transmission and backfire.
    void Release();

    void SetEnabled(bool on);
    void SetLoadEnginePreset(const LoadEnginePreset& preset) { m_loadEnginePreset = preset; }
    void SetOwner(CXR_SoundComponent* component)
    {
        owner = component;
        hasOwner = component != nullptr;
    }
    void SetWindSettings(const WindEffectSettings& settings) { m_wind = settings; }
    void SetAttenuationMode(float engine, float exhaust, float transmission, float antilag, float gearShift);
    void SetLevelAll(float level);
    // Views 0 to 10; others leave the view.
    void SetView(int index);
    void SetTVMode(bool tv);
    void SetCulled(bool isCulled);
    void SetLimiterAttenuator(float value) { limiterAttenuator = value; }
    void SetMaxTorque(float value) { maxTorque = value; }
    void SetMinTorque(float value) { minTorque = value; }
    // The engine speed on the script's scale: the car's idle to maximum speed mapped onto
    // uiMinRpm to uiMaxRpm, over-revving at most fOverRevPercent above the maximum.
    void SetRpm(float rpm);
    // The torque the curves are weighted by: smoothed below 90 % of uiMaxRpm, 0 for an engine
    // brake, kept within [minTorque, maxTorque]; in gear the signed torque also drives the
    // transmission and the backfire.
    void SetTorque(float t);
    void SetLoad(float l) { load = l; }
    // A shift up or down plays its sound; a blocked shift the race posted in the previous
    // call plays the blocked sound (and is acknowledged to the race).
    void SetGear(int newGear, int newGearEvent, bool highlighted);
    // The frame's engine state from the input record (with the car's speed in km/h); true
    // when the state asks for an exhaust pop and the engine played it.
    bool SetEngineState(const VehicleSound::EngineState& state, float speed, const float* carPosition);
    void SetWiperMode(int mode);
    void SetWindValue(float value);
    void Update(const float* carPosition, const float* carVelocity, int elapsedMs, bool force);

    // The car kit's sounds, played by the engine and the race's feed.
    void PlayGearUp(bool highlighted);
    void PlayGearDown(bool highlighted);
    void PlayExhaustPop();

    bool UsesWiper() const { return wiperUpSound >= 0 && wiperDownSound >= 0; }
    bool HasWindSound() const { return windSound >= 0; }
    bool HasExhaustSounds() const { return exhaustCount > 0; }
    bool HasPistonSound() const { return pistonSound >= 0; }
    bool IsAntilagActive() const { return bAntilagActive; }

    const std::string& GetName() const { return name; }
    const std::string& GetScriptFile() const { return scriptFile; }
    const std::string& GetLoadReport() const { return m_loadReport; }
    bool IsEnabled() const { return enabled; }
    // Engine, exhaust, transmission, anti-lag and gear-shift view gains.
    const float* GetAttenuation() const { return m_attenuation; }
    float GetLevel() const { return m_level; }
    int GetView() const { return view; }
    bool IsTVMode() const { return m_tvMode; }
    bool IsCulled() const { return culled; }
    bool IsInRange() const { return inRange; }
    float GetLimiterAttenuator() const { return limiterAttenuator; }
    CXR_SoundComponent* GetOwner() const { return owner; }
    const LoadEnginePreset& GetLoadEnginePreset() const { return m_loadEnginePreset; }
    const WindEffectSettings& GetWindSettings() const { return m_wind; }
    int GetUpdateCount() const { return m_updates; }
    CXR_WaveForm* GetWaveForm(int i) const { return i >= 0 && i < kMaxWaveForms ? waveForms[i] : nullptr; }
    CXR_Sound* GetSound(int i) const { return i >= 0 && i < kMaxSounds ? sounds[i] : nullptr; }
    DUN_TransmissionSound* GetTransmission() const { return transmission; }
    CXR_BackFireSound* GetBackfire() const { return backfire; }
    const ZUN::GVector3& GetEnginePosition() const { return enginePosition; }
    const ZUN::GVector3& GetExhaustPosition() const { return exhaustPosition; }

    // The script's main values.
    float uiMinRpm = 500.0f;
    float uiMaxRpm = 5000.0f;
    float vehicleIdleRpm = 500.0f;
    float vehicleMaxRpm = 5000.0f;
    int uiWaveForms = 0;
    float fMinDist = 1.0f, fMaxDist = 50.0f;
    float fMinDistTV = 50.0f, fMaxDistTV = 150.0f;
    float fMinDistAI = 50.0f, fMaxDistAI = 150.0f;
    float fOverRevPercent = 0.1f;
    int iTransmissionWaveforms = 0;
    float fEnginePosOffset = 2.0f;
    std::string szFileName = "InvalidName!";
    std::string szCarKitFileName = "InvalidName!";

    // The engine's state of the frame.
    float soundRpm = 1000.0f;
    float torque = 0.0f;
    float load = 0.0f;
    int gear = 0; // -1 reverse, 0 neutral
    int gearEvent = 0;
    float antilag = 0.0f;
    float pistonLevel = 0.0f;
    float m_currentTorque = 0.0f;
    float m_currentLoadEngine = 0.0f;
    float transmissionTorque = 0.0f; // the torque while a gear is engaged, else 0
    float maxTorque = 100.0f;
    float minTorque = 0.0f;
    float vehicleSpeed = 0.0f; // km/h
    float cullDistance = 100.0f;

    // The car kit: indices into the sounds, -1 none.
    float exhaustGain = 1.0f;
    float exhaustDecayTorque = 50.0f;
    int exhaustSounds[kMaxExhaustSounds];
    int exhaustCount = 0;
    int currentExhaust = -1;
    int antilagSounds[kMaxAntilagSounds];
    int antilagCount = 0;
    int currentAntilag = -1;
    bool bAntilagActive = false;
    int wiperUpSound = -1, wiperDownSound = -1;
    int wiperMode = 0; // 0 off, 1 up, 2 down
    float windValue = 0.0f;
    int windSound = -1, gearUpSound = -1, gearUpHiLoadSound = -1, gearDownSound = -1, gearDownHiLoadSound = -1;
    int gearBlockedSound = -1, gearMisalignedSound = -1, pistonSound = -1;
    // The engine's random draws (exhaust and anti-lag choices): its own seed.
    uint32_t randomSeed = 0;

    ZUN_METADATA_DECLARE(DUN_CarEngineSound);

private:
    void ReadWaveForms(class CRWStruct& reader, int slot);
    void ClassifyKit();
    void PlayGearSound(int index, bool highlighted);
    void UpdateWaveForms(uint32_t ms);
    void RefreshDistances();
    void ApplyDistances(float maxDist, float minDist);
    void UpdateWipers(uint32_t ms);
    void UpdateWind(uint32_t ms);
    void UpdateGearSounds();
    bool UpdateExhaust(uint32_t ms);
    void UpdateAntilag(uint32_t ms, bool exhaustPlaying);
    void UpdateSnappedPiston();
    bool OwnerHighlighted() const;
    int FirstFreeSound() const;
    void Report(const std::string& line);

    std::string name;
    std::string scriptFile = "InvalidName!";
    LoadEnginePreset m_loadEnginePreset;
    WindEffectSettings m_wind;
    bool enabled = true;
    bool soundsReady = false;
    bool carKitReady = false;
    bool instanceFlag = false;
    CXR_Sound* sounds[kMaxSounds] = {};
    CXR_WaveForm* waveForms[kMaxWaveForms] = {};
    int currentGear = 0;
    int previousGear = 0;
    int view = 0;
    CXR_SoundLib* engineLib = nullptr;
    CXR_SoundLib* carKitLib = nullptr;
    CXR_BackFireSound* backfire = nullptr;
    // Engine, exhaust, transmission, anti-lag, gear shift.
    float m_attenuation[5] = {1, 1, 1, 1, 1};
    CXR_SoundComponent* owner = nullptr;
    bool inRange = true;
    bool wasInRange = false;
    bool justLeftRange = false;
    bool culled = false;
    bool hasOwner = false;
    ZUN::GVector3 position;
    ZUN::GVector3 enginePosition;
    ZUN::GVector3 velocity;
    ZUN::GVector3 exhaustPosition;
    DUN_TransmissionSound* transmission = nullptr;
    float limiterAttenuator = 1.0f;
    float m_level = 1.0f;
    bool m_tvMode = false;
    int m_updates = 0;
    std::string m_loadReport;
};
