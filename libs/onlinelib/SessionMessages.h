// The session's fixed-record messages: byte 0 the id, bytes 1 to 3 padding (written as
// zeros, never read), then little-endian fields at fixed offsets. Each reads itself from
// its id byte on, through the bit stream.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/network/messages/MsgExecutor.h"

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
    kMsgSyncKick = 72,
    kMsgVotingAnnounce = 73,
    kMsgVotingStart = 74,
    kMsgVotingCast = 75,
    kMsgVotingResults = 76,
    kMsgVotingAnnounceSpectator = 77,
    kMsgChat = 78,
    kMsgRematch = 79,
    kMsgPlayerGameData = 81,
    kMsgSpectatorInfo = 82,
    kMsgSlotTable = 83,
    kMsgShortStats = 84,
    kMsgLogChat = 88,
};

// Every session message travels on this channel with this send option.
constexpr uint32_t kSessionChannel = 4;
constexpr uint32_t kSessionSendOption = 4;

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

// 72: a player confirms a synchronised kick round (client to host), or the host ends the
// round (player id 0, to everyone).
struct MsgSyncKick {
    static constexpr uint8_t kId = kMsgSyncKick;
    static constexpr uint32_t kSize = 16;
    void Write(NET::BitStream& s) const
    {
        detail::WriteHead(s, kId);
        s.WriteInt32(m_iTaskKey);
        s.WriteInt64(int64_t(m_uiPlayerId));
    }
    void Read(NET::BitStream& s)
    {
        s.SkipBytes(4);
        m_iTaskKey = s.ReadInt32();
        m_uiPlayerId = uint64_t(s.ReadInt64());
    }
    int32_t m_iTaskKey = 0;
    uint64_t m_uiPlayerId = 0;
};

// 79: the rematch question. Kinds: 1 and 2 a player's tentative and final answer (value 0
// none, 1 yes, 2 no), 3 the host's result, 4 "send me your answers", 5 the deadlines (a, b
// on the network clock, in milliseconds).
struct MsgRematch {
    static constexpr uint8_t kId = kMsgRematch;
    static constexpr uint32_t kSize = 20;
    enum EKind : int32_t { kTentative = 1, kFinal = 2, kResult = 3, kResend = 4, kDeadlines = 5 };
    void Write(NET::BitStream& s) const
    {
        detail::WriteHead(s, kId);
        s.WriteInt32(m_iKind);
        s.WriteInt32(m_iValue);
        s.WriteInt32(m_iA);
        s.WriteInt32(m_iB);
    }
    void Read(NET::BitStream& s)
    {
        s.SkipBytes(4);
        m_iKind = s.ReadInt32();
        m_iValue = s.ReadInt32();
        m_iA = s.ReadInt32();
        m_iB = s.ReadInt32();
    }
    int32_t m_iKind = 0;
    int32_t m_iValue = 0;
    int32_t m_iA = 0;
    int32_t m_iB = 0;
};

// The serialised messages below carry their fields after the id byte; Read answers false
// for a message that is short or whose counts do not fit.

// 73: a vote is announced; voting opens after the seconds given.
struct MsgVotingAnnounce : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgVotingAnnounce;
    void Write(NET::BitStream& s) const override
    {
        s.WriteByte(kId);
        s.WriteInt32(m_iVoteKey);
        s.WriteInt32(m_iSeconds);
    }
    bool Read(NET::BitStream& s) override
    {
        m_iVoteKey = s.ReadInt32();
        m_iSeconds = s.ReadInt32();
        return !s.ReadFailed();
    }
    int32_t m_iVoteKey = 0;
    int32_t m_iSeconds = 0;
};

// 74: voting opens for the seconds given over the options (at most 255).
struct MsgVotingStart : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgVotingStart;
    void Write(NET::BitStream& s) const override;
    bool Read(NET::BitStream& s) override;
    int32_t m_iVoteKey = 0;
    uint8_t m_uSeconds = 0;
    std::vector<int32_t> m_aOptions;
};

// 75: a vote, from the voter to the host and relayed by the host to everyone.
struct MsgVotingCast : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgVotingCast;
    void Write(NET::BitStream& s) const override
    {
        s.WriteByte(kId);
        s.WriteInt64(int64_t(m_uiVoterId));
        s.WriteInt32(m_iVoteKey);
        s.WriteInt32(m_iOption);
    }
    bool Read(NET::BitStream& s) override
    {
        m_uiVoterId = uint64_t(s.ReadInt64());
        m_iVoteKey = s.ReadInt32();
        m_iOption = s.ReadInt32();
        return !s.ReadFailed();
    }
    uint64_t m_uiVoterId = 0;
    int32_t m_iVoteKey = 0;
    int32_t m_iOption = 0;
};

// 76: the option that won.
struct MsgVotingResults : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgVotingResults;
    void Write(NET::BitStream& s) const override
    {
        s.WriteByte(kId);
        s.WriteInt32(m_iVoteKey);
        s.WriteInt32(m_iOption);
    }
    bool Read(NET::BitStream& s) override
    {
        m_iVoteKey = s.ReadInt32();
        m_iOption = s.ReadInt32();
        return !s.ReadFailed();
    }
    int32_t m_iVoteKey = 0;
    int32_t m_iOption = 0;
};

// 77: the whole state of a running vote, for a player who joins while it runs.
struct MsgVotingAnnounceSpectator : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgVotingAnnounceSpectator;
    // Voters a match can hold.
    static constexpr size_t kMaxVoters = 32;
    void Write(NET::BitStream& s) const override;
    bool Read(NET::BitStream& s) override;
    int32_t m_iVoteKey = 0;
    uint8_t m_uSeconds = 0;
    std::vector<int32_t> m_aOptions;
    std::vector<int32_t> m_aCounts;
    uint8_t m_uHostChoice = 255;
    std::map<uint64_t, uint8_t> m_aVotes;
};

// 78: a chat line: the sender's network time and at most 248 UTF-16 units.
struct MsgChat : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgChat;
    static constexpr size_t kMaxUnits = 248;
    void Write(NET::BitStream& s) const override;
    bool Read(NET::BitStream& s) override;
    uint32_t m_uiTime = 0;
    std::u16string m_sText;
};

// 88: a race event worth a line in the match log: kind 1 to 7, a value, the player.
struct MsgLogChat : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgLogChat;
    void Write(NET::BitStream& s) const override
    {
        s.WriteByte(kId);
        s.WriteByte(m_uKind);
        s.WriteByte(m_uValue);
        s.WriteInt64(int64_t(m_uiPlayerId));
    }
    bool Read(NET::BitStream& s) override
    {
        m_uKind = s.ReadByte();
        m_uValue = s.ReadByte();
        m_uiPlayerId = uint64_t(s.ReadInt64());
        return !s.ReadFailed();
    }
    uint8_t m_uKind = 0;
    uint8_t m_uValue = 0;
    uint64_t m_uiPlayerId = 0;
};

// A participant of a race as 16 bytes: the player id, a kind (0 for a player of the
// session), then 7 bytes carrying nothing (written as zeros).
struct SessionParticipantKey {
    static constexpr uint32_t kSize = 16;
    void Write(NET::BitStream& s) const
    {
        s.WriteInt64(int64_t(m_uiPlayerId));
        s.WriteByte(m_uKind);
        for (int i = 0; i < 7; ++i) s.WriteByte(0);
    }
    void Read(NET::BitStream& s)
    {
        m_uiPlayerId = uint64_t(s.ReadInt64());
        m_uKind = s.ReadByte();
        uint8_t rest[7];
        s.ReadBytes(rest, 7);
    }
    bool operator==(const SessionParticipantKey& o) const { return m_uiPlayerId == o.m_uiPlayerId && m_uKind == o.m_uKind; }
    uint64_t m_uiPlayerId = 0;
    uint8_t m_uKind = 0;
};

// 82: what a spectator shows of each participant of the running race, from the host every
// 2 seconds; at most 16 entries, then zero bits to the next byte.
struct MsgSpectatorInfo : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgSpectatorInfo;
    static constexpr size_t kMaxEntries = 16;
    struct Entry {
        SessionParticipantKey m_Key;
        bool m_bFlag = false;
        uint8_t m_uValue = 0;      // 5 bits
        uint8_t m_aSmall[5] = {};  // 2 bits each
        bool m_bRead = false;
    };
    void Write(NET::BitStream& s) const override;
    bool Read(NET::BitStream& s) override;
    std::vector<Entry> m_aEntries;
};

// 83: the grid slot of each participant once the race roster is complete (from the host;
// at most 16 entries).
struct MsgSlotTable : NET::SerializableInterface {
    static constexpr uint8_t kId = kMsgSlotTable;
    static constexpr size_t kMaxEntries = 16;
    struct Entry {
        SessionParticipantKey m_Key;
        int32_t m_iSlot = 0;
    };
    void Write(NET::BitStream& s) const override;
    bool Read(NET::BitStream& s) override;
    std::vector<Entry> m_aEntries;
};

} // namespace ONLINE
