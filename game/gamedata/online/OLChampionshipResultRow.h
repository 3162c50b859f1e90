// A participant's row in one race of the online championship's results, found by its
// participant key: the 64-bit hash of the participant and a type byte.
#pragma once
#include <cstdint>

namespace GameData {

struct OLChampionshipResultRow {
    uint32_t m_uiKeyLow = 0;
    uint32_t m_uiKeyHigh = 0;
    uint8_t m_uiKeyType = 0;

    uint64_t GetKeyHash() const { return (uint64_t(m_uiKeyHigh) << 32) | m_uiKeyLow; }
};

// The first row of [first, last) with that type byte and hash; last when none (or for an
// empty or null range).
const OLChampionshipResultRow* FindParticipantResultRow(const OLChampionshipResultRow* first,
                                                        const OLChampionshipResultRow* last, uint32_t keyLow,
                                                        uint32_t keyHigh, uint8_t keyType);

} // namespace GameData
