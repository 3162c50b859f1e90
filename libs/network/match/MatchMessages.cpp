// The match maker's message layouts, byte for byte.
#include "libs/network/match/MatchMessages.h"

#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/LittleEndian.h"

namespace NET {

namespace {

// A reader over the message that refuses it unless it holds the whole layout and starts
// with the type.
bool Open(ZUN::ByteReader& in, const uint8_t* bytes, size_t length, size_t size, uint8_t type)
{
    in = ZUN::ByteReader(bytes, length);
    // The order of the tests matters: null and short input are refused before a byte is read. A
    // longer message passes and its tail is ignored. On success the reader stands at offset 1,
    // just past the type.
    return bytes && length >= size && in.ReadU8() == type;
}

} // namespace

void JoinRequest::Write(uint8_t (&out)[kSize]) const
{
    // Clear first: the stores below touch only bytes 0, 1 and 8 to 15, so without this the gap at
    // 2 to 7 would carry whatever the caller's array held.
    std::memset(out, 0, kSize);
    out[0] = kMsgJoinRequest;
    out[1] = m_bPrivateSlotAllowed ? 1 : 0;
    ZUN::StoreLittleEndian<uint64_t>(out + 8, m_uiMatchKey);
}

// Open has already proved that 16 bytes are there and the key ends at byte 16, so the fields are
// assigned directly, with no local copy.
bool JoinRequest::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgJoinRequest)) return false;
    m_bPrivateSlotAllowed = in.ReadU8() != 0;
    in.Seek(8);
    m_uiMatchKey = in.ReadU64();
    return in.Ok();
}

// The five integers fill bytes 4 to 23, bytes 24 to 35 stay zero, and the flags at 36 and 37 are
// followed by two more zero bytes to make 40.
void JoinReply::Write(uint8_t (&out)[kSize]) const
{
    std::memset(out, 0, kSize);
    out[0] = kMsgJoinReply;
    ZUN::StoreLittleEndian<int32_t>(out + 4, m_iCode);
    ZUN::StoreLittleEndian<int32_t>(out + 8, m_iPrivateSlots);
    ZUN::StoreLittleEndian<int32_t>(out + 12, m_iMaxPlayers);
    ZUN::StoreLittleEndian<int32_t>(out + 16, m_iJoinNumber);
    ZUN::StoreLittleEndian<int32_t>(out + 20, m_iSlotIndex);
    out[36] = m_bSpectator ? 1 : 0;
    out[37] = m_bPrivateSlot ? 1 : 0;
}

bool JoinReply::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgJoinReply)) return false;
    in.Seek(4);
    // Fields go into a local first, so a refused reply leaves this object's earlier values alone.
    JoinReply r;
    r.m_iCode = in.ReadI32();
    r.m_iPrivateSlots = in.ReadI32();
    r.m_iMaxPlayers = in.ReadI32();
    r.m_iJoinNumber = in.ReadI32();
    r.m_iSlotIndex = in.ReadI32();
    // The slot index ends at byte 24; this skips the 12 reserved bytes before the flags.
    in.Seek(36);
    r.m_bSpectator = in.ReadU8() != 0;
    r.m_bPrivateSlot = in.ReadU8() != 0;
    if (!in.Ok()) return false;
    *this = r;
    return true;
}

void ClientRemovedMessage::Write(uint8_t (&out)[kSize]) const
{
    std::memset(out, 0, kSize);
    out[0] = kMsgClientRemoved;
    ZUN::StoreLittleEndian<uint64_t>(out + 8, m_uiClientId);
}

// The id sits at offset 8, so the seek passes seven reserved bytes after the type.
bool ClientRemovedMessage::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgClientRemoved)) return false;
    in.Seek(8);
    m_uiClientId = in.ReadU64();
    return in.Ok();
}

// The id takes bytes 8 to 15 and the reason 16 to 19; the last four bytes are sent as zero.
void KickMessage::Write(uint8_t (&out)[kSize]) const
{
    std::memset(out, 0, kSize);
    out[0] = kMsgKick;
    ZUN::StoreLittleEndian<uint64_t>(out + 8, m_uiClientId);
    ZUN::StoreLittleEndian<int32_t>(out + 16, m_iReason);
}

bool KickMessage::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgKick)) return false;
    in.Seek(8);
    // Both values are held back until the reader reports success, so id and reason change together
    // or not at all.
    const uint64_t id = in.ReadU64();
    const int32_t reason = in.ReadI32();
    if (!in.Ok()) return false;
    m_uiClientId = id;
    m_iReason = reason;
    return true;
}

// The time ends exactly at byte 12, so only bytes 1 to 3 are padding.
void ClockRequest::Write(uint8_t (&out)[kSize]) const
{
    std::memset(out, 0, kSize);
    out[0] = kMsgClockRequest;
    ZUN::StoreLittleEndian<uint32_t>(out + 4, m_uiSequence);
    ZUN::StoreLittleEndian<uint32_t>(out + 8, m_uiSendTime);
}

bool ClockRequest::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgClockRequest)) return false;
    in.Seek(4);
    const uint32_t sequence = in.ReadU32();
    const uint32_t time = in.ReadU32();
    if (!in.Ok()) return false;
    m_uiSequence = sequence;
    m_uiSendTime = time;
    return true;
}

// Sequence and requester time keep the offsets they have in ClockRequest, 4 and 8; the host's time
// is added behind them at 12.
void ClockReply::Write(uint8_t (&out)[kSize]) const
{
    std::memset(out, 0, kSize);
    out[0] = kMsgClockReply;
    ZUN::StoreLittleEndian<uint32_t>(out + 4, m_uiSequence);
    ZUN::StoreLittleEndian<uint32_t>(out + 8, m_uiRequesterTime);
    ZUN::StoreLittleEndian<uint32_t>(out + 12, m_uiHostTime);
}

bool ClockReply::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgClockReply)) return false;
    in.Seek(4);
    ClockReply r;
    r.m_uiSequence = in.ReadU32();
    r.m_uiRequesterTime = in.ReadU32();
    r.m_uiHostTime = in.ReadU32();
    if (!in.Ok()) return false;
    *this = r;
    return true;
}

// No clearing is needed here: the type byte and the 40 id bytes fill all 41 bytes.
void ArbitrationSessionIdMessage::Write(uint8_t (&out)[kSize]) const
{
    out[0] = kMsgArbitrationSessionId;
    std::memcpy(out + 1, m_aSessionId, kCompetitionIdSize);
}

bool ArbitrationSessionIdMessage::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgArbitrationSessionId)) return false;
    // After Open the reader already stands at offset 1, where the id begins, so there is no seek.
    return in.ReadBytes(m_aSessionId, kCompetitionIdSize);
}

// The certificate runs from byte 4 to 899 and the connection id from 900 to 939, which ends the
// 940-byte layout.
void ArbitrationPlayerDataMessage::Write(uint8_t (&out)[kSize]) const
{
    std::memset(out, 0, kSize);
    out[0] = kMsgArbitrationPlayerData;
    std::memcpy(out + 4, m_aCertificate, kCertificateBytes);
    std::memcpy(out + 900, m_aConnectionId, kCompetitionIdSize);
}

bool ArbitrationPlayerDataMessage::Read(const uint8_t* bytes, size_t length)
{
    ZUN::ByteReader in;
    if (!Open(in, bytes, length, kSize, kMsgArbitrationPlayerData)) return false;
    in.Seek(4);
    // Both arrays are read into locals before either member is written, so a failed second read
    // can't pair a new certificate with an old connection id.
    uint8_t certificate[kCertificateBytes];
    uint8_t connection[kCompetitionIdSize];
    if (!in.ReadBytes(certificate, sizeof certificate) || !in.ReadBytes(connection, sizeof connection)) return false;
    std::memcpy(m_aCertificate, certificate, sizeof certificate);
    std::memcpy(m_aConnectionId, connection, sizeof connection);
    return true;
}

// The type is taken from the member, so the caller must set it first; left at its default of 0 the
// message would go out as kMsgJoinRequest.
void FlagMessage::Write(uint8_t (&out)[kSize]) const
{
    out[0] = m_uiType;
    out[1] = m_bFlag ? 1 : 0;
}

// Accepts whatever type byte it finds and stores it, unlike the other readers, so telling the
// two-byte messages apart is up to the caller.
bool FlagMessage::Read(const uint8_t* bytes, size_t length)
{
    if (!bytes || length < kSize) return false;
    m_uiType = bytes[0];
    m_bFlag = bytes[1] != 0;
    return true;
}

} // namespace NET
