// The steps of a task list come from a provider: the list hands the name of each step
// back to it, and tells it when the task it started for that step has succeeded.
#pragma once
#include "libs/network/GSTask.h"
#include "libs/network/SharedHandle.h"

namespace NET {

class TaskListProvider {
public:
    virtual ~TaskListProvider() = default;
    // The task of the named step succeeded: the provider reads its results (a record set,
    // a file id) here. Step names are the provider's own, compared as exact text.
    virtual void OnStepDone(const char* step, const SharedHandle<GSTask>& task) = 0;
};

} // namespace NET
