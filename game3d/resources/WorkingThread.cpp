#include "game3d/resources/WorkingThread.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/engine/Threads.h"

namespace {
// Each worker ever made takes the next number into the high byte of its work ids.
uint8_t s_instanceCount = 0;
} // namespace

bool WorkingThread::CallbackCommand::Execute()
{
    if (m_pCompletion) (*m_pCompletion)(m_workId, m_result);
    return true;
}

WorkingThread::CallbackDispatcher* WorkingThread::CallbackDispatcher::Create(ZUN::CThreadManager* manager,
                                                                           std::shared_ptr<Hold> hold)
{
    auto* dispatcher = MemNew<CallbackDispatcher>();
    if (!dispatcher) return nullptr;
    if (manager) dispatcher->CopyIdentityFrom(*manager);
    dispatcher->m_hold = std::move(hold);
    return dispatcher;
}

WorkingThread::CallbackDispatcher::CallbackDispatcher()
{
    m_lock.Init();
}

WorkingThread::CallbackDispatcher::~CallbackDispatcher()
{
    if (m_hold) {
        ScopedCriticalSection guard(m_hold->lock);
        if (m_hold->pDispatcher == this) m_hold->pDispatcher = nullptr;
    }
    for (auto& queue : m_queues) {
        for (CallbackCommand* c : queue) MemDeleteObject(c);
        queue.clear();
    }
}

void WorkingThread::CallbackDispatcher::Push(CallbackCommand* command)
{
    if (!command) return;
    ScopedCriticalSection guard(m_lock);
    if (m_bClosed) {
        MemDeleteObject(command);
        return;
    }
    m_queues[m_fill].push_back(command);
}

void WorkingThread::CallbackDispatcher::Close()
{
    ScopedCriticalSection guard(m_lock);
    m_bClosed = true;
}

void WorkingThread::CallbackDispatcher::DispatchCompletions()
{
    if (IsLockStep()) {
        // The works asked for since the last frame run now, while this frame waits for them:
        // none runs beside the frame, so a work sees what the frames before it left, whatever
        // the machine's load.
        WorkingThread* owner = nullptr;
        if (m_hold) {
            ScopedCriticalSection guard(m_hold->lock);
            owner = m_hold->pWorker;
        }
        WorkingThread& worker = owner ? *owner : WorkingThread::GetInstance();
        worker.WakeQueued();
        for (uint32_t waited = 0; waited < kLockStepWaitMilliseconds && worker.IsStarted() && !worker.IsIdle(); ++waited)
            ZUN::Sleep(1);
    }
    int drain;
    {
        ScopedCriticalSection guard(m_lock);
        if (m_bClosed) return;
        drain = m_fill;
        m_fill ^= 1;
    }
    // New completions go to the other queue meanwhile; this one is the main side's alone.
    std::deque<CallbackCommand*>& queue = m_queues[drain];
    while (!queue.empty()) {
        CallbackCommand* command = queue.front();
        queue.pop_front();
        command->Execute();
        MemDeleteObject(command);
    }
}

bool WorkingThread::CallbackDispatcher::OnSync()
{
    std::deque<CallbackCommand*> dropped[2];
    {
        ScopedCriticalSection guard(m_lock);
        if (!m_bClosed) return false;
        dropped[0].swap(m_queues[0]);
        dropped[1].swap(m_queues[1]);
    }
    for (auto& queue : dropped) {
        for (CallbackCommand* c : queue) MemDeleteObject(c);
    }
    return true;
}

WorkingThread& WorkingThread::GetInstance()
{
    static WorkingThread instance;
    return instance;
}

WorkingThread::WorkingThread()
{
    m_nextWorkId = static_cast<uint32_t>(s_instanceCount) << 24;
    m_queueLock.Init();
    m_hold->pWorker = this;
    ++s_instanceCount;
}

WorkingThread::~WorkingThread()
{
    Stop();
    ClearQueue();
    ScopedCriticalSection hold(m_hold->lock);
    m_hold->pWorker = nullptr;
}

uint64_t WorkingThread::NowMicroseconds()
{
    int64_t count = 0, frequency = 1;
    ZUN::QueryPerformanceCounter(&count);
    ZUN::QueryPerformanceFrequency(&frequency);
    if (frequency <= 0) return 0;
    return static_cast<uint64_t>(static_cast<double>(count) / static_cast<double>(frequency) * 1000000.0);
}

uint32_t WorkingThread::QueueLocked(WorkBase* work, uint8_t priority, Completion* completion)
{
    uint32_t id = m_nextWorkId;
    work->SetWorkId(id);
    // A completion that cannot be allocated leaves the work to run without one.
    CallbackCommand* callback = completion ? MemNew<CallbackCommand>(id, completion) : nullptr;
    // Equal priorities keep queue order: a multimap inserts after its equal keys.
    m_queue.emplace(priority, QueuedWork{id, work, callback});
    m_nextWorkId = FollowingWorkId(m_nextWorkId);
    // In lock-step the dispatcher wakes the thread at the next frame's start.
    if (!m_bBusy && !IsLockStep()) m_workEvent.Set();
    return id;
}

bool WorkingThread::CancelWork(uint32_t workId)
{
    ScopedCriticalSection guard(m_queueLock);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->second.workId != workId) continue;
        MemDeleteObject(it->second.pWork);
        MemDeleteObject(it->second.pCompletion);
        m_queue.erase(it);
        return true;
    }
    return false;
}

namespace {

std::atomic<bool> s_lockStep{false};
// The started workers, woken when lock-step ends.
std::mutex s_startedLock;
std::vector<WorkingThread*> s_started;

} // namespace

void WorkingThread::SetLockStep(bool on)
{
    const bool was = s_lockStep.exchange(on);
    if (!was || on) return;
    // Works left waiting for a frame's start run at once from now on.
    std::lock_guard<std::mutex> guard(s_startedLock);
    for (WorkingThread* worker : s_started) worker->WakeQueued();
}

void WorkingThread::WakeQueued()
{
    ScopedCriticalSection guard(m_queueLock);
    if (m_bStarted && !m_bBusy && !m_queue.empty()) m_workEvent.Set();
}

bool WorkingThread::IsLockStep() { return s_lockStep; }

bool WorkingThread::IsIdle()
{
    ScopedCriticalSection guard(m_queueLock);
    return !m_bBusy && m_queue.empty();
}

bool WorkingThread::IsBusy()
{
    ScopedCriticalSection guard(m_queueLock);
    return m_bBusy;
}

size_t WorkingThread::GetQueuedCount()
{
    ScopedCriticalSection guard(m_queueLock);
    return m_queue.size();
}

void WorkingThread::ClearQueue()
{
    ScopedCriticalSection guard(m_queueLock);
    for (auto& [priority, entry] : m_queue) {
        MemDeleteObject(entry.pWork);
        MemDeleteObject(entry.pCompletion);
    }
    m_queue.clear();
}

void WorkingThread::ResetEvents()
{
    m_workEvent.Reset();
    m_stopEvent.Reset();
}

bool WorkingThread::EnsureDispatcher()
{
    CallbackDispatcher* dispatcher;
    {
        ScopedCriticalSection hold(m_hold->lock);
        if (m_hold->pDispatcher) return true;
        dispatcher = CallbackDispatcher::Create(m_pThreadManager, m_hold);
        if (!dispatcher) return false;
        m_hold->pDispatcher = dispatcher;
    }
    if (m_pThreadManager) m_pThreadManager->Add(dispatcher);
    return true;
}

bool WorkingThread::Start(ZUN::CThreadManager* manager)
{
    if (m_bStarted) return true;
    m_pThreadManager = manager;
    ResetEvents();
    if (!EnsureDispatcher()) {
        m_bStarted = false;
        return false;
    }
    ZUN::CThread::Options options;
    options.stackSize = kStackSize;
    options.lowerPriority = true;
    options.name = "WorkingThread";
    // Keep off the cores the frame runs on where the machine has plenty.
    ZUN::CThread::ProcessorsInfo processors = ZUN::CThread::GetProcessorsInfo();
    if (processors.count > 5 && (processors.availableMask & 0x20)) options.affinityMask = 0x20;
    if (!m_thread.Start(&WorkingThread::ThreadProc, this, options)) {
        m_bStarted = false;
        return false;
    }
    m_threadId = m_thread.GetThreadId();
    m_bStarted = true;
    {
        std::lock_guard<std::mutex> started(s_startedLock);
        s_started.push_back(this);
    }
    // Starting clears the wake-up event: works queued before the start would otherwise
    // wait for the next request.
    ScopedCriticalSection guard(m_queueLock);
    if (!m_queue.empty() && !IsLockStep()) m_workEvent.Set();
    return true;
}

void WorkingThread::Stop()
{
    if (!m_bStarted) return;
    {
        std::lock_guard<std::mutex> started(s_startedLock);
        s_started.erase(std::remove(s_started.begin(), s_started.end(), this), s_started.end());
    }
    ClearQueue();
    m_stopEvent.Set();
    if (!IsBusy()) m_workEvent.Set();
    m_thread.Join();
    m_threadId = kInvalidWorkId;
    ResetEvents();
    {
        ScopedCriticalSection guard(m_queueLock);
        m_bBusy = false;
    }
    // The thread manager frees the closed dispatcher at its next third hook; without a
    // manager nobody would, so it goes now. A manager already gone took it with it and
    // cleared the hold.
    CallbackDispatcher* unmanaged = nullptr;
    {
        ScopedCriticalSection hold(m_hold->lock);
        if (CallbackDispatcher* dispatcher = m_hold->pDispatcher) {
            dispatcher->Close();
            m_hold->pDispatcher = nullptr;
            if (!m_pThreadManager) unmanaged = dispatcher;
        }
    }
    if (unmanaged) unmanaged->Free();
    m_pThreadManager = nullptr;
    m_bStarted = false;
}

uint32_t WorkingThread::ThreadProc(void* parameter)
{
    static_cast<WorkingThread*>(parameter)->Run();
    return 0;
}

void WorkingThread::Run()
{
    while (!m_stopEvent.Wait(0)) {
        m_workEvent.Wait();
        ScopedCriticalSection guard(m_queueLock);
        m_bBusy = true;
        // The emptiness test is made under the lock, so works queued meanwhile (by any
        // thread, a running work or a completion) are taken in this same drain.
        while (!m_queue.empty()) {
            auto first = m_queue.begin();
            QueuedWork entry = first->second;
            m_queue.erase(first);
            m_queueLock.Leave();
            bool done = entry.pWork->Run();
            m_queueLock.Enter();
            if (entry.pCompletion) {
                entry.pCompletion->SetResult(done ? eWorkSucceeded : eWorkFailed);
                ScopedCriticalSection hold(m_hold->lock);
                if (m_hold->pDispatcher) m_hold->pDispatcher->Push(entry.pCompletion);
                else MemDeleteObject(entry.pCompletion);
            }
            MemDeleteObject(entry.pWork);
        }
        m_bBusy = false;
    }
}
