// The voice module: the machine's devices (none headless) or a scripted set.
#include "platform/onlinekit/VoiceKit.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace OnlineKit {

// Plays the part of voice hardware from a scripted set: devices are listed and opened from it,
// captured packets are taken off its queues and played ones are added to its records. A kit picks
// up the shared set when it is constructed, and without one it lists and opens nothing. Startup
// must come before SetCodec, ListDevices and NewDevice, and a device must be started before
// packets move. The kit owns the opened devices; callers hold plain pointers that end with
// FreeDevice or Cleanup.
class VoiceDevice {
public:
    int index = 0;
    int kind = 0;
    bool started = false;
    float volume = 1.0f;
    float threshold = 0.0f;
};

namespace {
std::mutex g_scriptLock;
std::shared_ptr<ScriptedVoiceDevices> g_script;
} // namespace

void VoiceKit::SetScriptedDevices(std::shared_ptr<ScriptedVoiceDevices> devices)
{
    std::lock_guard<std::mutex> guard(g_scriptLock);
    g_script = std::move(devices);
}

VoiceKit::VoiceKit()
{
    std::lock_guard<std::mutex> guard(g_scriptLock);
    // The kit shares ownership, so a later SetScriptedDevices changes what new kits see, not this
    // one.
    m_pScript = g_script;
}

VoiceKit::~VoiceKit() { Cleanup(); }

int VoiceKit::Startup(void*)
{
    if (m_pScript && m_pScript->startupFails) return 0;
    m_bStarted = true;
    return 1;
}

int VoiceKit::SetCodec(int codec)
{
    // Codec 1 is the only one accepted, and only after Startup.
    if (!m_bStarted || (m_pScript && m_pScript->codecFails) || codec != 1) return 0;
    return 1;
}

void VoiceKit::Cleanup()
{
    // Destroys every open device, so pointers handed out by NewDevice are dangling from here on.
    m_aDevices.clear();
    m_bStarted = false;
}

int VoiceKit::ListDevices(VoiceDeviceInfo* out, int max, int kinds) const
{
    if (!m_bStarted || !m_pScript || !out) return 0;
    int n = 0;
    for (const VoiceDeviceInfo& d : m_pScript->devices) {
        if (n >= max) break;
        // One shared bit is enough: a device of kinds 3 is listed when asked for 1, 2 or 3.
        if (d.kinds & kinds) out[n++] = d;
    }
    return n;
}

VoiceDevice* VoiceKit::NewDevice(const uint8_t id[16], int kind)
{
    if (!m_bStarted || !m_pScript || !id) return nullptr;
    for (size_t i = 0; i < m_pScript->devices.size(); ++i) {
        const VoiceDeviceInfo& d = m_pScript->devices[i];
        if ((d.kinds & kind) && std::memcmp(d.id, id, 16) == 0) {
            auto device = std::make_unique<VoiceDevice>();
            // The position in the scripted list, which is also the key into toCapture and played.
            // Reordering the list while a device is open would point it at another's packets.
            device->index = int(i);
            device->kind = kind;
            // Each call adds its own object, so opening one identifier twice gives two devices
            // with separate volume and started state.
            m_aDevices.push_back(std::move(device));
            return m_aDevices.back().get();
        }
    }
    return nullptr;
}

void VoiceKit::StartDevice(VoiceDevice* device, int kind)
{
    // A device opened for capture ignores a call for playback, and a null device is passed over.
    if (device && (device->kind & kind)) device->started = true;
}

void VoiceKit::StopDevice(VoiceDevice* device, int kind)
{
    if (device && (device->kind & kind)) device->started = false;
}

void VoiceKit::FreeDevice(VoiceDevice* device)
{
    // Compared by address without touching the device, so null or an unknown pointer removes
    // nothing.
    m_aDevices.erase(std::remove_if(m_aDevices.begin(), m_aDevices.end(),
                                    [&](const std::unique_ptr<VoiceDevice>& d) { return d.get() == device; }),
                     m_aDevices.end());
}

void VoiceKit::SetDeviceVolume(VoiceDevice* device, int kind, float volume)
{
    if (device && (device->kind & kind)) device->volume = std::clamp(volume, 0.0f, 1.0f);
}

float VoiceKit::GetDeviceVolume(const VoiceDevice* device, int) const { return device ? device->volume : 0.0f; }

void VoiceKit::SetCaptureThreshold(VoiceDevice* device, float threshold)
{
    if (device && (device->kind & kVoiceCapture)) device->threshold = std::clamp(threshold, 0.0f, 1.0f);
}

float VoiceKit::GetCaptureThreshold(const VoiceDevice* device) const { return device ? device->threshold : 0.0f; }

bool VoiceKit::IsDeviceStarted(const VoiceDevice* device, int kind) const
{
    return device && (device->kind & kind) && device->started;
}

int VoiceKit::AvailableCaptureBytes(const VoiceDevice* device) const
{
    if (!device || !device->started || !(device->kind & kVoiceCapture) || !m_pScript) return 0;
    // toCapture may be shorter than the device list; a device past its end has nothing to capture.
    if (size_t(device->index) >= m_pScript->toCapture.size()) return 0;
    const auto& queue = m_pScript->toCapture[size_t(device->index)];
    return queue.empty() ? 0 : int(queue.front().bytes.size());
}

int VoiceKit::CapturePacket(VoiceDevice* device, uint8_t* buffer, int* length, uint16_t* frameStamp, float* volume)
{
    if (AvailableCaptureBytes(device) == 0 || !buffer || !length) return 0;
    auto& queue = m_pScript->toCapture[size_t(device->index)];
    // Copied out first, because pop_front destroys the queued packet.
    const VoicePacket packet = queue.front();
    queue.pop_front();
    // A packet of 1500 bytes yields 1024, and the rest is dropped with it. The buffer must have
    // room for kVoicePacketBytes.
    const size_t n = std::min<size_t>(packet.bytes.size(), kVoicePacketBytes);
    std::copy_n(packet.bytes.begin(), n, buffer);
    *length = int(n);
    if (frameStamp) *frameStamp = packet.frameStamp;
    if (volume) *volume = std::clamp(packet.volume, 0.0f, 1.0f);
    return 1;
}

void VoiceKit::PlayPacket(VoiceDevice* device, const uint8_t* packet, int length, int, uint16_t frameStamp, bool muted)
{
    // Muted packets are dropped, not recorded as silence.
    if (!device || !device->started || !(device->kind & kVoicePlayback) || !m_pScript || muted || !packet ||
        length <= 0)
        return;
    // Grown on demand: the first packet for device 2 makes three lists, the first two empty if
    // nothing was there.
    if (m_pScript->played.size() <= size_t(device->index)) m_pScript->played.resize(size_t(device->index) + 1);
    VoicePacket p;
    p.bytes.assign(packet, packet + length);
    p.frameStamp = frameStamp;
    m_pScript->played[size_t(device->index)].push_back(p);
}

} // namespace OnlineKit
