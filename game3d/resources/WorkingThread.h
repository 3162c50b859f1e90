// The one background thread of the program. The main side queues works by type id; the
// thread runs them in priority order (lower first, equal priorities in queue order) and
// hands each result back as a completion call, run on the main side in the first hook of
// the worker's dispatcher.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "game3d/resources/WorkBase.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Functor.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Event.h"
#include "platform/engine/Thread.h"
#include "platform/engine/ThreadManager.h"

// The works registry: a creator per work-type id.
using WorksRegistry = ZUN::TRegistry<WorkBase, uint64_t>;

class WorkingThread {
public:
    enum eWorkResult : int32_t { eWorkSucceeded = 0, eWorkFailed = 1 };
    using Completion = ZUN::GFunctor2<unsigned int, eWorkResult>;

    static constexpr uint32_t kInvalidWorkId = 0xFFFFFFFFu;
    static constexpr size_t kStackSize = 256 * 1024;

    template <typename TParams, typename TTarget>
    struct WorkRequest {
        uint64_t workTypeId = 0;
        TTarget* pTarget = nullptr;
        const TParams* pParams = nullptr;
        uint8_t priority = 0;
        // Null: no completion wanted. Must outlive the work.
        Completion* pCompletion = nullptr;
    };

    // One pending completion call.
    class CallbackCommand : public Command {
    public:
        CallbackCommand(uint32_t workId, Completion* completion) : m_workId(workId), m_pCompletion(completion) {}
        bool Execute();
        void SetResult(eWorkResult result) { m_result = result; }

    private:
        uint32_t m_workId;
        eWorkResult m_result = eWorkFailed;
        Completion* m_pCompletion;
    };

    // Collects completions from the worker; runs them in its first hook.
    class CallbackDispatcher : public ZUN::ThreadSync {
    public:
        // The worker's hold on its dispatcher, shared by both. The thread manager may free
        // the dispatcher first (a closed one at its synchronisation point, every one when
        // the engine goes), so the dispatcher's end clears the hold under its lock, and a
        // worker finding it clear hands its completions to nobody.
        struct Hold {
            Hold() { lock.Init(); }
            CriticalSection lock;
            CallbackDispatcher* pDispatcher = nullptr;
            // The worker whose completions these are (lock-step wakes and waits for it).
            WorkingThread* pWorker = nullptr;
        };

        static CallbackDispatcher* Create(ZUN::CThreadManager* manager, std::shared_ptr<Hold> hold = nullptr);
        CallbackDispatcher();
        ~CallbackDispatcher() override;
        void Push(CallbackCommand* command);
        void Close();
        void DispatchCompletions();
        bool OnSync();

    protected:
        void FirstHook() override { DispatchCompletions(); }
        bool ThirdHook() override { return OnSync(); }

    private:
        std::shared_ptr<Hold> m_hold;
        CriticalSection m_lock;
        std::deque<CallbackCommand*> m_queues[2];
        int m_fill = 0;
        bool m_bClosed = false;
    };

    static WorkingThread& GetInstance();

    WorkingThread();
    WorkingThread(const WorkingThread&) = delete;
    WorkingThread& operator=(const WorkingThread&) = delete;
    ~WorkingThread();

    // Starts the thread and registers the dispatcher with the thread manager; true when
    // already started.
    bool Start(ZUN::CThreadManager* manager);
    // Destroys queued works uncalled, lets a running work finish (its completion still
    // goes to the dispatcher), ends the thread and closes the dispatcher. Safe after the
    // thread manager is gone (the worker is a function-static singleton, so at process exit
    // it stops after the engine).
    void Stop();

    // The new work's id, or kInvalidWorkId when the type is not registered (or its class
    // does not take this request's parameter and target types): nothing is then created,
    // queued or called back, and no id is used. Callable from any thread, works included.
    template <typename TParams, typename TTarget>
    uint32_t AddWork(const WorkRequest<TParams, TTarget>& request)
    {
        ScopedCriticalSection guard(m_queueLock);
        WorksRegistry* registry = WorksRegistry::GetInstance();
        WorkBase* work = registry ? registry->Create(request.workTypeId) : nullptr;
        if (!work) return kInvalidWorkId;
        auto* bound = dynamic_cast<WorkWP<TParams, TTarget>*>(work);
        if (!bound) {
            MemDeleteObject(work);
            return kInvalidWorkId;
        }
        bound->Bind(request.pParams, request.pTarget);
        return QueueLocked(work, request.priority, request.pCompletion);
    }
    // Removes a work still queued (its completion is never called); false for a running,
    // finished or unknown one.
    bool CancelWork(uint32_t workId);
    bool IsBusy();
    // Nothing queued and nothing running: every completion is with the dispatcher.
    bool IsIdle();
    // Lock-step: a work queued during a frame waits; the next frame's first hook starts the
    // thread on what is queued and waits until it is idle (at most kLockStepWait) before it
    // hands out the completions, so that a work runs while no frame does and its answer
    // comes in the frame after it was asked for, however long it ran and whatever else the
    // machine does. A headless run at a fixed frame time uses it, and then reaches each
    // point of the game in the same number of frames on every run. Off by default; switching
    // it off starts what is queued.
    static constexpr uint32_t kLockStepWaitMilliseconds = 60000;
    static void SetLockStep(bool on);
    static bool IsLockStep();
    // Starts the thread on the works queued, if it is not running them already.
    void WakeQueued();
    // The worker's thread id (as GetCurrentThreadId answers on it); -1 without a thread.
    uint32_t GetThreadId() const { return m_threadId; }
    void ClearQueue();
    void ResetEvents();
    size_t GetQueuedCount();
    bool IsStarted() const { return m_bStarted; }

    // The id after `id`: the low 24 bits count on and wrap to 0; the instance byte stays.
    static uint32_t FollowingWorkId(uint32_t id) { return (id & 0xFF000000u) | ((id + 1) & 0x00FFFFFFu); }
    // Microseconds on the performance counter, for stamping works.
    static uint64_t NowMicroseconds();

private:
    struct QueuedWork {
        uint32_t workId;
        WorkBase* pWork;
        CallbackCommand* pCompletion;
    };

    uint32_t QueueLocked(WorkBase* work, uint8_t priority, Completion* completion);
    bool EnsureDispatcher();
    static uint32_t ThreadProc(void* parameter);
    void Run();

    ZUN::CThread m_thread;
    uint32_t m_threadId = kInvalidWorkId;
    CriticalSection m_queueLock;
    ZUN::CEvent m_workEvent;
    ZUN::CEvent m_stopEvent;
    bool m_bStarted = false;
    bool m_bBusy = false;
    uint32_t m_nextWorkId = 0;
    std::multimap<uint8_t, QueuedWork> m_queue;
    // The lock order is the queue lock, then the hold's lock, then the dispatcher's.
    std::shared_ptr<CallbackDispatcher::Hold> m_hold = std::make_shared<CallbackDispatcher::Hold>();
    ZUN::CThreadManager* m_pThreadManager = nullptr;
};
