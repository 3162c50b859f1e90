// A leaderboard row of the super special stages: the points, the stages raced and the stages
// won, in that order of the read's columns.
#pragma once
#include <cstdint>

#include "libs/onlinelib/OnlineStatsRowBase.h"

namespace ONLINE {

class OnlineSSSStatsRow : public OnlineStatsRowBase {
public:
    int32_t m_iA = 0;
    int32_t m_iB = 0;
    int32_t m_iC = 0;

protected:
    // A row whose sort column holds no value is not valid and keeps zeros.
    void FillFromServiceRow(const NET::StatsResultRow& row, uint32_t sortColumn) override;
};

} // namespace ONLINE
