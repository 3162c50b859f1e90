// The save folder's files as the save device needs them: containers replaced atomically,
// read by ranges, folders listed and removed, free space asked. Every failure comes back
// as one of a few kinds the save system maps to its results, with a reason naming the path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

enum class SaveIoError : int32_t {
    None = 0,
    NotFound,  // the file or a folder on its path does not exist
    NotReady,  // the storage is not there (removed, not mounted)
    Corrupt,   // the medium or the file system reports damaged data
    Other,     // anything else (permissions, full, ...)
};

// The kind of an errno value.
SaveIoError SaveIoErrorFromErrno(int error);

enum class SavePathKind { Missing, File, Folder, Other };
SavePathKind GetSavePathKind(const std::string& path);

// Creates the last level of `path` (an existing folder is fine) with the given mode.
SaveIoError CreateSaveFolder(const std::string& path, unsigned mode, std::string* reason);

struct SaveFolderEntry {
    std::string name;
    bool isFolder = false;
};
// The entries of a folder ("." and ".." left out, nor names starting with '.', which are
// the temporaries of unfinished writes), in name order. Links are not listed.
SaveIoError ListSaveFolder(const std::string& path, std::vector<SaveFolderEntry>& entries, std::string* reason);

SaveIoError RemoveSaveFile(const std::string& path, std::string* reason);
SaveIoError RemoveSaveFolder(const std::string& path, std::string* reason);
// Replaces `to` by `from` in one step (both in one folder), the folder's entry list then
// flushed to the disk.
SaveIoError RenameSaveFile(const std::string& from, const std::string& to, std::string* reason);
// Deletes the temporaries that writes cut short left in the folder (files named
// ".<name>.XXXXXX", as AtomicFileWriter makes them); answers how many went.
size_t RemoveUnfinishedWrites(const std::string& folder);

// Bytes the user may still write on the volume of `path`; 0 when it cannot be told.
uint64_t GetSaveFreeBytes(const std::string& path);

} // namespace ZUN
