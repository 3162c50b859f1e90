// The recording sound device: voices, listener, reverb settings and the device clock.
#include "platform/engine/SoundManager.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/FileSystem.h"
#include "platform/engine/Sound.h"
#include "platform/engine/SoundBackend.h"
#include "platform/engine/XSound3D.h"

namespace ZUN {

namespace {

// Head of the chain of living devices, newest first, linked through m_previous.
CSoundManager* s_currentSoundDevice = nullptr;
std::function<std::unique_ptr<ISoundBackend>(int, std::string&)> s_backendFactory;
std::atomic<int> s_liveSoundObjects{0};

} // namespace

// The initializer saves the current device before the body replaces it; this is what links the
// chain.
CSoundManager::CSoundManager() : m_previous(s_currentSoundDevice) { s_currentSoundDevice = this; }

CSoundManager::~CSoundManager()
{
    // The backend must hear of each voice while both still exist, so this comes before the backend
    // is freed.
    if (m_backend)
        for (ISound* v : m_voices) m_backend->OnVoiceDestroyed(v);
    m_backend.reset();
    // The voices are not freed here, since others hold references to them. Without this their
    // destructors would call Detach on a device that is gone.
    for (ISound* v : m_voices) v->m_device = nullptr;
    // The device leaves the chain wherever it stands in it: freed out of order, it is
    // never left current nor the one a later device falls back to.
    if (s_currentSoundDevice == this) {
        s_currentSoundDevice = m_previous;
        return;
    }
    // With devices C, B, A from newest to oldest, freeing B makes C point to A.
    for (CSoundManager* d = s_currentSoundDevice; d; d = d->m_previous)
        if (d->m_previous == this) {
            d->m_previous = m_previous;
            break;
        }
}

CSoundManager* CSoundManager::GetCurrent() { return s_currentSoundDevice; }

ISound* CSoundManager::Create(uint32_t classId)
{
    CSoundManager* device = s_currentSoundDevice;
    if (!device || (device->m_failures & kFailCreate)) return nullptr;
    ISound* sound = nullptr;
    switch (classId) {
    case kClassSound2D:
    // 2D sounds and streams share one type; the class id alone tells them apart later, as in
    // IsStream.
    case kClassStream: sound = new ISound(device, classId); break;
    case kClassSound3D: sound = new CXSound3D(device, classId); break;
    default: return nullptr;
    }
    ObjectRef::AddRef(sound);
    return sound;
}

int CSoundManager::GetLiveObjectCount() { return s_liveSoundObjects.load(); }

void CSoundManager::Advance(uint32_t ms)
{
    // The device's own sum grows even with a backend, so GetClockMs has a full count to return if
    // the backend is taken away.
    m_clockMs += ms;
    if (m_backend) {
        // The backend moves the voices and reports through SetPlayback; advancing them here as
        // well would count the time twice.
        m_backend->Advance(*this, ms);
        return;
    }
    for (ISound* v : m_voices) v->Advance(ms);
}

uint64_t CSoundManager::GetClockMs() const { return m_backend ? m_backend->GetClockMs() : m_clockMs; }

// Both sides must agree: SetActive(false) holds even while the backend's output is there.
bool CSoundManager::IsActive() const { return m_active && (!m_backend || m_backend->IsActive()); }

void CSoundManager::SetBackend(std::unique_ptr<ISoundBackend> backend)
{
    // The old backend lets go of the voices before the assignment below frees it.
    if (m_backend)
        for (ISound* v : m_voices) m_backend->OnVoiceDestroyed(v);
    m_backend = std::move(backend);
    if (!m_backend) return;
    // Replays to the new backend what it missed, in the order it would have heard it: creation,
    // then binding, then play. A voice bound without a bank is replayed as a bind by file.
    for (ISound* v : m_voices) {
        m_backend->OnVoiceCreated(v);
        if (v->IsBound()) m_backend->OnVoiceCall(v, v->GetBank() ? ISound::kCallBindIndex : ISound::kCallBindFile);
        if (v->GetState() == ISound::kStatePlaying) m_backend->OnVoiceCall(v, ISound::kCallPlay);
    }
}

void CSoundManager::SetBackendFactory(std::function<std::unique_ptr<ISoundBackend>(int, std::string&)> factory)
{
    s_backendFactory = std::move(factory);
}

const std::function<std::unique_ptr<ISoundBackend>(int, std::string&)>& CSoundManager::GetBackendFactory()
{
    return s_backendFactory;
}

void CSoundManager::OnBankReleased(const CXWaveBank* bank)
{
    // Banks are not tied to one device, so older devices down the chain are told too.
    for (CSoundManager* d = s_currentSoundDevice; d; d = d->m_previous)
        if (d->m_backend) d->m_backend->OnBankReleased(bank);
}

void CSoundManager::Attach(ISound* voice)
{
    // Appending keeps the list in creation order. This runs from the ISound constructor, before a
    // derived voice is complete.
    m_voices.push_back(voice);
    if (m_backend) m_backend->OnVoiceCreated(voice);
}

void CSoundManager::Detach(ISound* voice)
{
    auto it = std::find(m_voices.begin(), m_voices.end(), voice);
    if (it == m_voices.end()) return;
    // Taken off the list first, so the backend no longer finds the voice in GetVoices when it is
    // told.
    m_voices.erase(it);
    if (m_backend) m_backend->OnVoiceDestroyed(voice);
}

bool CSoundManager::LoadReverbConfig(const char* path, std::string& o_error)
{
    std::vector<uint8_t> bytes;
    uint64_t size = 0;
    // One byte more than a configuration may hold tells a file that is too large.
    if (!SoundDevice::ReadFileStart(path, ReverbConfigFile::kMaxFileSize + 1, bytes, size, o_error)) return false;
    // Parsed into a local list and moved in only after success, so that a refused file cannot
    // disturb the presets in use.
    std::vector<ReverbPreset> presets;
    if (!ReverbConfigFile::Read(bytes.data(), bytes.size(), presets, o_error)) {
        o_error = std::string(path) + ": " + o_error;
        return false;
    }
    m_reverbPresets = std::move(presets);
    m_reverbConfigPath = path;
    return true;
}

// The first match wins if ids repeat. The pointer leads into m_reverbPresets and is good only
// until another configuration is loaded.
const ReverbPreset* CSoundManager::FindReverbPreset(uint64_t id) const
{
    for (const ReverbPreset& preset : m_reverbPresets)
        if (preset.id == id) return &preset;
    return nullptr;
}

namespace SoundDevice {

void CountObject(int delta) { s_liveSoundObjects += delta; }

bool ReadFileStart(const char* path, size_t limit, std::vector<uint8_t>& o_bytes, uint64_t& o_size,
                   std::string& o_error)
{
    o_bytes.clear();
    o_size = 0;
    if (!path || !*path) {
        o_error = "empty file name";
        return false;
    }
    // Without a file system of the game's the engine reads through its default one.
    if (!IFileSystem::GetCurrentFileSystem()) IFileSystem::MountDefaultFileSystem();
    GFile* file = fopen(path, kFileRead);
    if (!file) {
        o_error = std::string("cannot open ") + path;
        return false;
    }
    // A negative size counts as a read failure.
    const int64_t size = fsize(file);
    bool ok = size >= 0;
    if (ok) {
        o_size = uint64_t(size);
        // The smaller value is taken in 64 bits before narrowing. A file of 100000 bytes with a
        // limit of 65536 yields 65536 bytes, while o_size says 100000.
        o_bytes.resize(size_t(std::min<uint64_t>(o_size, limit)));
        // An empty file succeeds without a read; a read shorter than asked for is a failure, not a
        // partial result.
        ok = o_bytes.empty() || fread(o_bytes.data(), 1, o_bytes.size(), file) == o_bytes.size();
    }
    fclose(file);
    if (!ok) {
        o_bytes.clear();
        o_error = std::string("cannot read ") + path;
    }
    return ok;
}

} // namespace SoundDevice

} // namespace ZUN
