// Rows of the stage time leaderboards.
#include "libs/onlinelib/OnlineTimeStatsRow.h"

#include "libs/network/statistics/StatsResultSet.h"

namespace ONLINE {

void OnlineTimeStatsRow::FillFromServiceRow(const NET::StatsResultRow& row, uint32_t sortColumn)
{
    m_oTime = TimeStatValue();
    m_iClipFileId = 0;
    m_iReserved = 0;
    uint64_t value = 0;
    if (row.m_aValues.empty()) {
        value = uint64_t(row.GetFurtherValue());
    } else if (row.GetValue(sortColumn).IsSet()) {
        // The sort column decides only whether the row counts; the time is taken from column 0
        // whichever column was sorted.
        value = row.GetValue(0).GetInt64();
    } else {
        m_bValid = false;
        return;
    }
    // Zero means no entry only for a row without columns; a zero in column 0 is still unpacked.
    if (row.m_aValues.empty() && value == 0) {
        m_bValid = false;
        return;
    }
    m_oTime = TimeStatValue::Unpack(value);
    if (row.m_aValues.size() >= 2) m_iClipFileId = row.GetValue(1).GetInt32();
}

} // namespace ONLINE
