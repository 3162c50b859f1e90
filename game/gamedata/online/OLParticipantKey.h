// Who a player is in an online series: his 64-bit player id and his participant type. The
// series' lists, standings and result rows match players by it and order them by it.
#pragma once
#include <cstdint>

#include "game/gamedata/online/OLPlayerData.h"

namespace GameData {

struct OLParticipantKey {
    uint64_t m_uiHash = 0;
    uint8_t m_uiType = 0;

    static OLParticipantKey Of(const OLBasePlayerData& player)
    {
        return OLParticipantKey{player.m_uiPlayerId, uint8_t(player.m_uiParticipantType)};
    }
    bool operator==(const OLParticipantKey& o) const { return m_uiHash == o.m_uiHash && m_uiType == o.m_uiType; }
    bool operator!=(const OLParticipantKey& o) const { return !(*this == o); }
    // The participant order: the smaller type first, then the smaller id (unsigned, so the
    // high word decides first).
    bool operator<(const OLParticipantKey& o) const
    {
        return m_uiType != o.m_uiType ? m_uiType < o.m_uiType : m_uiHash < o.m_uiHash;
    }
};

} // namespace GameData
