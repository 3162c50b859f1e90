// Told when a core request of a running save flow has ended. The call comes on the thread
// that ran the request (the core's worker for every behaviour of the game), so a listener
// only records what it needs and acts on it in the next frame.
#pragma once
#include "libs/savesystem/EResult.h"

namespace SaveSystem {

class CoreOperationEndEvent {
public:
    virtual ~CoreOperationEndEvent() = default;
    // `status` points at the request's final code.
    virtual void OnCoreOperationEnd(const EResult* status) = 0;
};

} // namespace SaveSystem
