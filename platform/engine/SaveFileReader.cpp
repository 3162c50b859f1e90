// Range reads of save files over POSIX.
#include "platform/engine/SaveFileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZUN {

SaveIoError SaveFileReader::Open(const std::string& path, std::string* reason)
{
    Close();
    m_path = path;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno == ELOOP ? EINVAL : errno;
        if (reason) *reason = "cannot open \"" + path + "\": " + std::strerror(error);
        return SaveIoErrorFromErrno(error);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (reason) *reason = "\"" + path + "\" is not a file";
        ::close(fd);
        return SaveIoError::Other;
    }
    m_iFd = fd;
    m_uiSize = uint64_t(st.st_size);
    return SaveIoError::None;
}

SaveIoError SaveFileReader::ReadAt(uint64_t offset, void* buffer, size_t n, std::string* reason)
{
    if (m_iFd < 0) return SaveIoError::Other;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(m_iFd, out + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            if (reason) *reason = "cannot read \"" + m_path + "\": " + std::strerror(error);
            return SaveIoErrorFromErrno(error);
        }
        if (got == 0) {
            if (reason) *reason = "\"" + m_path + "\" ends at offset " + std::to_string(offset + done);
            return SaveIoError::Corrupt;
        }
        done += size_t(got);
    }
    return SaveIoError::None;
}

void SaveFileReader::Close()
{
    if (m_iFd >= 0) ::close(m_iFd);
    m_iFd = -1;
    m_uiSize = 0;
}

} // namespace ZUN
