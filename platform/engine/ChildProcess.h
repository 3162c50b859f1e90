// A copy of this program running one function in a process of its own: tests stop it at any
// point, as a crash or kill -9 would, and look at what it left on the disk.
#pragma once
#include <functional>

namespace ZUN {

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A copy still running is stopped and waited for.
    ~ChildProcess();

    // Starts the copy: it runs `work` and ends with its answer, without running this
    // program's exit handlers. False when no process could be made.
    bool Start(const std::function<int()>& work);
    // Stops it at once (SIGKILL) and waits for it.
    void Kill();
    // Waits for it to end: its answer, or -1 when it was killed or none runs.
    int Wait();
    bool IsRunning() const { return m_iPid > 0; }

private:
    int m_iPid = -1;
};

} // namespace ZUN
