// What a statistics requester implements to hear the outcome of its read.
#pragma once
#include <cstdint>

namespace NET {

class StatsResultSet;

class CStatsCallbackHandler {
public:
    virtual ~CStatsCallbackHandler() = default;
    // Code 0 with the rows, or -1 with none. The rows belong to the reader and go as soon as
    // the call returns: the handler copies what it keeps. Called on the main thread with the
    // reader's lock held; the handler may start its next read from here.
    virtual void OnStatsResult(int32_t code, const StatsResultSet* result, bool success) = 0;
};

} // namespace NET
