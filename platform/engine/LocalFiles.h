// Files and folders of the local machine by their native paths, for code that works beside
// the engine's file systems (the launcher's settings folder): whole-file reads, replacements
// that never leave a half-written file, folder creation and owner-only modes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {

enum class LocalReadStatus { Read, Missing, Failed };

// Reads at most `limit` bytes; *truncated tells whether the file held more. Missing only
// when nothing stands at the path; a file that is there but cannot be read (permissions,
// a folder, a loop of links, a read error) is Failed, with the reason in *error.
LocalReadStatus ReadLocalFile(const std::string& path, std::vector<uint8_t>& out, size_t limit, bool* truncated,
                              std::string* error);

// Writes the bytes to a new file beside `path` with the given permission bits, flushes it and
// renames it over `path`: readers see the old file or the new one, never a mixture, and a
// write that fails leaves the old file as it was. False with a reason on any failure.
bool ReplaceLocalFile(const std::string& path, const uint8_t* data, size_t size, unsigned mode,
                      std::string* error);

// Creates every missing level of `path` with the given permission bits (an existing folder
// is no error). On failure the reason names the first level that could not be made.
// *createdLast tells whether the last level was made by this call.
bool CreateLocalFolders(const std::string& path, unsigned mode, bool* createdLast, std::string* error);

// Takes every group and other permission off a folder the current user owns.
bool RestrictLocalFolderToOwner(const std::string& path, std::string* error);

// Something (a file, a folder, ...) stands at the path.
bool LocalPathExists(const std::string& path);

// The process's current folder, whatever its length; false with the reason when it cannot
// be had (for example when it was removed).
bool CurrentLocalFolder(std::string& folder, std::string* error);

// $HOME, else the home folder of the user's account; empty when neither is known.
std::string UserHomeFolder();

} // namespace ZUN
