// The sound device heard through OpenAL: the game's voices played on at most 64 sources (the
// loudest by gain × level; the rest run a virtual clock and resume there), placed around the
// listener, streams fed from a thread of the backend's own, the surroundings' reverb through
// the effects extension when the output has it. On a loopback device the backend mixes exactly
// each frame's time and keeps the mix (a capture), with no audio hardware and the same result
// on every run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SoundBackend.h"

namespace ZUN {

class OpenAlSoundBackend : public ISoundBackend {
public:
    struct Options {
        // Sources at most; 0 or above 64: 64.
        int voices = 0;
        // Mix through a loopback device instead of the output (no audio hardware), at
        // `sampleRate`, 16-bit stereo, keeping the mix.
        bool loopback = false;
        uint32_t sampleRate = 48000;
        // The WAV file the loopback mix is written to as it goes (valid after every frame);
        // empty: kept in memory.
        std::string capturePath;
        // Where each frame's voices are listed (CSV); empty: no trace.
        std::string tracePath;
    };
    static constexpr int kMaxSources = 64;
    // Stream buffers: 4 of a quarter second.
    static constexpr int kStreamBuffers = 4;
    static constexpr uint32_t kStreamBufferDivisor = 4;
    // A lost output is tried again this often.
    static constexpr uint32_t kReopenMs = 2000;

    // The backend on the output (or the loopback device), or null with the reason: no OpenAL
    // device, no loopback extension, no context.
    static std::unique_ptr<OpenAlSoundBackend> Create(const Options& options, std::string& o_reason);
    ~OpenAlSoundBackend() override;
    OpenAlSoundBackend(const OpenAlSoundBackend&) = delete;
    OpenAlSoundBackend& operator=(const OpenAlSoundBackend&) = delete;

    const char* GetName() const override;
    void OnVoiceCreated(ISound* voice) override;
    void OnVoiceDestroyed(ISound* voice) override;
    void OnVoiceCall(ISound* voice, ISound::ECall call) override;
    void OnBankReleased(const CXWaveBank* bank) override;
    void Advance(CSoundManager& device, uint32_t ms) override;
    uint64_t GetClockMs() const override;
    bool IsActive() const override;
    // The AL errors (GetAlErrorCount).
    uint32_t GetErrorCount() const override;

    // What tests, traces and the start-up report read.
    int GetSourceLimit() const;
    // Sources playing a voice now.
    int GetSourcesInUse() const;
    // Whether a voice holds a source now (a playing voice without one runs virtually).
    bool HasSource(const ISound* voice) const;
    // AL and ALC errors seen since the start (none is expected).
    uint32_t GetAlErrorCount() const;
    bool HasReverb() const;
    // The output's latency as the device reports it; -1 when it does not.
    double GetOutputLatencyMs() const override;
    uint32_t GetSampleRate() const;
    // The loopback mix so far when it goes to no file: interleaved stereo frames.
    std::vector<int16_t> GetCapture() const;
    // Makes the backend behave as when its output was unplugged (tests of the lost output).
    void DropOutput();

private:
    struct Impl;
    explicit OpenAlSoundBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace ZUN
