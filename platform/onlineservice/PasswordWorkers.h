// The threads that check passwords for the online service: the slow hash of a login runs
// here, so that the service's own thread answers every other client meanwhile. Jobs are
// taken in the order they came; each result wakes the service through its pipe.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/onlineservice/AccountStore.h"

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
    void Submit(Job job);
    // The results finished since the last call.
    std::vector<Result> Take();

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    int m_wakeFd = -1;
};

} // namespace OnlineService
