// The single-instance claim on a locked file.
#include "platform/engine/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ZUN {

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Claim(const std::string& path, std::string* error)
{
    // Opening the file again would make a second lock that conflicts with this object's own.
    if (m_fd >= 0 && path == m_path) return Result::Claimed;
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and with it the
    // lock; O_NOFOLLOW makes a symbolic link as the last path component an error.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) *error = path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) return Result::HeldElsewhere;
        if (error) *error = path + ": " + std::strerror(e);
        return Result::Failed;
    }
    Release();
    m_fd = fd;
    m_path = path;
    return Result::Claimed;
}

void InstanceLock::Release()
{
    if (m_fd < 0) return;
    ::close(m_fd); // closing the only descriptor gives the lock up
    m_fd = -1;
    m_path.clear();
}

} // namespace ZUN
