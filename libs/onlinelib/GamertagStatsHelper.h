// The names of listed players, for the ghost leaderboard page: the preset player table's rows
// of those players, without columns.
#pragma once

#include "libs/onlinelib/OnlineStatsRowBase.h"
#include "libs/onlinelib/StatsReadingHelper.h"

namespace ONLINE {

class GamertagStatsHelper : public StatsReadingHelper {
public:
    void BuildRequest(NET::StatsReadRequest& request) const override;
    void ReadResult(const NET::StatsResultSet& result) override;
    OnlineGameStatsContainerBase& GetContainer() override { return m_oRows; }
    const OnlineGameStatsContainer<OnlineStatsRowBase>& GetRows() const { return m_oRows; }

private:
    OnlineGameStatsContainer<OnlineStatsRowBase> m_oRows;
};

} // namespace ONLINE
