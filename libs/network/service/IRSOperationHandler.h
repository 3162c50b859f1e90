// How a menu follows an online task's life: the please-wait dialog opens when the task
// starts and closes when its result is being reported.
#pragma once
#include <cstdint>

namespace NET {

class IRSOperationHandler {
public:
    virtual ~IRSOperationHandler() = default;
    virtual void OnStart() {}
    // Not called by the tasks; kept for handlers that show a step of a longer operation.
    virtual void OnStep(int32_t, int32_t) {}
    virtual void OnEnd() {}
};

} // namespace NET
