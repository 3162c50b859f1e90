// The mixer: the game's ten sound categories, each with three volume factors, an enabled
// flag and a lock. Sounds and streams read it at every update; options, rewind, replay, race
// and the game sound manager write it.
#pragma once
#include "libs/soundlib/SoundObject.h"

// Category numbers shared by all audio data; 8 and 9 have no name.
enum ESoundCategory : int {
    kSoundCategoryMusic = 0,
    kSoundCategorySfx = 1,
    kSoundCategoryMenu = 2,
    kSoundCategoryEnvironment = 3,
    kSoundCategoryEngine = 4,
    kSoundCategoryVoice = 5,
    kSoundCategoryMusicMenu = 6,
    kSoundCategoryEffects = 7,
};

struct CXR_MixerCategory {
    float masterVolume = 1.0f;
    bool enabled = true;
    float masterVolumeRef = 1.0f;
    float masterVolumeAttenuator = 1.0f;
    // While set, the volume setters leave the category alone.
    bool locked = false;
};

class CXR_Mixer : public CXR_ISoundObject {
public:
    static constexpr int kCategoryCount = 10;

    // Each stores its factor unless the category is locked (or outside 0-9).
    void SetMasterVolume(int category, float value);
    void SetMasterVolumeRef(int category, float value);
    void SetMasterVolumeAttenuator(int category, float value);

    // The category record; null outside 0-9.
    CXR_MixerCategory* GetCategory(int category);
    const CXR_MixerCategory* GetCategory(int category) const;
    // Attenuator × master × reference. Data may name a category the mixer does not have: it
    // then plays at full volume, always enabled.
    float GetCategoryVolume(int category) const;
    bool IsEnabled(int category) const;

    CXR_MixerCategory categories[kCategoryCount];
};
