// A car's collision, scratch and glass sounds. For now it holds what its vehicle component
// gives it (script name, attenuators, the collisions and glass events handed over); its
// sounds come with the collision sounds.
#pragma once
#include <string>

#include "game/audio/VehicleSoundInput.h"

class CXR_SoundComponent;

class DUN_CarCollisionSoundsManager {
public:
    explicit DUN_CarCollisionSoundsManager(const char* name) : m_name(name ? name : "") {}

    bool ReadScript(const char* fileName, bool insist);

    // Also forgets the previous vehicle position.
    void SetOwner(CXR_SoundComponent* owner) { m_owner = owner; }
    void SetViewAttenuator(float value) { m_viewAttenuator = value; }
    // Also stops the scratch sounds.
    void SetSoundsLevel(float level) { m_level = level; }
    void ActivateTVDistances(bool tv) { m_tvDistances = tv; }
    void SetCulled(bool culled) { m_culled = culled; }
    void SetLimiterAttenuator(float value) { m_limiter = value; }
    bool HasGlassSounds() const { return m_hasGlassSounds; }
    // Glass groups 0 and 1 take damage events 0 and 1.
    void SetGlassEvent(int group, const VehicleSound::DamageEvent& event);
    void AddCollision(const VehicleSound::Collision& collision);
    void Process(const float* position, int ms);
    void StopAll() { ++m_stops; }

    // Tests and the collision sounds set whether the script had glass sounds.
    void SetHasGlassSounds(bool has) { m_hasGlassSounds = has; }

    const std::string& GetName() const { return m_name; }
    const std::string& GetScriptFile() const { return m_scriptFile; }
    float GetViewAttenuator() const { return m_viewAttenuator; }
    float GetSoundsLevel() const { return m_level; }
    bool IsTVDistances() const { return m_tvDistances; }
    bool IsCulled() const { return m_culled; }
    float GetLimiterAttenuator() const { return m_limiter; }
    int GetCollisionCount() const { return m_collisions; }
    const VehicleSound::DamageEvent& GetGlassEvent(int group) const { return m_glass[group & 1]; }
    int GetGlassEventCount() const { return m_glassEvents; }
    int GetProcessCount() const { return m_processes; }
    int GetStopCount() const { return m_stops; }
    CXR_SoundComponent* GetOwner() const { return m_owner; }

private:
    std::string m_name;
    std::string m_scriptFile;
    CXR_SoundComponent* m_owner = nullptr;
    VehicleSound::DamageEvent m_glass[2];
    float m_viewAttenuator = 1.0f;
    float m_level = 1.0f;
    float m_limiter = 1.0f;
    int m_collisions = 0;
    int m_glassEvents = 0;
    int m_processes = 0;
    int m_stops = 0;
    bool m_tvDistances = false;
    bool m_culled = false;
    bool m_hasGlassSounds = false;
};
