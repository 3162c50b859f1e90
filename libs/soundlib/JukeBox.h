// The jukebox: the game's music. Each album of "Music\JukeBox.xml" is tied to a usage (menu,
// race, replay ...); every frame the game says which usage it wants, and on a change the
// jukebox stops or fades out the music and starts the album of the new usage.
#pragma once
#include <string>

class CXR_StreamPlayer;

// Music usages; -1 is silence.
enum EMusicUsage : int {
    kMusicUsageNone = -1,
    kMusicUsageMenu = 0,
    kMusicUsageReplay = 1,
    kMusicUsageGame = 2,
    kMusicUsageCredits = 3,
    kMusicUsageSpecial1 = 4,
    kMusicUsageSpecial2 = 5,
    kMusicUsageInGame = 6,
    kMusicUsageInGameWet = 7,
    kMusicUsagePodium = 8,
    kMusicUsageCareerOffice = 9,
    kMusicUsageStoryMode = 10,
    kMusicUsageMenuOnline = 11,
    kMusicUsageLoading = 12,
    kMusicUsageCount = 13,
};

struct JukeBoxEntry {
    int usage = -1;
    int playerSlot = -1; // index into the jukebox's players
    int playStyle = 6;
    float gain = 1.0f;
    bool preload = false;
    bool unused = false;
    int category = 0;
};

class CXR_JukeBox {
public:
    static constexpr int kMaxEntries = 14;
    static constexpr int kMaxAlbums = 12;

    CXR_JukeBox();
    ~CXR_JukeBox();
    CXR_JukeBox(const CXR_JukeBox&) = delete;
    CXR_JukeBox& operator=(const CXR_JukeBox&) = delete;

    // Reads the jukebox file; false when audio is off or the file cannot be read. Albums past
    // the 12th (or entries past the 14th) are left out with a note in the load messages.
    bool Load(const char* fileName, bool insist);
    // Once per frame with the wanted usage; true when it stopped the music or started an
    // album.
    bool SetUsage(int usage, float frameSeconds, int songIndex);
    void StopAll(float frameSeconds);

    // The usage code of a "Usage" text (ASCII case ignored), -1 when unknown.
    static int UsageFromText(const std::string& text);
    // The "Usage" text of a usage code; "none" for -1 and any other code out of range.
    static const char* UsageText(int usage);

    int GetAlbumCount() const { return albumCount; }
    int GetCurrentUsage() const { return currentUsage; }
    int GetCurrentEntry() const { return currentEntry; }
    const JukeBoxEntry& GetEntry(int i) const { return entries[i]; }
    CXR_StreamPlayer* GetPlayer(int i) const { return players[i]; }
    bool IsFadeEnabled() const { return fadeEnabled; }
    int GetAttackTime() const { return attackTime; }
    int GetReleaseTime() const { return releaseTime; }
    int GetPauseTime() const { return pauseTime; }
    const std::string& GetLoadMessages() const { return m_messages; }

private:
    void StartEntry(int entry, int songIndex);

    JukeBoxEntry entries[kMaxEntries];
    bool fadeEnabled = false;
    int attackTime = 0;
    int releaseTime = 0;
    int pauseTime = 0;
    int waitCounter = 0;
    CXR_StreamPlayer* players[kMaxAlbums] = {};
    int albumCount = 0;
    int currentEntry = -1;
    int currentUsage = -1;
    bool deviceActive = false;
    bool previousDeviceActive = false;
    std::string m_messages;
};
