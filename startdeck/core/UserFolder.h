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
// and forms the paths; the launcher's own folder is made owner-only also when it exists, a
// folder named by $QEL_APPDATA only when the launcher creates it. Shows "Error retrieving user
// local directory!" and fails when there is no home to start from.
bool LocateUserFolder(LauncherPaths& out);

// Creates every missing level of `path` owner-only (an existing folder is no error); with
// `tightenExisting` an existing last level is made owner-only too. Fails, with the reason of
// the first level that could not be made, when the path does not end up as a folder.
bool CreateFolderPath(const std::string& path, bool tightenExisting, std::string* error);

} // namespace Startdeck
