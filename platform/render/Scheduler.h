// A pool of worker threads that runs pushed tasks; the pusher waits for all of them at
// the end of its phase. Its queue keeps its storage, so warm frames allocate nothing.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/String.h"

namespace ZUN {

class CScheduler {
public:
    using TaskFn = void (*)(void* argument);
    static constexpr uint32_t kMaxThreads = 64;

    CScheduler() = default;
    CScheduler(const CScheduler&) = delete;
    CScheduler& operator=(const CScheduler&) = delete;
    // Lets queued tasks finish, then stops the threads.
    ~CScheduler();

    // Starts `threadCount` threads (at least 1, at most kMaxThreads) named `name`, thread
    // i preferring processor `processors[i]` (the list may be null), at `priority`. False
    // when already started or a thread could not start (none is left running then).
    bool Initialize(const char* name, uint32_t threadCount, const uint32_t* processors, int priority,
                     int reserved = -1);
    bool IsRunning() const { return !m_threads.empty(); }
    // Queues the task; a scheduler not started runs it at once on the caller's thread.
    void PushTask(TaskFn task, void* argument);
    // Returns once every task pushed so far has run.
    void WaitForEndOfAllTasks();
    void Shutdown();

    uint32_t GetThreadCount() const { return static_cast<uint32_t>(m_threads.size()); }
    const TString& GetName() const { return m_name; }
    int GetPriority() const { return m_priority; }
    uint32_t GetProcessor(uint32_t thread) const { return thread < m_processors.size() ? m_processors[thread] : 0; }
    uint64_t GetCompletedCount() const;

private:
    struct Task {
        TaskFn fn;
        void* argument;
    };
    void WorkerLoop();

    TString m_name;
    int m_priority = 0;
    std::vector<uint32_t> m_processors;
    std::vector<std::thread> m_threads;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<Task> m_queue;
    size_t m_head = 0;
    size_t m_running = 0;
    uint64_t m_completed = 0;
    bool m_bStopping = false;
};

} // namespace ZUN
