// The statistics reader as the online layer sees it: one read at a time, its outcome
// delivered to the requester's handler by the main thread's frame step.
#pragma once
#include <cstdint>

#include "libs/network/statistics/StatsCallbackHandler.h"

namespace NET {

class StatsReadRequest;

class CNetStatsManagerBase {
public:
    virtual ~CNetStatsManagerBase() = default;
    // Starts a read. False, changing nothing, while another read is under way (the
    // requester queues its own requests).
    virtual bool Read(const StatsReadRequest& request, CStatsCallbackHandler* handler) = 0;
    virtual void Update(float frameTime) = 0;
    virtual void Initialise() = 0;
    virtual bool IsBusy() const { return m_bBusy; }
    virtual void Reserved() {}
    virtual void Shutdown() = 0;

protected:
    void BeginRequest(CStatsCallbackHandler* handler)
    {
        m_pHandler = handler;
        m_bBusy = true;
    }
    void FinishRequest(int32_t code, const StatsResultSet* result, bool success)
    {
        m_bBusy = false;
        if (m_pHandler) m_pHandler->OnStatsResult(code, result, success);
    }

    CStatsCallbackHandler* m_pHandler = nullptr;
    bool m_bBusy = false;
};

} // namespace NET
