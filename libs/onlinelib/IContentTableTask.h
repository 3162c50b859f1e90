// The fetch of the downloadable-content table as the login check sees it: one step per
// update of the state that runs it; it tells its observers event 0 when it has finished and
// 2 when it has failed.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"

class IContentTableTask : public IObject {
public:
    static constexpr int32_t kEventFinished = 0;
    static constexpr int32_t kEventFailed = 2;
    virtual void Step() = 0;
};
