// Leaderboard rows of points.
#include "libs/onlinelib/OnlineRankStatsRow.h"

#include "libs/network/statistics/StatsResultSet.h"

namespace ONLINE {

// The three values are zeroed first, so a row with an empty sort column is left at zeros as well
// as invalid.
void OnlineRankStatsRow::FillFromServiceRow(const NET::StatsResultRow& row, uint32_t sortColumn)
{
    m_iA = m_iB = m_iC = 0;
    if (!row.GetValue(sortColumn).IsSet()) {
        m_bValid = false;
        return;
    }
    m_iA = row.GetValue(0).GetInt32();
    if (row.m_aValues.size() > 1) {
        m_iB = row.GetValue(1).GetInt32();
        m_iC = row.GetValue(2).GetInt32();
    }
}

} // namespace ONLINE
