// Where the launcher keeps the user's choices: the user's configuration folder followed by
// "Greyfen/Qel2", holding "Config.ini" and "Settings.dat".
#pragma once
#include <string>

namespace Startdeck {

// Paths are kept as the bytes the file system uses; they are UTF-8 wherever the user's
// environment is.
struct LauncherPaths {
    std::string folder;
    std::string iniPath;    // folder + "/Config.ini"
    std::string recordPath; // folder + "/Settings.dat"
};

// The folder is $QEL_APPDATA when that is set (tests and side-by-side installs), else
// $XDG_CONFIG_HOME (or ~/.config) followed by "Greyfen/Qel2". Creates the folders, owner-only,
// and forms the paths. Shows "Error retrieving user local directory!" and fails when there is
// no home to start from.
bool LocateUserFolder(LauncherPaths& out);

// Creates every level of `path` (an existing folder is no error); the last level is made
// owner-only. Fails, with a reason, when the path does not end up as a folder.
bool CreateFolderPath(const std::string& path, std::string* error);

} // namespace Startdeck
