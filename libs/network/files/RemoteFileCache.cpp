// The gallery's picture cache: the request queue, the single running download and the
// files kept in memory.
#include "libs/network/files/RemoteFileCache.h"

#include <algorithm>

#include "libs/network/service/GSDownloadFile.h"
#include "libs/network/service/GS_System.h"

namespace NET {

// Keeps downloaded files in memory and fetches missing ones one at a time. Request answers from
// m_aCache, or starts the download when nothing is running or waiting, or else queues it. Update
// steps the running task, whose events reach OnNotify: a success moves the file into the cache, a
// failure is passed on to the observers. Update then drops the ended task and starts the next
// request. m_currentEntry carries the file from StartDownload until it is cached; no lock is taken
// here.
RemoteFileCache::RemoteFileCache(int32_t capacity, int32_t requestLimit)
    : m_iCapacity(std::max(capacity, 0)), m_iRequestLimit(std::max(requestLimit, 1))
{
    // Both lists stay within these sizes, so serving the pages never grows them.
    m_aQueue.reserve(size_t(m_iRequestLimit));
    m_aCache.reserve(size_t(m_iCapacity) + 1);
}

RemoteFileCache::~RemoteFileCache() { DropCurrent(); }

void RemoteFileCache::DropCurrent()
{
    // Others may still share the task, so the cache stops observing before it lets go; otherwise a
    // later event could reach a destroyed cache.
    if (m_currentDownload) m_currentDownload->RemoveObserver(this);
    m_currentDownload.Release();
}

const RemoteFileEntry* RemoteFileCache::Request(int32_t fileId, int32_t size)
{
    if (fileId < 0) return nullptr;
    if (const RemoteFileEntry* cached = Find(fileId)) return cached;
    if (size < 0 || size > kMaxFileSize) {
        Notify(Event_DownloadFailed, 0);
        return nullptr;
    }
    // Takes a waiting request out so that Enqueue can put it back at the front. The file being
    // downloaded is not in the queue, and Enqueue then ignores it as still pending.
    if (IsPending(fileId)) Remove(fileId);
    if (!m_aQueue.empty() || m_currentDownload)
        Enqueue(fileId, size);
    else
        StartDownload(fileId, size);
    return nullptr;
}

// The result points into m_aCache, whose elements shift when a file leaves. Use it at once, and
// keep a share of its m_oBuffer to hold the bytes longer.
const RemoteFileEntry* RemoteFileCache::Find(int32_t fileId) const
{
    for (const RemoteFileEntry& e : m_aCache)
        if (e.m_iFileId == fileId) return &e;
    return nullptr;
}

bool RemoteFileCache::IsPending(int32_t fileId) const
{
    if (fileId < 0) return false;
    if (m_currentDownload && m_currentEntry.m_iFileId == fileId) return true;
    return std::any_of(m_aQueue.begin(), m_aQueue.end(), [&](const QueuedRequest& r) { return r.fileId == fileId; });
}

void RemoteFileCache::Remove(int32_t fileId)
{
    std::erase_if(m_aCache, [&](const RemoteFileEntry& e) { return e.m_iFileId == fileId; });
    std::erase_if(m_aQueue, [&](const QueuedRequest& r) { return r.fileId == fileId; });
}

void RemoteFileCache::Enqueue(int32_t fileId, int32_t size)
{
    if (fileId < 0 || IsPending(fileId)) return;
    // The newest request is served first: when the queue is full its newest one gives way.
    if (int32_t(m_aQueue.size()) >= m_iRequestLimit) m_aQueue.erase(m_aQueue.begin());
    m_aQueue.insert(m_aQueue.begin(), QueuedRequest{fileId, size});
}

void RemoteFileCache::StartDownload(int32_t fileId, int32_t size)
{
    // Filled before the task is made, because StartDownloadTask reads the id and the buffer from
    // it. A file recorded with 1000 bytes gets a buffer of 1128.
    m_currentEntry.m_iFileId = fileId;
    m_currentEntry.m_oBuffer = SharedHandle<OnlineBuffer>::Make(size + kBufferSlack);
    SharedHandle<GSTask> task;
    if (m_currentEntry.m_oBuffer && m_currentEntry.m_oBuffer->GetData()) task = StartDownloadTask(m_currentEntry);
    if (!task) {
        m_currentEntry = RemoteFileEntry();
        Notify(Event_DownloadFailed, 0);
        return;
    }
    m_currentDownload = task;
    m_currentDownload->AddObserver(this);
    if (GameSpy::CGS_System* system = GameSpy::CGS_System::GetInstance())
        system->AddTask(SharedHandle<GameSpy::IGS_Task>(m_currentDownload));
}

void RemoteFileCache::StartNext()
{
    // A download that cannot even start fails at once; the next request gets its turn.
    while (!m_currentDownload && !m_aQueue.empty()) {
        // Copied and taken out first: a failing start notifies the observers, and one that calls
        // Request in reply may change the queue.
        const QueuedRequest next = m_aQueue.front();
        m_aQueue.erase(m_aQueue.begin());
        StartDownload(next.fileId, next.size);
    }
}

void RemoteFileCache::Update()
{
    if (!m_currentDownload) return;
    // Keeps the task alive through its own notifications.
    SharedHandle<GSTask> download = m_currentDownload;
    download->Complete();
    const int32_t state = download->GetState();
    // A download the service ended (cancelled) will not come back either.
    if (state == GSTaskState_Succeeded || state == GSTaskState_Failed || state == GSTaskState_Cancelled) {
        DropCurrent();
        // OnNotify empties the entry for a success or a failure only; after a cancel it still
        // names the file, which would keep showing as current.
        m_currentEntry = RemoteFileEntry();
        StartNext();
    }
}

void RemoteFileCache::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    if (!m_currentDownload || source != static_cast<IObject*>(m_currentDownload.Get())) return;
    if (event == GSTaskEvent_SucceededHandled) {
        OnDownloaded();
    } else if (event == GSTaskEvent_FailedHandled) {
        m_currentEntry = RemoteFileEntry();
        Notify(Event_DownloadFailed, 0);
    }
}

void RemoteFileCache::OnDownloaded()
{
    if (m_currentEntry.m_iFileId < 0) return;
    // Evicts only when the count is already above the capacity, hence the extra place reserved in
    // the constructor. With a capacity of 20, the 21st file is added without eviction and the 22nd
    // pushes out the oldest.
    if (int32_t(m_aCache.size()) > m_iCapacity) {
        // Told before it goes: a page still showing it lets go of its share.
        const int32_t oldest = m_aCache.front().m_iFileId;
        Notify(Event_FileLeft, uintptr_t(oldest));
        std::erase_if(m_aCache, [&](const RemoteFileEntry& e) { return e.m_iFileId == oldest; });
    }
    const int32_t arrived = m_currentEntry.m_iFileId;
    m_aCache.push_back(std::move(m_currentEntry));
    // Emptied before the event, so an observer that asks for the file finds it cached and no
    // longer pending.
    m_currentEntry = RemoteFileEntry();
    Notify(Event_FileArrived, uintptr_t(arrived));
}

std::vector<int32_t> RemoteFileCache::GetQueuedIds() const
{
    std::vector<int32_t> ids;
    for (const QueuedRequest& r : m_aQueue) ids.push_back(r.fileId);
    return ids;
}

std::vector<int32_t> RemoteFileCache::GetCachedIds() const
{
    std::vector<int32_t> ids;
    for (const RemoteFileEntry& e : m_aCache) ids.push_back(e.m_iFileId);
    return ids;
}

SharedHandle<GSTask> RemoteFileCache::StartDownloadTask(const RemoteFileEntry& entry)
{
    SharedHandle<GSDownloadFile> download = SharedHandle<GSDownloadFile>::Make();
    if (!download) return {};
    download->StartIntoSharedBuffer(entry);
    return SharedHandle<GSTask>(download);
}

} // namespace NET
