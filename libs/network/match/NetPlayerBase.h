// The one player each client record of a match holds: identity, join order, the profile
// index on its own machine and the voice flags; it travels inside its client's record.
#pragma once
#include <cstdint>

namespace NET {

class BitStream;
class CNetClientBase;

class CNetPlayerBase {
public:
    static constexpr uint32_t kNameLength = 32;
    // Bits of a player on the wire: id, local index, join order, two flags; the name adds
    // its 64 bytes.
    static constexpr uint32_t kRecordBits = 64 + 32 + 32 + 2;
    static constexpr uint32_t kNameBits = kNameLength * 16;

    // A player record as it arrives, checked whole before the player takes it.
    struct WireRecord {
        uint64_t m_uiId = 0;
        int32_t m_iLocalIndex = -1;
        int32_t m_iJoinOrder = -1;
        bool m_bHasHeadset = false;
        bool m_bValid = false;
        char16_t m_szName[kNameLength] = {};
        // False when the stream ran short.
        bool Parse(BitStream& stream);
    };

    CNetPlayerBase(CNetClientBase* owner, int32_t indexInClient);
    virtual ~CNetPlayerBase() = default;
    CNetPlayerBase(const CNetPlayerBase&) = delete;
    CNetPlayerBase& operator=(const CNetPlayerBase&) = delete;

    virtual void Reset();
    // Answer whether the player is valid (only a valid player's name is sent).
    virtual bool WriteAll(BitStream& stream) const;
    // Answers whether the read player is valid; a record that runs short changes nothing
    // and answers false (the stream's read failure tells the two apart).
    virtual bool ReadAll(BitStream& stream);
    virtual void Write(BitStream& stream) const;
    virtual void WriteName(BitStream& stream) const;
    // Without the name: a record whose valid bit is clear leaves the name as it was.
    virtual void Read(BitStream& stream);
    virtual void ReadName(BitStream& stream);
    // Takes a record parsed whole.
    void Apply(const WireRecord& record);

    void SetLocalIndex(int32_t index);
    void SetTalking(bool requested);
    void SetMutesLocal(bool mutes);
    void SetMutedByLocal(bool muted) { m_bMutedByLocal = muted; }
    void SetHasHeadset(bool has) { m_bHasHeadset = has; }
    void ClearVoiceFlags();
    void SetId(uint64_t id) { m_uiId = id; }
    void SetJoinOrder(int32_t order) { m_iJoinOrder = order; }
    void SetValid(bool valid) { m_bValid = valid; }
    // Cut at 32 characters, never inside a surrogate pair.
    void SetName(const char16_t* name);

    CNetClientBase* GetOwner() const { return m_pOwner; }
    uint64_t GetId() const { return m_uiId; }
    // Always terminated, also when all 32 characters are used.
    const char16_t* GetName() const { return m_szName; }
    int32_t GetIndexInClient() const { return m_iIndexInClient; }
    int32_t GetJoinOrder() const { return m_iJoinOrder; }
    int32_t GetLocalIndex() const { return m_iLocalIndex; }
    bool HasHeadset() const { return m_bHasHeadset; }
    bool IsMutedByLocal() const { return m_bMutedByLocal; }
    bool MutesLocal() const { return m_bMutesLocal; }
    bool IsTalking() const { return m_bTalking; }
    bool IsValid() const { return m_bValid; }
    uint64_t GetClientId() const;
    bool IsPlayerSpectator() const;
    bool IsPlayerHost() const;
    bool IsPlayerLocal() const;
    bool IsPlayerInPrivateSlot() const;

protected:
    void ResetBase();

private:
    CNetClientBase* m_pOwner;
    uint64_t m_uiId = 0;
    char16_t m_szName[kNameLength + 1] = {};
    int32_t m_iIndexInClient;
    int32_t m_iJoinOrder = -1;
    int32_t m_iLocalIndex = -1;
    bool m_bHasHeadset = false;
    bool m_bMutedByLocal = false;
    bool m_bMutesLocal = false;
    bool m_bTalking = false;
    bool m_bValid = false;
};

} // namespace NET
