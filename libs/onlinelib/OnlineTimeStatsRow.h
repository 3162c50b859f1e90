// A row of a stage's time leaderboard: the time with the car, the driver, the entry's kind,
// its date and flag (one 64-bit value, the time inverted so that the fastest ranks first),
// and the clip of the run when the read asked for it.
#pragma once
#include <cstdint>

#include "libs/onlinelib/OnlineStatsRowBase.h"
#include "libs/onlinelib/TimeStatValue.h"

namespace ONLINE {

class OnlineTimeStatsRow : public OnlineStatsRowBase {
public:
    // The time value unpacked: seconds, the indexes of the car in the vehicle list and of the
    // driver in the driver list (127 and 511: none), kind, date and flag.
    TimeStatValue m_oTime;
    int32_t m_iClipFileId = 0;
    int32_t m_iReserved = 0;

    float GetTime() const { return m_oTime.m_fTime; }
    bool HasVehicle() const { return m_oTime.m_uiVehicle != TimeStatValue::kNoVehicle; }
    bool HasDriver() const { return m_oTime.m_uiDriver != TimeStatValue::kNoDriver; }

protected:
    // Column 0 holds the time value and column 1 the clip; a row without columns carries the
    // value itself (0: not valid). A row with columns whose sort column is empty is not valid.
    void FillFromServiceRow(const NET::StatsResultRow& row, uint32_t sortColumn) override;
};

} // namespace ONLINE
