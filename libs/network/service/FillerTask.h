// A task list's step that is not a request: it runs until its owner sets the result, or
// ends with a time-out after 30 seconds.
#pragma once
#include "libs/network/service/GSTask.h"

namespace NET {

class FillerTask : public GSTask {
public:
    FillerTask() = default;
    void Begin();
    // Its result is its owner's verdict (a full storage, a photo that did not load), never
    // the service's: failing it keeps the session.
    bool FailureEndsSession() override { return false; }

protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

} // namespace NET
