// Game path mapping over POSIX folders: roots, drives, separators and letter case.
#include "platform/engine/FilePaths.h"

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/String.h"

namespace ZUN {

namespace {

struct DriveMount {
    std::string drive;  // upper case, with ':'
    std::string folder; // native, canonical
};

struct Roots {
    std::mutex lock;
    std::string install;
    std::string save;
    std::vector<DriveMount> drives;
};

Roots& GetRoots()
{
    static Roots r;
    return r;
}

thread_local std::string t_lastError;

std::string Canonical(const char* folder)
{
    if (!folder || !*folder) return {};
    char buf[PATH_MAX];
    if (!::realpath(folder, buf)) return {};
    struct stat st;
    if (::stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return buf;
}

std::string CurrentFolder()
{
    char buf[PATH_MAX];
    if (!::getcwd(buf, sizeof(buf))) return "/";
    return buf;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` equal to `name` ignoring ASCII case; the smallest such name when
// several differ only in case, so the answer does not depend on the listing order.
bool MatchNoCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* d = ::opendir(folder.empty() ? "/" : folder.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d)) {
        if (!EqualsNoCaseAscii(e->d_name, name)) continue;
        if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        any = true;
    }
    ::closedir(d);
    return any;
}

// Splits at '/', dropping empty and "." parts; false on "..".
bool SplitComponents(std::string_view path, std::vector<std::string>& parts)
{
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        std::string_view c = path.substr(i, j - i);
        if (c == "..") return false;
        if (!c.empty() && c != ".") parts.emplace_back(c);
        i = j + 1;
    }
    return true;
}

bool Inside(const std::string& root, const std::vector<std::string>& parts, size_t& used)
{
    if (root.empty()) return false;
    std::vector<std::string> rootParts;
    SplitComponents(root, rootParts);
    if (rootParts.size() > parts.size()) return false;
    for (size_t i = 0; i < rootParts.size(); ++i)
        if (rootParts[i] != parts[i]) return false;
    used = rootParts.size();
    return true;
}

// An absolute path not spelled below a root may still name a place in one through a link
// (a descriptor's folder under /proc/self/fd, a symbolic link to the installation): its
// longest leading part that exists is taken as its real path, and the parts after it as
// written. True, with `parts` and `used` for that real spelling, only when the real path lies
// in a root: a path whose real place is outside both stays refused.
bool InsideThroughLinks(const std::string& install, const std::string& save, std::vector<std::string>& parts,
                        size_t& used)
{
    for (size_t leading = parts.size(); leading > 0; --leading) {
        std::string prefix;
        for (size_t i = 0; i < leading; ++i) prefix += "/" + parts[i];
        char buf[PATH_MAX];
        if (!::realpath(prefix.c_str(), buf)) continue;
        std::vector<std::string> real;
        SplitComponents(buf, real);
        real.insert(real.end(), parts.begin() + std::ptrdiff_t(leading), parts.end());
        if (!Inside(install, real, used) && !Inside(save, real, used)) return false;
        parts = std::move(real);
        return true;
    }
    return false;
}

bool RefusePath(const char* why, const char* name)
{
    t_lastError = std::string(why) + ": " + (name ? name : "");
    return false;
}

// The folder game paths resolve against: the root, or the current folder while none is set.
std::string InstallFolder()
{
    std::string root;
    {
        std::lock_guard<std::mutex> g(GetRoots().lock);
        root = GetRoots().install;
    }
    return root.empty() ? CurrentFolder() : root;
}

// Sets the installation or save root; a named folder that does not exist is refused, an
// empty name clears the root.
bool SetRoot(std::string Roots::*root, const char* nativeFolder)
{
    std::string c = Canonical(nativeFolder);
    if (nativeFolder && *nativeFolder && c.empty()) return false;
    std::lock_guard<std::mutex> g(GetRoots().lock);
    GetRoots().*root = c;
    return true;
}

} // namespace

bool SetInstallRoot(const char* nativeFolder) { return SetRoot(&Roots::install, nativeFolder); }

std::string GetInstallRoot()
{
    std::lock_guard<std::mutex> g(GetRoots().lock);
    return GetRoots().install;
}

bool SetSaveRoot(const char* nativeFolder) { return SetRoot(&Roots::save, nativeFolder); }

std::string GetSaveRoot()
{
    std::lock_guard<std::mutex> g(GetRoots().lock);
    return GetRoots().save;
}

bool MountDrive(const char* drive, const char* nativeFolder)
{
    if (!drive) return false;
    std::string_view d(drive);
    size_t colon = d.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string folder = Canonical(nativeFolder);
    if (folder.empty()) return false;
    std::vector<std::string> parts;
    SplitComponents(folder, parts);
    size_t used = 0;
    std::string install = InstallFolder();
    std::lock_guard<std::mutex> g(GetRoots().lock);
    if (!Inside(install, parts, used) && !Inside(GetRoots().save, parts, used)) return false;
    std::string key = ToUpperAscii(d.substr(0, colon + 1));
    for (DriveMount& m : GetRoots().drives)
        if (m.drive == key) {
            m.folder = folder;
            return true;
        }
    GetRoots().drives.push_back({key, folder});
    return true;
}

void UnmountDrives()
{
    std::lock_guard<std::mutex> g(GetRoots().lock);
    GetRoots().drives.clear();
}

bool UnmountDrive(const char* drive)
{
    if (!drive) return false;
    std::string_view d(drive);
    const size_t colon = d.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string key = ToUpperAscii(d.substr(0, colon + 1));
    std::lock_guard<std::mutex> g(GetRoots().lock);
    auto& drives = GetRoots().drives;
    const size_t before = drives.size();
    drives.erase(std::remove_if(drives.begin(), drives.end(), [&](const DriveMount& m) { return m.drive == key; }),
                 drives.end());
    return drives.size() != before;
}

namespace {

// Calls `visit` with each entry of the folder a game path names; false when the path names
// no folder that can be read.
template <typename Visit>
bool VisitFolder(const char* gamePath, Visit&& visit)
{
    std::string native;
    if (!ResolveGamePath(gamePath, native)) return false;
    std::error_code ec;
    std::filesystem::directory_iterator it(native, ec);
    if (ec) return false;
    for (const std::filesystem::directory_entry& entry : it) visit(entry);
    return true;
}

} // namespace

bool ListSubfolders(const char* gamePath, std::vector<std::string>& names)
{
    names.clear();
    if (!VisitFolder(gamePath, [&](const std::filesystem::directory_entry& entry) {
            std::error_code kind;
            if (entry.is_directory(kind)) names.push_back(entry.path().filename().string());
        }))
        return false;
    std::sort(names.begin(), names.end());
    return true;
}

bool ListFiles(const char* gamePath, std::vector<std::pair<std::string, uint64_t>>& files)
{
    files.clear();
    if (!VisitFolder(gamePath, [&](const std::filesystem::directory_entry& entry) {
            std::error_code kind;
            if (!entry.is_regular_file(kind)) return;
            const uint64_t size = entry.file_size(kind);
            files.emplace_back(entry.path().filename().string(), kind ? 0 : size);
        }))
        return false;
    std::sort(files.begin(), files.end());
    return true;
}

bool ResolveGamePath(const char* name, std::string& native)
{
    if (!name || !*name) return RefusePath("empty file name", name);
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');

    std::string base;
    std::string_view rest = path;
    size_t colon = path.find(':');
    size_t slash = path.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        std::string key = ToUpperAscii(std::string_view(path).substr(0, colon + 1));
        {
            std::lock_guard<std::mutex> g(GetRoots().lock);
            for (const DriveMount& m : GetRoots().drives)
                if (m.drive == key) base = m.folder;
        }
        if (base.empty()) return RefusePath("unknown drive", name);
        rest = std::string_view(path).substr(colon + 1);
    }

    std::vector<std::string> parts;
    if (!SplitComponents(rest, parts)) return RefusePath("'..' in a game path", name);

    size_t fixed = 0; // leading components taken as they are (the root's own)
    if (base.empty() && !rest.empty() && rest[0] == '/') {
        std::string install = InstallFolder();
        std::string save = GetSaveRoot();
        if (!Inside(install, parts, fixed) && !Inside(save, parts, fixed) &&
            !InsideThroughLinks(install, save, parts, fixed))
            return RefusePath("absolute path outside the installation and save folders", name);
        base.clear();
    } else if (base.empty()) {
        base = InstallFolder();
        if (base == "/") base.clear();
    } else if (base == "/") {
        base.clear();
    }
    if (parts.size() == fixed && base.empty()) return RefusePath("empty file name", name);

    std::string out = base;
    bool missing = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string next = out + "/" + parts[i];
        if (i >= fixed && !missing && !Exists(next)) {
            std::string found;
            if (MatchNoCase(out, parts[i], found)) next = out + "/" + found;
            else missing = true;
        }
        out = std::move(next);
    }
    if (out.empty()) out = "/";
    native = std::move(out);
    return true;
}

const char* GetLastFileError() { return t_lastError.c_str(); }

void SetLastFileError(const char* message) { t_lastError = message ? message : ""; }

uint32_t GetBytesPerSector() { return kBytesPerSector; }

} // namespace ZUN
