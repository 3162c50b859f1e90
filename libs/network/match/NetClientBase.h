// One machine taking part in a match, as the match maker keeps it and as machines tell
// each other: its id, slot, flags, player counts and its one player.
#pragma once
#include <cstdint>
#include <string_view>

namespace NET {

class BitStream;
class CGS_NetPlayer;

class CNetClientBase {
public:
    // A client record holds one player.
    static constexpr int32_t kMaxPlayers = 1;
    // Bits of the record without its players: id, byte, four 32-bit values, four flags.
    static constexpr uint32_t kRecordBits = 64 + 8 + 4 * 32 + 4;

    CNetClientBase();
    virtual ~CNetClientBase() = default;
    CNetClientBase(const CNetClientBase&) = delete;
    CNetClientBase& operator=(const CNetClientBase&) = delete;

    virtual void Reset();
    virtual void WriteAll(BitStream& stream) const;
    // The record and its players, checked whole: a record that runs short or claims more
    // players than a client holds (or a negative count) changes nothing and answers false.
    virtual bool ReadAll(BitStream& stream);
    virtual void Write(BitStream& stream) const;
    virtual void WritePlayers(BitStream& stream) const;
    // The same checks as ReadAll, on the record without its players.
    virtual bool Read(BitStream& stream);
    virtual bool ReadPlayers(BitStream& stream);

    // The own machine's player, from its profile; the client then counts one public player.
    void SetLocalPlayer(std::string_view nick, int32_t profileIndex, uint64_t profileId);

    uint64_t GetClientId() const { return m_uiClientId; }
    void SetClientId(uint64_t id) { m_uiClientId = id; }
    uint8_t GetClientByte() const { return m_uiClientByte; }
    void SetClientByte(uint8_t value) { m_uiClientByte = value; }
    int32_t GetLatency() const { return m_iLatency; }
    void SetLatency(int32_t latency) { m_iLatency = latency; }
    int32_t GetSlotIndex() const { return m_iSlotIndex; }
    void SetSlotIndex(int32_t slot) { m_iSlotIndex = slot; }
    bool IsLocal() const { return m_bLocal; }
    void SetLocal(bool v) { m_bLocal = v; }
    bool IsHost() const { return m_bHost; }
    void SetHost(bool v) { m_bHost = v; }
    bool IsPrivateSlot() const { return m_bPrivateSlot; }
    void SetPrivateSlot(bool v) { m_bPrivateSlot = v; }
    bool IsPrivateSlotAllowed() const { return m_bPrivateSlotAllowed; }
    void SetPrivateSlotAllowed(bool v) { m_bPrivateSlotAllowed = v; }
    bool IsSpectator() const { return m_bSpectator; }
    void SetSpectator(bool v) { m_bSpectator = v; }
    bool IsClaimed() const { return m_bClaimed; }
    void SetClaimed(bool v) { m_bClaimed = v; }
    int32_t GetJoinValue() const { return m_iJoinValue; }
    void SetJoinValue(int32_t v) { m_iJoinValue = v; }
    int32_t GetPublicPlayerCount() const { return m_iPublicPlayers; }
    void SetPublicPlayerCount(int32_t n) { m_iPublicPlayers = n; }
    int32_t GetPrivatePlayerCount() const { return m_iPrivatePlayers; }
    void SetPrivatePlayerCount(int32_t n) { m_iPrivatePlayers = n; }
    int32_t GetPlayerCount() const { return m_iPublicPlayers + m_iPrivatePlayers; }
    int32_t GetCarriedValue() const { return m_iCarriedValue; }
    void SetCarriedValue(int32_t v) { m_iCarriedValue = v; }

    // Null outside 0 .. kMaxPlayers - 1.
    CGS_NetPlayer* GetPlayer(int32_t i) const;
    // The player the index table gives for that profile index; null when none.
    CGS_NetPlayer* GetPlayerByIndex(int32_t profileIndex) const;
    int32_t GetPlayerIndexEntry() const { return m_aPlayerIndex[0]; }
    // The table has one entry, for profile index 0; other indexes are not entered.
    bool SetPlayerIndex(int32_t profileIndex, int32_t playerIndex);

    // The tests of the match maker's searches over its client list.
    bool IsUnclaimed() const { return !m_bClaimed; }
    bool HasId(uint64_t id) const { return m_uiClientId == id; }
    bool HasPlayerId(uint64_t id) const;
    bool IsNotSpectator() const { return !m_bSpectator; }
    bool IsActiveRemote() const { return !m_bSpectator && !m_bLocal; }

protected:
    CGS_NetPlayer* m_apPlayers[kMaxPlayers] = {};

private:
    struct Header {
        uint64_t id = 0;
        uint8_t byte = 0;
        int32_t publicPlayers = 0;
        int32_t privatePlayers = 0;
        int32_t slot = -1;
        int32_t carried = 0;
        bool privateSlot = false;
        bool privateSlotAllowed = false;
        bool spectator = false;
        bool host = false;
    };
    static bool ParseHeader(BitStream& stream, Header& header);
    void ApplyHeader(const Header& header);

    uint64_t m_uiClientId = 0;
    uint8_t m_uiClientByte = 0;
    int32_t m_iLatency = 0;
    int32_t m_iSlotIndex = -1;
    bool m_bLocal = false;
    bool m_bHost = false;
    bool m_bPrivateSlot = false;
    bool m_bPrivateSlotAllowed = false;
    bool m_bSpectator = false;
    bool m_bClaimed = false;
    int32_t m_iJoinValue = 0;
    int32_t m_iPublicPlayers = 0;
    int32_t m_iPrivatePlayers = 0;
    int32_t m_iCarriedValue = 0;
    int32_t m_aPlayerIndex[kMaxPlayers] = {-1};
};

} // namespace NET
