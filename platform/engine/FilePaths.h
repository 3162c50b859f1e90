// Where game paths lead on this machine: the installation folder (data, archives) and the
// save folder (saves, caches). Data names paths with '\' and in any letter case; they are
// mapped here and may never reach outside those two folders.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZUN {

// The installation folder, against which relative game paths resolve; none (the default) means
// the current folder at each lookup. Read back as set ("" for none), so a caller restores it.
bool SetInstallRoot(const char* nativeFolder);
std::string GetInstallRoot();
// The user's save folder. Absolute game paths are accepted only inside one of the two roots.
bool SetSaveRoot(const char* nativeFolder);
std::string GetSaveRoot();

// A named drive such as "cache:" mapped onto a native folder; `drive` is the text up to and
// including ':' (a trailing separator is ignored). The folder must lie inside a root.
bool MountDrive(const char* drive, const char* nativeFolder);
void UnmountDrives();
// Forgets one drive (the text up to and including ':'); false when it was not mounted.
bool UnmountDrive(const char* drive);
// The names of the folders directly inside a game path's folder, sorted; false (and no
// names) when the folder cannot be listed.
bool ListSubfolders(const char* gamePath, std::vector<std::string>& names);
// The plain files directly inside a game path's folder with their sizes in bytes, sorted by
// name; false (and none) when the folder cannot be listed.
bool ListFiles(const char* gamePath, std::vector<std::pair<std::string, uint64_t>>& files);

// Maps a game path to a native path: '\' becomes '/'; a mounted drive leads to its folder;
// a relative path is taken from the installation folder; an absolute path must lie inside a
// root, spelled below it or through a link whose real path is (it is then resolved to that
// real path); a ".." component, an unknown drive or an empty name are refused. Each component is
// matched against its folder ignoring letter case when the exact name is not there; a missing
// component is kept as written (a file about to be created).
bool ResolveGamePath(const char* name, std::string& native);

// Why the calling thread's last path was refused or its last open failed ("" when none).
const char* GetLastFileError();
void SetLastFileError(const char* message);

// Bytes per sector of the data drive: the unit of the asynchronous files' physical reads.
constexpr uint32_t kBytesPerSector = 512;
uint32_t GetBytesPerSector();

} // namespace ZUN
