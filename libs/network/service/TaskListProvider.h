// The steps of a task list come from a provider: it names the steps, starts the online task
// of each one when the list reaches it, reads that task's results when it has succeeded and
// hears the list's result when a step failed. Providers are owned by the list that runs
// them and live in the online memory pool.
#pragma once
#include <string>
#include <vector>

#include "libs/network/base/OnlineTaskResult.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/service/GSTask.h"

namespace NET {

// What a provider answers when the list asks it to start a step.
enum TaskListDecision : int32_t {
    // The step needs no task: the list moves on.
    TaskListDecision_NoTask = 0,
    // A task was started and put into the handle: the list waits for it.
    TaskListDecision_TaskStarted = 1,
    // The list stops stepping and ends cancelled.
    TaskListDecision_Stop = 2,
    // The list ends cancelled.
    TaskListDecision_Cancel = 3,
};

class TaskListProvider {
public:
    virtual ~TaskListProvider() = default;

    // A step's task failed: the list ended with this result and runs no further step.
    virtual void OnFailed(const OnlineTaskResult& result) = 0;
    // Starts the named step and answers a TaskListDecision (any other value: the list asks
    // again on the next frame). For TaskListDecision_TaskStarted the step's task, built and
    // started, is put into `task`.
    virtual int32_t StartStep(const char* step, SharedHandle<GSTask>& task) = 0;
    // Every frame while the step's task runs.
    virtual void OnStepUpdate(const char* step) {}
    // The task of the named step succeeded: the provider reads its results (a record set,
    // a file id) here. Step names are the provider's own, compared as exact text.
    virtual void OnStepDone(const char* step, const SharedHandle<GSTask>& task) = 0;
    // Whether the ended list may be let go by the service owner.
    virtual bool CanFinish() { return true; }
    // Appends the names of the steps in the order they run; at least one.
    virtual void FillStepNames(std::vector<std::string>& names) = 0;
};

} // namespace NET
