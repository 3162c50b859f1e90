// Counting unfinished online races per category and kind.
#include "libs/onlinelib/UnfinishedRaceRecords.h"

namespace ONLINE {

// Scans the filled part of the array and compares all three keys. Slots from m_uiRecordCount on
// may still hold old data after Clear or a removal, so they are not looked at. Returns -1 when
// nothing matches.
int32_t UnfinishedRaceRecords::Find(uint64_t categoryId, bool first, bool superSpecialStage) const
{
    for (uint32_t i = 0; i < m_uiRecordCount; ++i) {
        const Record& r = m_aRecords[i];
        if (r.m_uiCategoryId == categoryId && r.m_uiFirst == uint8_t(first) &&
            r.m_uiSuperSpecialStage == uint8_t(superSpecialStage))
            return int32_t(i);
    }
    return -1;
}

void UnfinishedRaceRecords::CountUp(uint64_t categoryId, bool first, bool superSpecialStage)
{
    const int32_t index = Find(categoryId, first, superSpecialStage);
    if (index >= 0) {
        if (m_aRecords[index].m_uiCount < kMaxCount) ++m_aRecords[index].m_uiCount;
        return;
    }
    if (m_uiRecordCount >= kMaxRecords) return;
    // Appending after a failed Find keeps one record per key triple. The slot may hold a removed
    // record's data, so all four fields are written.
    Record& r = m_aRecords[m_uiRecordCount++];
    r.m_uiCategoryId = categoryId;
    r.m_uiFirst = uint8_t(first);
    r.m_uiSuperSpecialStage = uint8_t(superSpecialStage);
    r.m_uiCount = 1;
}

void UnfinishedRaceRecords::CountDown(uint64_t categoryId, bool first, bool superSpecialStage)
{
    const int32_t index = Find(categoryId, first, superSpecialStage);
    if (index < 0 || m_aRecords[index].m_uiCount == 0) return;
    if (--m_aRecords[index].m_uiCount > 0) return;
    // Closes the gap and keeps the order: with 3 records and index 0 removed, 1 moves to 0 and 2
    // to 1.
    for (uint32_t i = uint32_t(index); i + 1 < m_uiRecordCount; ++i) m_aRecords[i] = m_aRecords[i + 1];
    --m_uiRecordCount;
}

} // namespace ONLINE
