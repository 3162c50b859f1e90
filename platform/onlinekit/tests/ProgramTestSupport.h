// Shared by the tests that run the olservice program itself: a started program with its
// standard streams on pipes, its first line read with a bound, its end waited for with a
// bound, and a served program's port.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace programtest {

const std::string kProgram = std::string(QEL_BINARY_DIR) + "/bin/olservice";

// A started program with its standard input and output on pipes (and its error output in a
// file, when one is named).
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
};

inline Child Start(const std::vector<std::string>& args, const std::string& errorFile = std::string())
{
    int toChild[2], fromChild[2];
    Child c;
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) return c;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kProgram.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    c.pid = ::fork();
    if (c.pid == 0) {
        // A test that stops early (a failed assertion) must not leave a service running that
        // holds the test runner's output open: the program ends with the test.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        if (!errorFile.empty()) {
            const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (err >= 0) ::dup2(err, 2);
        }
        ::execv(kProgram.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    c.in = toChild[1];
    c.out = fromChild[0];
    return c;
}

// Everything the child writes until its first line ends, it closes its output or the time
// is up.
inline std::string ReadLine(int fd, int timeoutMs)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (text.find('\n') == std::string::npos) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) != 1) break;
        char buffer[256];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}

// The child's exit status, waiting at most the given time (then it is killed: -1).
inline int Wait(pid_t pid, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// A serve process and the port it listens on (0 when it did not say).
struct Served {
    Child child;
    uint16_t port = 0;
    std::string firstLine;
};

inline Served Serve(const std::vector<std::string>& args, const std::string& errorFile = std::string())
{
    Served s;
    s.child = Start(args, errorFile);
    if (s.child.pid <= 0) return s;
    s.firstLine = ReadLine(s.child.out, 20000);
    const size_t at = s.firstLine.find("listening on 127.0.0.1:");
    if (at != std::string::npos) s.port = uint16_t(std::atoi(s.firstLine.c_str() + at + 23));
    return s;
}

// Asks the program to end and waits for it; its exit status.
inline int End(Child& c)
{
    if (c.pid <= 0) return -1;
    ::kill(c.pid, SIGTERM);
    const int status = Wait(c.pid, 20000);
    ::close(c.in);
    ::close(c.out);
    c.pid = -1;
    return status;
}

} // namespace programtest
