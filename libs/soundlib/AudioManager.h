// The root of the sound library: the one audio manager, with the mixer, the jukebox, up to
// 30 shared sound libraries and up to 30 stream players, stepped once per frame. Without a
// sound device (or with sound switched off in its parameters) the library is disabled: its
// operations do nothing and return null or false, and every caller copes with that.
#pragma once
#include <cstdint>
#include <string>

class CXR_JukeBox;
class CXR_Mixer;
class CXR_SoundLib;
class CXR_StreamPlayer;
namespace ZUN {
class CSoundManager;
class CSoundListener;
} // namespace ZUN

class CXR_AudioManager {
public:
    static constexpr int kMaxSoundLibs = 30;
    static constexpr int kMaxStreamPlayers = 30;
    // Library paths keep at most this many characters.
    static constexpr size_t kMaxLibPath = 259;
    static constexpr const char* kJukeBoxFile = "Music\\JukeBox.xml";

    using MessageCallback = void (*)(const char* message);

    ~CXR_AudioManager();
    CXR_AudioManager(const CXR_AudioManager&) = delete;
    CXR_AudioManager& operator=(const CXR_AudioManager&) = delete;

    // Creates the manager, the mixer and the jukebox (loading "Music\JukeBox.xml") on the
    // given device. False when audio is disabled or a manager already existed.
    static bool InitManager(ZUN::CSoundManager* device, bool insist);
    // Frees the manager and everything it holds and clears the library-wide state (the
    // disabled switch included), so that a new start-up can follow.
    static void ShutdownManager();
    static CXR_AudioManager* GetInstance();
    static ZUN::CSoundListener* GetListener();
    static ZUN::CSoundManager* GetSoundDevice();
    static bool IsAudioDisabled();
    static void SetMessageCallback(MessageCallback callback);
    // The mixer's values for a category (full volume and enabled without a mixer).
    static float GetCategoryVolume(int category);
    static bool IsCategoryEnabled(int category);

    // Once per frame: the device clock, then the stream players (pending releases first).
    void Update(uint32_t elapsedMs);
    void UpdateStreamPlayers(uint32_t elapsedMs);

    // The library of a wave pack, shared by file name (any extension becomes ".xml"); null
    // when audio is off, 30 libraries are loaded, the path is longer than 259 characters or
    // the pack does not load (see GetLastError).
    CXR_SoundLib* CreateSoundLib(const char* fileName, bool insist, bool noLoad, void* extra);
    // Drops one reference; the last frees the library.
    void DestroySoundLib(CXR_SoundLib* soundLib);
    CXR_SoundLib* FindSoundLib(const char* fileName) const;
    // Null when the mixer exists already.
    CXR_Mixer* CreateMixer();
    CXR_JukeBox* CreateJukeBox(const char* fileName);
    CXR_StreamPlayer* CreateStreamPlayers(const char* name, const char* albumFile);
    CXR_StreamPlayer* GetAlbum(int index) const;
    // The player is deleted at the next update.
    void ReleaseStreamPlayer(CXR_StreamPlayer* player);
    // Why the last library request failed.
    const std::string& GetLastError() const { return m_lastError; }

    CXR_Mixer* mixer = nullptr;
    CXR_JukeBox* jukeBox = nullptr;
    CXR_SoundLib* soundLibs[kMaxSoundLibs] = {};
    int soundLibRefs[kMaxSoundLibs] = {};
    CXR_StreamPlayer* streamPlayers[kMaxStreamPlayers] = {};
    CXR_StreamPlayer* pendingRelease[kMaxStreamPlayers] = {};
    int streamPlayerCount = 0;
    int soundLibCount = 0;

private:
    CXR_AudioManager();

    std::string m_lastError;
};
