// Record reads and writes on threads of their own, each with its own connection to the database.
#include "platform/onlineservice/RecordWorkers.h"

#include "platform/onlineservice/ServiceStore.h"

namespace OnlineService {

bool RecordWorkers::Start(const std::string& location, int threads, int wakeFd,
                          const std::function<void(ServiceStore&)>& prepare, std::string& error)
{
    Stop();
    m_queue.Open(wakeFd);
    for (int i = 0; i < (threads > 0 ? threads : 1); ++i) {
        auto store = std::make_unique<ServiceStore>();
        if (!store->Open(location, error)) {
            m_stores.clear();
            return false;
        }
        if (prepare) prepare(*store);
        m_stores.push_back(std::move(store));
    }
    for (const std::unique_ptr<ServiceStore>& store : m_stores)
        m_threads.emplace_back([this, s = store.get()] { Work(*s); });
    return true;
}

void RecordWorkers::Stop()
{
    m_queue.Close();
    for (std::thread& t : m_threads) t.join();
    m_threads.clear();
    m_stores.clear();
    m_queue.ClearResults();
}

RecordWorkers::Result RecordWorkers::Run(ServiceStore& store, const Job& job)
{
    SqlRecordStore& records = store.Records();
    const auto began = std::chrono::steady_clock::now();
    Result r;
    r.ticket = job.ticket;
    switch (job.kind) {
    case Kind::Search: r.result = records.Search(job.search, r.found); break;
    case Kind::Own: r.result = records.GetOwnRecords(job.table, job.owner, job.names, r.found); break;
    case Kind::Specific: r.result = records.GetSpecificRecords(job.table, job.recordIds, job.names, r.found); break;
    case Kind::Count: r.result = records.Count(job.table, job.filter, r.count); break;
    case Kind::Create: r.result = records.Create(job.table, job.owner, job.fields, r.count); break;
    case Kind::Update:
        r.result = job.recordIds.empty() ? kRecordBadRequest
                                         : records.Update(job.table, job.owner, job.recordIds.front(), job.fields);
        break;
    case Kind::Delete:
        r.result = job.recordIds.empty() ? kRecordBadRequest : records.Delete(job.table, job.owner, job.recordIds.front());
        break;
    case Kind::Task:
        if (job.task) job.task(store, r);
        break;
    }
    if (r.result != kRecordOk && job.kind != Kind::Task) r.error = records.GetLastError();
    r.took = std::chrono::steady_clock::now() - began;
    return r;
}

void RecordWorkers::Work(ServiceStore& store)
{
    for (Job job; m_queue.Next(job);) m_queue.Deliver(Run(store, job));
}

} // namespace OnlineService
