// The match maker's own messages between the machines of a match: the join handshake's
// request and reply, the roster and kick messages, the network clock's exchange and the
// arbitration data. Fixed little-endian layouts; a reader refuses a message shorter than
// its layout (reserved bytes are neither checked nor kept).
#pragma once
#include <cstddef>
#include <cstdint>

namespace NET {

enum MatchMessageType : uint8_t {
    kMsgJoinRequest = 0,
    kMsgJoinReply = 1,
    kMsgReady = 2,
    kMsgJoinData = 3,
    kMsgJoinDataReceived = 4,
    kMsgClientRecord = 5,
    kMsgClientRemoved = 6,
    kMsgKick = 7,
    kMsgStart = 8,
    kMsgArbitrationStart = 11,
    kMsgArbitrationSessionId = 12,
    kMsgArbitrationPlayerData = 13,
    kMsgClockRequest = 14,
    kMsgClockReply = 15,
    kMsgVoiceControlA = 16,
    kMsgVoiceControlB = 18,
    kMsgSpectatorUpdate = 19,
    // Ids from here on are the online layer's session messages.
    kMsgFirstSessionMessage = 64,
};

// Reply codes of the host's join reply.
enum JoinReplyCode : int32_t {
    kJoinAccepted = 0,
    kJoinFull = 1,
    kJoinNotJoinable = 2,
    kJoinRefused = 3,
    kJoinBanned = 4,
    kJoinWrongKey = 6,
};

constexpr size_t kCompetitionIdSize = 40;
constexpr size_t kCertificateBytes = 896;
// The most join information a host sends, type byte included.
constexpr uint32_t kJoinDataCapacity = 10240;

struct JoinRequest {
    static constexpr size_t kSize = 16;
    bool m_bPrivateSlotAllowed = false;
    uint64_t m_uiMatchKey = 0;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct JoinReply {
    static constexpr size_t kSize = 40;
    int32_t m_iCode = 0;
    int32_t m_iPrivateSlots = 0;
    int32_t m_iMaxPlayers = 0;
    int32_t m_iJoinNumber = 0;
    int32_t m_iSlotIndex = 0;
    bool m_bSpectator = false;
    bool m_bPrivateSlot = false;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct ClientRemovedMessage {
    static constexpr size_t kSize = 16;
    uint64_t m_uiClientId = 0;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct KickMessage {
    static constexpr size_t kSize = 24;
    uint64_t m_uiClientId = 0;
    int32_t m_iReason = 0;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct ClockRequest {
    static constexpr size_t kSize = 12;
    uint32_t m_uiSequence = 0;
    uint32_t m_uiSendTime = 0;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct ClockReply {
    static constexpr size_t kSize = 16;
    uint32_t m_uiSequence = 0;
    uint32_t m_uiRequesterTime = 0;
    uint32_t m_uiHostTime = 0;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct ArbitrationSessionIdMessage {
    static constexpr size_t kSize = 1 + kCompetitionIdSize;
    uint8_t m_aSessionId[kCompetitionIdSize] = {};
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

struct ArbitrationPlayerDataMessage {
    static constexpr size_t kSize = 940;
    uint8_t m_aCertificate[kCertificateBytes] = {};
    uint8_t m_aConnectionId[kCompetitionIdSize] = {};
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

// Two-byte messages: ready (the joiner's spectator flag) and spectator update.
struct FlagMessage {
    static constexpr size_t kSize = 2;
    uint8_t m_uiType = 0;
    bool m_bFlag = false;
    void Write(uint8_t (&out)[kSize]) const;
    bool Read(const uint8_t* bytes, size_t length);
};

} // namespace NET
