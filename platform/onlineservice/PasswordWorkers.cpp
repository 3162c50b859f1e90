// Password checks on threads of their own.
#include "platform/onlineservice/PasswordWorkers.h"

#include "platform/engine/SecureWipe.h"

namespace OnlineService {

void PasswordWorkers::Start(int threads, int wakeFd)
{
    Stop();
    m_queue.Open(wakeFd);
    for (int i = 0; i < (threads > 0 ? threads : 1); ++i) m_threads.emplace_back([this] { Work(); });
}

void PasswordWorkers::Stop()
{
    // A check not begun still holds its password: wiped as it is let go.
    m_queue.Close([](Job& job) {
        if (!job.password.empty()) ZUN::SecureWipe(job.password.data(), job.password.size());
    });
    for (std::thread& t : m_threads) t.join();
    m_threads.clear();
    m_queue.ClearResults();
}

void PasswordWorkers::Work()
{
    for (Job job; m_queue.Next(job);) {
        Result result{job.ticket, AccountStore::CheckPassword(job.account, job.email, job.password)};
        if (!job.password.empty()) ZUN::SecureWipe(job.password.data(), job.password.size());
        if (!job.email.empty()) ZUN::SecureWipe(job.email.data(), job.email.size());
        m_queue.Deliver(result);
    }
}

} // namespace OnlineService
