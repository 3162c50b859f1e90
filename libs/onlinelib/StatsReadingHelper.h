// One page's statistics read: its query, the id of its last read (the pages compare it with
// the argument of the statistics helper's events), what to add to the read request (table,
// columns, sort, exclusion) and the container its rows go to.
#pragma once
#include <cstdint>

#include "libs/onlinelib/OnlineGameStatsContainer.h"
#include "libs/onlinelib/StatsReadQuery.h"

namespace NET {
class StatsReadRequest;
class StatsResultSet;
} // namespace NET

namespace ONLINE {

class StatsReadingHelper {
public:
    virtual ~StatsReadingHelper() = default;
    // Adds the reader's table, columns, sort and exclusion to the request the statistics
    // helper built from the query.
    virtual void BuildRequest(NET::StatsReadRequest& request) const = 0;
    // Fills the container from a finished read.
    virtual void ReadResult(const NET::StatsResultSet& result) = 0;
    virtual OnlineGameStatsContainerBase& GetContainer() = 0;

    StatsReadQuery& GetQuery() { return m_oQuery; }
    const StatsReadQuery& GetQuery() const { return m_oQuery; }
    int32_t GetRequestId() const { return m_iRequestId; }
    void SetRequestId(int32_t id) { m_iRequestId = id; }

protected:
    // Whether the read lists its rows by player ids (query kinds 1 and 2).
    bool ReadsByPlayerIds() const
    {
        return m_oQuery.m_iKind == StatsReadQuery::kListedPlayers || m_oQuery.m_iKind == StatsReadQuery::kPlayersById;
    }

    StatsReadQuery m_oQuery;
    int32_t m_iRequestId = -1;
};

} // namespace ONLINE
