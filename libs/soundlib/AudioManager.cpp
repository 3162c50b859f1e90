// The audio manager: start-up, the frame step, shared libraries and stream players.
#include "libs/soundlib/AudioManager.h"

#include <cstring>

#include "libs/genericlib/PathUtils.h"
#include "libs/genericlib/TimeUtils.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/soundlib/JukeBox.h"
#include "libs/soundlib/Mixer.h"
#include "libs/soundlib/SoundLib.h"
#include "libs/soundlib/StreamPlayer.h"
#include "platform/engine/Log.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace {

// Library-wide state behind the static accessors. InitManager sets the manager, the device and the
// disabled switch, and ShutdownManager clears these three. Sounds and the jukebox reach them
// through the class's static methods, so neither keeps a pointer to the manager.
CXR_AudioManager* s_manager = nullptr;
ZUN::CSoundManager* s_device = nullptr;
bool s_audioDisabled = false;
CXR_AudioManager::MessageCallback s_messageCallback = nullptr;

} // namespace

CXR_AudioManager::CXR_AudioManager()
{
    if (!CMixerFileSystem::GetInstance()) CMixerFileSystem::CreateInstance();
}

CXR_AudioManager::~CXR_AudioManager()
{
    // Every slot is freed whatever its reference count says. A pendingRelease entry is the same
    // pointer as the streamPlayers entry of its slot, so it is cleared with it and not deleted a
    // second time.
    for (int i = 0; i < kMaxStreamPlayers; ++i) {
        delete streamPlayers[i];
        streamPlayers[i] = pendingRelease[i] = nullptr;
    }
    for (int i = 0; i < kMaxSoundLibs; ++i) {
        delete soundLibs[i];
        soundLibs[i] = nullptr;
        soundLibRefs[i] = 0;
    }
    delete jukeBox;
    delete mixer;
}

// Even with audio disabled the manager, mixer and jukebox objects are created, so a false result
// does not mean that GetInstance returns null. A second call returns false before it touches the
// device or the switch.
bool CXR_AudioManager::InitManager(ZUN::CSoundManager* device, bool /*insist*/)
{
    bool result = true;
    if (s_manager) return false; // created once, at start
    s_device = device;
    if (!device || device->GetParams().m_bDisableSound) s_audioDisabled = true;
    InitPerformanceFrequency();
    // The order matters: CreateJukeBox ends in CXR_JukeBox::Load, which asks IsAudioDisabled and
    // GetInstance and creates its players through the manager. With s_manager or the switch set
    // later, the jukebox would load nothing or ignore the disabled state.
    s_manager = new CXR_AudioManager;
    s_manager->CreateMixer();
    s_manager->CreateJukeBox(kJukeBoxFile);
    return s_audioDisabled ? false : result;
}

void CXR_AudioManager::ShutdownManager()
{
    delete s_manager;
    s_manager = nullptr;
    s_device = nullptr;
    // InitManager only ever raises this switch, so without the reset one start without a device
    // would keep every later start disabled.
    s_audioDisabled = false;
}

CXR_AudioManager* CXR_AudioManager::GetInstance() { return s_manager; }

ZUN::CSoundListener* CXR_AudioManager::GetListener() { return s_device ? s_device->GetListener() : nullptr; }

ZUN::CSoundManager* CXR_AudioManager::GetSoundDevice() { return s_device; }

bool CXR_AudioManager::IsAudioDisabled() { return s_audioDisabled; }

void CXR_AudioManager::SetMessageCallback(MessageCallback callback) { s_messageCallback = callback; }

float CXR_AudioManager::GetCategoryVolume(int category)
{
    // 1.0 is the neutral factor: CXR_Sound::GainStep multiplies by this value, so sounds keep
    // their own gain when there is no mixer.
    return s_manager && s_manager->mixer ? s_manager->mixer->GetCategoryVolume(category) : 1.0f;
}

bool CXR_AudioManager::IsCategoryEnabled(int category)
{
    return !s_manager || !s_manager->mixer || s_manager->mixer->IsEnabled(category);
}

void CXR_AudioManager::Update(uint32_t elapsedMs)
{
    if (s_device && this == s_manager) s_device->Advance(elapsedMs);
    UpdateStreamPlayers(elapsedMs);
}

// Also called by CXR_JukeBox::StopAll, which needs the players stepped but not the device clock;
// that is why the clock is advanced in Update and not here.
void CXR_AudioManager::UpdateStreamPlayers(uint32_t elapsedMs)
{
    for (int i = 0; i < kMaxStreamPlayers; ++i) {
        // Deletion comes before the step, so a released player gets no further update and its slot
        // is free again from here on.
        if (pendingRelease[i]) {
            delete streamPlayers[i];
            streamPlayers[i] = pendingRelease[i] = nullptr;
            --streamPlayerCount;
        }
        if (streamPlayers[i]) streamPlayers[i]->Update(elapsedMs);
    }
}

// Each successful call adds one reference to be returned through DestroySoundLib, also when the
// library was already loaded. With audio disabled the result is null and the error text stays
// empty.
CXR_SoundLib* CXR_AudioManager::CreateSoundLib(const char* fileName, bool insist, bool noLoad, void* extra)
{
    m_lastError.clear();
    if (s_audioDisabled) return nullptr;
    const std::string given = fileName ? fileName : "";
    if (given.empty() || given.size() > kMaxLibPath) {
        m_lastError = "sound library: file name empty or longer than 259 characters";
        return nullptr;
    }
    std::string path = given;
    // Names of up to 3 characters are used as they stand. Longer ones get their extension
    // replaced, so "Sounds\Car.wav" and "Sounds\Car" both become "Sounds\Car.xml" and share one
    // library.
    if (given.size() > 3) {
        std::string drive, directory, name;
        GenericLib::SplitPath(given.c_str(), &drive, &directory, &name, nullptr);
        path = drive + directory + name + ".xml";
        // The length is tested again because the extension can make the path grow: 259 characters
        // without an extension become 263.
        if (path.size() > kMaxLibPath) {
            m_lastError = "sound library: path longer than 259 characters";
            return nullptr;
        }
    }
    if (CXR_SoundLib* found = FindSoundLib(path.c_str())) {
        ++soundLibRefs[found->GetSlotIndex()];
        return found;
    }
    if (soundLibCount >= kMaxSoundLibs) {
        ZUN_CHECK(false, "CXR_AudioManager::CreateSoundLib", "Error: ouf of SoundLib slots");
        m_lastError = "sound library: all 30 slots in use";
        return nullptr;
    }
    int slot = 0;
    while (slot < kMaxSoundLibs && soundLibs[slot]) ++slot;
    if (slot == kMaxSoundLibs) return nullptr;
    CXR_SoundLib* lib = new CXR_SoundLib(slot);
    // A free slot has a count of 0, so this makes it 1. The library is entered in the table before
    // loading, which lets the failure path below use DestroySoundLib to undo everything.
    ++soundLibRefs[slot];
    soundLibs[slot] = lib;
    ++soundLibCount;
    // An unloaded library still occupies its slot and holds a reference.
    if (noLoad) return lib;
    if (!lib->LibFileLoad(path.c_str(), insist, extra)) {
        // The error text has to be taken first, because DestroySoundLib drops the only reference
        // and deletes the library.
        m_lastError = lib->GetLoadError();
        DestroySoundLib(lib);
        return nullptr;
    }
    return lib;
}

void CXR_AudioManager::DestroySoundLib(CXR_SoundLib* soundLib)
{
    if (s_audioDisabled || !soundLib) return;
    const int slot = soundLib->GetSlotIndex();
    // The slot number comes from the library itself, so the pointer must still be alive. The
    // comparison with the table turns away a library that this manager does not hold.
    if (slot < 0 || slot >= kMaxSoundLibs || soundLibs[slot] != soundLib) return;
    // After two CreateSoundLib calls for one path the count is 2: the first call here leaves 1 and
    // returns, the second reaches 0 and frees the library.
    if (--soundLibRefs[slot] > 0) return;
    soundLibRefs[slot] = 0;
    delete soundLib;
    soundLibs[slot] = nullptr;
    --soundLibCount;
}

// Compares the whole path, ignoring ASCII case, and does not touch the extension or the reference
// count. A caller must pass the ".xml" form that CreateSoundLib builds.
CXR_SoundLib* CXR_AudioManager::FindSoundLib(const char* fileName) const
{
    if (!fileName) return nullptr;
    for (CXR_SoundLib* lib : soundLibs)
        if (lib && lib->GetName() && ZUN::EqualsNoCaseAscii(lib->GetName(), fileName)) return lib;
    return nullptr;
}

CXR_Mixer* CXR_AudioManager::CreateMixer()
{
    if (mixer) {
        ZUN_CHECK(false, "CXR_AudioManager::CreateMixer", "no double creation allowed");
        return nullptr;
    }
    mixer = new CXR_Mixer;
    return mixer;
}

CXR_JukeBox* CXR_AudioManager::CreateJukeBox(const char* fileName)
{
    // A later call returns the existing jukebox and ignores its file name.
    if (jukeBox) return jukeBox;
    jukeBox = new CXR_JukeBox;
    jukeBox->Load(fileName, false);
    return jukeBox;
}

// The count includes players waiting for release, so their slots cannot be reused before the next
// step of the players. The player is kept whatever LoadAlbum reports; the caller reads its load
// messages.
CXR_StreamPlayer* CXR_AudioManager::CreateStreamPlayers(const char* /*name*/, const char* albumFile)
{
    if (s_audioDisabled || streamPlayerCount >= kMaxStreamPlayers) return nullptr;
    int slot = 0;
    while (slot < kMaxStreamPlayers && streamPlayers[slot]) ++slot;
    if (slot == kMaxStreamPlayers) return nullptr;
    CXR_StreamPlayer* player = new CXR_StreamPlayer(slot);
    if (albumFile) player->LoadAlbum(albumFile, true);
    streamPlayers[slot] = player;
    ++streamPlayerCount;
    return player;
}

CXR_StreamPlayer* CXR_AudioManager::GetAlbum(int index) const
{
    if (index < 0 || index >= kMaxStreamPlayers) return nullptr;
    ZUN_CHECK(streamPlayers[index], "CXR_AudioManager::GetAlbum", "not so many albums");
    return streamPlayers[index];
}

// Only marks the slot. The pointer stays valid and GetAlbum still returns it until
// UpdateStreamPlayers runs, and releasing the same player twice before then deletes it once.
void CXR_AudioManager::ReleaseStreamPlayer(CXR_StreamPlayer* player)
{
    if (!player) return;
    const int slot = player->GetSlotIndex();
    if (slot >= 0 && slot < kMaxStreamPlayers && streamPlayers[slot] == player) pendingRelease[slot] = player;
}
