// Child processes over fork.
#include "platform/engine/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZUN {

ChildProcess::~ChildProcess()
{
    if (m_iPid > 0) Kill();
}

bool ChildProcess::Start(const std::function<int()>& work)
{
    if (m_iPid > 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int answer = 1;
        try {
            answer = work();
        } catch (...) {
            answer = 2;
        }
        ::_exit(answer & 0xFF);
    }
    m_iPid = int(pid);
    return true;
}

void ChildProcess::Kill()
{
    if (m_iPid <= 0) return;
    ::kill(pid_t(m_iPid), SIGKILL);
    Wait();
}

int ChildProcess::Wait()
{
    if (m_iPid <= 0) return -1;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid_t(m_iPid), &status, 0);
    } while (done < 0 && errno == EINTR);
    m_iPid = -1;
    if (done < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace ZUN
