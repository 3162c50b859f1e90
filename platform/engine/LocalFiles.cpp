// Local files and folders on POSIX.
#include "platform/engine/LocalFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZUN {

namespace {

// Callers pass a null error when they want no reason. The code comes in as a parameter because a
// later system call may change errno.
void SetError(std::string* error, const std::string& what, int code)
{
    if (error) *error = what + ": " + std::strerror(code);
}

} // namespace

// Checks the opened descriptor rather than the path, so the file examined is the one that is read.
// A failure leaves out empty, even after some chunks were already taken.
LocalReadStatus ReadLocalFile(const std::string& path, std::vector<uint8_t>& out, size_t limit, bool* truncated,
                              std::string* error)
{
    out.clear();
    if (truncated) *truncated = false;
    // Without blocking: a pipe standing at the path must not hold the caller up until
    // something writes to it (it is refused below, as everything but a regular file).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT) return LocalReadStatus::Missing;
        SetError(error, "cannot open", code);
        return LocalReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The reason is recorded before close, which may set errno itself.
        SetError(error, "cannot examine", errno);
        ::close(fd);
        return LocalReadStatus::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ::close(fd);
        return LocalReadStatus::Failed;
    }
    uint8_t chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            // A signal cut the read short before it gave bytes; that is no failure, so it is tried
            // again.
            if (errno == EINTR) continue;
            SetError(error, "cannot read", errno);
            ::close(fd);
            out.clear();
            return LocalReadStatus::Failed;
        }
        if (n == 0) break;
        // out never grows past limit, so the subtraction cannot wrap. With limit 5000 the second
        // full chunk gives 904 of its 4096 bytes and the file counts as truncated. A file of
        // exactly limit bytes goes round once more, reads 0 and is not truncated.
        const size_t take = std::min(size_t(n), limit - out.size());
        out.insert(out.end(), chunk, chunk + take);
        if (take < size_t(n)) {
            if (truncated) *truncated = true;
            break;
        }
    }
    ::close(fd);
    return LocalReadStatus::Read;
}

bool ReplaceLocalFile(const std::string& path, const uint8_t* data, size_t size, unsigned mode, std::string* error)
{
    // The new file stands in the same folder, hence normally on the same file system; rename
    // cannot move a file across file systems.
    std::string temp = path + ".XXXXXX";
    // mkostemp writes the chosen name over the X's in temp, so temp is the real name for the
    // rename and the unlink below.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot create a new file", errno);
        return false;
    }
    // mkostemp creates the file for its owner alone. fchmod sets the exact bits wanted, without
    // the process's umask.
    bool ok = ::fchmod(fd, mode_t(mode)) == 0;
    if (!ok) SetError(error, "cannot set permissions", errno);
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take fewer bytes than offered, so the loop goes on from done. A result of 0
        // sets no errno and is reported as EIO rather than looped on for ever.
        if (n <= 0) {
            ok = false;
            SetError(error, "cannot write", n < 0 ? errno : EIO);
            break;
        }
        done += size_t(n);
    }
    // The bytes are flushed before the rename, so that the name does not pass to a file whose
    // contents are not yet on disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        SetError(error, "cannot flush", errno);
    }
    // The descriptor is closed on failure too, but a close error is reported only if no earlier
    // step has given its reason.
    if (::close(fd) != 0 && ok) {
        ok = false;
        SetError(error, "cannot close", errno);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        SetError(error, "cannot replace the file", errno);
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool CreateLocalFolders(const std::string& path, unsigned mode, bool* createdLast, std::string* error)
{
    if (createdLast) *createdLast = false;
    if (path.empty()) {
        if (error) *error = "empty folder path";
        return false;
    }
    // Every level in turn, the whole path last; the first level that cannot be made is the
    // reason, not the missing parent the next level then finds.
    for (size_t i = 1; i <= path.size(); ++i) {
        // A level ends at a slash that does not follow another slash, or at the end of the path.
        // "/a//b" gives "/a" and then "/a//b"; the leading slash alone is not tried.
        if (i < path.size() && (path[i] != '/' || path[i - 1] == '/')) continue;
        const std::string level = path.substr(0, i);
        if (::mkdir(level.c_str(), mode_t(mode)) == 0) {
            if (i == path.size() && createdLast) *createdLast = true;
            continue;
        }
        const int code = errno;
        // A level that is already there is no error, whatever mkdir says about it (an
        // existing folder in a read-only parent may answer "permission denied").
        struct stat st {};
        // stat follows links, so a link to a folder serves as a level.
        if (::stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (code == EEXIST) {
            if (error) *error = "\"" + level + "\" is not a folder";
        } else {
            SetError(error, "cannot create \"" + level + "\"", code);
        }
        return false;
    }
    return true;
}

bool RestrictLocalFolderToOwner(const std::string& path, std::string* error)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        SetError(error, "cannot examine \"" + path + "\"", errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        if (error) *error = "\"" + path + "\" is not a folder";
        return false;
    }
    // A folder of another user is left as it is and still answers true, as does one with no group
    // or other bits.
    if (st.st_uid != ::geteuid() || (st.st_mode & 077) == 0) return true;
    // The mask keeps the owner's bits and the set-id and sticky bits: 0755 becomes 0700.
    if (::chmod(path.c_str(), st.st_mode & 07700) != 0) {
        SetError(error, "cannot make \"" + path + "\" owner-only", errno);
        return false;
    }
    return true;
}

// stat follows links, so a link whose target is gone answers false, and so does a path that may
// not be searched.
bool LocalPathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool CurrentLocalFolder(std::string& folder, std::string* error)
{
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            folder = buffer.data();
            return true;
        }
        const int code = errno;
        // ERANGE means that the buffer is too small. It doubles from 4096 bytes up to 16 MiB, and
        // any other error ends the search at once.
        if (code != ERANGE || buffer.size() >= (size_t(1) << 24)) {
            SetError(error, "cannot read the current folder", code);
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string UserHomeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    // The call also returns 0 for an account without an entry, and only found tells the two apart.
    // pw_dir points into buffer, so it is copied into the returned string before buffer goes.
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace ZUN
