// Finding and creating the launcher's per-user folder.
#include "startdeck/core/UserFolder.h"

#include "startdeck/core/MessageBox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Startdeck {

namespace {

const char* kUserSubPath = "Greyfen/Qel2";

std::string EnvironmentValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder()
{
    std::string home = EnvironmentValue("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

std::string JoinPath(const std::string& base, const std::string& name)
{
    if (base.empty() || base.back() == '/') return base + name;
    return base + "/" + name;
}

} // namespace

bool CreateFolderPath(const std::string& path, std::string* error)
{
    if (path.empty()) {
        if (error) *error = "empty folder path";
        return false;
    }
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] != '/' || path[i - 1] == '/') continue;
        ::mkdir(path.substr(0, i).c_str(), 0700);
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot create \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = "\"" + path + "\" is not a folder";
        return false;
    }
    // The folder holds the online account: keep it to its owner.
    if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0 && ::chmod(path.c_str(), st.st_mode & 0700) != 0) {
        if (error) *error = "cannot make \"" + path + "\" owner-only: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool LocateUserFolder(LauncherPaths& out)
{
    std::string folder = EnvironmentValue("QEL_APPDATA");
    if (folder.empty()) {
        // Relative values of XDG_CONFIG_HOME are to be ignored.
        std::string base = EnvironmentValue("XDG_CONFIG_HOME");
        if (base.empty() || base[0] != '/') {
            std::string home = HomeFolder();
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
    if (!CreateFolderPath(folder, &error))
        ShowMessageBox("Cannot prepare the settings folder: " + error, MessageKind::Warning);

    out.folder = folder;
    out.iniPath = JoinPath(folder, "Config.ini");
    out.recordPath = JoinPath(folder, "Settings.dat");
    return true;
}

} // namespace Startdeck
