// The online kit's voice module as the launcher's voice set-up uses it: devices listed by
// kind, opened for capture or playback, a per-device volume and activation threshold, and
// packets captured with their level and played back. Headless machines have no devices;
// tests give the kit a scripted set (a microphone that captures given packets, a
// loudspeaker that records what it plays).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace OnlineKit {

// Device kinds (bits).
constexpr int kVoiceCapture = 1;
constexpr int kVoicePlayback = 2;
constexpr uint32_t kVoicePacketBytes = 1024;

struct VoiceDeviceInfo {
    uint8_t id[16] = {};
    char name[64] = {};
    int kinds = 0; // kVoiceCapture and/or kVoicePlayback
};

// One captured packet: its bytes, frame stamp and level (0 to 1).
struct VoicePacket {
    std::vector<uint8_t> bytes;
    uint16_t frameStamp = 0;
    float volume = 0.0f;
};

// What a scripted machine offers.
struct ScriptedVoiceDevices {
    std::vector<VoiceDeviceInfo> devices;
    // The start-up and codec calls succeed unless told otherwise.
    bool startupFails = false;
    bool codecFails = false;
    // Packets each capture device will capture (by device index), and what each playback
    // device played.
    std::vector<std::deque<VoicePacket>> toCapture;
    std::vector<std::vector<VoicePacket>> played;
};

class VoiceDevice;

class VoiceKit {
public:
    // The scripted devices every kit made from now on sees; none: the machine's own (none
    // headless).
    static void SetScriptedDevices(std::shared_ptr<ScriptedVoiceDevices> devices);

    VoiceKit();
    ~VoiceKit();
    VoiceKit(const VoiceKit&) = delete;
    VoiceKit& operator=(const VoiceKit&) = delete;

    // 1 started.
    int Startup(void* window);
    void SetSampleRate(int rate) { m_iSampleRate = rate; }
    // 1 set.
    int SetCodec(int codec);
    void Cleanup();
    bool IsStarted() const { return m_bStarted; }
    // Fills at most max devices of the kinds asked; answers how many.
    int ListDevices(VoiceDeviceInfo* out, int max, int kinds) const;
    // Opens a device by identifier for one kind; none when there is no such device.
    VoiceDevice* NewDevice(const uint8_t id[16], int kind);
    void StartDevice(VoiceDevice* device, int kind);
    void StopDevice(VoiceDevice* device, int kind);
    void FreeDevice(VoiceDevice* device);
    // Volumes are kept within 0 to 1.
    void SetDeviceVolume(VoiceDevice* device, int kind, float volume);
    float GetDeviceVolume(const VoiceDevice* device, int kind) const;
    void SetCaptureThreshold(VoiceDevice* device, float threshold);
    float GetCaptureThreshold(const VoiceDevice* device) const;
    bool IsDeviceStarted(const VoiceDevice* device, int kind) const;
    int AvailableCaptureBytes(const VoiceDevice* device) const;
    // 1 captured: the packet's bytes (at most kVoicePacketBytes) into buffer, its length,
    // frame stamp and level.
    int CapturePacket(VoiceDevice* device, uint8_t* buffer, int* length, uint16_t* frameStamp, float* volume);
    void PlayPacket(VoiceDevice* device, const uint8_t* packet, int length, int source, uint16_t frameStamp, bool muted);
    void Think() { ++m_uiThinks; }
    uint32_t ThinkCount() const { return m_uiThinks; }
    size_t OpenDeviceCount() const { return m_aDevices.size(); }

private:
    std::shared_ptr<ScriptedVoiceDevices> m_pScript;
    std::vector<std::unique_ptr<VoiceDevice>> m_aDevices;
    bool m_bStarted = false;
    int m_iSampleRate = 0;
    uint32_t m_uiThinks = 0;
};

} // namespace OnlineKit
