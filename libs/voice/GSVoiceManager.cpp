// The voice devices, their rings and the device checks.
#include "libs/voice/GSVoiceManager.h"

#include <algorithm>
#include <cstring>

#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/service/GS_System.h"
#include "platform/onlinekit/VoiceKit.h"

namespace GameSpy {

namespace {

// Holds one of the state's locks for a scope.
class ScopedLock {
public:
    // Keeps a reference to the section, which must outlive the scope. Copying is deleted below
    // because a copy would leave the section a second time.
    explicit ScopedLock(ZUN::CRITICAL_SECTION& cs) : m_cs(cs) { ZUN::EnterCriticalSection(&m_cs); }
    ~ScopedLock() { ZUN::LeaveCriticalSection(&m_cs); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    ZUN::CRITICAL_SECTION& m_cs;
};

// What the kit lists of one kind: the candidate is the preferred device, else the first.
struct Listed {
    OnlineKit::VoiceDeviceInfo devices[GSVoiceManager::kMaxListed];
    int count = 0;
    const OnlineKit::VoiceDeviceInfo* candidate = nullptr;
    bool candidateIsPreferred = false;
};

// Leaves the candidate null when the kit lists nothing, so callers test count before they use it.
// The candidate points into out.devices and is valid as long as out is.
void ListKind(OnlineKit::VoiceKit& kit, int kind, const uint8_t preferred[16], Listed& out)
{
    out.count = kit.ListDevices(out.devices, int(GSVoiceManager::kMaxListed), kind);
    if (out.count <= 0) return;
    out.candidate = &out.devices[0];
    for (int i = 0; i < out.count; ++i)
        if (std::memcmp(out.devices[i].id, preferred, 16) == 0) {
            out.candidate = &out.devices[i];
            // CheckDevices opens a device just when this is set; the fallback to the first listed
            // one is not enough.
            out.candidateIsPreferred = true;
            break;
        }
}

// Compares the name as well as the id, so an open entry must have its name filled in before the
// next check, or it counts as another device.
bool SameDevice(const GSVoiceDevice& open, const OnlineKit::VoiceDeviceInfo& listed)
{
    return std::memcmp(open.m_aId, listed.id, 16) == 0 &&
           std::strncmp(open.m_szName, listed.name, sizeof(open.m_szName)) == 0;
}

// The division is done in double, because a float holds whole numbers exactly just up to 16777216,
// which is under 17 seconds of microseconds.
float NowSeconds() { return float(double(PerformanceClock::NowMicroseconds()) / 1000000.0); }

} // namespace

GSVoiceState::GSVoiceState()
{
    // One lock for the playback ring, one for the capture ring and the loopback flag, one for the
    // device entries and the start and stop requests.
    ZUN::InitializeCriticalSection(&m_oPlaybackLock);
    ZUN::InitializeCriticalSection(&m_oCaptureLock);
    ZUN::InitializeCriticalSection(&m_oDeviceLock);
}

GSVoiceState::~GSVoiceState()
{
    ZUN::DeleteCriticalSection(&m_oDeviceLock);
    ZUN::DeleteCriticalSection(&m_oCaptureLock);
    ZUN::DeleteCriticalSection(&m_oPlaybackLock);
}

GSVoiceManager* GSVoiceManager::s_pInstance = nullptr;

GSVoiceManager* GSVoiceManager::Create()
{
    // A repeated call returns the existing manager and does not register it again.
    if (s_pInstance) return s_pInstance;
    s_pInstance = new GSVoiceManager;
    if (CGS_System* service = CGS_System::GetInstance()) service->AddHelper(s_pInstance);
    return s_pInstance;
}

void GSVoiceManager::Destroy()
{
    if (!s_pInstance) return;
    // Taken off the service's list before the delete, so the service keeps no pointer to a dead
    // helper.
    if (CGS_System* service = CGS_System::GetInstance()) service->RemoveHelper(s_pInstance);
    delete s_pInstance;
    s_pInstance = nullptr;
}

GSVoiceManager::GSVoiceManager() : m_pState(std::make_unique<GSVoiceState>()), m_pKit(std::make_unique<OnlineKit::VoiceKit>())
{
}

GSVoiceManager::~GSVoiceManager()
{
    // The body of a destructor runs before the members go, so kit and state still exist while the
    // devices are closed.
    Stop();
}

void GSVoiceManager::SetPreferredDevices(const uint8_t capture[16], const uint8_t playback[16], float threshold)
{
    ScopedLock lock(m_pState->m_oDeviceLock);
    // A null id keeps the earlier choice, while the threshold is replaced in any case. It reaches
    // a device when OpenCaptureDevice runs, so one already open keeps its old value.
    if (capture) std::memcpy(m_aPreferredCapture, capture, 16);
    if (playback) std::memcpy(m_aPreferredPlayback, playback, 16);
    m_fCaptureThreshold = threshold;
}

void GSVoiceManager::SetVolumes(float capture, float playback)
{
    // The volumes are just stored here and applied when a device is opened.
    m_fCaptureVolume = capture;
    m_fPlaybackVolume = playback;
}

// Leaves a note for the next Update, which does the work with the kit. Start and stop requests
// cancel each other, so the latest one counts.
void GSVoiceManager::RequestStart()
{
    ScopedLock lock(m_pState->m_oDeviceLock);
    m_bStartRequested = true;
    m_bStopRequested = false;
}

void GSVoiceManager::RequestStop()
{
    ScopedLock lock(m_pState->m_oDeviceLock);
    m_bStopRequested = true;
    m_bStartRequested = false;
}

// Zeroing position and count is enough, as slots outside the count are not read. The first lock is
// released before the second is taken, so the two ring locks are not held together.
void GSVoiceManager::ResetRings()
{
    {
        ScopedLock lock(m_pState->m_oPlaybackLock);
        m_uiPlaybackRead = m_uiPlaybackCount = 0;
    }
    ScopedLock lock(m_pState->m_oCaptureLock);
    m_uiCaptureRead = m_uiCaptureCount = 0;
}

bool GSVoiceManager::HasCapturedData()
{
    ScopedLock lock(m_pState->m_oCaptureLock);
    return m_uiCaptureCount > 0;
}

bool GSVoiceManager::HasCaptureDevice()
{
    ScopedLock lock(m_pState->m_oDeviceLock);
    return m_pState->m_oCaptureDevice.m_pHandle != nullptr;
}

bool GSVoiceManager::HasPlaybackDevice()
{
    ScopedLock lock(m_pState->m_oDeviceLock);
    return m_pState->m_oPlaybackDevice.m_pHandle != nullptr;
}

// Packs waiting packets as a length byte, the frame stamp with its low byte first, then the data.
// Just whole packets are written: with two of 10 data bytes and room for 20, the first takes 13,
// the second would end at 26, so 13 is returned and the second stays queued.
uint32_t GSVoiceManager::ReadCaptured(uint8_t* buffer, uint32_t room)
{
    if (!buffer) return 0;
    ScopedLock lock(m_pState->m_oCaptureLock);
    uint32_t written = 0;
    while (m_uiCaptureCount > 0) {
        const GSVoicePacket& p = m_pState->m_aCapture[m_uiCaptureRead];
        const uint32_t size = GSVoicePacket::kHeaderBytes + p.m_uiLength;
        if (written + size > room) break;
        buffer[written] = p.m_uiLength;
        buffer[written + 1] = uint8_t(p.m_uiFrameStamp);
        buffer[written + 2] = uint8_t(p.m_uiFrameStamp >> 8);
        std::memcpy(buffer + written + 3, p.m_aData, p.m_uiLength);
        written += size;
        m_uiCaptureRead = (m_uiCaptureRead + 1) % GSVoiceState::kRingSize;
        --m_uiCaptureCount;
    }
    return written;
}

// Reads the layout ReadCaptured writes and returns the bytes used up. A result below length means
// the ring was full, and the caller may offer the rest again from that point.
uint32_t GSVoiceManager::QueuePlayback(const uint8_t* data, uint32_t length, uint64_t senderId)
{
    if (!data) return 0;
    ScopedLock lock(m_pState->m_oPlaybackLock);
    uint32_t used = 0;
    while (used < length && m_uiPlaybackCount < GSVoiceState::kRingSize) {
        // The header size is tested before it is added to the announced length. With 5 bytes left
        // and a length byte of 4, the packet would need 7 and counts as broken. Packets queued
        // before it stay queued.
        const uint32_t left = length - used;
        if (left < GSVoicePacket::kHeaderBytes || data[used] > GSVoicePacket::kMaxData ||
            left < GSVoicePacket::kHeaderBytes + data[used])
            return length; // a broken packet: it and the rest of the delivery are dropped
        // The free slot lies count places after the read position, wrapping at the end. The loop
        // condition rules out a full ring, so no waiting packet is overwritten.
        GSVoicePacket& p = m_pState->m_aPlayback[(m_uiPlaybackRead + m_uiPlaybackCount) % GSVoiceState::kRingSize];
        p.m_uiSenderId = senderId;
        p.m_uiLength = data[used];
        // Low byte first: 0x34 followed by 0x12 gives 0x1234.
        p.m_uiFrameStamp = uint16_t(data[used + 1] | (data[used + 2] << 8));
        std::memcpy(p.m_aData, data + used + 3, p.m_uiLength);
        used += GSVoicePacket::kHeaderBytes + p.m_uiLength;
        ++m_uiPlaybackCount;
    }
    return used;
}

void GSVoiceManager::SetLoopback(bool loopback)
{
    // Capture reads this flag under the same lock.
    ScopedLock lock(m_pState->m_oCaptureLock);
    m_pState->m_bLoopback = loopback;
}

// Carries out the requests noted since the last call, then runs the kit and the timers. The flags
// are copied and cleared under one lock, so a request arriving afterwards waits for the next call
// and is not lost.
int32_t GSVoiceManager::Update()
{
    bool start = false, stop = false;
    {
        ScopedLock lock(m_pState->m_oDeviceLock);
        start = m_bStartRequested;
        stop = m_bStopRequested;
        m_bStartRequested = m_bStopRequested = false;
    }
    if (start) {
        Start();
        // Devices are looked for at once, without waiting for the recheck timer.
        CheckDevices();
    }
    if (stop) Stop();
    if (m_bActive) {
        m_pKit->Think();
        const float now = NowSeconds();
        const float dt = now - m_fLastTime;
        m_fLastTime = now;
        Tick(dt);
    }
    return 2;
}

void GSVoiceManager::Start()
{
    if (m_bActive) return;
    m_pKit->Startup(nullptr);
    m_pKit->SetSampleRate(kSampleRate);
    m_pKit->SetCodec(kCodecSetting);
    // Speex at 8000 samples per second: 20 ms frames.
    m_iSamplesPerFrame = kSampleRate / 50;
    // Without this, the first step after a restart would include all the time the manager stood
    // still.
    m_fLastTime = NowSeconds();
    m_bActive = true;
}

void GSVoiceManager::Stop()
{
    if (!m_bActive) return;
    m_bActive = false;
    // Devices are freed before the kit is cleaned up, since their handles come from it.
    CloseDevices(true);
    m_pKit->Cleanup();
}

void GSVoiceManager::Tick(float dt)
{
    m_pState->m_fRecheckTimer += dt;
    // The check runs before the handles are tested, so a device opened here is used in this same
    // tick and one closed here is not.
    if (m_pState->m_fRecheckTimer >= kRecheckSeconds) {
        m_pState->m_fRecheckTimer = 0.0f;
        CheckDevices();
    }
    if (m_pState->m_oPlaybackDevice.m_pHandle) PlayQueued();
    if (m_pState->m_oCaptureDevice.m_pHandle) {
        m_fCaptureTimer += dt;
        // The factor counts steps of 5 ms: at 4 the interval is 20 ms. The timer restarts from
        // zero, so a long tick yields one packet and not several.
        if (m_fCaptureTimer >= m_fCaptureFactor * 5.0f / 1000.0f) {
            Capture();
            m_fCaptureTimer = 0.0f;
        }
    }
}

void GSVoiceManager::Capture()
{
    // The kit may hand over up to its own packet size; only packets a ring slot holds count.
    uint8_t buffer[OnlineKit::kVoicePacketBytes];
    // Goes in as the room offered and comes back as the size of the packet.
    int length = int(GSVoicePacket::kMaxData);
    uint16_t stamp = 0;
    float level = 0.0f;
    const bool got = m_pKit->CapturePacket(m_pState->m_oCaptureDevice.m_pHandle, buffer, &length, &stamp, &level) == 1;
    if (!got || length < 0 || uint32_t(length) > GSVoicePacket::kMaxData) {
        // Without a usable packet the interval halves, from 100 ms to 50, 25 and so on, but not
        // below 5, so new speech is picked up soon.
        m_fCaptureFactor = std::max(1.0f, m_fCaptureFactor / 2.0f);
        return;
    }
    // While voice flows the interval grows 5, 10, 20, 40, 80 ms and then stays at 100.
    m_fCaptureFactor *= 2.0f;
    if (m_fCaptureFactor * 5.0f > 100.0f) m_fCaptureFactor = 20.0f;
    ScopedLock lock(m_pState->m_oCaptureLock);
    // Loopback plays the packet locally in addition to queuing it.
    if (m_pState->m_bLoopback && m_pState->m_oPlaybackDevice.m_pHandle)
        m_pKit->PlayPacket(m_pState->m_oPlaybackDevice.m_pHandle, buffer, length, 0, stamp, false);
    GSVoicePacket& p = m_pState->m_aCapture[(m_uiCaptureRead + m_uiCaptureCount) % GSVoiceState::kRingSize];
    p.m_uiSenderId = 0;
    p.m_uiLength = uint8_t(length);
    p.m_uiFrameStamp = stamp;
    std::memcpy(p.m_aData, buffer, size_t(length));
    // In a full ring the slot just written was the oldest packet, so the read position moves on
    // and the count stays. The newest voice is kept here, whereas QueuePlayback refuses new
    // packets when full.
    if (m_uiCaptureCount == GSVoiceState::kRingSize)
        m_uiCaptureRead = (m_uiCaptureRead + 1) % GSVoiceState::kRingSize;
    else
        ++m_uiCaptureCount;
}

// Empties the whole ring in order of arrival, holding the lock, so QueuePlayback waits until the
// kit has taken the packets.
void GSVoiceManager::PlayQueued()
{
    ScopedLock lock(m_pState->m_oPlaybackLock);
    while (m_uiPlaybackCount > 0) {
        const GSVoicePacket& p = m_pState->m_aPlayback[m_uiPlaybackRead];
        if (p.m_uiLength > GSVoicePacket::kMaxData) break;
        m_pKit->PlayPacket(m_pState->m_oPlaybackDevice.m_pHandle, p.m_aData, p.m_uiLength, int(p.m_uiSenderId),
                           p.m_uiFrameStamp, false);
        m_uiPlaybackRead = (m_uiPlaybackRead + 1) % GSVoiceState::kRingSize;
        --m_uiPlaybackCount;
    }
}

// Compares what is open with what the kit lists, and on a change closes everything and opens the
// wanted devices again. "Changed" means the present state must go; "found" means there is a device
// to open. A change without a find just closes, and a later check can open again.
void GSVoiceManager::CheckDevices()
{
    GSVoiceState& s = *m_pState;
    Listed capture;
    ListKind(*m_pKit, OnlineKit::kVoiceCapture, m_aPreferredCapture, capture);
    bool captureChanged = false, captureFound = false;
    if (capture.count <= 0) {
        captureChanged = s.m_oCaptureDevice.m_pHandle != nullptr;
    } else if (!(s.m_oCaptureDevice.m_pHandle && SameDevice(s.m_oCaptureDevice, *capture.candidate)) &&
               capture.candidateIsPreferred) {
        captureChanged = captureFound = true;
    }
    // After an unplug, the check that first finds a new preferred capture device just uses up the
    // mark, and the following one opens it. Until then playback is not looked at either.
    if (s.m_iUnplugged > 0) {
        if (captureFound) --s.m_iUnplugged;
        return;
    }
    Listed playback;
    ListKind(*m_pKit, OnlineKit::kVoicePlayback, m_aPreferredPlayback, playback);
    bool playbackChanged = false, playbackFound = false;
    if (playback.count <= 0) {
        playbackChanged = s.m_oPlaybackDevice.m_pHandle != nullptr;
    } else if (!s.m_oPlaybackDevice.m_pHandle && playback.candidateIsPreferred) {
        // Playback counts as changed when nothing is open, so an open playback device is not
        // swapped for another while the list has entries.
        playbackChanged = playbackFound = true;
    }
    if (!captureChanged && !playbackChanged) return;

    uint8_t captureId[16] = {}, playbackId[16] = {};
    if (captureFound) std::memcpy(captureId, capture.candidate->id, 16);
    if (playbackFound) std::memcpy(playbackId, playback.candidate->id, 16);
    // Just one side changed, but both are about to be closed. The id of the side that stays is
    // carried over so that it is opened again; the other branch does the same for capture.
    if (captureFound && !playbackFound && !playbackChanged && s.m_oPlaybackDevice.m_pHandle) {
        playbackFound = true;
        std::memcpy(playbackId, s.m_oPlaybackDevice.m_aId, 16);
    } else if (!captureChanged && !captureFound && playbackFound && s.m_oCaptureDevice.m_pHandle) {
        captureFound = true;
        std::memcpy(captureId, s.m_oCaptureDevice.m_aId, 16);
    }
    CloseDevices(true);

    const char* captureName = captureFound && capture.candidate ? capture.candidate->name : "";
    // One device for both directions is opened once, and both entries then share its handle.
    // CloseDevices recognises this by comparing the handles.
    if (captureFound && playbackFound && std::memcmp(captureId, playbackId, 16) == 0) {
        if (OpenCaptureDevice(captureId, GSVoiceDevice::kBoth)) {
            ScopedLock lock(s.m_oDeviceLock);
            // SameDevice compares this name at the next check; without it the device would look
            // new and be reopened each time.
            std::snprintf(s.m_oCaptureDevice.m_szName, sizeof(s.m_oCaptureDevice.m_szName), "%s", captureName);
            s.m_oPlaybackDevice = s.m_oCaptureDevice;
        }
    } else {
        if (playbackFound && !OpenPlaybackDevice(playbackId)) {
            // If either side fails to open, both are given up, and a later check begins again from
            // nothing.
            CloseDevices(true);
            return;
        }
        if (captureFound) {
            if (!OpenCaptureDevice(captureId, GSVoiceDevice::kCapture)) {
                CloseDevices(true);
                return;
            }
            ScopedLock lock(s.m_oDeviceLock);
            std::snprintf(s.m_oCaptureDevice.m_szName, sizeof(s.m_oCaptureDevice.m_szName), "%s", captureName);
        }
    }
}

bool GSVoiceManager::OpenCaptureDevice(const uint8_t id[16], int32_t type)
{
    OnlineKit::VoiceDevice* handle = nullptr;
    {
        ScopedLock lock(m_pState->m_oDeviceLock);
        handle = m_pKit->NewDevice(id, type);
        GSVoiceDevice& d = m_pState->m_oCaptureDevice;
        // The entry is cleared before the handle is tested, so a failed open leaves an empty entry
        // and not the previous device.
        d = GSVoiceDevice{};
        if (!handle) return false;
        std::memcpy(d.m_aId, id, 16);
        d.m_pHandle = handle;
        d.m_iType = type;
    }
    // The lock is released by now; the calls use the local handle.
    m_pKit->SetCaptureThreshold(handle, m_fCaptureThreshold);
    m_pKit->StartDevice(handle, type);
    m_pKit->SetDeviceVolume(handle, OnlineKit::kVoiceCapture, m_fCaptureVolume);
    // A device opened for both directions gets its playback volume here, as OpenPlaybackDevice is
    // not called for it.
    if (type == GSVoiceDevice::kBoth) m_pKit->SetDeviceVolume(handle, OnlineKit::kVoicePlayback, m_fPlaybackVolume);
    return true;
}

bool GSVoiceManager::OpenPlaybackDevice(const uint8_t id[16])
{
    OnlineKit::VoiceDevice* handle = nullptr;
    {
        ScopedLock lock(m_pState->m_oDeviceLock);
        handle = m_pKit->NewDevice(id, GSVoiceDevice::kPlayback);
        GSVoiceDevice& d = m_pState->m_oPlaybackDevice;
        d = GSVoiceDevice{};
        if (!handle) return false;
        std::memcpy(d.m_aId, id, 16);
        d.m_pHandle = handle;
        d.m_iType = GSVoiceDevice::kPlayback;
    }
    m_pKit->StartDevice(handle, GSVoiceDevice::kPlayback);
    m_pKit->SetDeviceVolume(handle, OnlineKit::kVoicePlayback, m_fPlaybackVolume);
    return true;
}

void GSVoiceManager::CloseDevices(bool full)
{
    GSVoiceState& s = *m_pState;
    // Worked out before anything is stopped. A shared handle is freed once, through the playback
    // entry below, because freeing it here as well would release it twice.
    const bool shared = s.m_oCaptureDevice.m_pHandle && s.m_oCaptureDevice.m_pHandle == s.m_oPlaybackDevice.m_pHandle;
    if (s.m_oCaptureDevice.m_pHandle) {
        m_pKit->StopDevice(s.m_oCaptureDevice.m_pHandle, s.m_oCaptureDevice.m_iType);
        s.m_oCaptureDevice.m_iType = GSVoiceDevice::kStopped;
        if (full && !shared) m_pKit->FreeDevice(s.m_oCaptureDevice.m_pHandle);
    }
    if (s.m_oPlaybackDevice.m_pHandle) {
        m_pKit->StopDevice(s.m_oPlaybackDevice.m_pHandle, OnlineKit::kVoicePlayback);
        s.m_oPlaybackDevice.m_iType = GSVoiceDevice::kStopped;
        if (full) m_pKit->FreeDevice(s.m_oPlaybackDevice.m_pHandle);
    }
    if (full) {
        ScopedLock lock(s.m_oDeviceLock);
        s.m_oCaptureDevice = GSVoiceDevice{};
        s.m_oPlaybackDevice = GSVoiceDevice{};
    }
}

void GSVoiceManager::OnDeviceUnplugged(OnlineKit::VoiceDevice* device)
{
    if (!device) return;
    ScopedLock lock(m_pState->m_oDeviceLock);
    // Both entries are looked at, without stopping at the first match, because a device used for
    // both directions stands in each.
    for (GSVoiceDevice* d : {&m_pState->m_oPlaybackDevice, &m_pState->m_oCaptureDevice}) {
        if (d->m_pHandle != device) continue;
        m_pKit->StopDevice(device, d->m_iType == GSVoiceDevice::kStopped ? OnlineKit::kVoicePlayback : d->m_iType);
        *d = GSVoiceDevice{};
    }
    // Set to 1 and not counted up, so several unplugs in a row still hold CheckDevices back by one
    // find.
    m_pState->m_iUnplugged = 1;
}

} // namespace GameSpy
