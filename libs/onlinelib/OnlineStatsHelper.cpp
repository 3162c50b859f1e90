// Statistics reads one at a time, and their outcome told to the pages.
#include "libs/onlinelib/OnlineStatsHelper.h"

#include "libs/network/statistics/StatsRequests.h"

namespace ONLINE {

OnlineStatsHelper::OnlineStatsHelper(GameSpy::CGS_System* owner, NET::IStatsService* service)
    : m_oManager(owner, service)
{
    m_oManager.Initialise();
}

OnlineStatsHelper::~OnlineStatsHelper() = default;

// Translates only the query's own fields; a kind without a case leaves the request as constructed.
// StartFront then passes the result through the helper's BuildRequest.
NET::StatsReadRequest OnlineStatsHelper::BuildReadRequest(const StatsReadQuery& query) const
{
    NET::StatsReadRequest request;
    switch (query.m_iKind) {
    case StatsReadQuery::kPage:
        request.SetQueryKind(0);
        request.SetRowCount(query.m_iRowCount);
        request.SetFirstRow(query.m_iFirstRow);
        break;
    case StatsReadQuery::kListedPlayers:
        request.SetQueryKind(2);
        request.SetRowCount(int32_t(query.m_uiPlayerIdCount));
        for (uint32_t i = 0; i < query.m_uiPlayerIdCount; ++i) request.AddPlayerId(query.m_aPlayerIds[i]);
        break;
    // Same query kind as the listed players, but no ids are copied from the query here and the row
    // count is the fixed maximum.
    case StatsReadQuery::kPlayersById:
        request.SetQueryKind(2);
        request.SetRowCount(int32_t(StatsReadQuery::kMaxPlayerIds));
        break;
    case StatsReadQuery::kAroundLocalPlayer:
        request.SetQueryKind(1);
        request.SetRowCount(query.m_iRowCount);
        request.AddPlayerId(m_uiLocalProfileId);
        break;
    default: break;
    }
    return request;
}

// Needs a non-empty queue. Passing this to Read brings the answer back to OnStatsResult.
void OnlineStatsHelper::StartFront()
{
    StatsReadingHelper* helper = m_aQueue.front().Get();
    NET::StatsReadRequest request = BuildReadRequest(helper->GetQuery());
    helper->BuildRequest(request);
    m_oManager.Read(request, this);
}

void OnlineStatsHelper::Enqueue(const SharedHandle<StatsReadingHelper>& helper)
{
    if (!helper.Get()) return;
    m_aQueue.push_back(helper);
    // Only an entry that finds the queue empty starts at once. With A being read, adding B makes
    // the size 2 and returns; B starts when A's result removes A.
    if (m_aQueue.size() != 1) return;
    helper.Get()->SetRequestId(++m_iRequestCounter);
    StartFront();
}

void OnlineStatsHelper::OnStatsResult(int32_t code, const NET::StatsResultSet* result, bool)
{
    // A result that arrives with nothing queued is dropped.
    if (m_aQueue.empty()) return;
    // The entry stays queued while the observers hear of it, so that a page queuing its next
    // read from the event waits behind it.
    SharedHandle<StatsReadingHelper> front = m_aQueue.front();
    StatsReadingHelper* helper = front.Get();
    const uintptr_t id = uintptr_t(intptr_t(helper->GetRequestId()));
    // A zero code with a null result counts as a failure too.
    if (code == 0 && result) {
        helper->ReadResult(*result);
        Notify(kEventRead, id);
    } else {
        // Cleared before the events, so observers of a failure find no rows from an earlier read.
        helper->GetContainer().Clear();
        Notify(kEventFailed, id);
        Notify(kEventFailureReported, id);
    }
    // Removed only after the notifications. An Enqueue made from an observer therefore saw a size
    // of at least 2 and did not start, which leaves the start to the next line.
    m_aQueue.pop_front();
    if (!m_aQueue.empty()) StartFront();
}

} // namespace ONLINE
