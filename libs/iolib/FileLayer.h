// The file layer's shared settings and look-ups: where files are searched (RAM drive,
// archives, disk, in the order of the file source), the language and platform folders tried
// before the plain path, and the lock that gives every open one consistent set of settings.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class CriticalSection;
class IFileWrapper;
class CMixerRTLib;
struct MixEntry;

// Where files opened for reading are looked up.
enum EFileSource : int {
    kFileSourceDefault = 0,         // the thread's source, else the global one
    kFileSourceArchives = 1,        // archives only
    kFileSourceDisk = 2,            // disk only
    kFileSourceDiskThenArchives = 3,
    kFileSourceArchivesThenDisk = 4,
};

// The process-wide source (3 at start; start-up reads the archive list under 2, then uses 1).
void SetGlobalFileSource(int source);
int GetGlobalFileSource();
// Start-up of a program on an installation: the engine's default file system under the
// game's one, the archive list read from disk, then files looked up in the archives only.
// False when the list cannot be read.
bool MountInstallationArchives(const char* listPath);
// Undoes it for a program (a tool, a test) that moves on to another installation: every open
// archive closed (those in use once released) and the archive list emptied. The file source
// stays the caller's to set.
void UnmountInstallationArchives();
// The calling thread's own source; 0 returns the thread to the global source.
void SetThreadFileSource(int source);
int GetThreadFileSource();
// `given`, else the thread's source, else the global one.
int GetEffectiveFileSource(int given);

// The longest path the file layer composes or keeps (characters, without the terminator).
constexpr size_t kMaxFilePath = 259;

// The chosen language's folder (such as "ITA"), tried before the plain path; at most 259
// characters kept; null counts as empty.
void SetLanguageFolder(const char* folder);
std::string GetLanguageFolder();
// The platform folder, tried before the language folder.
const char* GetPlatformFolder();

// The file layer's lock: every open for reading, the archive list's loading and changes of
// the settings above. Entered before the archive locks.
CriticalSection& FileLayerLock();

// Whether a buffered file could open the name for reading through the whole search; a name
// that is not there reports no input/output error.
bool FileExists(const char* name);
// The first disk variant of `path` (platform and language folders first) that exists,
// copied into `out` (at most size - 1 characters); false when none exists.
bool FindDiskVariant(char* out, size_t size, const char* path);
// The same search under the name later subsystems use.
inline bool ResolvePlatformPath(char* out, size_t size, const char* path) { return FindDiskVariant(out, size, path); }

// The variant searches of one place: a wrapper for the first variant found, or null.
// `readOnly` off opens (or creates) a disk file for writing.
IFileWrapper* OpenFromArchives(const char* name, bool readOnly);
IFileWrapper* OpenFromDisk(const char* name, bool readOnly);

// The variants tried for a path, in order: folder\P\L\name, folder\P\name, folder\L\name,
// folder\name (the ones with L only when the language folder is set). Paths longer than
// 259 characters are left out.
struct FileVariants {
    std::string paths[4];
    int count = 0;
};
FileVariants MakeFileVariants(std::string_view path, bool withPlatform, const std::string& language);

// The archive that holds the file `dir` + `file`: an open archive holding its variant in the
// language folder, then an open one holding the plain path, then the folder walk of the
// plain path. Returned with one use, or null. `entry`, when given, receives the record: the
// language variant's before the plain path's (null when the archive walked to holds neither).
CMixerRTLib* FindArchiveHolding(const std::string& dir, const std::string& file, const std::string& language,
                                const MixEntry** entry);
// Where an external entry's loose file lies: the entry path under the archive's own folder.
std::string LooseEntryPath(const char* archivePath, std::string_view entryPath);

// Opens an archive entry or an external entry's loose file. `place` 1 is the archive (the
// path without drive and leading separator is the entry path), 2 the disk; other places give
// null.
IFileWrapper* CreateWrapperFor(CMixerRTLib* archive, const char* path, bool readOnly, int place);
