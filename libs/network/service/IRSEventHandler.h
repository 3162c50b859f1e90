// How a menu answers an online task's result (usually with a dialog): it may finish at once
// or stay busy until the user has answered.
#pragma once
#include <cstdint>

#include "libs/network/base/OnlineTaskResult.h"

namespace NET {

class IRSEventHandler {
public:
    virtual ~IRSEventHandler() = default;
    // 2 finished, 3 finished with the second outcome (the user's other answer), anything
    // else still busy.
    virtual int32_t OnResult(const OnlineTaskResult& result) = 0;
    // Asked every frame while busy; the same answers.
    virtual int32_t Poll() = 0;
    // Not called by the tasks.
    virtual void OnClosed() {}
};

} // namespace NET
