// Threads of the engine: a started thread with its own stack size, priority, processor
// and name, and what the machine offers.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

class CThread {
public:
    using Entry = uint32_t (*)(void* parameter);

    struct ProcessorsInfo {
        uint32_t count = 0;
        // Bit n set: logical processor n is available to the process (first 64).
        uint64_t availableMask = 0;
    };
    static ProcessorsInfo GetProcessorsInfo();

    CThread() = default;
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // Waits for a thread still running.
    ~CThread();

    struct Options {
        size_t stackSize = 0;
        // Below normal: the thread yields to the frame's own work.
        bool lowerPriority = false;
        // 0: any processor.
        uint64_t affinityMask = 0;
        const char* name = nullptr;
    };
    // Starts the thread; false when it could not be created.
    bool Start(Entry entry, void* parameter, const Options& options);
    // Waits for the thread to end; the entry's answer, or 0 when none ran.
    uint32_t Join();
    bool IsRunning() const { return m_bStarted; }
    // The thread's kernel id once it runs (the id GetCurrentThreadId answers inside it).
    uint32_t GetThreadId() const;

    // What the new thread is started with (private to the implementation).
    struct StartRecord;

private:
    void* m_pHandle = nullptr;
    bool m_bStarted = false;
    StartRecord* m_pStart = nullptr;
};

// Names the calling thread (as debuggers and `top -H` show it; cut to 15 characters).
void SetThreadName(const char* name);

} // namespace ZUN
