// The results of one online race: an event result of online records that takes each
// participant's times from his vehicle results when the race reports them.
#pragma once
#include <cstdint>

#include "game/gamedata/results/EventResult.h"

namespace GameData {

class OLRaceResults : public EventResult {
public:
    // Hands the participant's record the vehicle results with the lap count and the sector
    // source; false, nothing changed, when he has no record. The static flag is not used.
    bool SetResult(const ParticipantId& participant, const ZUN::CObjectId& gameObjId,
                   const CAbsVehicleResults& vehicleResults, bool isStatic) override;
    // Sorts the records into the race's order (stable: records that tie keep their order).
    void SortByRank();

    const ZUN::CObjectId& GetObjectId() const { return m_oObjectId; }
    int32_t GetLapCount() const { return m_iLapCount; }
    void SetLapCount(int32_t laps) { m_iLapCount = laps; }
    bool GetSectorSource() const { return m_bSectorSource; }
    void SetSectorSource(bool fromLapHistory) { m_bSectorSource = fromLapHistory; }

private:
    ZUN::CObjectId m_oObjectId;
    // The lap counter's value at which a race time is the stage time.
    int32_t m_iLapCount = 1;
    // False: sectors from the partial race times; true: from the lap time history.
    bool m_bSectorSource = false;
};

} // namespace GameData
