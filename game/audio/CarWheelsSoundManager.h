// The rolling and surface sounds of a car's wheels, one member for the player's or an AI
// car, dry or wet. For now it holds what its vehicle component gives it (script name, kind,
// attenuators, each wheel's record, the wet flag); its sounds come with the wheel sounds.
#pragma once
#include <string>
#include <vector>

#include "game/audio/VehicleSoundInput.h"

class CXR_SoundComponent;

class DUN_CarWheelsSoundManager {
public:
    // Kinds: 0 the player's, 1 an AI car's, 2 the player's on a wet surface, 3 an AI car's wet.
    DUN_CarWheelsSoundManager(const char* name, int wheelCount);

    bool ReadScript(const char* fileName, bool insist);

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetKind(int kind) { m_kind = kind; }
    void SetOwner(CXR_SoundComponent* owner) { m_owner = owner; }
    void SetViewAttenuator(float value) { m_viewAttenuator = value; }
    void SetSoundsLevel(float level) { m_level = level; }
    void ActivateTVDistances(bool tv) { m_tvDistances = tv; }
    void SetCulled(bool culled) { m_culled = culled; }
    void SetLimiterAttenuator(float value) { m_limiter = value; }
    void SetWheelStatus(int i, const VehicleSound::Wheel& wheel);
    void SetWetFlag(bool wet) { m_wet = wet; }
    void Process(const float* position, const float* velocity, int ms, bool force);
    void StopAll() { ++m_stops; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetScriptFile() const { return m_scriptFile; }
    int GetKind() const { return m_kind; }
    bool IsEnabled() const { return m_enabled; }
    float GetViewAttenuator() const { return m_viewAttenuator; }
    float GetSoundsLevel() const { return m_level; }
    bool IsTVDistances() const { return m_tvDistances; }
    bool IsCulled() const { return m_culled; }
    float GetLimiterAttenuator() const { return m_limiter; }
    int GetProcessCount() const { return m_processes; }
    int GetStopCount() const { return m_stops; }
    bool GetWetFlag() const { return m_wet; }
    const VehicleSound::Wheel* GetWheelStatus(int i) const;
    CXR_SoundComponent* GetOwner() const { return m_owner; }

private:
    std::string m_name;
    std::string m_scriptFile;
    CXR_SoundComponent* m_owner = nullptr;
    std::vector<VehicleSound::Wheel> m_wheels;
    float m_viewAttenuator = 1.0f;
    float m_level = 1.0f;
    float m_limiter = 1.0f;
    int m_kind = 0;
    int m_processes = 0;
    int m_stops = 0;
    bool m_enabled = false;
    bool m_tvDistances = false;
    bool m_culled = false;
    bool m_wet = false;
};
