/*
 * Moves a match player's identity, name and flags to and from a bit stream, and keeps its name and
 * voice flags consistent. Writers and readers must agree on one order: id, local index, join
 * order, headset bit, valid bit, then the name. WriteAll and ReadAll send the name only behind a
 * set valid bit, while Write and WriteName pair with Read and ReadName. Member reads fill
 * temporaries first, so a short stream leaves the player unchanged. An accepted local index is
 * also passed to the owning client.
 */
#include "libs/network/match/NetPlayerBase.h"

#include "libs/network/base/BitStream.h"
#include "libs/network/match/NetClientBase.h"

namespace NET {

namespace {

// Low byte first whatever the machine's own byte order: 0x0141 goes out as 41 01. The 32 units
// carry no terminator.
void WriteName16(BitStream& stream, const char16_t* name)
{
    uint8_t bytes[CNetPlayerBase::kNameLength * 2];
    for (uint32_t i = 0; i < CNetPlayerBase::kNameLength; ++i) {
        bytes[2 * i] = uint8_t(name[i] & 0xFF);
        bytes[2 * i + 1] = uint8_t(name[i] >> 8);
    }
    stream.WriteBytes(bytes, int32_t(sizeof bytes));
}

// Leaves the failure check to the caller, who must not use the name before making it.
void ReadName16(BitStream& stream, char16_t* name)
{
    uint8_t bytes[CNetPlayerBase::kNameLength * 2];
    stream.ReadBytes(bytes, int32_t(sizeof bytes));
    for (uint32_t i = 0; i < CNetPlayerBase::kNameLength; ++i)
        name[i] = char16_t(bytes[2 * i] | (uint16_t(bytes[2 * i + 1]) << 8));
}

} // namespace

bool CNetPlayerBase::WireRecord::Parse(BitStream& stream)
{
    // A stream that had already failed refuses the record too.
    const bool failedBefore = stream.ReadFailed();
    m_uiId = stream.ReadUInt64Bits(0);
    m_iLocalIndex = stream.ReadInt32();
    m_iJoinOrder = stream.ReadInt32();
    m_bHasHeadset = stream.ReadBool();
    m_bValid = stream.ReadBool();
    // Without the valid bit no name follows; reading one would consume 64 bytes of whatever comes
    // next.
    if (m_bValid) ReadName16(stream, m_szName);
    return !failedBefore && !stream.ReadFailed();
}

CNetPlayerBase::CNetPlayerBase(CNetClientBase* owner, int32_t indexInClient)
    : m_pOwner(owner), m_iIndexInClient(indexInClient)
{
    ResetBase();
}

void CNetPlayerBase::ResetBase()
{
    m_iJoinOrder = -1;
    // Set directly, so a reset does not report -1 to the owner as SetLocalIndex would.
    m_iLocalIndex = -1;
    m_uiId = 0;
    m_bValid = false;
    for (char16_t& c : m_szName) c = 0;
    ClearVoiceFlags();
}

void CNetPlayerBase::Reset() { ResetBase(); }

bool CNetPlayerBase::WriteAll(BitStream& stream) const
{
    Write(stream);
    if (m_bValid) WriteName(stream);
    return m_bValid;
}

bool CNetPlayerBase::ReadAll(BitStream& stream)
{
    WireRecord record;
    if (!record.Parse(stream)) return false;
    Apply(record);
    return m_bValid;
}

void CNetPlayerBase::Write(BitStream& stream) const
{
    stream.WriteUInt64Bits(m_uiId, 0);
    stream.WriteInt32(m_iLocalIndex);
    stream.WriteInt32(m_iJoinOrder);
    stream.WriteBool(m_bHasHeadset);
    stream.WriteBool(m_bValid);
}

void CNetPlayerBase::WriteName(BitStream& stream) const { WriteName16(stream, m_szName); }

void CNetPlayerBase::Read(BitStream& stream)
{
    const uint64_t id = stream.ReadUInt64Bits(0);
    const int32_t localIndex = stream.ReadInt32();
    const int32_t joinOrder = stream.ReadInt32();
    const bool headset = stream.ReadBool();
    const bool valid = stream.ReadBool();
    if (stream.ReadFailed()) return;
    m_uiId = id;
    SetLocalIndex(localIndex);
    m_iJoinOrder = joinOrder;
    m_bHasHeadset = headset;
    m_bValid = valid;
}

void CNetPlayerBase::ReadName(BitStream& stream)
{
    char16_t name[kNameLength];
    ReadName16(stream, name);
    if (stream.ReadFailed()) return;
    // Index 32 is never overwritten here, so the terminator survives a full 32-unit name.
    for (uint32_t i = 0; i < kNameLength; ++i) m_szName[i] = name[i];
}

void CNetPlayerBase::Apply(const WireRecord& record)
{
    m_uiId = record.m_uiId;
    SetLocalIndex(record.m_iLocalIndex);
    m_iJoinOrder = record.m_iJoinOrder;
    m_bHasHeadset = record.m_bHasHeadset;
    m_bValid = record.m_bValid;
    // An invalid record clears the valid flag but keeps the earlier name.
    if (record.m_bValid)
        for (uint32_t i = 0; i < kNameLength; ++i) m_szName[i] = record.m_szName[i];
}

void CNetPlayerBase::SetLocalIndex(int32_t index)
{
    m_iLocalIndex = index;
    if (m_pOwner) m_pOwner->SetPlayerIndex(index, m_iIndexInClient);
}

// A mute in either direction overrides the request.
void CNetPlayerBase::SetTalking(bool requested) { m_bTalking = requested && !m_bMutedByLocal && !m_bMutesLocal; }

void CNetPlayerBase::SetMutesLocal(bool mutes)
{
    m_bMutesLocal = mutes;
    // Must follow the assignment, since SetTalking reads the flag: an unmute would otherwise still
    // be blocked by the old value.
    SetTalking(!mutes);
}

void CNetPlayerBase::ClearVoiceFlags()
{
    m_bHasHeadset = false;
    m_bMutedByLocal = false;
    m_bMutesLocal = false;
    m_bTalking = false;
}

void CNetPlayerBase::SetName(const char16_t* name)
{
    uint32_t n = 0;
    // With 31 letters and then a surrogate pair, n reaches 32 with half the pair copied, and drops
    // to 31.
    if (name)
        for (; n < kNameLength && name[n]; ++n) m_szName[n] = name[n];
    // A high surrogate whose partner was cut off would be half a character.
    if (n == kNameLength && name[n] && m_szName[n - 1] >= 0xD800 && m_szName[n - 1] < 0xDC00) --n;
    // Clears the whole tail, so nothing of a longer earlier name goes out with WriteName.
    for (uint32_t i = n; i <= kNameLength; ++i) m_szName[i] = 0;
}

uint64_t CNetPlayerBase::GetClientId() const { return m_pOwner ? m_pOwner->GetClientId() : 0; }
bool CNetPlayerBase::IsPlayerSpectator() const { return m_pOwner && m_pOwner->IsSpectator(); }
bool CNetPlayerBase::IsPlayerHost() const { return m_pOwner && m_pOwner->IsHost(); }
bool CNetPlayerBase::IsPlayerLocal() const { return m_pOwner && m_pOwner->IsLocal(); }
bool CNetPlayerBase::IsPlayerInPrivateSlot() const { return m_pOwner && m_pOwner->IsPrivateSlot(); }

} // namespace NET
