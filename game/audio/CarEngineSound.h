// A car's engine sound. For now it holds what its vehicle component gives it (script name,
// view attenuators and index, levels, limits, the engine state) without playing anything:
// the engine's own sounds, curves and script reading come with the engine sounds.
#pragma once
#include <string>

#include "game/audio/VehicleSoundInput.h"

class CXR_SoundComponent;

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
    explicit DUN_CarEngineSound(const char* name) : m_name(name ? name : "") {}

    // Takes the script's name when the script opens through the file layer.
    bool ReadScript(const char* fileName, bool insist);
    // A new engine with everything the script set; its name is "Cloned Engine".
    DUN_CarEngineSound* Clone() const;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetLoadEnginePreset(const LoadEnginePreset& preset) { m_loadPreset = preset; }
    void SetOwner(CXR_SoundComponent* owner) { m_owner = owner; }
    void SetWindSettings(const WindEffectSettings& settings) { m_wind = settings; }
    void SetAttenuationMode(float engine, float exhaust, float transmission, float antilag, float gearShift)
    {
        m_attenuation[0] = engine;
        m_attenuation[1] = exhaust;
        m_attenuation[2] = transmission;
        m_attenuation[3] = antilag;
        m_attenuation[4] = gearShift;
    }
    void SetLevelAll(float level) { m_level = level; }
    void SetView(int view) { m_view = view; }
    void SetTVMode(bool tv) { m_tvMode = tv; }
    void SetCulled(bool culled) { m_culled = culled; }
    void SetLimiterAttenuator(float value) { m_limiter = value; }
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
    // The engine state of the frame; true when it takes the exhaust pop the state carries.
    bool SetEngineState(const VehicleSound::EngineState& state);
    void SetWiperState(int state) { m_wiperState = state; }
    void SetWindInput(float value) { m_windInput = value; }
    void Update(const float* position, const float* velocity, int ms, bool force);

    bool UsesWiper() const { return m_usesWiper; }
    bool HasWindSound() const { return m_hasWindSound; }
    bool HasExhaustSounds() const { return m_hasExhaustSounds; }
    bool HasPistonSound() const { return m_hasPistonSound; }
    bool IsAntilagActive() const { return m_antilagActive; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetScriptFile() const { return m_scriptFile; }
    bool IsEnabled() const { return m_enabled; }
    const float* GetAttenuation() const { return m_attenuation; }
    float GetLevel() const { return m_level; }
    int GetView() const { return m_view; }
    bool IsTVMode() const { return m_tvMode; }
    bool IsCulled() const { return m_culled; }
    float GetLimiterAttenuator() const { return m_limiter; }
    CXR_SoundComponent* GetOwner() const { return m_owner; }
    const LoadEnginePreset& GetLoadEnginePreset() const { return m_loadPreset; }
    const WindEffectSettings& GetWindSettings() const { return m_wind; }
    const VehicleSound::EngineState& GetEngineState() const { return m_state; }
    int GetUpdateCount() const { return m_updates; }
    int GetLastUpdateMs() const { return m_lastMs; }

    float uiMinRpm = 500.0f;
    float uiMaxRpm = 5000.0f;
    float vehicleIdleRpm = 500.0f;
    float vehicleMaxRpm = 5000.0f;
    float fOverRevPercent = 0.1f;
    float soundRpm = 1000.0f;
    float torque = 0.0f;
    float load = 0.0f;
    int gear = 0; // -1 reverse, 0 neutral
    float transmissionTorque = 0.0f; // the torque while a gear is engaged, else 0
    float maxTorque = 100.0f;
    float minTorque = 0.0f;
    float vehicleSpeed = 0.0f; // km/h

private:
    std::string m_name;
    std::string m_scriptFile;
    CXR_SoundComponent* m_owner = nullptr;
    LoadEnginePreset m_loadPreset;
    WindEffectSettings m_wind;
    VehicleSound::EngineState m_state;
    float m_attenuation[5] = {1, 1, 1, 1, 1};
    float m_level = 1.0f;
    float m_limiter = 1.0f;
    float m_windInput = 0.0f;
    int m_wiperState = 0;
    int m_view = -1;
    int m_updates = 0;
    int m_lastMs = 0;
    bool m_enabled = false;
    bool m_tvMode = false;
    bool m_culled = false;
    bool m_usesWiper = false;
    bool m_hasWindSound = false;
    bool m_hasExhaustSounds = false;
    bool m_hasPistonSound = false;
    bool m_antilagActive = false;
};
