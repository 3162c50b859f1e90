// The sound of the focused car taking damage: the race posts the damage as a level in [0, 1]
// once per hit, and a level inside the script's band plays one of up to six samples, louder
// for higher levels. In the bonnet and cockpit views it plays just ahead of the listener.
#pragma once
#include <cstdint>
#include <string>

class CRWStruct;
class CXR_Sound;
class CXR_SoundComponent;
class CXR_SoundLib;

class DamageSound {
public:
    static constexpr int kMaxSounds = 6;

    explicit DamageSound(const char* name);
    ~DamageSound();
    DamageSound(const DamageSound&) = delete;
    DamageSound& operator=(const DamageSound&) = delete;

    // An empty name reads the script read before. Until the sounds are set up the result is
    // that of the set-up.
    bool ReadScript(const char* fileName, bool insist);
    bool SetupSounds(const char* libraryFile);
    // Reads a script held in memory without setting up sounds (tools and the fuzz target).
    bool ReadScriptBuffer(const void* data, size_t size);

    void SetOwner(CXR_SoundComponent* value) { owner = value; }
    void SetViewAttenuator(float value) { viewAttenuator = value; }
    void ActivateTVDistances(bool tv);
    void SetIntensity(float value) { intensity = value; }
    void Update(const float* position, const float* velocity, int ms);
    // A sample not playing, tried a few times at random; the next one when all tries were busy.
    int PickSound();

    const std::string& GetName() const { return name; }
    const std::string& GetScriptFile() const { return scriptFile; }
    const std::string& GetLoadReport() const { return m_loadReport; }
    float GetViewAttenuator() const { return viewAttenuator; }
    float GetIntensity() const { return intensity; }
    int GetUpdateCount() const { return m_updates; }
    CXR_SoundComponent* GetOwner() const { return owner; }

    float intensity = 0.0f;
    // Every damage script names the band and the distances; these stand until it does (a
    // level of 0, posted between damages, lies below the band).
    float minTolerance = 0.1f;
    float maxTolerance = 0.9f;
    float minDist = 1.0f, maxDist = 100.0f, minDistTV = 1.0f, maxDistTV = 100.0f, minDistAI = 1.0f,
          maxDistAI = 100.0f;
    std::string name;
    std::string scriptFile = "InvalidName!";
    CXR_SoundLib* soundLib = nullptr;
    int soundCount = 0;
    CXR_SoundComponent* owner = nullptr;
    std::string soundLibFile = "InvalidName!";
    bool soundsReady = false;
    CXR_Sound* sounds[kMaxSounds] = {};
    float viewAttenuator = 1.0f;
    float minVolume = 0.7f;
    float maxVolume = 1.0f;
    float soundPosition[3] = {0, 0, 0};
    uint32_t seed;
    int maxAttempts = 5;

private:
    void ReadOpened(CRWStruct& reader, int slot);

    std::string m_loadReport;
    int m_updates = 0;
};
