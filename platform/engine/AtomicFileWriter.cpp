// Atomic replacement of save files over POSIX.
#include "platform/engine/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZUN {

namespace {

struct Injection {
    std::atomic<int> step{-1};
    std::atomic<int> error{0};
    std::atomic<int> writeIndex{0};
};
Injection g_injection;

// The errno a test chose for this step, or 0.
int Injected(AtomicFileWriter::Step step, int write = 0)
{
    if (g_injection.error.load() == 0 || g_injection.step.load() != int(step)) return 0;
    if (step == AtomicFileWriter::Step::Write && write != g_injection.writeIndex.load()) return 0;
    return g_injection.error.load();
}

SaveIoError Failed(std::string* reason, const char* what, const std::string& path, int error)
{
    if (reason) *reason = std::string(what) + " \"" + path + "\": " + std::strerror(error);
    return SaveIoErrorFromErrno(error);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void AtomicFileWriter::InjectFailure(Step step, int error, int writeIndex)
{
    g_injection.step = int(step);
    g_injection.writeIndex = writeIndex;
    g_injection.error = error;
}

SaveIoError AtomicFileWriter::Begin(const std::string& path, unsigned mode, std::string* reason)
{
    Abort();
    m_path = path;
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    m_temp = folder + "." + name + ".XXXXXX";
    if (int error = Injected(Step::Create)) return Failed(reason, "cannot create a new file beside", path, error);
    const int fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        m_temp.clear();
        return Failed(reason, "cannot create a new file beside", path, error);
    }
    m_iFd = fd;
    if (::fchmod(fd, mode_t(mode)) != 0) {
        const int error = errno;
        Abort();
        return Failed(reason, "cannot set the permissions of the new", path, error);
    }
    m_uiWritten = 0;
    m_iWrites = 0;
    return SaveIoError::None;
}

SaveIoError AtomicFileWriter::Write(const void* data, size_t n, std::string* reason)
{
    if (m_iFd < 0) return SaveIoError::Other;
    if (int error = Injected(Step::Write, m_iWrites++)) return Failed(reason, "cannot write", m_path, error);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(m_iFd, bytes + done, n - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return Failed(reason, "cannot write", m_path, put < 0 ? errno : EIO);
        done += size_t(put);
    }
    m_uiWritten += n;
    return SaveIoError::None;
}

SaveIoError AtomicFileWriter::Commit(std::string* reason)
{
    if (m_iFd < 0) return SaveIoError::Other;
    int error = Injected(Step::Flush);
    if (!error && ::fsync(m_iFd) != 0) error = errno;
    if (error) {
        Abort();
        return Failed(reason, "cannot flush", m_path, error);
    }
    const int fd = m_iFd;
    m_iFd = -1;
    if (::close(fd) != 0) {
        error = errno;
        Abort();
        return Failed(reason, "cannot close", m_path, error);
    }
    error = Injected(Step::Rename);
    if (!error && ::rename(m_temp.c_str(), m_path.c_str()) != 0) error = errno;
    if (error) {
        Abort();
        return Failed(reason, "cannot replace", m_path, error);
    }
    m_temp.clear();
    // The rename is only durable once the folder's own entry list is on the disk.
    error = Injected(Step::FolderFlush);
    if (!error) {
        const int dir = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0 || ::fsync(dir) != 0) error = errno;
        if (dir >= 0) ::close(dir);
    }
    if (error) return Failed(reason, "cannot flush the folder of", m_path, error);
    return SaveIoError::None;
}

void AtomicFileWriter::Abort()
{
    if (m_iFd >= 0) ::close(m_iFd);
    m_iFd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
}

} // namespace ZUN
