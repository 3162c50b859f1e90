// One surface a car can hit, bound to a material group: its impact sounds (soft, medium,
// hard) and its looping scratch, with the ranges that turn a hit's strength into their gain
// and pitch. Idle until a collision is matched to it, then active while a sound plays.
#pragma once
#include <string>

#include "game/audio/VehicleSoundInput.h"

class CXR_Sound;

struct CollisionSurfaceRecord {
    std::string name; // the material group
    std::string kind; // kept, not used
    int sampleImpact = 0;
    int sampleImpactMedium = 0;
    int sampleImpactHard = 0;
    int sampleScratch = 0;
    // Where the medium and the hard impacts begin, as shares of the impact gain input range.
    float soilLow = 0.1f;
    float soilHigh = 0.8f;
    // Impact, then scratch: output ranges (gain, frequency in Hz) and the input ranges they
    // are mapped from.
    float minGainImpact = 0, maxGainImpact = 0, minGainScratch = 0, maxGainScratch = 0;
    float minFreqImpact = 0, maxFreqImpact = 0, minFreqScratch = 0, maxFreqScratch = 0;
    float minGainImpactInput = 0, maxGainImpactInput = 0, minGainScratchInput = 0, maxGainScratchInput = 0;
    float minFreqImpactInput = 0, maxFreqImpactInput = 0, minFreqScratchInput = 0, maxFreqScratchInput = 0;
    VehicleSound::MaterialRef group;
};

class DUN_CarCollisionSurface {
public:
    enum Status { kIdle = 0, kImpact = 1, kScratch = 2 };
    // A scratch stops this long after the last scratching collision.
    static constexpr int kScratchTimeoutMs = 300;

    // With `scratch` the looping scratch; otherwise impact kind 0, 1 or 2 (soft, medium, hard).
    void SetSound(CXR_Sound* sound, bool scratch, int impactKind);
    void SetStatus(int value);
    void Process(int ms);
    void Stop();

    CXR_Sound* impactSound = nullptr;
    CXR_Sound* impactMediumSound = nullptr;
    CXR_Sound* impactHardSound = nullptr;
    CXR_Sound* scratchSound = nullptr;
    bool active = false;
    CollisionSurfaceRecord record;
    int status = kIdle;
    float gainValue = 0.0f;
    float freqValue = 0.0f;
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    int scratchTimeout = kScratchTimeoutMs;
    int scratchTimer = 0;
    float viewAttenuator = 1.0f;
    float limiterAttenuator = 1.0f;

private:
    bool ProcessImpact();
    bool ProcessScratch(int ms);
    void ProcessIdle(int ms);
};
