// A task list's step that is not a request: it runs until its owner sets the result, or
// ends with a time-out after 30 seconds.
#pragma once
#include "libs/network/GSTask.h"

namespace NET {

class FillerTask : public GSTask {
public:
    FillerTask() = default;
    void Begin();

protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

} // namespace NET
