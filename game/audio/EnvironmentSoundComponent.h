// The stage's surroundings and crowd, heard around the focused car: up to 300 sounds from the
// stage's sound script, each at a point and heard by the listener's distance or by the
// distance along the track, and up to 10 mobile sounds on animated objects from the XML file
// beside the script. It plays while it follows a car and is active.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CRWStruct;
class CXR_EnvironmentSound;
class CXR_MobileSound;
class CXR_SampledSpline;
class CXR_SoundComponent;
class CXR_SoundLib;
namespace soundLib {
struct CrowdProperties;
}

class CXR_EnvironmentSoundComponent {
public:
    static constexpr int kMaxSounds = 300;
    static constexpr int kMaxMobileSounds = 10;

    explicit CXR_EnvironmentSoundComponent(const soundLib::CrowdProperties* crowd);
    ~CXR_EnvironmentSoundComponent();
    CXR_EnvironmentSoundComponent(const CXR_EnvironmentSoundComponent&) = delete;
    CXR_EnvironmentSoundComponent& operator=(const CXR_EnvironmentSoundComponent&) = delete;

    // The surroundings' sounds share their gain among the live components (at least one).
    static int LiveCount() { return s_live > 0 ? s_live : 1; }

    bool SetupSounds(const char* libraryName);
    // False for a script that cannot be opened or lists more than 300 sounds.
    bool ReadScript(const char* script, const CXR_SampledSpline* trackSpline);
    // Reads a script held in memory without a library or mobile sounds (the fuzz target).
    bool ReadScriptBuffer(const void* data, size_t size, const CXR_SampledSpline* trackSpline);
    // Reads the mobile sounds of an XML file.
    void ReadMobileSounds(const char* xmlPath);
    void SetActive(bool active, CXR_SoundComponent* owner);
    void SetAttachedToHighlighted(bool attached) { m_attached = attached; }
    void Update(int ms);
    void ResetAll();
    // The first mobile sound not yet bound whose object name has this id.
    CXR_MobileSound* FindMobileSound(uint64_t id) const;

    bool IsActive() const { return active; }
    bool IsAttachedToHighlighted() const { return m_attached; }
    CXR_SoundComponent* GetOwner() const { return owner; }
    const std::string& GetScript() const { return m_script; }
    const std::string& GetLoadReport() const { return m_loadReport; }
    const soundLib::CrowdProperties* GetCrowdProperties() const { return m_crowd; }
    int GetUpdateCount() const { return m_updates; }
    int GetResetCount() const { return m_resets; }
    CXR_EnvironmentSound* GetSound(int i) const { return i >= 0 && i < kMaxSounds ? sounds[i] : nullptr; }
    CXR_MobileSound* GetMobileSound(int i) const
    {
        return i >= 0 && i < kMaxMobileSounds ? mobileSounds[i] : nullptr;
    }
    // The distance from the owner car to a sound: along the track for distance type 1.
    float DistanceTo(int i, const float* listenerPosition) const;

    CXR_SoundLib* library = nullptr;
    CXR_EnvironmentSound* sounds[kMaxSounds] = {};
    CXR_MobileSound* mobileSounds[kMaxMobileSounds] = {};
    float positions[kMaxSounds][3] = {};
    bool libraryLoaded = false;
    bool soundsCreated = false;
    int createdCount = 0;
    int soundCount = 0;
    bool active = false;
    bool dirty = true;
    bool previousActive = false;
    CXR_SoundComponent* owner = nullptr;
    float trackDistances[kMaxSounds] = {};

private:
    bool ReadOpened(CRWStruct& reader, int slot, const CXR_SampledSpline* trackSpline);
    void Report(const std::string& line);

    static inline int s_live = 0;
    const soundLib::CrowdProperties* m_crowd;
    std::string m_script;
    std::string m_loadReport;
    int m_updates = 0;
    int m_resets = 0;
    bool m_attached = false;
};
