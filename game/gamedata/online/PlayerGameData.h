// What the race and the statistics need of each player of an online session: his standing
// value (championship points, or 666 for a player who joins a running single stage), the
// grid slot the host gives him and his short statistics. Travels as message 81.
#pragma once
#include <cstdint>

#include "game/gamedata/online/OLPlayerStats.h"

namespace NET {
class BitStream;
}

namespace ONLINE {

class PlayerGameData {
public:
    static constexpr uint8_t kMessageId = 81;

    PlayerGameData() = default;
    virtual ~PlayerGameData() = default;

    // The id byte, the player, the standing value, the host flag and, with the flag, the slot.
    void Write(NET::BitStream& stream, bool hostFlag) const;
    // Reads after the id byte. A record without the host flag keeps its slot; so does one
    // whose flag is set when the slot is not to be taken from its sender (slotAllowed false).
    // False, the record unchanged, when the message is short.
    bool Read(NET::BitStream& stream, bool slotAllowed = true);
    // Copies every counter and the extra fields of the statistics.
    void SetShortStats(const GameData::OLPlayerShortStats& stats) { m_ShortStats = stats; }

    uint64_t m_uiPlayerId = 0;
    int32_t m_iStandingValue = 0;
    int32_t m_iGridSlot = -1;
    GameData::OLPlayerShortStats m_ShortStats;
};

} // namespace ONLINE
