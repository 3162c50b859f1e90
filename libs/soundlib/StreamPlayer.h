// A stream player: plays an album on one sound stream, choosing the next song by its play
// style, fading in and out, and moving on 5 seconds after a song ended. The jukebox uses one
// per music album, the ambience one for its loops.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/soundlib/Album.h"

class CXR_SoundStream;

// How the next song is chosen.
enum EPlayStyle : int {
    kPlayStyleSequentialOnce = 0,
    kPlayStyleRandomOne = 1,
    kPlayStyleSequential = 2,
    kPlayStyleShuffle = 3,
    kPlayStyleRepeat = 4,
    kPlayStyleOnce = 5,
    kPlayStyleRandomRepeat = 6,
};

class CXR_StreamPlayer : public CXR_Album {
public:
    // Silence after a song's end before the next one starts.
    static constexpr int kSongGapMs = 5000;

    explicit CXR_StreamPlayer(int slot);
    ~CXR_StreamPlayer() override;

    // Starts song `index` (or the one the play style picks); `alternate` -1 keeps the choice
    // of alternative files, else sets it.
    int Play(int index, int alternate);
    // Stops at once, or fades out when fading is on.
    void Stop(bool release);
    void Update(uint32_t elapsedMs);
    void SetGain(float value);
    float GetGain() const { return currentGain; }
    void SetFade(bool on);
    void SetfadeTime(int ms);
    void SetPlayStyle(int style);
    int GetPlayStyle() const { return playStyle; }
    int GetState() const;
    bool IsPlaying() const;
    void GetCurrentSongFile(char* buffer, size_t size) const;
    // The next song by the play style, or -1 to stop.
    int NextSong(bool force);
    int PickRandomSong();
    // Random picks then draw from this seed instead of the clock.
    void SetRandomSeed(uint32_t seed);

    CXR_SoundStream* GetStream() const { return stream; }
    int GetSlotIndex() const { return slotIndex; }
    bool IsStarted() const { return started; }
    bool IsFading() const { return fading; }
    float GetTargetGain() const { return targetGain; }

    // Mixer category handed to the stream; written by the jukebox and the ambience.
    int category = 0;

private:
    float FadeStep(uint32_t elapsedMs);
    void ResetPlayed();
    bool ValidSong(int index) const { return index >= 0 && index < songCount; }

    CXR_SoundStream* stream = nullptr;
    float targetGain = 1.0f;
    int slotIndex;
    int playStyle = 0;
    bool fading = false;
    bool stopWhenFaded = false;
    bool started = false;
    uint32_t fadeElapsedMs = 0;
    uint32_t fadeTimeMs = 0;
    bool detachedAfterEnd = false;
    int silenceMs = 0;
    int playedCount = 0;
    bool randomChosen = false;
    bool useAlternate = false;
    bool selectionDone = false;
    bool m_seedSet = false;
    uint32_t m_seed = 0;
};
