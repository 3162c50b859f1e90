// Reading album scripts and their wave banks.
#include "libs/soundlib/Album.h"

#include <cstddef>
#include <cstring>

#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/FileLayer.h"
#include "platform/engine/DataPaths.h"
#include "platform/engine/Log.h"
#include "platform/engine/XWaveBank.h"

namespace {

// Texts are read into room for any path the file layer keeps, so that a longer one is seen
// and refused rather than cut.
constexpr int kTextRoom = 261;

// Filled by the script reader through kHeader, which addresses the members by offset. A member
// added here needs an entry in kHeaderFields and a higher field count.
struct AlbumHeaderRecord {
    int32_t szSongs = 0;
    float fGain = 1.0f;
};

// Texts are plain arrays, not std::string, because the reader writes them by offset.
struct AlbumSongRecord {
    char szTitle[kTextRoom] = "";
    char szAuthor[kTextRoom] = "";
    char szFile[kTextRoom] = "";
    char szFileAlt[kTextRoom] = "";
    int32_t szFormat = 0;
    int32_t bIsStereo = 0;
    float fGain = 1.0f;
};

const RWFieldDescriptor kHeaderFields[] = {
    {"szSongs", RWFieldDescriptor::kInt, offsetof(AlbumHeaderRecord, szSongs), nullptr, 1},
    {"fGain", RWFieldDescriptor::kFloat, offsetof(AlbumHeaderRecord, fGain), nullptr, 1},
};
const RWStructDescription kHeader = {sizeof(AlbumHeaderRecord), 2, kHeaderFields};

// The last number is the room in the field: the full array size for texts, 1 for single values. It
// has to follow the array if that changes.
const RWFieldDescriptor kSongFields[] = {
    {"szTitle", RWFieldDescriptor::kText, offsetof(AlbumSongRecord, szTitle), nullptr, kTextRoom},
    {"szAuthor", RWFieldDescriptor::kText, offsetof(AlbumSongRecord, szAuthor), nullptr, kTextRoom},
    {"szFile", RWFieldDescriptor::kText, offsetof(AlbumSongRecord, szFile), nullptr, kTextRoom},
    {"szFileAlt", RWFieldDescriptor::kText, offsetof(AlbumSongRecord, szFileAlt), nullptr, kTextRoom},
    {"szFormat", RWFieldDescriptor::kInt, offsetof(AlbumSongRecord, szFormat), nullptr, 1},
    {"bIsStereo", RWFieldDescriptor::kInt, offsetof(AlbumSongRecord, bIsStereo), nullptr, 1},
    {"fGain", RWFieldDescriptor::kFloat, offsetof(AlbumSongRecord, fGain), nullptr, 1},
};
const RWStructDescription kSong = {sizeof(AlbumSongRecord), 7, kSongFields};

// Leaves out folder and extension, so "music/stage.wav" gives "stage", the form in which the bank
// is asked for a song.
std::string BaseName(const std::string& path)
{
    std::string name;
    GenericLib::SplitPath(path.c_str(), nullptr, nullptr, &name, nullptr);
    return name;
}

} // namespace

CXR_Album::CXR_Album() = default;

CXR_Album::~CXR_Album()
{
    ResetSongs();
    ReleaseBank();
    songCount = 0;
    scriptReader.Destroy();
}

void CXR_Album::ResetSongs()
{
    for (AlbumSong& s : songs) s = AlbumSong();
}

void CXR_Album::ReleaseBank()
{
    // Gives back the reference taken in LoadAlbum. The pointer is cleared, so a second call does
    // nothing.
    if (waveBank) ZUN::ObjectRef::Release(waveBank);
    waveBank = nullptr;
}

// Reads the script first and the bank second. A refused path or an unopened script returns before
// songs and bank are touched; a bad song entry clears all songs; a bank that fails to load leaves
// the songs in place without a bank.
bool CXR_Album::LoadAlbum(const char* albumFile, bool insist)
{
    m_messages.clear();
    // A null name becomes an empty string, since a std::string must not be built from null.
    const std::string path = albumFile ? albumFile : "";
    if (!ZUN::StaysInDataRoot(path) || path.size() > kMaxFilePath) {
        m_messages = "album: file name empty, too long or outside the data root: " + path;
        return false;
    }
    std::string drive, folder, base;
    GenericLib::SplitPath(path.c_str(), &drive, &folder, &base, nullptr);

    const int slot = scriptReader.Open(path.c_str(), true);
    if (slot < 0) {
        m_messages = "album: cannot open " + path;
        return false;
    }
    AlbumHeaderRecord header;
    scriptReader.Read(slot, &header, kHeader);
    songCount = header.szSongs;
    currentGain = header.fGain;
    bool ok = true;
    // Negative counts are treated like zero. With insist the load goes on without songs and still
    // tries the bank.
    if (songCount < 1) {
        songCount = 0;
        ZUN_CHECK(false, "CXR_Album::LoadAlbum", "zero songs in script");
        if (!insist) {
            m_messages = "album: no songs in " + path;
            ok = false;
        }
    }
    // Keeps the index below within the songs array. A script listing 35 songs yields 30 and a
    // note, not a failure.
    if (songCount > kMaxSongs) {
        m_messages = "album: " + path + " lists " + std::to_string(songCount) + " songs; only the first 30 are kept";
        songCount = kMaxSongs;
    }
    AlbumSongRecord record;
    for (int i = 0; ok && i < songCount; ++i) {
        // The record is reused for each song, so these two are put back first; otherwise a song
        // without its own alternative file or gain could take over the previous song's.
        record.szFileAlt[0] = 0;
        record.fGain = 1.0f;
        scriptReader.Read(slot, &record, kSong);
        AlbumSong& song = songs[i];
        song = AlbumSong();
        for (const char* file : {record.szFile, record.szFileAlt}) {
            // Folder and file count together: with a folder of 20 characters, a name of 107 passes
            // and one of 108 is refused. Empty names are skipped.
            if (*file && (!ZUN::StaysInDataRoot(file) || folder.size() + std::strlen(file) > kMaxSongPath)) {
                m_messages = "album: song file too long or outside the data root: " + std::string(file);
                ok = false;
            }
        }
        song.file = folder + record.szFile;
        // Without an alternative the member keeps "INVALID", which is what HasAltFile tests.
        if (record.szFileAlt[0]) song.altFile = folder + record.szFileAlt;
        song.title = record.szTitle;
        song.author = record.szAuthor;
        song.gain = record.fGain;
    }
    currentSong = 0;
    // Closed before the result is looked at, so the slot is freed on failure too.
    scriptReader.Close(slot);
    if (!ok) {
        ResetSongs();
        songCount = 0;
        return false;
    }

    // The previous album's reference must be given back before waveBank is overwritten.
    ReleaseBank();
    // The bank is found like any file of the installation: a disk variant of the platform or
    // language first, else wherever the file layer finds the plain path (archives included).
    const std::string bankPath = drive + folder + base + ".xwb";
    // One byte more than strncpy may fill, zeroed here, because strncpy adds no terminator when
    // the path uses the full length.
    char resolved[kMaxFilePath + 1] = "";
    if (!ResolvePlatformPath(resolved, sizeof resolved, bankPath.c_str()))
        std::strncpy(resolved, bankPath.c_str(), kMaxFilePath);
    waveBank = new ZUN::CXWaveBank;
    ZUN::ObjectRef::AddRef(waveBank);
    if (!waveBank->Load(resolved, true)) {
        // Appended, so a note about songs left out survives.
        m_messages += (m_messages.empty() ? "" : "; ") + std::string("album ") + path + ": " + waveBank->GetLoadError();
        ReleaseBank();
        return false;
    }
    for (int i = 0; i < songCount; ++i) {
        AlbumSong& song = songs[i];
        song.bankIndex = waveBank->GetIndex(BaseName(song.file).c_str());
        if (song.HasAltFile()) song.altBankIndex = waveBank->GetIndex(BaseName(song.altFile).c_str());
    }
    return true;
}
