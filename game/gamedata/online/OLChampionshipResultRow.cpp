/*
 * Scans the rows in order, comparing the type byte before the hash joined from its two halves. The
 * earliest match wins, and last means none, so callers compare the result with last.
 */
#include "game/gamedata/online/OLChampionshipResultRow.h"

namespace GameData {

const OLChampionshipResultRow* FindParticipantResultRow(const OLChampionshipResultRow* first,
                                                        const OLChampionshipResultRow* last, uint32_t keyLow,
                                                        uint32_t keyHigh, uint8_t keyType)
{
    if (!first) return last;
    const uint64_t hash = (uint64_t(keyHigh) << 32) | keyLow;
    for (const OLChampionshipResultRow* row = first; row != last; ++row)
        if (row->m_uiKeyType == keyType && row->GetKeyHash() == hash) return row;
    return last;
}

} // namespace GameData
