// The session's fixed-record messages: byte 0 the id, bytes 1 to 3 padding (written as
// zeros, never read), then little-endian fields at fixed offsets. Each reads itself from
// its id byte on, through the bit stream.
#pragma once
#include <cstdint>

#include "libs/network/BitStream.h"

namespace ONLINE {

// Ids of the session messages.
enum ESessionMessage : uint8_t {
    kMsgLobbyTimer = 64,
    kMsgPlayerStatusChanged = 65,
    kMsgPlayerRecord = 66,
    kMsgRosterEntry = 67,
    kMsgMatchData = 68,
    kMsgBackToLobby = 69,
    kMsgGameInitEnd = 70,
    kMsgNotEnoughPlayers = 71,
};

namespace detail {
inline void WriteHead(NET::BitStream& s, uint8_t id)
{
    s.WriteByte(id);
    for (int i = 0; i < 3; ++i) s.WriteByte(0);
}
} // namespace detail

// 64: the lobby's deadline on the network clock (milliseconds).
struct MsgLobbyTimer {
    static constexpr uint8_t kId = kMsgLobbyTimer;
    static constexpr uint32_t kSize = 8;
    void Write(NET::BitStream& s) const
    {
        detail::WriteHead(s, kId);
        s.WriteUInt32(m_uiDeadline);
    }
    void Read(NET::BitStream& s)
    {
        s.SkipBytes(4);
        m_uiDeadline = uint32_t(s.ReadInt32());
    }
    uint32_t m_uiDeadline = 0;
};

// 65: a player's new lobby status.
struct MsgPlayerStatusChanged {
    static constexpr uint8_t kId = kMsgPlayerStatusChanged;
    static constexpr uint32_t kSize = 16;
    void Write(NET::BitStream& s) const
    {
        detail::WriteHead(s, kId);
        s.WriteInt32(m_iStatus);
        s.WriteInt64(int64_t(m_uiPlayerId));
    }
    void Read(NET::BitStream& s)
    {
        s.SkipBytes(4);
        m_iStatus = s.ReadInt32();
        m_uiPlayerId = uint64_t(s.ReadInt64());
    }
    int32_t m_iStatus = 0;
    uint64_t m_uiPlayerId = 0;
};

// 70: the race roster is complete; the number of players in the race.
struct MsgGameInitEnd {
    static constexpr uint8_t kId = kMsgGameInitEnd;
    static constexpr uint32_t kSize = 8;
    void Write(NET::BitStream& s) const
    {
        detail::WriteHead(s, kId);
        s.WriteUInt32(m_uiPlayerCount);
    }
    void Read(NET::BitStream& s)
    {
        s.SkipBytes(4);
        m_uiPlayerCount = uint32_t(s.ReadInt32());
    }
    uint32_t m_uiPlayerCount = 0;
};

} // namespace ONLINE
