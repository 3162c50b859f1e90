// The engine's sound device and the factory of its sound objects. The game creates one
// device at start and hands it to the sound library; without it the game's audio is off.
// The device records what the game asks (voices, listener, reverb) and advances its voices by
// the frame time, so that tests can follow the game's sound; a backend (SoundBackend.h) given
// to it makes that heard and reports the voices' states and the clock back.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ReverbConfigFile.h"

namespace ZUN {

class ISound;
class ISoundBackend;
class CXWaveBank;

// The device's parameter record.
struct SoundDeviceParams {
    bool m_bDisableSound = false; // sound switched off by the user's settings
};

// Where the game hears from. A vector that is not finite is ignored (the listener keeps the
// one it had) and counted.
class CSoundListener {
public:
    void SetPosition(float x, float y, float z) { Set(m_position, x, y, z); }
    void SetFront(float x, float y, float z) { Set(m_front, x, y, z); }
    void SetTop(float x, float y, float z) { Set(m_top, x, y, z); }
    void SetVelocity(float x, float y, float z) { Set(m_velocity, x, y, z); }
    const float* GetPosition() const { return m_position; }
    const float* GetFront() const { return m_front; }
    const float* GetTop() const { return m_top; }
    const float* GetVelocity() const { return m_velocity; }
    uint32_t GetIgnoredCount() const { return m_ignored; }

private:
    void Set(float* v, float x, float y, float z)
    {
        // x - x is 0 for every finite value and not-a-number for the rest.
        if ((x - x) != 0.0f || (y - y) != 0.0f || (z - z) != 0.0f) {
            ++m_ignored;
            return;
        }
        v[0] = x;
        v[1] = y;
        v[2] = z;
    }
    float m_position[3] = {};
    float m_front[3] = {0, 0, 1};
    float m_top[3] = {0, 1, 0};
    float m_velocity[3] = {};
    uint32_t m_ignored = 0;
};

class CSoundManager {
public:
    // Class ids of the sound objects.
    static constexpr uint32_t kClassSound2D = 0xD6B59453u;
    static constexpr uint32_t kClassSound3D = 0xBA447934u;
    static constexpr uint32_t kClassStream = 0x2858F895u;

    // Failures a test can make the device report.
    enum EFailure : uint32_t {
        kFailCreate = 1,   // Create returns null
        kFailBind = 2,     // binding by index or by file fails
        kFailOpen = 4,     // a stream's open fails
        kFailBankLoad = 8, // a wave bank does not load
    };

    CSoundManager();
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // The device the sound objects are created on (the last one constructed and still alive).
    static CSoundManager* GetCurrent();
    // A new sound object with one reference (released through ObjectRef), or null without a
    // device, for an unknown class id, or on an injected failure.
    static ISound* Create(uint32_t classId);
    // Sound objects and wave banks alive in the process: what is created must be released.
    static int GetLiveObjectCount();

    SoundDeviceParams& GetParams() { return m_params; }
    CSoundListener* GetListener() { return &m_listener; }
    // Whether sound output is available now (an unplugged output makes the game hold its
    // music); true from the start unless the backend lost its output.
    bool IsActive() const;
    void SetActive(bool active) { m_active = active; }

    // Reverb of the surroundings. The presets come from a reverb configuration file (format
    // in ReverbConfigFile.h), read whole through the engine file functions; a refused file
    // leaves the presets loaded before and says why (file, line, what was wrong).
    bool LoadReverbConfig(const char* path, std::string& o_error);
    const std::vector<ReverbPreset>& GetReverbPresets() const { return m_reverbPresets; }
    const std::string& GetReverbConfigPath() const { return m_reverbConfigPath; }
    const ReverbPreset* FindReverbPreset(uint64_t id) const;
    // The loaded preset the reverb plays now: null while it is off or its id names none.
    const ReverbPreset* GetActiveReverb() const { return m_reverbOn ? FindReverbPreset(m_reverbPreset) : nullptr; }
    void DisableReverb() { m_reverbOn = false; }
    void SelectReverbPreset(uint64_t id)
    {
        m_reverbOn = true;
        m_reverbPreset = id;
    }
    void SetReverbVolume(float volume) { m_reverbVolume = volume; }
    void SetReverbValue(float value) { m_reverbValue = value; }
    bool IsReverbOn() const { return m_reverbOn; }
    uint64_t GetReverbPreset() const { return m_reverbPreset; }
    float GetReverbVolume() const { return m_reverbVolume; }
    float GetReverbValue() const { return m_reverbValue; }

    // The frame's end: every voice moves on by `ms` (through the backend when there is one).
    void Advance(uint32_t ms);
    // The device clock: the sum of the frames' times, or the backend's own clock.
    uint64_t GetClockMs() const;

    // The backend that makes the device heard; null: recording only. Voices alive when it is
    // set are handed to it.
    void SetBackend(std::unique_ptr<ISoundBackend> backend);
    ISoundBackend* GetBackend() const { return m_backend.get(); }
    // The factory the program chose for its devices (SoundBackend.h), kept process-wide so
    // that the engine that makes the device can ask it; empty: recording only.
    static void SetBackendFactory(std::function<std::unique_ptr<ISoundBackend>(int, std::string&)> factory);
    static const std::function<std::unique_ptr<ISoundBackend>(int, std::string&)>& GetBackendFactory();

    // Values the device corrected or ignored (volume, ratio, level out of range or not a
    // number, non-finite positions, bad distances), voices' and the listener's.
    uint32_t GetCorrectionCount() const { return m_corrections + m_listener.GetIgnoredCount(); }
    void CountCorrection() { ++m_corrections; }
    // A bank is being freed: the backends of every device let go of what came from it.
    static void OnBankReleased(const CXWaveBank* bank);

    void SetFailures(uint32_t failures) { m_failures = failures; }
    uint32_t GetFailures() const { return m_failures; }

    // The voices alive on this device, in creation order.
    const std::vector<ISound*>& GetVoices() const { return m_voices; }

private:
    friend class ISound;
    void Attach(ISound* voice);
    void Detach(ISound* voice);

    std::unique_ptr<ISoundBackend> m_backend;
    SoundDeviceParams m_params;
    CSoundListener m_listener;
    std::vector<ISound*> m_voices;
    std::vector<ReverbPreset> m_reverbPresets;
    std::string m_reverbConfigPath;
    CSoundManager* m_previous = nullptr;
    uint64_t m_reverbPreset = 0;
    uint64_t m_clockMs = 0;
    float m_reverbVolume = 1.0f;
    float m_reverbValue = 0.0f;
    uint32_t m_failures = 0;
    uint32_t m_corrections = 0;
    bool m_active = true;
    bool m_reverbOn = false;
};

namespace SoundDevice {
// Live-object bookkeeping of the sound objects and banks.
void CountObject(int delta);
// Reads the first `limit` bytes of a game file through the engine file functions (at most
// `limit`, fewer when the file is shorter) and its size; false with a message.
bool ReadFileStart(const char* path, size_t limit, std::vector<uint8_t>& o_bytes, uint64_t& o_size,
                   std::string& o_error);
} // namespace SoundDevice

} // namespace ZUN
