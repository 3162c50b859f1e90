// A sound stream: one long piece of audio (a song, an ambience loop) played through a device
// stream, opened on a file or on an entry of a wave bank. Its mixer category scales it, and
// a disabled category stops it until the category is enabled again.
#pragma once
#include <cstdint>
#include <string>

#include "libs/soundlib/SoundObject.h"

namespace ZUN {
class ISound;
}

class CXR_SoundStream : public CXR_ISoundObject {
public:
    // State reported while nothing is attached.
    static constexpr int kStateEmpty = 4;
    static constexpr size_t kMaxNameLength = 127;

    CXR_SoundStream(const char* name, uint8_t flag);
    ~CXR_SoundStream() override;
    CXR_SoundStream(const CXR_SoundStream&) = delete;
    CXR_SoundStream& operator=(const CXR_SoundStream&) = delete;

    // Opens a file on a new device stream (the previous one is released); null empties the
    // stream. The device's open result: 1 when the file opened, else 0.
    int AttachStream(const char* fileName, uint8_t flag);
    // Index 0 empties the stream; any other binds a new device stream to that bank entry.
    void AttachStreamByIndex(int32_t index, uint8_t flag);
    virtual void Play();
    void Pause();
    // Stops and empties the stream.
    void Stop();
    // True when playing (the new volume then reaches the device unless it is already there).
    bool SetGain(float value);
    void SetLooping(bool looping);
    void SetFreq(float ratio);
    int GetState() const;
    bool IsPlaying() const;
    bool IsPaused() const;
    bool HasStream() const { return engineStream != nullptr; }
    float GetVolume() const;
    int GetCategory() const { return category; }
    void SetCategory(int value) { category = value; }
    void Update(uint32_t elapsedMs);

    float GetGain() const { return gain; }
    bool IsPausedByMixer() const { return pausedByMixer; }
    const std::string& GetStreamFile() const { return streamFile; }
    ZUN::ISound* GetEngineStream() const { return engineStream; }

    // The gain of the current song, written by the player.
    float songGain = 1.0f;

private:
    void ReleaseStream();
    float TargetVolume(bool categoryEnabled) const;

    float gain = 1.0f;
    int category = 0;
    ZUN::ISound* engineStream = nullptr;
    bool pausedByMixer = false;
    std::string streamFile;
    uint8_t attachFlag = 0;
};
