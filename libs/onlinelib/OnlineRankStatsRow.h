// A leaderboard row of points: the ranked value and, for wider tables, two more.
#pragma once
#include <cstdint>

#include "libs/onlinelib/OnlineStatsRowBase.h"

namespace ONLINE {

class OnlineRankStatsRow : public OnlineStatsRowBase {
public:
    int32_t m_iA = 0;
    int32_t m_iB = 0;
    int32_t m_iC = 0;

protected:
    // A row whose sort column holds no value is not valid; b and c are read only from rows
    // of more than one column.
    void FillFromServiceRow(const NET::StatsResultRow& row, uint32_t sortColumn) override;
};

} // namespace ONLINE
