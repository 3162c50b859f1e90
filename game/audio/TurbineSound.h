// A car's turbocharger: up to four looping turbine samples driven as wave forms by the
// boost ratio, and a dump-valve sample when the race reports a blow-off. Read from its own
// script and sound library; placed by the car or by the listener in the inside views; silent
// beyond its cull distance. The game sound manager's cache makes, clones and deletes it.
#pragma once
#include <string>

#include "game/audio/VehicleSoundInput.h"

class CXR_Sound;
class CXR_SoundComponent;
class CXR_SoundLib;
class CXR_WaveForm;

class TurbineSound {
public:
    static constexpr int kMaxWaveForms = 4;

    explicit TurbineSound(const char* name) : m_name(name ? name : "") {}
    ~TurbineSound() { Release(); }
    TurbineSound(const TurbineSound&) = delete;
    TurbineSound& operator=(const TurbineSound&) = delete;

    // Reads the script and binds the samples; false while audio is off, for an empty or
    // "NONE" name, a script that does not open or a library that does not load.
    bool ReadScript(const char* fileName, bool insist);
    bool SetupSounds(const char* dictionaryName);
    void RescaleFrequencyPoints();
    // Another turbine with everything the script set and sounds of its own from the same
    // library.
    TurbineSound* Clone() const;
    // Stops every sound and gives back the library and the wave forms.
    void Release();

    void SetOwner(CXR_SoundComponent* component) { owner = component; }
    void SetAttenuators(float turbine, float popOff)
    {
        turbineAttenuator = turbine;
        popOffAttenuator = popOff;
    }
    void SetView(int index) { view = index; }
    void SetTVMode(bool tv);
    void SetCulled(bool isCulled);
    void SetLimiterAttenuator(float value) { limiterAttenuator = value; }
    void SetTurbo(const VehicleSound::Turbo& value) { turbo = value; }
    void Update(const float* position, const float* velocity, int elapsedMs);
    void Stop();
    // Null for an index outside 0 to 3.
    CXR_WaveForm* GetWaveForm(int index) const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetScriptFile() const { return scriptFile; }
    float GetTurbineAttenuator() const { return turbineAttenuator; }
    float GetPopOffAttenuator() const { return popOffAttenuator; }
    int GetView() const { return view; }
    float GetLimiterAttenuator() const { return limiterAttenuator; }
    CXR_SoundComponent* GetOwner() const { return owner; }
    CXR_Sound* GetDumpValveSound() const { return dumpValveSound; }
    CXR_Sound* GetSound(int i) const { return i >= 0 && i < kMaxWaveForms ? sounds[i] : nullptr; }
    const VehicleSound::Turbo& GetTurbo() const { return turbo; }
    bool IsInRange() const { return inRange; }
    bool IsCulled() const { return culled; }
    float GetCullDistance() const { return cullDistance; }
    float GetDumpValveGain() const { return dumpValveGain; }

    // The script's main values.
    int uiWaveForms = 0;
    float fTurbinePosOffset = -1.0f; // metres along the listener's front from the reference
    float fMinDist = 1.0f;
    float fMaxDist = 50.0f;
    float fMinDistTV = 50.0f;
    float fMaxDistTV = 150.0f;
    float fMinDistAI = 50.0f;
    float fMaxDistAI = 150.0f;
    int fDumpvalveSampleIndex = -1;
    std::string szDictionaryName;

    bool enabled = true;

private:
    bool OwnerHighlighted() const;
    void ApplyDistances(float maxDist, float minDist, bool setCull);

    std::string m_name;
    CXR_SoundComponent* owner = nullptr;
    VehicleSound::Turbo turbo;
    float cullDistance = 50.0f;
    bool inRange = false;
    bool wasInRange = false;
    bool justLeftRange = true;
    bool culled = true;
    CXR_SoundLib* soundLib = nullptr;
    CXR_WaveForm* waveForms[kMaxWaveForms] = {};
    CXR_Sound* sounds[kMaxWaveForms] = {};
    CXR_Sound* dumpValveSound = nullptr;
    std::string scriptFile;
    bool soundsReady = false;
    float limiterAttenuator = 1.0f;
    float turbineAttenuator = 1.0f;
    int view = 1;
    float dumpValveGain = 0.0f;
    float popOffAttenuator = 1.0f;
};
