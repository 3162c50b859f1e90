// The track's surroundings and crowd, heard around the focused car. For now it holds its
// script name, whether it is active and whom it follows; its sounds come with the
// environment sounds.
#pragma once
#include <string>

class CXR_SampledSpline;
class CXR_SoundComponent;
namespace soundLib {
struct CrowdProperties;
}

class CXR_EnvironmentSoundComponent {
public:
    explicit CXR_EnvironmentSoundComponent(const soundLib::CrowdProperties* crowd) : m_crowd(crowd) { ++s_live; }
    ~CXR_EnvironmentSoundComponent() { --s_live; }
    CXR_EnvironmentSoundComponent(const CXR_EnvironmentSoundComponent&) = delete;
    CXR_EnvironmentSoundComponent& operator=(const CXR_EnvironmentSoundComponent&) = delete;

    // The surroundings' sounds share their gain among the live components (at least one).
    static int LiveCount() { return s_live > 0 ? s_live : 1; }

    bool ReadScript(const char* script, const CXR_SampledSpline* trackSpline);
    void SetActive(bool active, CXR_SoundComponent* owner)
    {
        m_active = active;
        m_owner = owner;
    }
    void SetAttachedToHighlighted(bool attached) { m_attached = attached; }
    void Update(int ms);
    void ResetAll() { ++m_resets; }

    bool IsActive() const { return m_active; }
    bool IsAttachedToHighlighted() const { return m_attached; }
    CXR_SoundComponent* GetOwner() const { return m_owner; }
    const std::string& GetScript() const { return m_script; }
    const soundLib::CrowdProperties* GetCrowdProperties() const { return m_crowd; }
    int GetUpdateCount() const { return m_updates; }
    int GetResetCount() const { return m_resets; }

private:
    static inline int s_live = 0;
    const soundLib::CrowdProperties* m_crowd;
    const CXR_SampledSpline* m_spline = nullptr;
    CXR_SoundComponent* m_owner = nullptr;
    std::string m_script;
    int m_updates = 0;
    int m_resets = 0;
    bool m_active = false;
    bool m_attached = false;
};
