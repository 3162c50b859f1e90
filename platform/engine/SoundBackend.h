// What makes the sound device heard: the device hands its backend every voice operation, and
// at each frame's end the listener, the reverb and the frame's time; the backend reports back
// each voice's state and position and keeps the device clock. Without a backend the device
// records only, with the same value rules.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Sound.h"

namespace ZUN {

class CSoundManager;
class CXWaveBank;

class ISoundBackend {
public:
    virtual ~ISoundBackend() = default;
    // A short name for the start-up report ("openal", "openal capture" ...).
    virtual const char* GetName() const = 0;

    // A voice was made on the device (its class id tells 2D, 3D and streams apart; the voice
    // is not yet whole: only its id may be read) or is being freed.
    virtual void OnVoiceCreated(ISound* voice) = 0;
    virtual void OnVoiceDestroyed(ISound* voice) = 0;
    // A voice operation ran; the voice's values are already the ruled ones.
    virtual void OnVoiceCall(ISound* voice, ISound::ECall call) = 0;
    // A bank is being freed: what the backend made from its entries goes with it.
    virtual void OnBankReleased(const CXWaveBank* bank) = 0;

    // The frame's end: `ms` of the game's time went by. The backend takes the listener and
    // the reverb from the device, moves its output on and reports each voice's state and
    // position through ISound::SetPlayback.
    virtual void Advance(CSoundManager& device, uint32_t ms) = 0;
    // The device clock in milliseconds.
    virtual uint64_t GetClockMs() const = 0;
    // Whether the output is there (an unplugged output is not).
    virtual bool IsActive() const = 0;
    // Errors the sound library reported since the start (none is expected).
    virtual uint32_t GetErrorCount() const { return 0; }
    // The output's latency in milliseconds as the device reports it; -1 when it reports none.
    virtual double GetOutputLatencyMs() const { return -1.0; }
};

// Makes the backend the program asked for, or null with the reason (the device then records
// only). `voices` is the player's voice setting, 0 for the default.
using SoundBackendFactory = std::function<std::unique_ptr<ISoundBackend>(int voices, std::string& o_reason)>;

} // namespace ZUN
