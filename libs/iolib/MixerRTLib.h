// One open ".mix" archive and the process-wide table of open archives: opened on the first
// look-up that needs it, at most ten at once with the least recently read idle one evicted,
// the '@' archives of "mixfiles.lst" held whole in memory and never evicted, and the
// integrity test of the game's "data.mix".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/CriticalSection.h"
#include "libs/iolib/AbsMixerLib.h"
#include "libs/iolib/FilesHolder.h"
#include "libs/iolib/MixFormat.h"

class IFileWrapper;
class CMixerCache;
class CMixerWrapper;

class CMixerRTLib : public CAbsMixerLib {
public:
    static constexpr int MAX_LIB_OPENED = 10;
    // Block cache of an archive file read from disk; the archive cache in front of it.
    static constexpr int64_t kDiskCacheSize = 131072;
    static constexpr int64_t kArchiveCacheBuffer = 131072;
    static constexpr int64_t kArchiveCacheBlock = 65536;
    static constexpr int64_t kArchiveCacheKeep = 16384;
    static constexpr size_t kDigestChunk = 65536;
    // The message of the three damage reports.
    static constexpr const char* kDamagedMessage = "Mix file damaged!";

    using IOErrorCallback = int (*)(const char* message);
    using DigestFailureCallback = bool (*)(const char* registeredName);

    // Builds the reader over an open archive file (owned from now on): the integrity test when
    // the path is registered, then the header and table. Not put in the table of open archives.
    CMixerRTLib(const char* path, IFileWrapper* file, bool wholeFile);
    ~CMixerRTLib() override;
    CMixerRTLib(const CMixerRTLib&) = delete;
    CMixerRTLib& operator=(const CMixerRTLib&) = delete;

    // The open-or-reuse entry point: the caller receives one use and gives it back with
    // ReleaseUse(). Null when the file cannot be opened, the archive was refused by the
    // integrity test, or the table is full of archives in use.
    static CMixerRTLib* Open(const char* path, bool wholeFile);
    // Destroys an archive that is not in the table (built directly).
    static void Destroy(CMixerRTLib* archive);

    int64_t Read(void* buffer, int64_t count) override;
    // A reader takes the archive for one read: the archive's lock, a new use stamp and the
    // cache moved to `position`. EndRead leaves the lock.
    void BeginRead(CMixerWrapper* reader, int64_t position);
    void EndRead();
    int64_t CachePosition() const;

    bool MatchesDrive(const char* path) const;
    // The entry record of a path (the archive-table lock is taken), or null.
    const MixEntry* FindEntry(const char* path) const;

    int32_t AddUse();
    int32_t ReleaseUse();
    int32_t GetUseCount() const;
    uint32_t GetUseStamp() const { return m_useStamp; }
    const char* GetPath() const { return m_path.c_str(); }
    const char* GetDrive() const { return m_drive.c_str(); }
    bool IsWholeFile() const { return m_bWholeFile; }
    // Refused by the integrity test: no entries, and never put in the table.
    bool IsRefused() const { return m_bRefused; }
    int64_t GetLength() const { return m_length; }
    size_t GetEntryCount() const;

    // Under the archive-table lock: the first open archive, in table order, whose drive
    // matches and which holds the path; returned with one use. `entry` receives the record.
    static CMixerRTLib* FindOpenLibWithFile(const char* path, const MixEntry** entry);
    // The folder walk: Data\DB\X.xml tries Data\DB.mix, then Data.mix (only listed archives
    // while the valid-archive list is not empty). Returned with one use.
    static CMixerRTLib* FindLibForPath(const char* path);
    // Destroys the idle (use count 0), not whole-file archive with the oldest use stamp.
    static bool EvictLeastRecent();
    // Destroys every open archive not in use; those in use wait in the release list.
    static void CloseAll();
    // Destroys the released archives whose last user has gone (once per frame).
    static void FreeReleasedLibs();
    static void ReleaseUnused() { FreeReleasedLibs(); }

    // The list of archives that may be used (names upper case, '\' separators).
    static bool LoadValidLibs(const char* listPath, std::vector<std::string>* added);
    static bool MountArchiveList(const char* listPath);
    static bool AddValidLib(const char* name, bool wholeFile);
    static bool RemoveValidLib(const char* name);
    static int FindValidLib(const char* name);
    static size_t GetValidLibCount();
    static std::string GetValidLibName(size_t index);
    static bool IsValidLibWholeFile(size_t index);
    static void ClearValidLibs();

    // Registers an archive for the integrity test: an expected digest of 40 hexadecimal
    // characters, or an empty text for a digest carried in the archive's last 20 bytes.
    static void RegisterExpectedDigest(const char* name, const char* digest);
    static void ClearExpectedDigests();
    static void SetIOErrorCallback(IOErrorCallback callback);
    static void SetDigestFailureCallback(DigestFailureCallback callback);
    static void ReportIOError(const char* message);
    // While one lives on a thread, a look-up there that finds no archive for a path reports
    // nothing: its caller only asks whether a file is there (a damaged archive is still
    // reported).
    class QuietLookups {
    public:
        QuietLookups();
        ~QuietLookups();
        QuietLookups(const QuietLookups&) = delete;
        QuietLookups& operator=(const QuietLookups&) = delete;
        static bool IsQuiet();
    };
    // SHA-1 of the whole file read through the default file system.
    static bool ComputeFileDigest(const char* path, uint32_t out[5]);
    // SHA-1 of all bytes but the last 20, compared with those 20 bytes (five little-endian words).
    static bool CheckTrailingDigest(const char* path);

    static int GetOpenCount();
    static CMixerRTLib* GetOpenLib(int index);
    static size_t GetReleaseCount();
    static CriticalSection& TableLock();
    static CriticalSection& ValidListLock();

private:
    bool RunIntegrityTest();
    void ReadHeader();
    MixEntry* TakeEntryRecord();
    bool IndexEntry(const std::string& name, const MixEntry* record);
    static void DestroyLocked(CMixerRTLib* archive);
    static uint32_t NextUseStamp();

    int m_entryList = -1;
    CFilesHolder m_index;
    std::string m_path;
    std::string m_drive;
    CMixerWrapper* m_pReader = nullptr;
    IFileWrapper* m_pFile = nullptr;
    int32_t m_useCount = 0;
    uint32_t m_useStamp = 0;
    CriticalSection m_lock;
    CMixerCache* m_pCache = nullptr;
    bool m_bWholeFile = false;
    bool m_bRefused = false;
    int64_t m_length = 0;
};
