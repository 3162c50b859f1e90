// The queue between the online service's own thread and its worker threads (password checks,
// record storage): jobs are taken in the order they came, each result is handed back with a
// byte written to the service's wake pipe, and stopping drops the jobs not begun, each shown to
// the caller first so that one holding a secret can wipe it.
#pragma once
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace OnlineService {

template <typename Job, typename Result>
class WorkerQueue {
public:
    // Takes jobs again, results waking the service through wakeFd.
    void Open(int wakeFd)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = false;
        m_wakeFd = wakeFd;
    }
    // Wakes every worker to end; the jobs not begun are handed to `dropped` and let go.
    void Close(const std::function<void(Job&)>& dropped = {})
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stopping = true;
            if (dropped)
                for (Job& job : m_jobs) dropped(job);
            m_jobs.clear();
        }
        m_ready.notify_all();
    }
    // Lets go of the results no one took (once the workers have ended).
    void ClearResults()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_results.clear();
    }
    void Submit(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_jobs.push_back(std::move(job));
        }
        m_ready.notify_one();
    }
    // The results finished since the last call.
    std::vector<Result> Take()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<Result> out;
        out.swap(m_results);
        return out;
    }
    // A worker's wait for its next job; false once the queue is closed.
    bool Next(Job& job)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) return false;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return true;
    }
    // A worker's result, handed back with the service woken.
    void Deliver(Result result)
    {
        int wakeFd;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_results.push_back(std::move(result));
            wakeFd = m_wakeFd;
        }
        const char byte = 1;
        while (::write(wakeFd, &byte, 1) < 0 && errno == EINTR) {
        }
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    bool m_stopping = false;
    int m_wakeFd = -1;
};

} // namespace OnlineService
