// A car's turbo sound. For now it holds what its vehicle component gives it (script name,
// attenuators, view, the turbo block); its sounds come with the turbine sounds.
#pragma once
#include <string>

#include "game/audio/VehicleSoundInput.h"

class CXR_SoundComponent;

class TurbineSound {
public:
    explicit TurbineSound(const char* name) : m_name(name ? name : "") {}

    bool ReadScript(const char* fileName, bool insist);
    // A copy of the turbine with everything its script set.
    TurbineSound* Clone() const;

    void SetOwner(CXR_SoundComponent* owner) { m_owner = owner; }
    void SetAttenuators(float turbine, float popOff)
    {
        m_turbineAttenuator = turbine;
        m_popOffAttenuator = popOff;
    }
    void SetView(int view) { m_view = view; }
    void SetTVMode(bool tv) { m_tvMode = tv; }
    void SetCulled(bool culled) { m_culled = culled; }
    void SetLimiterAttenuator(float value) { m_limiter = value; }
    void SetTurbo(const VehicleSound::Turbo& turbo) { m_turbo = turbo; }
    void Update(const float* position, const float* velocity, int ms);
    void Stop() { ++m_stops; }

    bool enabled = false;

    const std::string& GetName() const { return m_name; }
    const std::string& GetScriptFile() const { return m_scriptFile; }
    float GetTurbineAttenuator() const { return m_turbineAttenuator; }
    float GetPopOffAttenuator() const { return m_popOffAttenuator; }
    int GetView() const { return m_view; }
    bool IsTVMode() const { return m_tvMode; }
    bool IsCulled() const { return m_culled; }
    float GetLimiterAttenuator() const { return m_limiter; }
    int GetUpdateCount() const { return m_updates; }
    int GetStopCount() const { return m_stops; }
    CXR_SoundComponent* GetOwner() const { return m_owner; }

private:
    std::string m_name;
    std::string m_scriptFile;
    CXR_SoundComponent* m_owner = nullptr;
    VehicleSound::Turbo m_turbo;
    float m_turbineAttenuator = 1.0f;
    float m_popOffAttenuator = 1.0f;
    float m_limiter = 1.0f;
    int m_view = -1;
    int m_updates = 0;
    int m_stops = 0;
    bool m_tvMode = false;
    bool m_culled = false;
};
