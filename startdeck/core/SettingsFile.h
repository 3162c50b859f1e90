// "Settings.dat" on disc: the settings record, byte for byte, readable by its owner only.
#pragma once
#include "startdeck/core/LauncherSettings.h"

#include <string>
#include <vector>

namespace Startdeck {

enum class SettingsFileState {
    Missing,    // nothing there: the record keeps its values, and saving creates the file
    Loaded,     // read (and repaired where needed): saving replaces it
    Unreadable, // there but not readable: the record keeps its values and the file must be left alone
};

// Lays the file over `record` (a missing or unreadable file leaves it as it is; a short file
// replaces only the bytes it holds) and repairs values the game would misread. Every problem
// adds one line to `notes`; the account texts never appear in them.
SettingsFileState LoadSettingsFile(const std::string& path, LauncherSettings& record,
                                   std::vector<std::string>& notes);

// Writes the 436 bytes through a new owner-only file and a rename; false with a reason when
// the file could not be written (the old file then stays as it was).
bool SaveSettingsFile(const std::string& path, const LauncherSettings& record, std::string* error);

} // namespace Startdeck
