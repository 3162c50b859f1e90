// The threads that check passwords for the online service: the slow hash of a login runs
// here, so that the service's own thread answers every other client meanwhile. Jobs are
// taken in the order they came; each result wakes the service through its pipe.
#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/WorkerQueue.h"

namespace OnlineService {

class PasswordWorkers {
public:
    struct Job {
        uint64_t ticket = 0;
        AccountStore::Account account;
        std::string email;
        std::string password; // wiped once checked
    };
    struct Result {
        uint64_t ticket = 0;
        int32_t result = kLoginServiceFault;
    };

    PasswordWorkers() = default;
    ~PasswordWorkers() { Stop(); }
    PasswordWorkers(const PasswordWorkers&) = delete;
    PasswordWorkers& operator=(const PasswordWorkers&) = delete;

    // Starts the threads; each finished check writes a byte to wakeFd.
    void Start(int threads, int wakeFd);
    // Ends the threads; jobs not begun are dropped.
    void Stop();
    void Submit(Job job) { m_queue.Submit(std::move(job)); }
    // The results finished since the last call.
    std::vector<Result> Take() { return m_queue.Take(); }

private:
    void Work();

    WorkerQueue<Job, Result> m_queue;
    std::vector<std::thread> m_threads;
};

} // namespace OnlineService
