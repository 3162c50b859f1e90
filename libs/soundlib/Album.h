// An album: up to 30 songs described by a struct script, whose audio lies in the wave bank
// named after the script (its base name + ".xwb") or in single files beside it.
#pragma once
#include <cstdint>
#include <string>

#include "libs/iolib/RWStruct.h"

namespace ZUN {
class CXWaveBank;
}

struct AlbumSong {
    std::string file = "INVALID";    // the album's folder + "szFile"
    std::string altFile = "INVALID"; // the album's folder + "szFileAlt"; "INVALID" means none
    std::string title = "INVALID";
    std::string author;
    uint8_t attachFlag = 1;
    bool played = false;
    float gain = 1.0f;
    int32_t bankIndex = 0;    // the bank's index of the file's base name, 0 for none
    int32_t altBankIndex = 0; // the same for the alternative file

    bool HasAltFile() const { return altFile != "INVALID"; }
};

class CXR_Album {
public:
    static constexpr int kMaxSongs = 30;
    // Song paths (folder and file) keep at most this many characters.
    static constexpr size_t kMaxSongPath = 127;

    CXR_Album();
    virtual ~CXR_Album();
    CXR_Album(const CXR_Album&) = delete;
    CXR_Album& operator=(const CXR_Album&) = delete;

    // Reads the script and loads the bank beside it. False when the script cannot be opened,
    // is empty (unless `insist`), names a path outside the data root or longer than allowed,
    // or its bank does not load (the songs read then still play by file). Songs past the
    // 30th are left out with a note in the load messages.
    bool LoadAlbum(const char* albumFile, bool insist);
    int GetSongCount() const { return songCount; }
    const AlbumSong& GetSong(int index) const { return songs[index]; }
    // Why the last load failed, and notes about what it left out.
    const std::string& GetLoadMessages() const { return m_messages; }
    ZUN::CXWaveBank* GetWaveBank() const { return waveBank; }

    int currentSong = 0;

protected:
    void ResetSongs();
    void ReleaseBank();

    ZUN::CXWaveBank* waveBank = nullptr;
    AlbumSong songs[kMaxSongs];
    CRWStruct scriptReader;
    float currentGain = 1.0f;
    int songCount = 0;
    std::string m_messages;
};
