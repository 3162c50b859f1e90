// A playable instance of a wave of a sound library, created by its template and driven
// every frame by its owner: each update recomputes the device volume from the sound's gain,
// fade, attenuator and mixer category, and the playback ratio from its frequency.
#pragma once
#include <cstdint>

#include "libs/soundlib/SoundObject.h"

namespace ZUN {
class ISound;
}
class CXR_SoundTemplate;
struct WavePackWave;

class CXR_Sound : public CXR_ISoundObject {
public:
    ~CXR_Sound() override;
    CXR_Sound(const CXR_Sound&) = delete;
    CXR_Sound& operator=(const CXR_Sound&) = delete;

    // Once per frame from the owner, with the frame time in milliseconds.
    virtual void Update(uint32_t elapsedMs, bool force) = 0;
    // The device voice plays (state 2).
    virtual bool IsPlaying() const;

    // Plays when the category of the owner template is enabled; otherwise does nothing.
    void Play();
    void Stop();
    void Pause();
    // The device volume follows at the next update.
    void SetGain(float value, bool cancelFade);
    float GetGain() const { return gain; }
    // A fade from the current gain; a fade issued during a fade keeps counting its time.
    void FadeTo(uint32_t durationMs, float targetGain);
    void SetLooping(bool looping);
    bool IsLooping() const;
    // Sets the frequency and, at once, the device ratio (always with the global scale).
    void SetFreq(float hz);
    float GetFreq() const { return frequency; }
    // True when the value lies outside [0, 1] (it is kept all the same).
    bool SetAttenuator(float value);
    float GetAttenuator() const { return attenuator; }
    void SetLevel(float value);
    float GetLevel() const { return level; }
    void SetFollowGlobalFrequency(bool follow) { followsGlobalFrequency = follow; }
    int GetCategory() const { return category; }
    void SetCategory(int value) { category = value; }
    // The template's name: its wave's resource name; empty without a wave.
    const char* GetName() const;
    void SetWaveFromTemplate(WavePackWave* boundWave);
    // Gives the sound back to its template, which deletes it; a sound without an owner
    // deletes itself. The sound must not be used afterwards.
    void Release();

    void SetOwner(CXR_SoundTemplate* ownerTemplate) { owner = ownerTemplate; }
    CXR_SoundTemplate* GetOwner() const { return owner; }
    int GetBaseFrequency() const { return baseFrequency; }
    bool IsActive() const { return active; }
    bool IsMutedByMixer() const { return mutedByMixer; }
    bool IsFading() const { return fading; }
    uint32_t GetKind() const { return kind; }
    ZUN::ISound* GetEngineSound() const { return engineSound; }

    // The rewind's pitch: scales the ratio of every sound that follows it.
    static void SetGlobalFrequencyScale(float value);
    static float GetGlobalFrequencyScale();

protected:
    CXR_Sound(uint32_t soundKind, uint32_t classId);
    void GainStep(uint32_t elapsedMs);
    void ApplyFrequency();
    void ApplyMixerMute();

    uint32_t kind = 0;
    float gain = 1.0f;
    float frequency = 22000.0f;
    WavePackWave* wave = nullptr;
    ZUN::ISound* engineSound = nullptr;
    CXR_SoundTemplate* owner = nullptr;
    bool fading = false;
    uint32_t fadeDurationMs = 0;
    uint32_t fadeElapsedMs = 0;
    float fadeStartGain = 0.0f;
    float fadeTargetGain = 0.0f;
    int category = 0;
    float attenuator = 1.0f;
    int baseFrequency = 22000;
    bool mutedByMixer = false;
    bool active = false;
    float level = 0.0f;
    float initialLevel = 0.0f;
    bool followsGlobalFrequency = true;
};
