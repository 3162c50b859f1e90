/*
 * Keeps one machine's match record and moves it over a bit stream, either whole or as header and
 * players separately. Reading has two stages: values are parsed and checked in locals, then copied
 * into the members, so a refused record leaves the client as it was. When the parts are read
 * separately, Read must come before ReadPlayers, which takes its player count from the members.
 */
#include "libs/network/match/NetClientBase.h"

#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetPlayer.h"

namespace NET {

CNetClientBase::CNetClientBase()
{
    m_bClaimed = false;
    for (CGS_NetPlayer*& p : m_apPlayers) p = nullptr;
    // Naming the class shows which Reset runs: a derived override isn't reached from this
    // constructor.
    CNetClientBase::Reset();
}

// Player objects are reset in place and stay attached. Index entries go to -1, so lookups by
// profile index give null until SetPlayerIndex is called.
void CNetClientBase::Reset()
{
    m_uiClientId = 0;
    m_uiClientByte = 0;
    m_iLatency = 0;
    m_iSlotIndex = -1;
    m_bLocal = m_bHost = m_bPrivateSlot = m_bPrivateSlotAllowed = m_bSpectator = m_bClaimed = false;
    m_iJoinValue = 0;
    m_iPublicPlayers = 0;
    m_iPrivatePlayers = 0;
    m_iCarriedValue = 0;
    for (int32_t& e : m_aPlayerIndex) e = -1;
    for (CGS_NetPlayer* p : m_apPlayers)
        if (p) p->Reset();
}

// ParseHeader reads these fields in the same order, so the two must change together. Latency, join
// value and the local and claimed flags are not sent.
void CNetClientBase::Write(BitStream& stream) const
{
    uint8_t id[8];
    // The lowest byte goes first, whatever the machine's own byte order.
    for (int i = 0; i < 8; ++i) id[i] = uint8_t(m_uiClientId >> (8 * i));
    stream.WriteBytes8(id);
    stream.WriteByte(m_uiClientByte);
    stream.WriteInt32(m_iPublicPlayers);
    stream.WriteInt32(m_iPrivatePlayers);
    stream.WriteInt32(m_iSlotIndex);
    stream.WriteInt32(m_iCarriedValue);
    stream.WriteBool(m_bPrivateSlot);
    stream.WriteBool(m_bPrivateSlotAllowed);
    stream.WriteBool(m_bSpectator);
    stream.WriteBool(m_bHost);
}

void CNetClientBase::WritePlayers(BitStream& stream) const
{
    for (int32_t i = 0; i < GetPlayerCount() && i < kMaxPlayers; ++i)
        if (m_apPlayers[i]) m_apPlayers[i]->WriteAll(stream);
}

void CNetClientBase::WriteAll(BitStream& stream) const
{
    Write(stream);
    WritePlayers(stream);
}

bool CNetClientBase::ParseHeader(BitStream& stream, Header& h)
{
    // A stream that had failed before this call is refused too.
    const bool failedBefore = stream.ReadFailed();
    uint8_t id[8];
    stream.ReadBytes8(id);
    h.id = 0;
    for (int i = 0; i < 8; ++i) h.id |= uint64_t(id[i]) << (8 * i);
    h.byte = stream.ReadByte();
    h.publicPlayers = stream.ReadInt32();
    h.privatePlayers = stream.ReadInt32();
    h.slot = stream.ReadInt32();
    h.carried = stream.ReadInt32();
    h.privateSlot = stream.ReadBool();
    h.privateSlotAllowed = stream.ReadBool();
    h.spectator = stream.ReadBool();
    h.host = stream.ReadBool();
    if (failedBefore || stream.ReadFailed()) return false;
    // A client holds one player: counts that are negative or add up to more are refused.
    if (h.publicPlayers < 0 || h.privatePlayers < 0) return false;
    // Added in 64 bits, because two huge counts would overflow 32. One public and no private
    // player passes; one of each is refused.
    return int64_t(h.publicPlayers) + h.privatePlayers <= kMaxPlayers;
}

void CNetClientBase::ApplyHeader(const Header& h)
{
    m_uiClientId = h.id;
    m_uiClientByte = h.byte;
    m_iPublicPlayers = h.publicPlayers;
    m_iPrivatePlayers = h.privatePlayers;
    m_iSlotIndex = h.slot;
    m_iCarriedValue = h.carried;
    m_bPrivateSlot = h.privateSlot;
    m_bPrivateSlotAllowed = h.privateSlotAllowed;
    m_bSpectator = h.spectator;
    m_bHost = h.host;
}

bool CNetClientBase::Read(BitStream& stream)
{
    Header h;
    if (!ParseHeader(stream, h)) return false;
    ApplyHeader(h);
    return true;
}

bool CNetClientBase::ReadPlayers(BitStream& stream)
{
    CNetPlayerBase::WireRecord records[kMaxPlayers];
    const int32_t count = GetPlayerCount();
    // The count setters check nothing, so this keeps the loops inside the one-entry array.
    if (count < 0 || count > kMaxPlayers) return false;
    for (int32_t i = 0; i < count; ++i)
        if (!records[i].Parse(stream)) return false;
    for (int32_t i = 0; i < count; ++i)
        if (m_apPlayers[i]) m_apPlayers[i]->Apply(records[i]);
    return true;
}

bool CNetClientBase::ReadAll(BitStream& stream)
{
    Header h;
    if (!ParseHeader(stream, h)) return false;
    CNetPlayerBase::WireRecord records[kMaxPlayers];
    // Counted from the parsed header, since the members still hold the old counts. ParseHeader has
    // limited the sum to 0 or 1.
    const int32_t count = h.publicPlayers + h.privatePlayers;
    for (int32_t i = 0; i < count; ++i)
        if (!records[i].Parse(stream)) return false;
    // Nothing can fail from here on, so header and players change together.
    ApplyHeader(h);
    for (int32_t i = 0; i < count; ++i)
        if (m_apPlayers[i]) m_apPlayers[i]->Apply(records[i]);
    return true;
}

// The private count and the index table are left alone; SetPlayerIndex has to be called
// separately.
void CNetClientBase::SetLocalPlayer(std::string_view nick, int32_t profileIndex, uint64_t profileId)
{
    if (m_apPlayers[0]) m_apPlayers[0]->SetFromProfile(nick, profileIndex, profileId);
    m_iPublicPlayers = 1;
}

CGS_NetPlayer* CNetClientBase::GetPlayer(int32_t i) const
{
    return i >= 0 && i < kMaxPlayers ? m_apPlayers[i] : nullptr;
}

// Goes through the index table; an entry of -1 fails GetPlayer's range check and gives null.
CGS_NetPlayer* CNetClientBase::GetPlayerByIndex(int32_t profileIndex) const
{
    if (profileIndex < 0 || profileIndex >= kMaxPlayers) return nullptr;
    return GetPlayer(m_aPlayerIndex[profileIndex]);
}

// The player index is stored unchecked, as GetPlayer tests the range at lookup.
bool CNetClientBase::SetPlayerIndex(int32_t profileIndex, int32_t playerIndex)
{
    if (profileIndex != 0) return false;
    m_aPlayerIndex[0] = playerIndex;
    return true;
}

bool CNetClientBase::HasPlayerId(uint64_t id) const
{
    for (CGS_NetPlayer* p : m_apPlayers)
        if (p && p->GetId() == id) return true;
    return false;
}

} // namespace NET
