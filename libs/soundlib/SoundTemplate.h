// A sound template: one wave of a library, from which game code creates its sounds. The
// template owns the sounds it created until they are released.
#pragma once
#include <cstddef>
#include <vector>

class CXR_Sound;
struct WavePackWave;

class CXR_SoundTemplate {
public:
    // Room for this many sounds is reserved, so that creating sounds does not grow the table
    // in normal play.
    static constexpr size_t kReservedSounds = 800;

    CXR_SoundTemplate();
    ~CXR_SoundTemplate();
    CXR_SoundTemplate(const CXR_SoundTemplate&) = delete;
    CXR_SoundTemplate& operator=(const CXR_SoundTemplate&) = delete;

    // A new 2D or 3D sound of the wave, owned by the template; null without a wave.
    CXR_Sound* CreateSound();
    // Takes the wave with its category and attenuator; 0 (nothing changed) for null.
    int SetWave(WavePackWave* boundWave);
    void SetCategory(int value);
    void SetAttenuator(float value);
    bool IsCategoryEnabled() const;
    // Removes a sound of this template and deletes it; others are left alone.
    void RemoveSound(CXR_Sound* sound);
    void DestroySounds();

    int GetCategory() const { return category; }
    float GetAttenuator() const { return attenuator; }
    float GetLevel() const { return level; }
    void SetLevel(float value) { level = value; }
    WavePackWave* GetWave() const { return wave; }
    const char* GetName() const;
    size_t GetSoundCount() const { return sounds.size(); }
    CXR_SoundTemplate* GetNext() const { return next; }
    CXR_SoundTemplate* GetPrev() const { return prev; }
    void Link(CXR_SoundTemplate* previous);

private:
    float level = 1.0f;
    int category = 0;
    CXR_SoundTemplate* next = nullptr;
    CXR_SoundTemplate* prev = nullptr;
    WavePackWave* wave = nullptr;
    std::vector<CXR_Sound*> sounds;
    float attenuator = 1.0f;
};
