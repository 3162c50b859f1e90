// The gallery's picture cache over downloads the test answers: which file is fetched next,
// how the queue gives way, and which files the cache keeps.
#include "libs/network/files/RemoteFileCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

using namespace NET;

namespace {

// A download the test ends; it writes a marker byte into the shared buffer on success.
class AnsweredDownload : public GSTask {
public:
    // Starts itself on construction, so the cache receives a task that is already running.
    explicit AnsweredDownload(const RemoteFileEntry& entry) : m_entry(entry) { Start(); }
    void Succeed()
    {
        // m_entry is a copy, but its buffer is the one the cache's entry refers to, so the byte
        // shows up there. The id is cut to eight bits.
        m_entry.m_oBuffer->GetData()[0] = uint8_t(m_entry.m_iFileId);
        SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    }
    void Fail() { SetResult(OnlineTaskResult(0, GSTaskCode_FileNotFound)); }

protected:
    // Sending and checking do nothing, so the task runs until the test ends it.
    void SendRequest() override {}
    void CheckRequestSent() override {}

private:
    RemoteFileEntry m_entry;
};

// Replaces the real download with one the test answers, and logs the order and buffer size of each
// start.
class AnsweredCache : public RemoteFileCache {
public:
    using RemoteFileCache::RemoteFileCache;
    std::vector<int32_t> started;
    std::vector<int32_t> bufferSizes;
    bool poolFull = false;

    // The cast holds because StartDownloadTask below creates no other kind of task.
    AnsweredDownload* Current() const { return static_cast<AnsweredDownload*>(GetCurrentDownload().Get()); }

protected:
    SharedHandle<GSTask> StartDownloadTask(const RemoteFileEntry& entry) override
    {
        // An empty handle is how a download that cannot be built is reported to the cache.
        if (poolFull) return {};
        started.push_back(entry.m_iFileId);
        bufferSizes.push_back(entry.m_oBuffer->GetSize());
        return SharedHandle<GSTask>(SharedHandle<AnsweredDownload>::Make(entry));
    }
};

// Records events as pairs. The tests below expect 1 with the id for a file added, 2 with the id
// for one dropped, and 3 with 0 for a failure.
struct CacheEvents : IObject {
    std::vector<std::pair<int32_t, uintptr_t>> events;
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { events.emplace_back(event, argument); }
};

// Ends the current download with success and lets the cache see it.
void Arrive(AnsweredCache& cache)
{
    ASSERT_NE(cache.Current(), nullptr);
    cache.Current()->Succeed();
    // The cache notices the result in Update, and the next queued download starts there too.
    cache.Update();
}

} // namespace

// File 1 starts at once and 2 to 6 fill the five places, giving 6, 5, 4, 3, 2. Request 7 pushes
// out 6, the newest one waiting, and 8 then pushes out 7, which leaves 8, 5, 4, 3, 2.
TEST(RemoteFileCache, TheNewestRequestIsServedFirstAndAFullQueueDropsItsNewest)
{
    AnsweredCache cache(20, 5);
    for (int32_t id = 1; id <= 8; ++id) EXPECT_EQ(cache.Request(id, 1000), nullptr);
    EXPECT_EQ(cache.started, std::vector<int32_t>({1}));
    EXPECT_EQ(cache.GetQueuedIds(), std::vector<int32_t>({8, 5, 4, 3, 2}));
    EXPECT_TRUE(cache.IsPending(1));
    EXPECT_FALSE(cache.IsPending(6));
    EXPECT_FALSE(cache.IsPending(7));

    Arrive(cache);
    EXPECT_TRUE(cache.IsCached(1));
    EXPECT_EQ(cache.started, std::vector<int32_t>({1, 8}));
    EXPECT_EQ(cache.GetQueuedIds(), std::vector<int32_t>({5, 4, 3, 2}));
    // The buffer leaves room beyond the recorded size.
    EXPECT_EQ(cache.bufferSizes[0], 1000 + RemoteFileCache::kBufferSlack);
}

TEST(RemoteFileCache, AQueuedFileAskedAgainMovesToTheFront)
{
    AnsweredCache cache(20, 5);
    for (int32_t id : {1, 2, 3, 4}) cache.Request(id, 10);
    ASSERT_EQ(cache.GetQueuedIds(), std::vector<int32_t>({4, 3, 2}));
    // 2 was last in line and would have been fetched after 4 and 3.
    cache.Request(2, 10);
    EXPECT_EQ(cache.GetQueuedIds(), std::vector<int32_t>({2, 4, 3}));
    // The file being downloaded is not queued a second time.
    cache.Request(1, 10);
    EXPECT_EQ(cache.GetQueuedIds(), std::vector<int32_t>({2, 4, 3}));
    EXPECT_EQ(cache.started, std::vector<int32_t>({1}));
    Arrive(cache);
    EXPECT_EQ(cache.started, std::vector<int32_t>({1, 2}));
}

// The capacity is checked before adding, so a cache of 2 settles at 3 files. When 13 arrives there
// are 2, which is not beyond the limit, and nothing leaves. When 14 arrives there are 3, so 11
// goes first and its event precedes that of 14.
TEST(RemoteFileCache, BeyondItsCapacityTheOldestFileLeavesBeforeTheNewOneIsAdded)
{
    AnsweredCache cache(2, 5);
    CacheEvents events;
    cache.AddObserver(&events);
    for (int32_t id : {11, 12, 13}) {
        cache.Request(id, 10);
        Arrive(cache);
    }
    EXPECT_EQ(cache.GetCachedIds(), std::vector<int32_t>({11, 12, 13}));
    EXPECT_EQ(events.events, (std::vector<std::pair<int32_t, uintptr_t>>{{1, 11}, {1, 12}, {1, 13}}));

    cache.Request(14, 10);
    Arrive(cache);
    EXPECT_EQ(cache.GetCachedIds(), std::vector<int32_t>({12, 13, 14}));
    ASSERT_EQ(events.events.size(), 5u);
    EXPECT_EQ(events.events[3], (std::pair<int32_t, uintptr_t>{2, 11}));
    EXPECT_EQ(events.events[4], (std::pair<int32_t, uintptr_t>{1, 14}));
    // events is declared after cache and so is destroyed first; it is taken off the list before
    // that happens.
    cache.RemoveObserver(&events);
}

TEST(RemoteFileCache, ACachedFileIsAnsweredWithItsBytesWithoutAnotherDownload)
{
    AnsweredCache cache(20, 5);
    cache.Request(7, 10);
    Arrive(cache);
    // A hit returns the cache's own entry, the same pointer Find gives, where a miss returns null.
    const RemoteFileEntry* entry = cache.Request(7, 10);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_iFileId, 7);
    EXPECT_EQ(entry->m_oBuffer->GetData()[0], 7);
    EXPECT_EQ(cache.Find(7), entry);
    EXPECT_EQ(cache.started.size(), 1u);
}

TEST(RemoteFileCache, AFailedDownloadIsToldAndTheNextRequestStarts)
{
    AnsweredCache cache(20, 5);
    CacheEvents events;
    cache.AddObserver(&events);
    cache.Request(1, 10);
    cache.Request(2, 10);
    cache.Current()->Fail();
    cache.Update();
    // The failure event carries 0 and not the id of the file, so an observer cannot tell from it
    // which one failed.
    EXPECT_EQ(events.events, (std::vector<std::pair<int32_t, uintptr_t>>{{3, 0}}));
    EXPECT_FALSE(cache.IsCached(1));
    EXPECT_FALSE(cache.IsPending(1));
    EXPECT_EQ(cache.started, std::vector<int32_t>({1, 2}));
    // Not retried until asked again.
    Arrive(cache);
    EXPECT_EQ(cache.started, std::vector<int32_t>({1, 2}));
    cache.Request(1, 10);
    EXPECT_EQ(cache.started, std::vector<int32_t>({1, 2, 1}));
    cache.RemoveObserver(&events);
}

TEST(RemoteFileCache, ADownloadTheServiceEndedMakesWayForTheNext)
{
    AnsweredCache cache(20, 5);
    cache.Request(1, 10);
    cache.Request(2, 10);
    // The task is ended from outside, with no result set by the test; the cache must still let go
    // of it, or file 2 would wait forever.
    cache.Current()->OnServiceEnd();
    cache.Update();
    EXPECT_EQ(cache.started, std::vector<int32_t>({1, 2}));
    EXPECT_EQ(cache.GetCurrentFileId(), 2);
}

TEST(RemoteFileCache, RequestsThatCannotBeFetchedStartNothing)
{
    AnsweredCache cache(20, 5);
    CacheEvents events;
    cache.AddObserver(&events);
    EXPECT_EQ(cache.Request(-1, 10), nullptr);
    EXPECT_TRUE(events.events.empty());
    // One value just below and one just above the accepted sizes. Each raises an event, hence the
    // 2 below, while the negative id above is turned away silently.
    for (int32_t size : {-1, RemoteFileCache::kMaxFileSize + 1}) EXPECT_EQ(cache.Request(5, size), nullptr);
    EXPECT_TRUE(cache.started.empty());
    EXPECT_FALSE(cache.IsPending(5));
    EXPECT_EQ(events.events.size(), 2u);

    // A download that cannot be built fails at once and the queue moves on.
    cache.poolFull = true;
    // The failure is complete when Request returns; no Update is needed.
    cache.Request(6, 10);
    EXPECT_FALSE(cache.IsPending(6));
    EXPECT_EQ(events.events.back(), (std::pair<int32_t, uintptr_t>{3, 0}));
    cache.RemoveObserver(&events);
}

TEST(RemoteFileCache, RemoveForgetsACachedOrQueuedFile)
{
    AnsweredCache cache(20, 5);
    cache.Request(1, 10);
    Arrive(cache);
    // The cache is idle again after file 1 arrived, so 2 becomes the running download and 3 is the
    // one that queues.
    cache.Request(2, 10);
    cache.Request(3, 10);
    cache.Remove(1);
    cache.Remove(3);
    EXPECT_FALSE(cache.IsCached(1));
    EXPECT_FALSE(cache.IsPending(3));
    cache.Request(4, 10);
    cache.ClearQueue();
    EXPECT_TRUE(cache.GetQueuedIds().empty());
    // Clearing the queue leaves the running download alone, so 2 is still on its way.
    EXPECT_TRUE(cache.IsPending(2));
}
