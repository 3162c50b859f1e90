// The device side of voice chat: the microphone and speaker opened through the online kit's
// voice module, a ring of captured packets waiting to be sent and a ring of received packets
// waiting to be played, and the devices followed as they are unplugged and plugged again.
// The online service thread steps it; the voice chat control moves packets in and out from
// the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "libs/network/service/IGS_Task.h"
#include "platform/engine/Threads.h"

namespace OnlineKit {
class VoiceDevice;
class VoiceKit;
}

namespace GameSpy {

struct GSVoicePacket {
    static constexpr uint32_t kMaxData = 128;
    // One packet on the wire: length byte, frame stamp (little-endian), the voice.
    static constexpr uint32_t kHeaderBytes = 3;
    uint64_t m_uiSenderId = 0;
    uint8_t m_uiLength = 0;
    uint16_t m_uiFrameStamp = 0;
    uint8_t m_aData[kMaxData] = {};
};

struct GSVoiceDevice {
    enum EType : int32_t { kStopped = 0, kCapture = 1, kPlayback = 2, kBoth = 3 };
    uint8_t m_aId[16] = {};
    OnlineKit::VoiceDevice* m_pHandle = nullptr;
    int32_t m_iType = kStopped;
    char m_szName[64] = {};
};

// Rings, locks and devices.
struct GSVoiceState {
    static constexpr uint32_t kRingSize = 32;
    GSVoicePacket m_aCapture[kRingSize];
    GSVoicePacket m_aPlayback[kRingSize];
    ZUN::CRITICAL_SECTION m_oPlaybackLock;
    ZUN::CRITICAL_SECTION m_oCaptureLock;
    ZUN::CRITICAL_SECTION m_oDeviceLock;
    float m_fRecheckTimer = 0.0f;
    GSVoiceDevice m_oCaptureDevice;
    GSVoiceDevice m_oPlaybackDevice;
    int32_t m_iUnplugged = 0;
    bool m_bLoopback = false;

    GSVoiceState();
    ~GSVoiceState();
    GSVoiceState(const GSVoiceState&) = delete;
    GSVoiceState& operator=(const GSVoiceState&) = delete;
};

class GSVoiceManager : public IGS_Task {
public:
    static constexpr int32_t kSampleRate = 8000;
    static constexpr int32_t kCodecSetting = 4;
    static constexpr float kRecheckSeconds = 6.0f;
    static constexpr uint32_t kMaxListed = 10;

    // The process's manager, registered with the online service when there is one.
    static GSVoiceManager* Create();
    static void Destroy();
    static GSVoiceManager* GetInstance() { return s_pInstance; }

    GSVoiceManager();
    ~GSVoiceManager() override;

    // Settings from the launcher.
    void SetPreferredDevices(const uint8_t capture[16], const uint8_t playback[16], float threshold);
    void SetVolumes(float capture, float playback);

    // Main thread.
    void RequestStart();
    void RequestStop();
    void ResetRings();
    bool HasCapturedData();
    bool HasCaptureDevice();
    bool HasPlaybackDevice();
    // Whole packets in capture order while the next one fits; answers the bytes written.
    uint32_t ReadCaptured(uint8_t* buffer, uint32_t room);
    // Packets of the data into the playback ring while it has room; answers the bytes taken.
    // A packet announcing more than 128 bytes, or cut short, ends the delivery: the bytes
    // from it on are taken (and dropped) so that nothing of it is tried again.
    uint32_t QueuePlayback(const uint8_t* data, uint32_t length, uint64_t senderId);
    void SetLoopback(bool loopback);

    // The service step: requests honoured, then the voice module's work. Always 2 (running).
    int32_t Update() override;
    void Complete() override {}
    // The voice module: a device disappeared.
    void OnDeviceUnplugged(OnlineKit::VoiceDevice* device);

    bool IsActive() const { return m_bActive; }
    float GetCaptureIntervalFactor() const { return m_fCaptureFactor; }
    const GSVoiceDevice& GetCaptureDevice() const { return m_pState->m_oCaptureDevice; }
    const GSVoiceDevice& GetPlaybackDevice() const { return m_pState->m_oPlaybackDevice; }
    OnlineKit::VoiceKit* GetKit() const { return m_pKit.get(); }
    // One step of the voice module's clock (the service step measures it itself).
    void Tick(float dt);
    void CheckDevices();

private:
    void Start();
    void Stop();
    void Capture();
    void PlayQueued();
    void CloseDevices(bool full);
    bool OpenCaptureDevice(const uint8_t id[16], int32_t type);
    bool OpenPlaybackDevice(const uint8_t id[16]);

    std::unique_ptr<GSVoiceState> m_pState;
    std::unique_ptr<OnlineKit::VoiceKit> m_pKit;
    float m_fCaptureTimer = 0.0f;
    float m_fLastTime = 0.0f;
    bool m_bActive = false;
    bool m_bStartRequested = false;
    bool m_bStopRequested = false;
    float m_fCaptureFactor = 1.0f;
    uint32_t m_uiPlaybackRead = 0, m_uiPlaybackCount = 0;
    uint32_t m_uiCaptureRead = 0, m_uiCaptureCount = 0;
    int32_t m_iSamplesPerFrame = 0, m_iEncodedFrameSize = 0, m_iBitsPerSecond = 0;
    float m_fCaptureThreshold = 0.1f;
    float m_fPlaybackVolume = 1.0f, m_fCaptureVolume = 1.0f;
    uint8_t m_aPreferredCapture[16] = {};
    uint8_t m_aPreferredPlayback[16] = {};

    static GSVoiceManager* s_pInstance;
};

} // namespace GameSpy
