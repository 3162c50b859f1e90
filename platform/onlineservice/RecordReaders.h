// The threads that read the record storage for the online service's clients: a search that
// ranks a large table runs here on a database connection of its own, so that the service's
// own thread answers every other client meanwhile (availability, logins, writes). Reads are
// taken in the order they came; each result wakes the service through its pipe.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/onlineservice/RecordStore.h"

namespace OnlineService {

class ServiceStore;

class RecordReaders {
public:
    enum class Kind : uint8_t { Search, Own, Specific, Count };
    struct Job {
        uint64_t ticket = 0;
        Kind kind = Kind::Search;
        RecordSearch search;             // Search
        std::string table;               // Own, Specific, Count
        int32_t owner = 0;               // Own
        std::vector<std::string> names;  // Own, Specific
        std::vector<int32_t> recordIds;  // Specific
        std::string filter;              // Count
    };
    struct Result {
        uint64_t ticket = 0;
        int32_t result = kRecordDatabaseUnavailable;
        std::vector<RecordValues> found;
        int32_t count = 0;
        std::string error; // the storage's reason when refused
        std::chrono::steady_clock::duration took{};
    };

    RecordReaders() = default;
    ~RecordReaders() { Stop(); }
    RecordReaders(const RecordReaders&) = delete;
    RecordReaders& operator=(const RecordReaders&) = delete;

    // Opens a connection to the database at the location for each thread and starts them;
    // each finished read writes a byte to wakeFd. False with the reason (and none running)
    // when a connection cannot be made.
    bool Start(const std::string& location, int threads, int wakeFd, std::string& error);
    bool IsRunning() const { return !m_threads.empty(); }
    // Ends the threads; jobs not begun are dropped.
    void Stop();
    void Submit(Job job);
    // The results finished since the last call.
    std::vector<Result> Take();

    // The read itself, on the store given.
    static Result Run(ServiceStore& store, const Job& job);

private:
    void Work(ServiceStore& store);

    std::mutex m_lock;
    std::condition_variable m_ready;
    std::deque<Job> m_jobs;
    std::vector<Result> m_results;
    std::vector<std::unique_ptr<ServiceStore>> m_stores; // one a thread
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    int m_wakeFd = -1;
};

} // namespace OnlineService
