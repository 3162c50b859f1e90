// Password checks on threads of their own.
#include "platform/onlineservice/PasswordWorkers.h"

#include <unistd.h>

#include <cerrno>

#include "platform/engine/SecureWipe.h"

namespace OnlineService {

void PasswordWorkers::Start(int threads, int wakeFd)
{
    Stop();
    m_stopping = false;
    m_wakeFd = wakeFd;
    for (int i = 0; i < (threads > 0 ? threads : 1); ++i) m_threads.emplace_back([this] { Work(); });
}

void PasswordWorkers::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        for (Job& job : m_jobs)
            if (!job.password.empty()) ZUN::SecureWipe(job.password.data(), job.password.size());
        m_jobs.clear();
    }
    m_ready.notify_all();
    for (std::thread& t : m_threads) t.join();
    m_threads.clear();
    m_results.clear();
}

void PasswordWorkers::Submit(Job job)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_ready.notify_one();
}

std::vector<PasswordWorkers::Result> PasswordWorkers::Take()
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Result> out;
    out.swap(m_results);
    return out;
}

void PasswordWorkers::Work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        Result result{job.ticket, AccountStore::CheckPassword(job.account, job.email, job.password)};
        if (!job.password.empty()) ZUN::SecureWipe(job.password.data(), job.password.size());
        if (!job.email.empty()) ZUN::SecureWipe(job.email.data(), job.email.size());
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_results.push_back(result);
        }
        const char byte = 1;
        while (::write(m_wakeFd, &byte, 1) < 0 && errno == EINTR) {
        }
    }
}

} // namespace OnlineService
