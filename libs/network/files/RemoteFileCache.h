// Pictures of the photo gallery fetched from the record storage's file server on demand:
// one download at a time, the newest request served first, and the most recent files kept
// in memory for the pages that show them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/files/RemoteFileEntry.h"
#include "libs/network/service/GSTask.h"

namespace NET {

class RemoteFileCache : public IObject {
public:
    // Observer events (argument: the file id, 0 for a failure).
    enum Event : int32_t {
        Event_FileArrived = 1,
        Event_FileLeft = 2,
        Event_DownloadFailed = 3,
    };
    // Files above the file server's upload limit cannot exist; a request claiming one would
    // only reserve memory for nothing.
    static constexpr int32_t kMaxFileSize = 2 * 1024 * 1024;
    // Room beyond the recorded size, for a file a little larger than its record says.
    static constexpr int32_t kBufferSlack = 128;

    // The gallery keeps 20 files and 5 waiting requests.
    RemoteFileCache(int32_t capacity, int32_t requestLimit);
    ~RemoteFileCache() override;
    RemoteFileCache(const RemoteFileCache&) = delete;
    RemoteFileCache& operator=(const RemoteFileCache&) = delete;

    // The cached file, or null: then its download has been started or queued (a negative id
    // does nothing; a size outside 0 to kMaxFileSize is refused with a failure event). Asking
    // again for a queued file moves it to the front of the queue.
    const RemoteFileEntry* Request(int32_t fileId, int32_t size);
    // The cached file or null, without requesting it.
    const RemoteFileEntry* Find(int32_t fileId) const;
    bool IsCached(int32_t fileId) const { return Find(fileId) != nullptr; }
    // Being downloaded or queued.
    bool IsPending(int32_t fileId) const;
    // Forgets the file: out of the cache and out of the queue.
    void Remove(int32_t fileId);
    void ClearQueue() { m_aQueue.clear(); }
    // Every frame: steps the download and starts the next one when it has ended.
    void Update();

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // Queued file ids, front (served next) first.
    std::vector<int32_t> GetQueuedIds() const;
    // Cached file ids, oldest first.
    std::vector<int32_t> GetCachedIds() const;
    // The file being downloaded, -1 when none.
    int32_t GetCurrentFileId() const { return m_currentEntry.m_iFileId; }
    const SharedHandle<GSTask>& GetCurrentDownload() const { return m_currentDownload; }

protected:
    // Builds the download of the entry's file into the entry's shared buffer and starts it;
    // an empty handle when the online memory pool has no room.
    virtual SharedHandle<GSTask> StartDownloadTask(const RemoteFileEntry& entry);

private:
    struct QueuedRequest {
        int32_t fileId;
        int32_t size;
    };

    void Enqueue(int32_t fileId, int32_t size);
    void StartDownload(int32_t fileId, int32_t size);
    void StartNext();
    void OnDownloaded();
    void DropCurrent();

    // Newest first.
    std::vector<QueuedRequest> m_aQueue;
    // Oldest first.
    std::vector<RemoteFileEntry> m_aCache;
    int32_t m_iCapacity;
    int32_t m_iRequestLimit;
    SharedHandle<GSTask> m_currentDownload;
    RemoteFileEntry m_currentEntry;
};

} // namespace NET
