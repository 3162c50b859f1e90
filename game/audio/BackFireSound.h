// The crackle of an exhaust when the driver lifts off after a spell of hard acceleration:
// the longer the power stayed on, the longer and louder the crackle. A small state machine
// of the engine sound, fed every frame with the engine's in-gear torque.
#pragma once
#include "platform/engine/Math.h"

class CXR_Sound;

class CXR_BackFireSound {
public:
    enum EState : int { kIdle = 0, kAccumulating = 1, kPlaying = 2 };

    CXR_BackFireSound() = default;

    // Gains are kept within [0, 1], times and thresholds at 0 or above; the release
    // threshold may be negative (an engine brake's torque).
    void SetMinGain(float v);
    void SetMaxGain(float v);
    void SetMinDuration(float v);
    void SetMaxDuration(float v);
    void SetAccumulatorTreshold(float v);
    void SetReleaseTreshold(float v) { releaseThreshold = v; }
    void SetDeactivationTreshold(float v);
    void SetTimeTreshold(float v);
    void SetMaxTimeValueAccumulator(float v);
    void SetFadeTime(float v);
    void SetViewAttenuator(float v) { viewAttenuator = v; }
    // Keeps a 3D sound only; true when the sound was refused (not 3D).
    bool SetSound(CXR_Sound* value);

    // One frame: x the engine's in-gear torque, s the frame time in seconds.
    void Update(float x, float s, const ZUN::GVector3& position, const ZUN::GVector3& velocity);
    // Forgets the accumulation and the crackle (the engine is culled); the fade time too.
    void Reset();
    // Another backfire with the same settings and a sound of its own from the same template.
    CXR_BackFireSound* Clone() const;

    int GetState() const { return state; }
    CXR_Sound* GetSound() const { return sound; }
    float GetAccumulated() const { return accumulated; }
    float GetRemaining() const { return remaining; }
    float GetGain() const { return gain; }
    float GetMinGain() const { return minGain; }
    float GetMaxGain() const { return maxGain; }
    float GetMinDuration() const { return minDuration; }
    float GetMaxDuration() const { return maxDuration; }
    float GetAccumulatorTreshold() const { return accumulatorThreshold; }
    float GetReleaseTreshold() const { return releaseThreshold; }
    float GetDeactivationTreshold() const { return deactivationThreshold; }
    float GetTimeTreshold() const { return timeThreshold; }
    float GetMaxTimeValue() const { return maxTimeValue; }
    float GetFadeTime() const { return fadeTime; }
    float GetViewAttenuator() const { return viewAttenuator; }

    // Set every frame by the engine: whether its car is the focused one.
    bool enabled = true;
    // The sample among the car kit's templates.
    int sampleIndex = 0;

private:
    // Length and gain of the crackle from the time accumulated.
    void Begin();

    int state = kIdle;
    CXR_Sound* sound = nullptr;
    float minGain = 0.3f;
    float maxGain = 1.0f;
    float minDuration = 0.5f;
    float maxDuration = 30.0f;
    float accumulatorThreshold = 100.0f;
    float releaseThreshold = -15.0f;
    float deactivationThreshold = 10.0f;
    float timeThreshold = 1.0f;
    float maxTimeValue = 7.0f;
    float accumulated = 0.0f;
    float remaining = 1.0f;
    float gain = 1.0f;
    float fadeTime = 1.0f;
    float viewAttenuator = 1.0f;
};
