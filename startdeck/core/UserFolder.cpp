// Finding and creating the launcher's per-user folder.
#include "startdeck/core/UserFolder.h"

#include "startdeck/core/MessageBox.h"

#include "platform/engine/LocalFiles.h"

#include <cstdlib>

namespace Startdeck {

namespace {

const char* kUserSubPath = "Greyfen/Qel2";

std::string EnvironmentValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string JoinPath(const std::string& base, const std::string& name)
{
    if (base.empty() || base.back() == '/') return base + name;
    return base + "/" + name;
}

} // namespace

bool CreateFolderPath(const std::string& path, bool tightenExisting, std::string* error)
{
    bool created = false;
    if (!ZUN::CreateLocalFolders(path, 0700, &created, error)) return false;
    // A new folder is owner-only from the start. An existing one is tightened only when it is
    // the launcher's own: a folder the user named may be shared with anything.
    if (created || !tightenExisting) return true;
    return ZUN::RestrictLocalFolderToOwner(path, error);
}

bool LocateUserFolder(LauncherPaths& out)
{
    std::string folder = EnvironmentValue("QEL_APPDATA");
    const bool ownFolder = folder.empty();
    if (ownFolder) {
        // Relative values of XDG_CONFIG_HOME are to be ignored.
        std::string base = EnvironmentValue("XDG_CONFIG_HOME");
        if (base.empty() || base[0] != '/') {
            std::string home = ZUN::UserHomeFolder();
            if (home.empty()) {
                ShowMessageBox("Error retrieving user local directory!", MessageKind::Error);
                return false;
            }
            base = JoinPath(home, ".config");
        }
        folder = JoinPath(base, kUserSubPath);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();

    std::string error;
    if (!CreateFolderPath(folder, ownFolder, &error))
        ShowMessageBox("Cannot prepare the settings folder: " + error, MessageKind::Warning);

    out.folder = folder;
    out.iniPath = JoinPath(folder, "Config.ini");
    out.recordPath = JoinPath(folder, "Settings.dat");
    return true;
}

} // namespace Startdeck
