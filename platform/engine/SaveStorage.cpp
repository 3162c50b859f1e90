// The save folder over POSIX.
#include "platform/engine/SaveStorage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ZUN {

namespace {

SaveIoError SaveStorageFailed(std::string* reason, const char* what, const std::string& path, int error)
{
    if (reason) *reason = std::string(what) + " \"" + path + "\": " + std::strerror(error);
    return SaveIoErrorFromErrno(error);
}

} // namespace

SaveIoError SaveIoErrorFromErrno(int error)
{
    switch (error) {
    case 0: return SaveIoError::None;
    case ENOENT:
    case ENOTDIR: return SaveIoError::NotFound;
    case ENODEV:
    case ENXIO:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return SaveIoError::NotReady;
    case EIO:
#ifdef EUCLEAN
    case EUCLEAN:
#endif
    case EBADMSG: return SaveIoError::Corrupt;
    default: return SaveIoError::Other;
    }
}

SavePathKind GetSavePathKind(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return SavePathKind::Missing;
    if (S_ISREG(st.st_mode)) return SavePathKind::File;
    if (S_ISDIR(st.st_mode)) return SavePathKind::Folder;
    return SavePathKind::Other;
}

SaveIoError CreateSaveFolder(const std::string& path, unsigned mode, std::string* reason)
{
    if (::mkdir(path.c_str(), mode_t(mode)) == 0) return SaveIoError::None;
    const int error = errno;
    if (error == EEXIST && GetSavePathKind(path) == SavePathKind::Folder) return SaveIoError::None;
    return SaveStorageFailed(reason, "cannot create the folder", path, error == EEXIST ? ENOTDIR : error);
}

SaveIoError ListSaveFolder(const std::string& path, std::vector<SaveFolderEntry>& entries, std::string* reason)
{
    entries.clear();
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return SaveStorageFailed(reason, "cannot list the folder", path, errno);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const SavePathKind kind = GetSavePathKind(path + "/" + e->d_name);
        if (kind != SavePathKind::File && kind != SavePathKind::Folder) continue;
        entries.push_back({e->d_name, kind == SavePathKind::Folder});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const SaveFolderEntry& a, const SaveFolderEntry& b) { return a.name < b.name; });
    return SaveIoError::None;
}

SaveIoError RemoveSaveFile(const std::string& path, std::string* reason)
{
    if (::unlink(path.c_str()) == 0) return SaveIoError::None;
    return SaveStorageFailed(reason, "cannot delete", path, errno);
}

SaveIoError RemoveSaveFolder(const std::string& path, std::string* reason)
{
    if (::rmdir(path.c_str()) == 0) return SaveIoError::None;
    return SaveStorageFailed(reason, "cannot delete the folder", path, errno);
}

SaveIoError RenameSaveFile(const std::string& from, const std::string& to, std::string* reason)
{
    if (::rename(from.c_str(), to.c_str()) != 0) return SaveStorageFailed(reason, "cannot replace", to, errno);
    const size_t slash = to.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = dir < 0 || ::fsync(dir) != 0 ? errno : 0;
    if (dir >= 0) ::close(dir);
    if (error) return SaveStorageFailed(reason, "cannot flush the folder of", to, error);
    return SaveIoError::None;
}

size_t RemoveUnfinishedWrites(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // "." + the file's name + "." + the six characters mkstemp chose.
        if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') continue;
        if (GetSavePathKind(folder + "/" + name) == SavePathKind::File) stale.push_back(name);
    }
    ::closedir(dir);
    size_t removed = 0;
    for (const std::string& name : stale) removed += ::unlink((folder + "/" + name).c_str()) == 0 ? 1 : 0;
    return removed;
}

uint64_t GetSaveFreeBytes(const std::string& path)
{
    struct statvfs st;
    if (::statvfs(path.c_str(), &st) != 0) return 0;
    return uint64_t(st.f_bavail) * uint64_t(st.f_frsize);
}

} // namespace ZUN
