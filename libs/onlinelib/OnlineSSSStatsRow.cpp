// Leaderboard rows of the super special stages.
#include "libs/onlinelib/OnlineSSSStatsRow.h"

#include "libs/network/StatsResultSet.h"

namespace ONLINE {

void OnlineSSSStatsRow::FillFromServiceRow(const NET::StatsResultRow& row, uint32_t sortColumn)
{
    m_iA = m_iB = m_iC = 0;
    if (!row.GetValue(sortColumn).IsSet()) {
        m_bValid = false;
        return;
    }
    // A column the row lacks reads as a value of no type, that is 0.
    m_iA = row.GetValue(0).GetInt32();
    m_iB = row.GetValue(1).GetInt32();
    m_iC = row.GetValue(2).GetInt32();
}

} // namespace ONLINE
