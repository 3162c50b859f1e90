// The launcher's own file handling on the user's folder: whole-file reads and replacements
// that never leave a half-written file behind.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Startdeck {

enum class ReadResult { Read, Missing, Failed };

// Reads at most `limit` bytes; *truncated tells whether the file held more.
ReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t limit, bool* truncated,
                         std::string* error);

// Writes `bytes` to a new file beside `path` with the given permission bits, flushes it and
// renames it over `path`: readers see the old file or the new one, never a mixture.
bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned mode, std::string* error);

} // namespace Startdeck
