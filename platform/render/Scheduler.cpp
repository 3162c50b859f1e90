/*
 * Runs pushed tasks on a fixed set of threads fed from one vector, where m_head marks the next
 * task to take. PushTask appends and wakes one worker; WorkerLoop takes a task under m_lock, runs
 * it unlocked and signals m_idle once nothing is queued or running. Shutdown joins the workers
 * after they drain the queue.
 */
#include "platform/render/Scheduler.h"

#include "platform/engine/Thread.h"

namespace ZUN {

CScheduler::~CScheduler() { Shutdown(); }

bool CScheduler::Initialize(const char* name, uint32_t threadCount, const uint32_t* processors, int priority, int)
{
    if (IsRunning()) return false;
    if (threadCount < 1) threadCount = 1;
    if (threadCount > kMaxThreads) threadCount = kMaxThreads;
    m_name = name ? name : "";
    m_priority = priority;
    m_processors.assign(threadCount, 0);
    if (processors)
        for (uint32_t i = 0; i < threadCount; ++i) m_processors[i] = processors[i];
    m_queue.reserve(256);
    m_bStopping = false;
    try {
        for (uint32_t i = 0; i < threadCount; ++i) m_threads.emplace_back([this] { WorkerLoop(); });
    } catch (...) {
        // Threads already started must be joined here, since destroying a joinable std::thread
        // ends the process.
        Shutdown();
        return false;
    }
    return true;
}

void CScheduler::WorkerLoop()
{
    SetThreadName(m_name.c_str());
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStopping || m_head < m_queue.size(); });
        // The wait ends on an empty queue only when stopping, so tasks still queued run before a
        // worker leaves.
        if (m_head == m_queue.size()) return; // stopping with nothing left
        const Task task = m_queue[m_head++];
        // After the last of three tasks is taken m_head is 3, the queue's size; both return to 0
        // and the storage is kept.
        if (m_head == m_queue.size()) {
            m_queue.clear();
            m_head = 0;
        }
        ++m_running;
        lock.unlock();
        task.fn(task.argument);
        lock.lock();
        --m_running;
        ++m_completed;
        if (m_running == 0 && m_head == m_queue.size()) m_idle.notify_all();
    }
}

void CScheduler::PushTask(TaskFn task, void* argument)
{
    if (!task) return;
    if (!IsRunning()) {
        task(argument);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_completed;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_queue.push_back({task, argument});
    }
    m_wake.notify_one();
}

void CScheduler::WaitForEndOfAllTasks()
{
    // Not to be called from a task on a worker: that task counts in m_running, so the wait would
    // never end.
    std::unique_lock<std::mutex> lock(m_lock);
    m_idle.wait(lock, [this] { return m_running == 0 && m_head == m_queue.size(); });
}

void CScheduler::Shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_bStopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
    m_threads.clear();
    std::lock_guard<std::mutex> lock(m_lock);
    m_bStopping = false;
}

uint64_t CScheduler::GetCompletedCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_completed;
}

} // namespace ZUN
