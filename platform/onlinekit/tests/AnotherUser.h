// A child process acting as another user of this machine (user and group 65534), for the
// checks of what the service shares out by user: connections from one user count together
// whichever loopback address they come from, and another user's are counted apart. Only a
// process with root's rights can become another user: Possible() says whether this one can.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>

namespace onlinetest {

class AnotherUser {
public:
    static constexpr unsigned kUser = 65534;

    // How long the test waits on the child's word before it takes the child for hung.
    static constexpr int kHungMs = 120000;

    static bool Possible() { return ::geteuid() == 0; }

    AnotherUser() = default;
    AnotherUser(const AnotherUser&) = delete;
    AnotherUser& operator=(const AnotherUser&) = delete;
    ~AnotherUser() { Finish(); }

    // Forks a child that becomes the other user and runs act(*this) (which talks back with
    // Tell and waits for the test with AwaitEnd), then ends; false when no child was made.
    // The test's process has threads (a service of its own among them), and a thread may hold
    // the allocator's lock at the fork, which the child then waits on for ever: act allocates
    // nothing (what it sends is made before the fork, what it hears goes back raw by TellBytes).
    template <class Act>
    bool Start(Act act)
    {
        int up[2], down[2];
        if (::pipe2(up, O_CLOEXEC) != 0) return false;
        if (::pipe2(down, O_CLOEXEC) != 0) {
            ::close(up[0]);
            ::close(up[1]);
            return false;
        }
        m_child = ::fork();
        if (m_child < 0) return false;
        if (m_child == 0) {
            ::close(up[0]);
            ::close(down[1]);
            m_write = up[1];
            m_read = down[0];
            if (::setgid(kUser) != 0 || ::setuid(kUser) != 0) ::_exit(2);
            act(*this);
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_read = up[0];
        m_write = down[1];
        return true;
    }
    // A byte to the other side; false once it has ended.
    bool Tell(char byte) { return ::write(m_write, &byte, 1) == 1; }
    // Bytes to the other side, all of them; false once it has ended.
    bool TellBytes(const void* bytes, size_t size)
    {
        const char* at = static_cast<const char*>(bytes);
        while (size > 0) {
            const ssize_t n = ::write(m_write, at, size);
            if (n <= 0) return false;
            at += n;
            size -= size_t(n);
        }
        return true;
    }
    // The other side's next byte; false once it has ended, or when none came within waitMs
    // (a bound that only a child hung for good reaches).
    bool Read(char& byte, int waitMs = kHungMs) { return ReadBytes(&byte, 1, waitMs) == 1; }
    // The other side's next `size` bytes, as many as came before it ended or waitMs passed
    // without one.
    size_t ReadBytes(void* out, size_t size, int waitMs = kHungMs)
    {
        char* at = static_cast<char*>(out);
        size_t got = 0;
        while (got < size) {
            pollfd ready{m_read, POLLIN, 0};
            if (::poll(&ready, 1, waitMs) <= 0) break;
            const ssize_t n = ::read(m_read, at + got, size - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        return got;
    }
    // In the child: waits until the test lets it end (its end of the pipe closed).
    void AwaitEnd()
    {
        char byte = 0;
        while (::read(m_read, &byte, 1) == 1) {
        }
    }
    // In the test: lets the child end and waits for it; true when it ended well.
    bool Finish()
    {
        if (m_child <= 0) return false;
        ::close(m_write);
        ::close(m_read);
        int status = 0;
        const bool ended = ::waitpid(m_child, &status, 0) == m_child;
        m_child = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t m_child = -1;
    int m_read = -1;
    int m_write = -1;
};

} // namespace onlinetest
