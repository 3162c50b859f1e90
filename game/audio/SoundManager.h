// The game sound manager: owns what the game plays in a race (one sound component per car,
// the shared script caches of their members, the track's environment sounds, the listener,
// the distance compressor and the culling), the reverb preset, the music or the ambience,
// and the music's attenuation while paused. Made on first use, it reads "sfx\AudioConfig.xml"
// then; the application updates it once a frame.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/AudioCompressor.h"
#include "game/audio/AudioConfig.h"
#include "game/audio/CarEngineSound.h"
#include "game/audio/RaceSoundListener.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

class CXR_AmbientSoundsManager;
class CXR_EnvironmentSoundComponent;
class CXR_SampledSpline;
class CXR_SoundComponent;
class DUN_CarCollisionSoundsManager;
class DUN_CarWheelsSoundManager;
class DamageSound;
class TurbineSound;

class CXR_SoundManager {
public:
    static constexpr int kMaxVehicles = 35;
    static constexpr int kEngineSlots = 70;
    static constexpr int kTurbineSlots = 70;
    static constexpr int kWheelsSlots = 70;
    static constexpr int kCollisionSlots = 35;
    static constexpr int kDamageSlots = 35;
    static constexpr const char* kAudioConfigFile = "sfx\\AudioConfig.xml";
    static constexpr const char* kListenerConfigFile = "Sfx\\SoundListenerConfig.xml";
    static constexpr const char* kVehicleBindingFile = "Sfx\\Scripts\\SoundScriptVehicleBinding.xml";
    static constexpr const char* kAmbienceBindingFile = "Sfx\\AmbienceSongsTracksBinding.xml";

    struct CullPreset {
        float m_cullRange = 200.0f;  // farthest a car may stay audible
        int m_maxCullVehicles = 10;  // most cars audible at once
        bool m_cullHighlightedBased = true; // distances from the focused car, else the listener
    };
    // Cull states of a car.
    enum ECull : int { kCullNotTracked = 0, kCullCulled = 1, kCullAudible = 2 };

    struct VehicleBinding {
        uint64_t id;
        std::string script;
    };
    // A vehicle's audio kit, as the menu hands them over: the menu's cars find their sounds
    // through these before a race has set its own.
    struct VehicleAudioKit {
        uint64_t vehicle;
        uint64_t kit;
    };
    struct TrackAmbience {
        uint64_t id;
        std::vector<int> indexes; // Sunny, Wet, Cloudy, Rainy as the file gives them
    };

    // The one manager; made (and the settings read) on the first call.
    static CXR_SoundManager* GetInstance();
    // Whether it exists, without making it.
    static CXR_SoundManager* PeekInstance();
    static void DestroyInstance();

    virtual void StartRaceSounds();
    virtual void ClearAll();
    virtual void ResetSounds();
    virtual void Update(float seconds, bool force);
    virtual void SetupRace(const char* environmentScript, const std::vector<uint64_t>& vehicleIds,
                           const CXR_SampledSpline* trackSpline, bool isWet, int codriverVoiceType);
    virtual ~CXR_SoundManager();
    CXR_SoundManager(const CXR_SoundManager&) = delete;
    CXR_SoundManager& operator=(const CXR_SoundManager&) = delete;

    // Reads the settings and sets the mixer's master volumes; false (the values at start
    // kept) when the file cannot be read, GetLastError saying why.
    bool LoadAudioGeneralSettings(const char* path);
    // A component for a car with this many wheels; null, with the reason in GetLastError,
    // when 35 exist already (the cull states and the compressor hold 35).
    CXR_SoundComponent* CreateVehicleSound(int wheelCount);
    void SetFocusVehicleSound(CXR_SoundComponent* component, bool externalTvMode);
    void SetListenerData(const RaceSoundListener::Input& input);
    void SetMusicUsage(int usage);
    void SetAmbienceOn(bool on);
    CXR_AmbientSoundsManager* LoadAmbienceSoundsManager(int trackIndex, int ignored);
    int GetAmbienceTrackIndex(uint64_t trackId, int weather) const;
    void EnableGameSounds(bool active);
    // The engines' category alone (the pages over a finished race are heard without the
    // cars' engines); EnableGameSounds opens it again with the rest.
    void EnableEngineSounds(bool active);
    void SetReverbPreset(uint64_t id);
    void SetPaused(bool paused, bool forceResume);
    void SetSoundScriptBinding(const std::vector<VehicleBinding>& binding);
    void ClearSoundScriptBinding();
    bool GetVehicleScript(uint64_t id, std::string& script) const;
    bool LoadSoundScriptBinding();
    bool LoadAmbienceSongsTracksBinding();
    CXR_EnvironmentSoundComponent* CreateEnvironmentComponent(const char* script, const CXR_SampledSpline* trackSpline);
    void CullVehicleSounds();
    void AttachEnvironmentToFocus();

    // The member caches; null when the script cannot be read or the cache is full.
    DUN_CarEngineSound* CreateEngineSound(const char* script, bool insist);
    TurbineSound* CreateTurbineSound(const char* script, bool insist);
    DUN_CarWheelsSoundManager* CreateWheelsSound(const char* script, int wheelCount, bool insist);
    DUN_CarCollisionSoundsManager* CreateCollisionSounds(const char* script, bool insist);
    DamageSound* CreateDamageSound(const char* script, bool insist);

    // The generic wheel and collision scripts the application loads at start-up, kept for
    // the whole game (a race's ClearAll leaves them); false, with the reason in
    // GetLastError, when the script cannot be read (the one held before stays).
    bool LoadWheelScript(const char* script, int kind, bool insist);
    bool LoadCollisionScript(const char* script, bool insist);
    DUN_CarWheelsSoundManager* GetGenericWheels() const { return m_pGenericWheels; }
    DUN_CarCollisionSoundsManager* GetGenericCollisions() const { return m_pGenericCollisions; }

    // Set by the application from whether the reverb configuration loaded into the device.
    void SetReverbAvailable(bool available) { m_bReverbAvailable = available; }
    void SetRaceActive(bool active) { m_bRaceActive = active; }
    bool IsRaceActive() const { return m_bRaceActive; }
    static bool AreRaceSoundsStarted() { return s_bRaceSoundsStarted; }

    const soundLib::AudioConfig* GetAudioConfig() const { return m_pAudioConfig; }
    const LoadEnginePreset& GetLoadEnginePreset() const { return m_loadEnginePreset; }
    const WindEffectSettings& GetWindSettings() const { return m_wind; }
    const soundLib::CrowdProperties& GetCrowdProperties() const { return m_crowd; }
    const soundLib::AudioCompressorProperties& GetCompressorProperties() const { return m_compressorProperties; }
    float GetPauseMusicAttenuator() const { return m_fPauseMusicAttenuator; }
    bool IsReverbAvailable() const { return m_bReverbAvailable; }
    bool IsCodriverVoiceActive() const { return m_bCodriverVoiceActive; }
    const std::string& GetCodriverVoiceScripts() const { return m_sCodriverVoiceScripts; }
    int GetMusicUsage() const { return m_iMusicUsage; }
    CXR_AudioCompressor& GetCompressor() { return m_compressor; }
    RaceSoundListener& GetListener() { return m_listener; }
    const ZUN::CGrowableArray<CXR_SoundComponent*>& GetRegisteredComponents() const
    {
        return m_apoRegisteredSoundComponents;
    }
    CXR_SoundComponent* GetFocus() const { return m_highlightSoundComponent; }
    CXR_EnvironmentSoundComponent* GetEnvironment() const { return m_pEnvironment; }
    CXR_AmbientSoundsManager* GetAmbientSoundsManager() const { return m_pAmbient; }
    const std::vector<VehicleBinding>& GetVehicleBinding() const { return m_vehicleBinding; }
    // Merges the pairs into the kit table (a vehicle already there takes the new kit); a
    // non-empty list switches the table on.
    void MergeVehicleAudioKits(const std::vector<VehicleAudioKit>& kits);
    // Empties the table and switches it off.
    void ForgetVehicleAudioKits();
    bool IsVehicleAudioKitTableOn() const { return m_bAudioKitsOn; }
    const std::vector<VehicleAudioKit>& GetVehicleAudioKits() const { return m_audioKits; }
    const std::vector<TrackAmbience>& GetTrackAmbienceBinding() const { return m_trackAmbience; }
    DUN_CarEngineSound* GetEngineSlot(int i) const { return m_engineCache[i]; }
    const std::string& GetLastError() const { return m_lastError; }

    // The hash of "INVALID_REVERB": no preset chosen yet.
    static uint64_t InvalidReverbId();

    CullPreset m_cullPreset;
    int m_iCullVehicles[kMaxVehicles] = {};
    int m_iCullVehiclesOld[kMaxVehicles] = {};
    ZUN::CGrowableArray<CXR_SoundComponent*> m_apoRegisteredSoundComponents;
    CXR_SoundComponent* m_highlightSoundComponent = nullptr;
    bool m_isWet = false;
    bool m_bPaused = false;
    float m_fOriginalAttenuator = 1.0f;
    bool m_bAmbOn = false;
    uint64_t m_reverbPreset = 0;

    ZUN_METADATA_DECLARE(CXR_SoundManager);

private:
    CXR_SoundManager();
    void MusicAmbienceMutex(float seconds);
    template <typename T, int N>
    static void FreeCache(T* (&cache)[N]);

    static CXR_SoundManager* s_pInstance;
    static bool s_bRaceSoundsStarted;

    std::vector<VehicleBinding> m_vehicleBinding; // sorted by id
    bool m_bBindingFromOutside = false;
    std::vector<TrackAmbience> m_trackAmbience; // sorted by id
    std::vector<VehicleAudioKit> m_audioKits; // sorted by vehicle
    bool m_bAudioKitsOn = false;
    LoadEnginePreset m_loadEnginePreset;
    soundLib::AudioConfig* m_pAudioConfig = nullptr;
    RaceSoundListener m_listener;
    bool m_bRaceActive = false;
    float m_fPauseMusicAttenuator = 0.3f;
    CXR_AudioCompressor m_compressor;
    soundLib::AudioCompressorProperties m_compressorProperties;
    soundLib::CrowdProperties m_crowd;
    DUN_CarEngineSound* m_engineCache[kEngineSlots] = {};
    TurbineSound* m_turbineCache[kTurbineSlots] = {};
    DUN_CarWheelsSoundManager* m_wheelsCache[kWheelsSlots] = {};
    DUN_CarCollisionSoundsManager* m_collisionCache[kCollisionSlots] = {};
    DamageSound* m_damageCache[kDamageSlots] = {};
    CXR_EnvironmentSoundComponent* m_pEnvironment = nullptr;
    DUN_CarWheelsSoundManager* m_pGenericWheels = nullptr;
    DUN_CarCollisionSoundsManager* m_pGenericCollisions = nullptr;
    CXR_AmbientSoundsManager* m_pAmbient = nullptr;
    int m_iMusicUsage = -1;
    // The manager's own wind values until the settings replace them.
    WindEffectSettings m_wind;
    bool m_bCodriverVoiceActive = false;
    std::string m_sCodriverVoiceScripts;
    bool m_bReverbAvailable = false;
    std::string m_lastError;
};
