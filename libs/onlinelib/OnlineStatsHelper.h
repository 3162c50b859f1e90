// The online manager's statistics reads: pages queue their reading helpers here and the reads
// run one at a time through the statistics manager. Observers hear event 1 (rows read, the
// container filled), or 2 then 3 (the read failed, the container emptied), with the request
// id of the helper whose read ended.
#pragma once
#include <cstdint>
#include <deque>

#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/service/GS_NetStatsManager.h"
#include "libs/onlinelib/StatsReadingHelper.h"

namespace ONLINE {

class OnlineStatsHelper : public IObject, public NET::CStatsCallbackHandler {
public:
    enum Event : int32_t { kEventRead = 1, kEventFailed = 2, kEventFailureReported = 3 };

    OnlineStatsHelper(GameSpy::CGS_System* owner, NET::IStatsService* service);
    ~OnlineStatsHelper() override;

    // Queues a copy of the handle; when it is the only entry its read starts at once and it
    // gets the next request id. A helper that waits keeps the id it had.
    void Enqueue(const SharedHandle<StatsReadingHelper>& helper);
    void OnStatsResult(int32_t code, const NET::StatsResultSet* result, bool success) override;
    // The part of every read request that follows from the query.
    NET::StatsReadRequest BuildReadRequest(const StatsReadQuery& query) const;

    // The frame step: delivers a finished read.
    void Update(float frameTime) { m_oManager.Update(frameTime); }
    NET::CGS_NetStatsManager& GetManager() { return m_oManager; }
    size_t GetQueueLength() const { return m_aQueue.size(); }
    int32_t GetRequestCounter() const { return m_iRequestCounter; }
    // The local player's profile id, for reads around him.
    void SetLocalProfileId(uint64_t id) { m_uiLocalProfileId = id; }

private:
    void StartFront();

    NET::CGS_NetStatsManager m_oManager;
    std::deque<SharedHandle<StatsReadingHelper>> m_aQueue;
    int32_t m_iRequestCounter = 0;
    uint64_t m_uiLocalProfileId = 0;
};

} // namespace ONLINE
