// The jukebox: its file, usage switches with fades and waits, and the device's comings and
// goings.
#include "libs/soundlib/JukeBox.h"

#include <cstdlib>

#include "libs/iolib/RamDrive.h"
#include "libs/soundlib/AudioManager.h"
#include "libs/soundlib/SoundXml.h"
#include "libs/soundlib/StreamPlayer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/SoundManager.h"
#include "platform/engine/String.h"

namespace {

// The position in this table is the usage code, so the order must match EMusicUsage: "InGameWet"
// stands at index 7, which is kMusicUsageInGameWet. A new usage needs its text at the same place.
const char* const kUsageTexts[kMusicUsageCount] = {"Menu",   "Replay",       "Game",      "Credits",    "Special1",
                                                   "Special2", "InGame",     "InGameWet", "Podium",     "CareerOffice",
                                                   "StoryMode", "MenuOnline", "Loading"};

// A decimal attribute; an absent, empty or unreadable one keeps the value.
void ReadIntAttribute(const CXR_XmlElement* element, const char* name, int& value)
{
    const char16_t* text = element->FindAttribute(std::string_view(name));
    if (!text || !*text) return;
    const std::string narrow = ZUN::Utf16ToUtf8(text);
    char* end = nullptr;
    const long v = std::strtol(narrow.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no digits, which tells "abc" from a real 0.
    // Trailing text is ignored: "250ms" gives 250.
    if (end != narrow.c_str()) value = int(v);
}

} // namespace

CXR_JukeBox::CXR_JukeBox() = default;

// The players belong to the audio manager, which frees them.
CXR_JukeBox::~CXR_JukeBox() = default;

int CXR_JukeBox::UsageFromText(const std::string& text)
{
    for (int i = 0; i < kMusicUsageCount; ++i)
        if (ZUN::EqualsNoCaseAscii(text, kUsageTexts[i])) return i;
    return -1;
}

const char* CXR_JukeBox::UsageText(int usage)
{
    return usage >= 0 && usage < kMusicUsageCount ? kUsageTexts[usage] : "none";
}

// Reads the children of the root in file order. A faulty album is skipped with a note and the rest
// still load, so true means that the file was read, not that every album is there.
bool CXR_JukeBox::Load(const char* fileName, bool /*insist*/)
{
    m_messages.clear();
    CXR_AudioManager* manager = CXR_AudioManager::GetInstance();
    if (CXR_AudioManager::IsAudioDisabled() || !manager) return false;
    ScopedXmlDocument document(fileName);
    if (!document.IsLoaded() || !document.GetRoot()) {
        m_messages = std::string("jukebox: could not open or parse ") + (fileName ? fileName : "");
        return false;
    }
    auto note = [this](const std::string& message) { m_messages += (m_messages.empty() ? "" : "; ") + message; };
    for (CXR_XmlElement* child : SoundXml::ElementChildren(document.GetRoot())) {
        if (SoundXml::NameIs(child, "FadePreset")) {
            // Any text other than "true" (case ignored) turns fades off, while the three times
            // keep their previous values when their attributes are missing.
            fadeEnabled = ZUN::EqualsNoCaseAscii(SoundXml::Text(child), "true");
            ReadIntAttribute(child, "attackTime", attackTime);
            ReadIntAttribute(child, "releaseTime", releaseTime);
            ReadIntAttribute(child, "pauseTime", pauseTime);
            continue;
        }
        if (!SoundXml::NameIs(child, "Preset")) continue;
        const std::vector<CXR_XmlElement*> values = SoundXml::ElementChildren(child);
        // A preset that does not begin with its album name is passed over without a note.
        if (values.empty() || !SoundXml::NameIs(values[0], "szAlbumName")) continue;
        const std::string album = SoundXml::Text(values[0]);
        if (album.size() > CXR_Album::kMaxSongPath) {
            note("jukebox: album name longer than 127 characters left out");
            continue;
        }
        int slot = 0;
        while (slot < kMaxAlbums && players[slot]) ++slot;
        // An entry is added only together with a player slot, so the 12 player slots run out
        // before the 14 entries do.
        if (slot == kMaxAlbums || albumCount == kMaxEntries) {
            note("jukebox: album " + album + " left out: at most 12 albums");
            continue;
        }
        // The manager owns the player; the jukebox only keeps the pointer, which is why its
        // destructor frees nothing.
        CXR_StreamPlayer* player = manager->CreateStreamPlayers(album.c_str(), album.c_str());
        if (!player) {
            note("jukebox: no stream player left for album " + album);
            continue;
        }
        if (!player->GetLoadMessages().empty()) note(player->GetLoadMessages());
        players[slot] = player;
        // The entry is taken only after the player exists, so failed albums leave no gaps in the
        // entries.
        JukeBoxEntry& entry = entries[albumCount++];
        entry.playerSlot = slot;
        // Values are recognised by position and name together. If "Usage" is left out and "fGain"
        // comes second, it is seen as i = 1, fails the name test, and the gain stays 1.0. Values
        // after the sixth are ignored.
        for (size_t i = 1; i < values.size() && i < 6; ++i) {
            CXR_XmlElement* v = values[i];
            if (SoundXml::Text(v).empty()) continue; // an empty value keeps the default
            switch (i) {
            case 1:
                if (SoundXml::NameIs(v, "Usage")) {
                    const int usage = UsageFromText(SoundXml::Text(v));
                    // An unknown usage text leaves -1, and such an entry is never started:
                    // SetUsage handles -1 as silence before it searches the entries.
                    if (usage >= 0) entry.usage = usage;
                }
                break;
            case 2:
                if (SoundXml::NameIs(v, "fGain")) entry.gain = v->GetFloat(1.0f);
                break;
            case 3:
                if (SoundXml::NameIs(v, "iPlayStyle")) entry.playStyle = v->GetInt(6);
                break;
            case 4:
                if (SoundXml::NameIs(v, "bPreload")) SoundXml::ReadFlag(v, entry.preload);
                break;
            case 5:
                if (SoundXml::NameIs(v, "iCategory")) entry.category = v->GetInt(0);
                break;
            }
        }
    }
    return true;
}

// Built to be called every frame with the same wish until it is met: a change may take several
// calls, and the progress is kept in waitCounter between them.
bool CXR_JukeBox::SetUsage(int usage, float frameSeconds, int songIndex)
{
    // The old state must be saved before the new one is read, since the difference is what reveals
    // a device that came or went.
    previousDeviceActive = deviceActive;
    ZUN::CSoundManager* device = CXR_AudioManager::GetSoundDevice();
    deviceActive = device && device->IsActive();
    const bool deviceChanged = deviceActive != previousDeviceActive;
    if (usage == currentUsage && !deviceChanged) return false;
    if (!deviceActive) {
        StopAll(frameSeconds);
        return false;
    }
    // The music was stopped when the device went: it starts again as from silence, without
    // a fade-out or a wait for music that no longer plays.
    if (deviceChanged) {
        currentUsage = -1;
        currentEntry = -1;
        waitCounter = 0;
    }
    // A counter of 0 means that the wait has not begun, so the release fade is issued once and not
    // restarted on each waiting call.
    if (currentUsage != -1 && waitCounter == 0) StopAll(frameSeconds);
    if (usage == -1) {
        currentUsage = currentEntry = -1;
        return true;
    }
    // pauseTime is compared with a number of calls, not with milliseconds. With pauseTime 3 the
    // first three calls count 1, 2, 3 and return false, and the fourth starts the album. Without
    // fades the old music stops and the new one starts in the same call.
    if (currentUsage != -1 && fadeEnabled && waitCounter < pauseTime) {
        ++waitCounter;
        return false;
    }
    waitCounter = 0;
    // The first entry with the usage wins, so the order of the albums in the file decides between
    // two with the same usage.
    for (int i = 0; i < kMaxEntries; ++i) {
        if (entries[i].usage != usage) continue;
        currentEntry = i;
        currentUsage = usage;
        StartEntry(i, songIndex);
        return true;
    }
    return false;
}

// Style, gain, category and fade are set before Play, because several entries' players may have
// been left with the release time by StopAll.
void CXR_JukeBox::StartEntry(int index, int songIndex)
{
    const JukeBoxEntry& entry = entries[index];
    if (entry.playerSlot < 0 || entry.playerSlot >= kMaxAlbums || !players[entry.playerSlot]) return;
    CXR_StreamPlayer* player = players[entry.playerSlot];
    player->SetPlayStyle(entry.playStyle);
    player->SetGain(entry.gain);
    player->category = entry.category;
    int song;
    // A preloaded album plays the song its player is already on and ignores songIndex. Its fade
    // flag is updated only when that song's file is on the RAM drive.
    if (entry.preload) {
        song = player->currentSong;
        if (song >= 0 && song < player->GetSongCount() && CXR_RamDrive::GetInstance()->HasFile(player->GetSong(song).file.c_str()))
            player->SetFade(fadeEnabled);
        player->SetfadeTime(attackTime);
    } else {
        player->SetFade(fadeEnabled);
        player->SetfadeTime(attackTime);
        // A negative index means no particular song and selects the first.
        song = songIndex < 0 ? 0 : songIndex;
    }
    player->Play(song, -1);
}

// Stops every player and not just the current entry's, so nothing is left sounding whatever the
// jukebox believes is playing.
void CXR_JukeBox::StopAll(float frameSeconds)
{
    for (CXR_StreamPlayer* player : players) {
        if (!player) continue;
        if (player->GetState() != 0) {
            player->SetFade(fadeEnabled);
            // Attack and release share this one setting of the player, so the release time has to
            // be set before each stop; StartEntry puts the attack time back.
            player->SetfadeTime(releaseTime);
            player->Stop(false);
        } else {
            player->Stop(true);
        }
    }
    // One step of the players makes the stops take effect this frame; stepping them once per
    // album made fades run several times too fast.
    if (CXR_AudioManager* manager = CXR_AudioManager::GetInstance())
        manager->UpdateStreamPlayers(frameSeconds > 0.0f ? uint32_t(frameSeconds * 1000.0f) : 0);
}
