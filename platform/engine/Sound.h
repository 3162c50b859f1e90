// The engine's sound objects: one voice of the sound device, bound to a wave-bank entry or to
// a loose wave, or a stream opened on a file or a bank entry. The device records what the
// game asks of each voice and runs a clock, so that one-shots and streams end at their length
// and the game's reactions to that can be followed; a backend (SoundBackend.h) makes it
// heard. Values are ruled the same with or without one: volume and level held to [0, 1]
// (not-a-number 0), ratio to [0, 4]; each correction is counted by the device.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/WaveFile.h"
#include "platform/engine/WaveBankFile.h"

namespace ZUN {

class CSoundManager;
class CXWaveBank;

class ISound : public Object {
public:
    // Engine states the game tells apart; every other value counts as neither.
    enum EState : int { kStateStopped = 0, kStatePaused = 1, kStatePlaying = 2 };
    // The fastest playback the device follows.
    static constexpr float kMaxRatio = 4.0f;
    // The operations whose calls each voice counts.
    enum ECall : int {
        kCallBindIndex, kCallBindFile, kCallOpenStream, kCallDetach, kCallPlay, kCallStop, kCallPause,
        kCallSetLooping, kCallSetVolume, kCallSetRatio, kCallSetLevel, kCallSetPosition, kCallSetVelocity,
        kCallSetMinDistance, kCallSetMaxDistance, kCallCount
    };

    ~ISound() override;
    uint32_t GetClassId() const override { return m_classId; }

    // Binds the voice to a wave-bank entry by its device-wide index (1 and up); false for 0,
    // an index no loaded bank holds, or an injected failure.
    bool BindIndex(int32_t index);
    // Binds the voice to a loose WAV file (a game path); false when it cannot be read or its
    // header is damaged.
    bool BindFile(const char* path);
    // A stream's open: 1 when the WAV file's header was read, else 0 (the voice stays
    // silent).
    int OpenStream(const char* path);
    void Detach();
    // Starts or resumes a bound voice; an unbound one stays stopped.
    void Play();
    void Stop();
    void Pause();
    int GetState() const { return m_state; }
    void SetLooping(bool looping);
    bool IsLooping() const { return m_looping; }
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    // Playback speed relative to the wave's own rate; 0 is silent with the voice's clock held.
    void SetRatio(float ratio);
    float GetRatio() const { return m_ratio; }
    void SetLevel(float level);
    float GetLevel() const { return m_level; }
    // The bound wave's sample rate; 0 while unbound.
    int GetSampleRate() const { return int(m_sampleRate); }

    // What the device recorded.
    bool IsBound() const { return m_bound; }
    int32_t GetBoundIndex() const { return m_boundIndex; }
    const std::string& GetBoundFile() const { return m_boundFile; }
    double GetPositionMs() const { return m_positionMs; }
    double GetLengthMs() const { return m_lengthMs; }
    uint32_t GetCallCount(ECall call) const { return m_calls[call]; }
    // What the voice is bound to: a bank and its entry (null for a loose file), or the loose
    // file's header.
    const CXWaveBank* GetBank() const { return m_bank; }
    const WaveBankFile::Entry* GetBankEntry() const { return m_entry; }
    const WaveFile::Header& GetFileHeader() const { return m_fileHeader; }
    bool IsStream() const;
    bool Is3D() const;
    // The name a trace shows: the bank entry's or the file's.
    std::string GetBoundName() const;

    // The backend's report of what its output did with the voice: its state and position.
    void SetPlayback(int state, double positionMs)
    {
        m_state = state;
        m_positionMs = positionMs;
    }
    // Why the last bind or open failed ("" after a success).
    const std::string& GetLastError() const { return m_lastError; }

    // The device clock: a playing voice moves on by `ms` times its ratio and stops at its
    // end unless it loops.
    void Advance(uint32_t ms);

protected:
    friend class CSoundManager;
    ISound(CSoundManager* device, uint32_t classId);
    void Count(ECall call) { ++m_calls[call]; }
    // Hands the operation to the device's backend, when it has one.
    void Notify(ECall call);
    // Counts one corrected value on the device.
    void Corrected() const;

private:
    bool BindLoose(const char* path, ECall call);
    float Ruled(float value, float high) const;
    void SetBound(uint32_t sampleRate, uint64_t frames);
    void Unbind();
    bool Fails(uint32_t failure) const;

    CSoundManager* m_device;
    uint32_t m_classId;
    int m_state = kStateStopped;
    bool m_looping = false;
    bool m_bound = false;
    float m_volume = 1.0f;
    float m_ratio = 1.0f;
    float m_level = 1.0f;
    uint32_t m_sampleRate = 0;
    int32_t m_boundIndex = 0;
    std::string m_boundFile;
    CXWaveBank* m_bank = nullptr; // held while bound to one of its entries
    const WaveBankFile::Entry* m_entry = nullptr;
    WaveFile::Header m_fileHeader;
    double m_positionMs = 0.0;
    double m_lengthMs = 0.0;
    uint32_t m_calls[kCallCount] = {};
    std::string m_lastError;
};

} // namespace ZUN
