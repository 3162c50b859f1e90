// The sound of a rewind: a loop under the whole rewind, a whoosh going in and one coming out,
// and a move sound for each direction whose pitch and volume follow the rewind's speed. While
// a rewind runs only the menu and engine categories of the mixer stay on, the engine and
// effect categories fade with the speed and every sound that follows the global playback
// pitch is pitched with it; the mixer is given back as it was when the rewind ends.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/dressing/GameConfig.h"
#include "libs/soundlib/Mixer.h"

class CXR_Sound;
class CXR_SoundLib;

class RororSfxHelper {
public:
    enum ESound : int { kLoop = 0, kIn, kOut, kMoveForward, kMoveBackward, kSoundCount };
    // The waves of the library, in sound order.
    static constexpr const char* kSoundNames[kSoundCount] = {"roror_effect_loop", "roror_effect_in",
                                                             "roror_effect_out", "roror_effect_move_forward",
                                                             "roror_effect_move_backward"};
    // How fast the loop's gain may move, in gain per second.
    static constexpr float kLoopRate = 4.0f;

    // Neither the library nor the configuration is owned; both must outlive the helper (its
    // sounds belong to the library's templates). A null configuration leaves the sound still
    // (Update does nothing).
    RororSfxHelper(CXR_SoundLib* library, const CXR_GameConfig::SXR_RewindAudio* config);
    // Gives the mixer back when a rewind is still running, then releases the sounds.
    ~RororSfxHelper();
    RororSfxHelper(const RororSfxHelper&) = delete;
    RororSfxHelper& operator=(const RororSfxHelper&) = delete;

    // Creates one stopped sound per wave found (the loop looping) and remembers the move
    // sounds' frequencies. False, with the missing waves left null, when one is absent or
    // there is no library; later calls change nothing.
    bool Load();
    CXR_Sound* GetSound(int i) const { return i >= 0 && i < kSoundCount ? m_pSounds[i] : nullptr; }

    // Starts sound i unless it plays; Stop stops it when it plays.
    void Play(int i);
    void Stop(int i);

    // Saves the mixer (once per rewind), leaves only the menu and engine categories on at
    // full volume and plays the in and loop sounds.
    void Start();
    // Stops in, loop and both moves, plays the out sound, puts the global pitch back to the
    // normal one and restores the saved mixer.
    void Stop();
    bool IsStarted() const { return m_bStarted; }

    // The speeds at which the minimum, normal and maximum values of the configuration apply.
    void SetSpeedWindow(float minimum, float normal, float maximum);
    float GetMinSpeed() const { return m_fMinSpeed; }
    float GetNormalSpeed() const { return m_fNormalSpeed; }
    float GetMaxSpeed() const { return m_fMaxSpeed; }

    // Follows the speed (clamped to the window) over dt seconds: global pitch, move sounds'
    // pitch and volume, loop gain, engine and effect volumes.
    void Update(float speed, float dt);
    // The rewind holds still: the moves stop and the rest follows the minimum speed.
    void Idle(float dt);
    // Plays the forward move sound, or the backward one, and stops the other.
    void PlayDirection(bool forward);

    // The value the configuration gives at a speed: minimum, normal and maximum values at
    // the window's three speeds, linear between them.
    float Interpolate(float speed, float atMin, float atNormal, float atMax) const;
    float GetMixerFade() const { return m_fMixerFade; }

private:
    struct SavedCategory {
        bool enabled = true;
        float volume = 1.0f;
    };
    static CXR_Mixer* Mixer();
    void RestoreMixer();

    CXR_SoundLib* m_pLibrary;
    CXR_Sound* m_pSounds[kSoundCount] = {};
    float m_fMoveBaseFreq[2] = {0.0f, 0.0f};
    float m_fNormalSpeed = 1.0f;
    float m_fMinSpeed = 1.0f;
    float m_fMaxSpeed = 1.0f;
    float m_fMixerFade = 0.0f;
    const CXR_GameConfig::SXR_RewindAudio* m_pConfig;
    SavedCategory m_saved[CXR_Mixer::kCategoryCount];
    bool m_bStarted = false;
    bool m_bLoaded = false;
};
