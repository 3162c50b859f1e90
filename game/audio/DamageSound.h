// The sound of a car's damage level. For now it holds what its vehicle component gives it;
// its sounds come with the damage sound.
#pragma once
#include <string>

class CXR_SoundComponent;

class DamageSound {
public:
    explicit DamageSound(const char* name) : m_name(name ? name : "") {}

    bool ReadScript(const char* fileName, bool insist);

    void SetOwner(CXR_SoundComponent* owner) { m_owner = owner; }
    void SetViewAttenuator(float value) { m_viewAttenuator = value; }
    void ActivateTVDistances(bool tv) { m_tvDistances = tv; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    void Update(const float* position, const float* velocity, int ms);

    const std::string& GetName() const { return m_name; }
    const std::string& GetScriptFile() const { return m_scriptFile; }
    float GetViewAttenuator() const { return m_viewAttenuator; }
    bool IsTVDistances() const { return m_tvDistances; }
    float GetIntensity() const { return m_intensity; }
    int GetUpdateCount() const { return m_updates; }
    CXR_SoundComponent* GetOwner() const { return m_owner; }

private:
    std::string m_name;
    std::string m_scriptFile;
    CXR_SoundComponent* m_owner = nullptr;
    float m_viewAttenuator = 1.0f;
    float m_intensity = 0.0f;
    int m_updates = 0;
    bool m_tvDistances = false;
};
