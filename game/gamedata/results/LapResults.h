// One pass over a stage: its total and one time per sector, -1 where there is none.
#pragma once
#include <cstdint>

#include "game/gamedata/results/SectorTime.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"

namespace GameData {

class LapResults {
public:
    explicit LapResults(uint32_t numSectors = 4);

    // False, nothing changed, for 0; otherwise the array holds n sectors, new ones without time.
    bool SetNumSectors(uint32_t n);
    uint32_t GetNumSectors() const { return m_iNumOfSectors; }
    // Takes the first NumOfSectors times as they are (the array holds at least that many).
    void SetTimes(const ZUN::CGrowableArray<SectorTime>& sectorTimes, float total);
    // The same from plain storage, so a race's finish copies its splits without allocating.
    void SetTimes(const SectorTime* sectorTimes, size_t count, float total);
    void SetTotalLapTime(float seconds) { m_fTotalLapTime = SectorTime(seconds).Get(); }
    float GetTotalLapTime() const { return m_fTotalLapTime; }
    // Online results only: how far the participant was from the end when timed.
    void SetDistanceToEnd(float distance) { m_fDistanceToEnd = distance; }
    float GetDistanceToEnd() const { return m_fDistanceToEnd; }
    // Null past the last sector.
    const SectorTime* GetSector(uint32_t index) const;
    void ResetTimes(bool allSectors);
    bool HasTotal() const { return m_fTotalLapTime != SectorTime::kNone; }
    // No time (-1) counts as faster than any: test HasTotal first.
    bool IsFasterThan(const LapResults& other) const
    {
        return double(other.m_fTotalLapTime) > double(m_fTotalLapTime);
    }
    bool HasSameTotal(const LapResults& other) const { return m_fTotalLapTime == other.m_fTotalLapTime; }

    ZUN_METADATA_DECLARE(LapResults);

private:
    int32_t m_iNumOfSectors = 0;
    float m_fTotalLapTime = SectorTime::kNone;
    ZUN::CGrowableArray<SectorTime> m_aSectorTime;
    float m_fDistanceToEnd = 0.0f;
};

} // namespace GameData
