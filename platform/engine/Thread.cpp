/*
 * Runs an entry function on a POSIX thread and hands its result back to whoever joins. Start fills
 * a heap record, creates the thread and blocks until ThreadMain signals that its id, name and
 * priority have been dealt with. The record then stays alive until Join, which reads the result
 * from it and returns the object to its unstarted state, ready for another Start.
 */
#include "platform/engine/Thread.h"

#include <atomic>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include "platform/engine/Event.h"
#include "platform/engine/Threads.h"

namespace ZUN {

struct CThread::StartRecord {
    Entry entry = nullptr;
    void* parameter = nullptr;
    bool lowerPriority = false;
    char name[16] = {};
    std::atomic<uint32_t> threadId{0};
    CEvent started;
    uint32_t result = 0;
};

namespace {

void* ThreadMain(void* raw)
{
    auto* start = static_cast<CThread::StartRecord*>(raw);
    start->threadId.store(GetCurrentThreadId(), std::memory_order_release);
    if (start->name[0]) SetThreadName(start->name);
    // Nice values are per thread on Linux: raising ours lowers only this thread.
    if (start->lowerPriority) setpriority(PRIO_PROCESS, 0, getpriority(PRIO_PROCESS, 0) + 2);
    // Signalled only after the id is stored, so GetThreadId has the id as soon as Start returns.
    start->started.Set();
    start->result = start->entry(start->parameter);
    return nullptr;
}

} // namespace

CThread::ProcessorsInfo CThread::GetProcessorsInfo()
{
    ProcessorsInfo info;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        info.count = static_cast<uint32_t>(CPU_COUNT(&set));
        // The mask holds processors 0 to 63 while count covers the whole set: with processors 0
        // and 2 available, count is 2 and the mask is 5.
        for (int i = 0; i < 64; ++i) {
            if (CPU_ISSET(i, &set)) info.availableMask |= uint64_t{1} << i;
        }
    }
    return info;
}

CThread::~CThread()
{
    Join();
}

bool CThread::Start(Entry entry, void* parameter, const Options& options)
{
    if (m_bStarted || !entry) return false;
    auto* start = new (std::nothrow) StartRecord;
    if (!start) return false;
    start->entry = entry;
    start->parameter = parameter;
    start->lowerPriority = options.lowerPriority;
    // The record's name is zero-filled and at most 15 characters are copied, so it stays
    // terminated.
    if (options.name) std::strncpy(start->name, options.name, sizeof(start->name) - 1);

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // A size below the system minimum, 0 included, leaves the default stack.
    if (options.stackSize >= static_cast<size_t>(PTHREAD_STACK_MIN)) pthread_attr_setstacksize(&attr, options.stackSize);
    if (options.affinityMask) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int i = 0; i < 64; ++i) {
            if (options.affinityMask & (uint64_t{1} << i)) CPU_SET(i, &set);
        }
        pthread_attr_setaffinity_np(&attr, sizeof(set), &set);
    }
    auto* handle = new (std::nothrow) pthread_t;
    bool ok = handle && pthread_create(handle, &attr, &ThreadMain, start) == 0;
    pthread_attr_destroy(&attr);
    if (!ok) {
        delete handle;
        delete start;
        return false;
    }
    start->started.Wait();
    m_pHandle = handle;
    m_pStart = start;
    m_bStarted = true;
    return true;
}

uint32_t CThread::Join()
{
    if (!m_bStarted) return 0;
    auto* handle = static_cast<pthread_t*>(m_pHandle);
    // The join must come before the read and the deletes: the thread writes its result into the
    // record just before it ends.
    pthread_join(*handle, nullptr);
    uint32_t result = m_pStart->result;
    delete handle;
    delete m_pStart;
    m_pHandle = nullptr;
    m_pStart = nullptr;
    m_bStarted = false;
    return result;
}

uint32_t CThread::GetThreadId() const
{
    return m_pStart ? m_pStart->threadId.load(std::memory_order_acquire) : 0;
}

void SetThreadName(const char* name)
{
    if (!name) return;
    char cut[16] = {};
    std::strncpy(cut, name, sizeof(cut) - 1);
    pthread_setname_np(pthread_self(), cut);
}

} // namespace ZUN
