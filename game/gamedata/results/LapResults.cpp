// Sector and lap times and their reflection.
#include "game/gamedata/results/LapResults.h"

namespace GameData {

// Keeps a sector count beside an array of sector times: resizing sets both, and filling copies no
// more times than the array holds. The metadata blocks bind the count, total and sector times by
// name.
ZUN_METADATA_DEFINE(SectorTime, "GameData::SectorTime")
{
    c.Member("SectorTime", &SectorTime::m_fSectorTime);
}

LapResults::LapResults(uint32_t numSectors) { SetNumSectors(numSectors); }

bool LapResults::SetNumSectors(uint32_t n)
{
    if (n == 0) return false;
    m_iNumOfSectors = int32_t(n);
    while (m_aSectorTime.Count() < n)
        if (!m_aSectorTime.PushBack(SectorTime())) break;
    while (m_aSectorTime.Count() > n) m_aSectorTime.PopBack();
    return true;
}

void LapResults::SetTimes(const ZUN::CGrowableArray<SectorTime>& sectorTimes, float total)
{
    SetTimes(sectorTimes.Data(), sectorTimes.Count(), total);
}

void LapResults::SetTimes(const SectorTime* sectorTimes, size_t count, float total)
{
    // Fewer given times than sectors leave the rest as they were rather than read past the end.
    size_t n = m_aSectorTime.Count() < count ? m_aSectorTime.Count() : count;
    for (size_t i = 0; i < n; ++i) m_aSectorTime[i].m_fSectorTime = sectorTimes[i].m_fSectorTime;
    SetTotalLapTime(total);
}

const SectorTime* LapResults::GetSector(uint32_t index) const
{
    // Both bounds are tested because the count and the array are separate fields, each bound by
    // the metadata on its own. A count of -1 would become 4294967295 here, leaving the array's
    // size as the effective limit.
    return index < uint32_t(m_iNumOfSectors) && index < m_aSectorTime.Count() ? &m_aSectorTime[index] : nullptr;
}

void LapResults::ResetTimes(bool allSectors)
{
    // With allSectors false only the total goes, so HasTotal answers false while the sector times
    // stay readable.
    m_fTotalLapTime = SectorTime::kNone;
    if (allSectors)
        for (SectorTime& sector : m_aSectorTime) sector.SetNone();
}

ZUN_METADATA_DEFINE(LapResults, "GameData::LapResults")
{
    c.Member("NumOfSectors", &LapResults::m_iNumOfSectors);
    c.Member("TotalLapTime", &LapResults::m_fTotalLapTime);
    c.Member("SectorTime", &LapResults::m_aSectorTime);
}

} // namespace GameData
