// One sound of a stage's surroundings at a fixed point: a sample of the stage's library whose
// gain falls with the listener's distance (or that the 3D sound places itself), played a set
// number of times per visit of its range, or for ever, with a delay between plays.
#pragma once
#include <cstdint>

#include "libs/genericlib/TypeDescriptor.h"

class CXR_EnvironmentSoundComponent;
class CXR_Sound;
class CXR_SoundLib;

class CXR_EnvironmentSound {
public:
    // Loops of a sound that plays for ever; the play count never goes above kMaxPlayCount.
    static constexpr int kEndlessLoops = 11;
    static constexpr int kMaxPlayCount = 10;
    static constexpr ZUN::TypeDescriptor kType{"EnvironmentSound", nullptr};

    explicit CXR_EnvironmentSound(CXR_EnvironmentSoundComponent* owner);
    virtual ~CXR_EnvironmentSound();
    CXR_EnvironmentSound(const CXR_EnvironmentSound&) = delete;
    CXR_EnvironmentSound& operator=(const CXR_EnvironmentSound&) = delete;

    virtual const ZUN::TypeDescriptor* GetClassDescriptor() const { return &kType; }
    virtual int GetSoundIndex(int which) const;
    virtual CXR_Sound* GetSound(int which) const;
    virtual void SetSoundIndex(int value, int which);
    virtual void AttachSound(CXR_Sound* sound, int templateIndex, int which);
    virtual void ClearSoundIndex();
    virtual void Setup(int templateIndex, CXR_SoundLib* library, float gain, float frequency, float maxDist,
                       float minDist, int distanceType, const float* position, int delay, int loops);
    // The sound to start next.
    virtual CXR_Sound* play();
    virtual void stop();
    virtual void pause();
    virtual bool IsPlaying() const;
    virtual void OnEnable() {}
    virtual void SetVolume(float value);
    virtual void ResetState() {}
    virtual void ApplyPosition() {}
    virtual void ApplyMaxDist() {}
    virtual void ApplyMinDist() {}
    virtual void ApplyGain();
    virtual void ApplyFreq();
    virtual void ApplyLooping();
    virtual void RefreshLevel() {}
    virtual void UpdateDistance(const float* listenerVelocity, float distance, const float* listenerPosition, int ms);
    virtual void TrackRaceEvents() {}

    void SetMaxDist(float value);
    void SetMinDist(float value);
    void SetGain(float value);
    // The script's frequency is a factor of each wave's own rate: 1 plays it as recorded.
    void SetFreq(float value);
    // A sound played at a factor of its wave's base frequency.
    static void PlayAtFactor(CXR_Sound* sound, float factor);
    void SetLooping(bool value);
    void SetPosition(const float* value);
    void SetDistanceType(int value) { distanceType = value; }
    void SetLoops(int value);
    float GetMaxDist() const { return maxDist; }
    float GetMinDist() const { return minDist; }
    float GetGain() const { return gain; }
    const float* GetPosition() const { return position; }

    void SetEnabled(bool value);
    void SetInRange(bool value);
    void PlayNextLoop();
    void StopAndResetCount();
    void Reset();
    int64_t ElapsedSeconds() const;
    void RestartTimer();

    // The gain of a sound heard without placement at distance d, shared among the live
    // components.
    float DistanceGain(float distance) const;

    CXR_EnvironmentSoundComponent* owner;
    float maxDist = 0.0f;
    float minDist = 0.0f;
    bool enabled = true;
    bool hasSound = false;
    int delay = 0; // whole seconds from a start to the next
    uint64_t timerStart;
    float position[3] = {0, 0, 0};
    float gain = 1.0f;
    float frequency = 1.0f;
    bool looping = false;
    bool finished = false;
    bool inRange = false;
    int distanceType = 0; // 1 along the track
    int loops = kEndlessLoops;
    int playCount = 0;
    int templateIndex = -1;
    CXR_Sound* sound = nullptr;
};
