// A crowd by the stage: two level sounds of which one plays at a time, chosen from the race
// state of the focused car (quiet, cheering or silent), and a spot sound played once when
// something happens (a place lost, a race event, cheering that calms down).
#pragma once
#include <cstdint>

#include "game/audio/EnvironmentSound.h"

namespace soundLib {
struct CrowdProperties;
}

class CXR_EnvironmentCrowdSound : public CXR_EnvironmentSound {
public:
    static constexpr ZUN::TypeDescriptor kType{"EnvironmentCrowdSound", &CXR_EnvironmentSound::kType};
    // Levels: 0 plays sound 0, 1 sound 1, 2 silence; kDefaultLevel takes the default level.
    static constexpr int kSilent = 2;
    static constexpr int kDefaultLevel = 100;

    CXR_EnvironmentCrowdSound(CXR_EnvironmentSoundComponent* owner, const soundLib::CrowdProperties* crowd);

    const ZUN::TypeDescriptor* GetClassDescriptor() const override { return &kType; }
    int GetSoundIndex(int which) const override;
    CXR_Sound* GetSound(int which) const override;
    void SetSoundIndex(int value, int which) override;
    void AttachSound(CXR_Sound* sound, int templateIndex, int which) override;
    void ClearSoundIndex() override;
    void Setup(int templateIndex, CXR_SoundLib* library, float gain, float frequency, float maxDist, float minDist,
               int distanceType, const float* position, int delay, int loops) override;
    CXR_Sound* play() override;
    void stop() override;
    void pause() override;
    bool IsPlaying() const override;
    void OnEnable() override { level = -1; }
    void SetVolume(float value) override;
    void ResetState() override;
    void ApplyPosition() override;
    void ApplyMaxDist() override;
    void ApplyMinDist() override;
    void ApplyGain() override;
    void ApplyFreq() override;
    void ApplyLooping() override;
    void RefreshLevel() override;
    void UpdateDistance(const float* listenerVelocity, float distance, const float* listenerPosition, int ms) override;
    void TrackRaceEvents() override;

    int ComputeLevel() const;
    bool ComputeSpotEvents();
    bool IsForced() const;
    void SetLevel(int newLevel, bool spot, bool force);
    void PlaySpot();
    // The next value of the crowd's own random generator.
    float Draw();

    CXR_Sound* sounds[3] = {};
    int values[3] = {1, 0, 2};
    int level = -1;
    int defaultLevel = 0;
    bool spotPlayed = false;
    float randomValue = 0.0f;
    uint32_t seed;
    uint32_t initialSeed;
    int offThreshold = 100;
    int lowThreshold = 2;
    int defaultLevelSetting = 1;
    int lastRaceValue = -1;
    bool lastEventFlag = false;
};
