// Whole-file reads and atomic replacements for "Config.ini" and "Settings.dat".
#include "startdeck/core/FileStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Startdeck {

namespace {

// Reads regular files whole up to a limit, and replaces files by way of a temporary one that is
// renamed at the end. Failures come back as the return value, with a text for callers that pass an
// error string. ErrnoText reads errno, so it has to run straight after the failing call, before
// close or unlink can change it.
std::string ErrnoText(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

ReadResult ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t limit, bool* truncated,
                         std::string* error)
{
    out.clear();
    if (truncated) *truncated = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        if (error) *error = ErrnoText("cannot open");
        return ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = S_ISDIR(st.st_mode) ? "is a folder, not a file" : ErrnoText("cannot examine");
        ::close(fd);
        return ReadResult::Failed;
    }
    uint8_t chunk[4096];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = ErrnoText("cannot read");
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        // out never grows past the limit, so the subtraction cannot wrap. With a limit of 5000 and
        // a 6000-byte file, the first read gives 4096 bytes and the second keeps 904 of its 1904,
        // which marks the result truncated.
        size_t take = std::min(size_t(n), limit - out.size());
        out.insert(out.end(), chunk, chunk + take);
        if (take < size_t(n)) {
            if (truncated) *truncated = true;
            break;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned mode, std::string* error)
{
    // The temporary file shares the target's folder because rename cannot cross file systems;
    // mkostemp replaces the six X's in place.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = ErrnoText("cannot create a new file");
        return false;
    }
    bool ok = ::fchmod(fd, mode_t(mode)) == 0;
    if (!ok && error) *error = ErrnoText("cannot set permissions");
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            if (error) *error = ErrnoText("cannot write");
            break;
        }
        done += size_t(n);
    }
    // Flushing before the rename keeps a crash from leaving the final name on unwritten data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        if (error) *error = ErrnoText("cannot flush");
    }
    // A close error counts only when nothing failed earlier, so the first reason stays in *error.
    if (::close(fd) != 0 && ok) {
        ok = false;
        if (error) *error = ErrnoText("cannot close");
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        if (error) *error = ErrnoText("cannot replace the file");
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace Startdeck
