// Voices of the recording sound device.
#include "platform/engine/Sound.h"

#include <algorithm>
#include <cmath>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/SoundBackend.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/WaveFile.h"
#include "platform/engine/XWaveBank.h"

namespace ZUN {

namespace {

// Enough for the chunks that come before the samples of any file our tools or editors write.
constexpr size_t kHeaderReadLimit = 64 * 1024;

} // namespace

// The device may be null: the voice still counts its calls and keeps its values, but is in no list
// and has no backend to tell.
ISound::ISound(CSoundManager* device, uint32_t classId) : m_device(device), m_classId(classId)
{
    SoundDevice::CountObject(1);
    if (m_device) m_device->Attach(this);
}

// A voice may outlive its device, whose destructor then sets m_device to null; Detach is skipped
// here, and only the bank reference and the live count are given back.
ISound::~ISound()
{
    // The backend lets the voice go before its bank may be freed.
    if (m_device) m_device->Detach(this);
    Unbind();
    SoundDevice::CountObject(-1);
}

// The device's failures are a bit mask, so several can be set at once; a voice without a device
// has none injected.
bool ISound::Fails(uint32_t failure) const { return m_device && (m_device->GetFailures() & failure); }

bool ISound::IsStream() const { return m_classId == CSoundManager::kClassStream; }

bool ISound::Is3D() const { return m_classId == CSoundManager::kClassSound3D; }

std::string ISound::GetBoundName() const { return m_entry ? m_entry->name : m_boundFile; }

// Called after the voice's fields have changed, since the backend is handed the voice itself and
// reads the new values from it.
void ISound::Notify(ECall call)
{
    if (m_device && m_device->GetBackend()) m_device->GetBackend()->OnVoiceCall(this, call);
}

void ISound::Corrected() const
{
    if (m_device) m_device->CountCorrection();
}

// Clears what belongs to the binding only: looping, volume, ratio, level, the call counts and the
// last error stay as they were.
void ISound::Unbind()
{
    if (m_bank) ObjectRef::Release(m_bank);
    m_bank = nullptr;
    m_entry = nullptr;
    m_fileHeader = WaveFile::Header();
    m_bound = false;
    m_boundIndex = 0;
    m_boundFile.clear();
    m_sampleRate = 0;
    m_lengthMs = 0.0;
    m_positionMs = 0.0;
    m_state = kStateStopped;
}

// Relies on Unbind having set the position to 0. The length is worked out in double: 11025 frames
// at 22050 Hz give 500 ms.
void ISound::SetBound(uint32_t sampleRate, uint64_t frames)
{
    m_bound = true;
    m_sampleRate = sampleRate;
    m_lengthMs = double(frames) * 1000.0 / double(sampleRate);
    m_lastError.clear();
}

bool ISound::BindIndex(int32_t index)
{
    // The call is counted and the old binding dropped before anything can fail, so a failed bind
    // leaves the voice unbound and stopped, and the backend hears nothing of the new one.
    Count(kCallBindIndex);
    Unbind();
    if (Fails(CSoundManager::kFailBind)) {
        m_lastError = "bind failure injected";
        return false;
    }
    const WaveBankFile::Entry* entry = nullptr;
    CXWaveBank* bank = CXWaveBank::FindIndex(index, &entry);
    if (!bank) {
        m_lastError = "no wave bank holds entry " + std::to_string(index);
        return false;
    }
    // The voice takes its own reference to the bank, which Unbind releases.
    ObjectRef::AddRef(bank);
    m_bank = bank;
    m_boundIndex = index;
    m_entry = entry;
    SetBound(entry->sampleRate, entry->frameCount);
    Notify(kCallBindIndex);
    return true;
}

// Shared by loose files and streams; `call` chooses the counter, the injected failure that applies
// and the operation the backend is told of.
bool ISound::BindLoose(const char* path, ECall call)
{
    Count(call);
    Unbind();
    if (Fails(call == kCallOpenStream ? CSoundManager::kFailOpen : CSoundManager::kFailBind)) {
        m_lastError = "failure injected";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    if (!SoundDevice::ReadFileStart(path, kHeaderReadLimit, bytes, size, m_lastError)) return false;
    // The reader covers only the bytes read, while `size` is that of the whole file, so the header
    // check gets both.
    ByteReader reader(bytes.data(), bytes.size());
    WaveFile::Header header;
    if (!WaveFile::ReadHeader(reader, size, header, m_lastError)) {
        m_lastError += std::string(" (") + path + ")";
        return false;
    }
    m_boundFile = path;
    m_fileHeader = header;
    SetBound(header.sampleRate, header.frameCount);
    Notify(call);
    return true;
}

bool ISound::BindFile(const char* path) { return BindLoose(path, kCallBindFile); }

int ISound::OpenStream(const char* path) { return BindLoose(path, kCallOpenStream) ? 1 : 0; }

void ISound::Detach()
{
    Count(kCallDetach);
    Unbind();
    Notify(kCallDetach);
}

void ISound::Play()
{
    // The position is not touched, so a paused voice goes on from where it stood; a stopped one
    // begins at 0 because Stop put it there.
    Count(kCallPlay);
    // Nothing to play: an unbound voice or an empty wave stays stopped.
    if (m_bound && m_lengthMs > 0.0) m_state = kStatePlaying;
    Notify(kCallPlay);
}

void ISound::Stop()
{
    Count(kCallStop);
    m_state = kStateStopped;
    m_positionMs = 0.0;
    Notify(kCallStop);
}

void ISound::Pause()
{
    Count(kCallPause);
    // A stopped voice must not turn into a paused one, so just the playing state changes.
    if (m_state == kStatePlaying) m_state = kStatePaused;
    Notify(kCallPause);
}

float ISound::Ruled(float value, float high) const
{
    // Not-a-number is caught before the clamp, whose comparisons are false for it and would let it
    // through. With `high` 1, a value of 1.5 becomes 1 and counts one correction.
    const float ruled = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, high);
    if (ruled != value || std::isnan(value)) Corrected();
    return ruled;
}

void ISound::SetLooping(bool looping)
{
    Count(kCallSetLooping);
    m_looping = looping;
    Notify(kCallSetLooping);
}

void ISound::SetVolume(float volume)
{
    Count(kCallSetVolume);
    m_volume = Ruled(volume, 1.0f);
    Notify(kCallSetVolume);
}

void ISound::SetRatio(float ratio)
{
    Count(kCallSetRatio);
    m_ratio = Ruled(ratio, kMaxRatio);
    Notify(kCallSetRatio);
}

void ISound::SetLevel(float level)
{
    Count(kCallSetLevel);
    m_level = Ruled(level, 1.0f);
    Notify(kCallSetLevel);
}

void ISound::Advance(uint32_t ms)
{
    if (m_state != kStatePlaying || m_lengthMs <= 0.0) return;
    // 16 ms at ratio 2 move the voice 32 ms; at ratio 0 it stays playing without moving.
    m_positionMs += double(ms) * double(std::max(0.0f, m_ratio));
    if (m_positionMs < m_lengthMs) return;
    if (m_looping) {
        // The remainder keeps the overshoot, even past several rounds: 2300 ms in a 1000 ms wave
        // goes on at 300 ms.
        m_positionMs = std::fmod(m_positionMs, m_lengthMs);
    } else {
        m_state = kStateStopped;
        m_positionMs = 0.0;
    }
}

} // namespace ZUN
