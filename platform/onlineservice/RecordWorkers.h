// The threads that do the online service's database work for its clients: a search that
// ranks a large table, or a write that waits for another process's lock, runs here on a
// database connection of its own, so that the service's own thread answers every other
// client meanwhile (availability above all). The record storage's requests are jobs of their
// own kinds; the rest (logins, sessions, listings, presence, files) come as tasks, functions
// of the worker's store. Jobs are taken in the order they came; each result wakes the service
// through its pipe.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/onlineservice/RecordStore.h"
#include "platform/onlineservice/WorkerQueue.h"

namespace OnlineService {

class ServiceStore;
class SqlRecordStore;

class RecordWorkers {
public:
    enum class Kind : uint8_t { Search, Own, Specific, Count, Create, Update, Delete, Task };
    struct Result;
    // A task's work on the worker's store: it fills the result (its code, its reason when
    // refused, and whatever it hands back through what it holds).
    using Task = std::function<void(ServiceStore&, Result&)>;
    struct Job {
        uint64_t ticket = 0;
        Kind kind = Kind::Search;
        RecordSearch search;             // Search
        std::string table;               // all but Search
        int32_t owner = 0;               // Own, Create, Update, Delete
        std::vector<std::string> names;  // Own, Specific
        std::vector<int32_t> recordIds;  // Specific; Update and Delete: the one record
        std::string filter;              // Count
        RecordValues fields;             // Create, Update
        Task task;                       // Task
    };
    struct Result {
        uint64_t ticket = 0;
        int32_t result = kRecordDatabaseUnavailable;
        std::vector<RecordValues> found;
        int32_t count = 0;    // Count: the count; Create: the new record's id
        std::string error; // the storage's reason when refused
        std::chrono::steady_clock::duration took{};
    };

    RecordWorkers() = default;
    ~RecordWorkers() { Stop(); }
    RecordWorkers(const RecordWorkers&) = delete;
    RecordWorkers& operator=(const RecordWorkers&) = delete;

    // Opens a connection to the database at the location for each thread, hands each store
    // to `prepare` (its limits, quotas and schema, the process's instance) and starts them;
    // each finished job writes a byte to wakeFd. False with the reason (and none running) when
    // a connection cannot be made.
    bool Start(const std::string& location, int threads, int wakeFd, const std::function<void(ServiceStore&)>& prepare,
               std::string& error);
    bool IsRunning() const { return !m_threads.empty(); }
    // Ends the threads; jobs not begun are dropped.
    void Stop();
    void Submit(Job job) { m_queue.Submit(std::move(job)); }
    // The results finished since the last call.
    std::vector<Result> Take() { return m_queue.Take(); }

    // The job itself, on the store given.
    static Result Run(ServiceStore& store, const Job& job);

private:
    void Work(ServiceStore& store);

    WorkerQueue<Job, Result> m_queue;
    std::vector<std::unique_ptr<ServiceStore>> m_stores; // one a thread
    std::vector<std::thread> m_threads;
};

} // namespace OnlineService
