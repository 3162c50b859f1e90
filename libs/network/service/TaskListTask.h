// A chain of online requests in which each step decides what to do from the results of the
// one before (the downloadable-content table at login, the photo storage, a photo upload):
// the list walks the steps its provider names, waits for each step's task and ends with
// success after the last step or with the result of the step that failed.
#pragma once
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/service/GSTask.h"
#include "libs/network/service/TaskListProvider.h"

namespace NET {

enum TaskListState : int32_t {
    TaskListState_NotStarted = 0,
    // The current step starts on the next frame.
    TaskListState_StartStep = 1,
    // The current step's task runs.
    TaskListState_StepRunning = 2,
    TaskListState_Done = 3,
    TaskListState_Cancelled = 4,
    TaskListState_Failed = 5,
};

class TaskListTask : public GSTask {
public:
    TaskListTask();
    ~TaskListTask() override;

    // A provider built in the online memory pool, as Run expects; null when the pool is
    // full or missing.
    template <typename P, typename... Args>
    static P* NewProvider(Args&&... args)
    {
        void* block = LockedHeapAlloc(sizeof(P));
        return block ? new (block) P(std::forward<Args>(args)...) : nullptr;
    }
    // Destroys a provider built by NewProvider and returns its memory to the pool.
    static void DeleteProvider(TaskListProvider* provider);

    // Takes the provider (replacing and destroying an earlier one), asks it for its steps and
    // starts the list. A provider naming no step, or none at all, ends the list failed.
    void Run(TaskListProvider* provider);

    // Main-thread step: reports the list's result, starts the steps and follows their tasks.
    void Complete() override;
    // Service-thread step of a queued list: steps the current step's task, then the list.
    int32_t Update() override;
    bool CanRelease() override;
    // Ends the list cancelled and cancels the step's task.
    void Cancel() override;
    // A failed list carries its failed step's result: the step's own task has already
    // decided for the session, and the provider hears the failure (OnFailed) and may end it.
    bool FailureEndsSession() override { return false; }

    int32_t GetListState() const { return m_iListState; }
    bool IsStopped() const { return m_bStopped; }
    // The current step's name; empty once no step is left.
    std::string GetCurrentStep() const;
    // The share of the list's steps ended, in percent: 0 before the first, 100 once done.
    int32_t GetProgress() override;
    TaskListProvider* GetProvider() const { return m_pProvider; }
    // The current step's task (empty between steps).
    SharedHandle<GSTask> GetStepTask();

protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}

private:
    void OnStepStarted(int32_t decision, const SharedHandle<GSTask>& step);
    void NextStep();
    void CheckStepFailed();
    void CheckStepCancelled();
    void SetStepTask(const SharedHandle<GSTask>& task);

    bool m_bStopped = false;
    // Guarded by the list's lock: the service step reads it on "GSThread".
    SharedHandle<GSTask> m_stepTask;
    int32_t m_iListState = TaskListState_NotStarted;
    TaskListProvider* m_pProvider = nullptr;
    // The steps still to run; the first is the current one.
    std::vector<std::string> m_aStepNames;
    // How many steps the provider named.
    size_t m_uiStepCount = 0;
};

} // namespace NET
