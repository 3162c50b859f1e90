// Packet headers on the wire, owned payloads shared between copies, and putting fragments
// back together.
#include "libs/network/transport/NetPacket.h"

#include <cstring>
#include <utility>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/transport/ChannelDescriptor.h"

namespace NET {

namespace {

// An owned payload is preceded by its owner count, keeping the payload 8-byte aligned.
constexpr uint32_t kOwnerHead = 8;

// Valid only for a payload that came from AllocatePayloadBuffer, since it reads the 8 bytes in
// front of it. The count is a plain integer, so packets sharing one payload need outside locking
// if several threads use them.
int32_t& OwnerCount(uint8_t* payload) { return *reinterpret_cast<int32_t*>(payload - kOwnerHead); }

} // namespace

// The count starts at 0 because no packet owns the buffer yet; SetPayload sets it to 1 when a
// packet takes it over.
uint8_t* NetPacket::AllocatePayloadBuffer(uint32_t size)
{
    auto* block = static_cast<uint8_t*>(LockedHeapAlloc(size_t(size) + kOwnerHead));
    if (!block) return nullptr;
    *reinterpret_cast<int32_t*>(block) = 0;
    return block + kOwnerHead;
}

// Steps back to the start of the block, which is the address the heap handed out. The owner count
// is not looked at, so no packet may still share the buffer.
void NetPacket::FreePayloadBuffer(uint8_t* buffer)
{
    if (buffer) LockedHeapFree(buffer - kOwnerHead);
}

// A constructor cannot report a failed copy: the packet then has no payload and size 0. The size
// in the given header is replaced by the stream's byte length.
NetPacket::NetPacket(const NetPacketHeader& header, const BitStream& stream, PayloadMode mode) : m_oHeader(header)
{
    SetPayload(stream.GetData(), stream.GetByteLength(), mode);
}

NetPacket::NetPacket(const NetPacketHeader& header, const void* bytes, uint32_t size, PayloadMode mode) : m_oHeader(header)
{
    SetPayload(bytes, size, mode);
}

NetPacket::NetPacket(const NetPacket& other) : m_oHeader(other.m_oHeader)
{
    ShareFrom(other);
}

NetPacket& NetPacket::operator=(const NetPacket& other)
{
    if (this == &other) return *this;
    // The extra count holds the source's payload while this packet lets go of its own. If the two
    // already share one, the count goes 2, 3, 2, 1 and ShareFrom brings it back to 2.
    if (other.m_pOwned) ++OwnerCount(other.m_pOwned);
    Release();
    if (other.m_pOwned) --OwnerCount(other.m_pOwned);
    m_oHeader = other.m_oHeader;
    ShareFrom(other);
    // Assignment carries the timer over, while the copy constructor leaves the new packet's timer
    // at its default.
    m_oTimer = other.m_oTimer;
    return *this;
}

// The share passes from one packet to the other, so the owner count stays as it is. The source
// keeps its header, payload size included, but has no payload any more.
NetPacket::NetPacket(NetPacket&& other) noexcept
    : m_oHeader(other.m_oHeader), m_pPayload(other.m_pPayload), m_pOwned(other.m_pOwned), m_oTimer(other.m_oTimer),
      m_uiResendCount(other.m_uiResendCount), m_bDroppable(other.m_bDroppable)
{
    other.m_pPayload = nullptr;
    other.m_pOwned = nullptr;
}

NetPacket& NetPacket::operator=(NetPacket&& other) noexcept
{
    if (this == &other) return *this;
    Release();
    m_oHeader = other.m_oHeader;
    m_pPayload = other.m_pPayload;
    m_pOwned = other.m_pOwned;
    m_oTimer = other.m_oTimer;
    m_uiResendCount = other.m_uiResendCount;
    m_bDroppable = other.m_bDroppable;
    other.m_pPayload = nullptr;
    other.m_pOwned = nullptr;
    return *this;
}

// Overwrites the pointers without releasing them, so this packet must hold no share when it is
// called. A borrowed payload is copied as a bare pointer and stays tied to the lifetime of the
// caller's buffer.
void NetPacket::ShareFrom(const NetPacket& other)
{
    m_pPayload = other.m_pPayload;
    m_pOwned = other.m_pOwned;
    if (m_pOwned) ++OwnerCount(m_pOwned);
    m_uiResendCount = other.m_uiResendCount;
    m_bDroppable = other.m_bDroppable;
}

// The last owner frees the buffer; a borrowed payload is just forgotten. The payload size in the
// header is left alone, so callers that go on using the packet must set it.
void NetPacket::Release()
{
    if (m_pOwned && --OwnerCount(m_pOwned) <= 0) FreePayloadBuffer(m_pOwned);
    m_pOwned = nullptr;
    m_pPayload = nullptr;
}

bool NetPacket::SetPayload(const void* bytes, uint32_t size, PayloadMode mode)
{
    // The old payload goes first, so the given bytes must not lie in a buffer that this packet
    // alone owns.
    Release();
    m_uiResendCount = 0;
    m_oHeader.m_uiPayloadSize = size;
    switch (mode) {
    case kBorrow:
        m_pPayload = static_cast<const uint8_t*>(bytes);
        return true;
    case kTakeOwnership:
        m_pOwned = static_cast<uint8_t*>(const_cast<void*>(bytes));
        if (m_pOwned) OwnerCount(m_pOwned) = 1;
        m_pPayload = m_pOwned;
        return true;
    case kCopy:
        break;
    }
    // An empty copy allocates nothing, so OwnsPayload is false for it although the call succeeds.
    if (size == 0) return true;
    uint8_t* buffer = AllocatePayloadBuffer(size);
    if (!buffer) {
        m_oHeader.m_uiPayloadSize = 0;
        return false;
    }
    // Null bytes with a size give a zero-filled payload of that size.
    if (bytes) std::memcpy(buffer, bytes, size);
    else std::memset(buffer, 0, size);
    OwnerCount(buffer) = 1;
    m_pOwned = buffer;
    m_pPayload = buffer;
    return true;
}

bool NetPacket::DeepCopy(const NetPacket& other)
{
    if (this == &other) {
        if (!m_pOwned || OwnerCount(m_pOwned) == 1) return true;
        // The second packet makes the source differ from this one, so the nested call takes the
        // ordinary path, and it keeps the bytes alive meanwhile. With two owners the count goes 2,
        // 3, then 2 as this packet leaves for its new buffer, and 1 when the helper is destroyed.
        const NetPacket keep(other);
        return DeepCopy(keep);
    }
    m_oHeader = other.m_oHeader;
    m_bDroppable = other.m_bDroppable;
    const bool ok = SetPayload(other.m_pPayload, other.m_oHeader.m_uiPayloadSize, kCopy);
    // Has to follow SetPayload, which resets the resend count to 0.
    m_uiResendCount = other.m_uiResendCount;
    return ok;
}

// The first 32 header bits, most significant first: size (its low byte, then its two high
// bits), channel, sequence (low byte, then three high bits), hop budget, relay, destination,
// source and fragment flags, packet type. Written as four bytes they are the same bits the
// field-by-field writes give, at any bit position.
bool NetPacket::WriteHeader(BitStream& stream) const
{
    const NetPacketHeader& h = m_oHeader;
    const uint32_t relay = h.m_uiKind == kKindRelayed || h.m_uiKind == kKindBroadcastRequest;
    const uint32_t type = h.m_uiPacketType == kPacketUnset ? kPacketData : h.m_uiPacketType;
    // The masks cut each field to its width: size 300 (0x12C) puts 0x2C in the top byte and 1 in
    // the next two bits, and an unset sequence would go out as 2047.
    const uint32_t bits = (h.m_uiPayloadSize & 0xFFu) << 24 | ((h.m_uiPayloadSize >> 8) & 3u) << 22 |
                          (h.m_uiChannel & 7u) << 19 | (h.m_uiSequence & 0xFFu) << 11 |
                          ((h.m_uiSequence >> 8) & 7u) << 8 | (h.m_uiHopBudget & 3u) << 6 | relay << 5 |
                          uint32_t(h.m_bHasDestination) << 4 | uint32_t(h.m_bHasSource) << 3 |
                          uint32_t(h.m_bHasFragmentInfo) << 2 | (type & 3u);
    const uint8_t head[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
    stream.WriteBytes(head, 4);
    // ReadHeader aligns at the same point and reads source, destination, then fragment count and
    // index in this order; both must change together.
    stream.AlignForWrite();
    if (h.m_bHasSource) stream.WriteInt64(int64_t(h.m_uiSourceId));
    if (h.m_bHasDestination) stream.WriteInt64(int64_t(h.m_uiDestinationId));
    if (h.m_bHasFragmentInfo) {
        const uint8_t fragment[2] = {h.m_uiFragmentCount, h.m_uiFragmentIndex};
        stream.WriteBytes(fragment, 2);
    }
    return !stream.WriteFailed();
}

bool NetPacket::ReadHeader(BitStream& stream)
{
    // Starting from a default header resets what does not travel, such as the queue index. It
    // replaces the packet's header even when the read fails.
    NetPacketHeader h;
    uint8_t head[4];
    stream.ReadBytes(head, 4);
    const uint32_t bits = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    h.m_uiPayloadSize = (bits >> 24) | ((bits >> 22) & 3u) << 8;
    h.m_uiChannel = (bits >> 19) & 7u;
    h.m_uiSequence = ((bits >> 11) & 0xFFu) | ((bits >> 8) & 7u) << 8;
    h.m_uiHopBudget = uint8_t((bits >> 6) & 3u);
    const bool relay = (bits >> 5) & 1u;
    h.m_bHasDestination = (bits >> 4) & 1u;
    h.m_bHasSource = (bits >> 3) & 1u;
    h.m_bHasFragmentInfo = (bits >> 2) & 1u;
    h.m_uiPacketType = bits & 3u;
    stream.AlignForRead();
    if (h.m_bHasSource) h.m_uiSourceId = uint64_t(stream.ReadInt64());
    if (h.m_bHasDestination) h.m_uiDestinationId = uint64_t(stream.ReadInt64());
    if (h.m_bHasFragmentInfo) {
        uint8_t fragment[2];
        stream.ReadBytes(fragment, 2);
        h.m_uiFragmentCount = fragment[0];
        h.m_uiFragmentIndex = fragment[1];
    }
    // The kind is not sent but worked out from three flags: relay without an id is a broadcast
    // request, relay with one is relayed, and an id without relay is forwarded.
    const bool anyId = h.m_bHasSource || h.m_bHasDestination;
    if (!relay) h.m_uiKind = anyId ? kKindForwarded : kKindDirect;
    else if (!anyId) h.m_uiKind = kKindBroadcastRequest;
    else h.m_uiKind = kKindRelayed;
    m_oHeader = h;
    // No sender puts the relay flag with both ids: such a packet has no meaning.
    return !stream.ReadFailed() && !(relay && h.m_bHasSource && h.m_bHasDestination);
}

bool NetPacket::UsesAppendix(const ChannelDescriptor* descriptors, uint32_t descriptorCount) const
{
    const uint32_t type = m_oHeader.m_uiPacketType;
    // The channel is checked against the count before it is used as an index, which also sends the
    // control channel and an unset channel to inline payloads when they have no descriptor.
    return (type == kPacketData || type == kPacketAck || type == kPacketUnset) && descriptors &&
           m_oHeader.m_uiChannel < descriptorCount && descriptors[m_oHeader.m_uiChannel].m_uiAppendix == 1;
}

// The mode must be borrow or copy, because the payload lies inside the stream's buffer and has no
// owner count before it. A borrowed payload lasts only as long as that buffer.
bool NetPacket::ReadPacket(BitStream& stream, uint32_t& appendixOffset, const ChannelDescriptor* descriptors,
                           uint32_t descriptorCount, PayloadMode mode)
{
    Release();
    if (!ReadHeader(stream)) return false;
    const uint32_t size = m_oHeader.m_uiPayloadSize;
    const uint8_t* at;
    if (UsesAppendix(descriptors, descriptorCount)) {
        // Added in 64 bits so that a large offset cannot wrap around and pass the test. The offset
        // moves on only after it, so the next packet's payload is looked for right behind this
        // one.
        if (uint64_t(appendixOffset) + size > stream.GetCapacity()) return false;
        at = stream.GetData() + appendixOffset;
        appendixOffset += size;
    } else {
        // The pointer is taken before the skip, which moves the cursor to the next packet and
        // shows whether the whole payload was there.
        at = stream.GetCursorPointer();
        stream.SkipBytes(size);
        if (stream.ReadFailed() || !at) return false;
    }
    m_uiResendCount = 0;
    return SetPayload(at, size, mode);
}

bool NetPacket::Write(BitStream& stream) const
{
    WriteHeader(stream);
    if (m_oHeader.m_uiPayloadSize && m_pPayload) stream.WriteBytes(m_pPayload, int32_t(m_oHeader.m_uiPayloadSize));
    return !stream.WriteFailed();
}

// A fragment of 946 bytes with one id counts as 958 here, while GetHeaderWireSize gives 14 for its
// header because it includes the two fragment bytes.
uint32_t NetPacket::GetWireSize() const
{
    return m_oHeader.m_uiPayloadSize + 4 + (m_oHeader.m_bHasSource ? 8 : 0) + (m_oHeader.m_bHasDestination ? 8 : 0);
}

uint32_t NetPacket::GetHeaderWireSize() const
{
    return 4 + (m_oHeader.m_bHasSource ? 8 : 0) + (m_oHeader.m_bHasDestination ? 8 : 0) +
           (m_oHeader.m_bHasFragmentInfo ? 2 : 0);
}

// With both id flags cleared and no relay flag, the packet is written without ids, and the
// receiver's ReadHeader sees it as direct.
void NetPacket::MarkForwarded()
{
    m_oHeader.m_uiKind = kKindForwarded;
    m_oHeader.m_bHasSource = false;
    m_oHeader.m_bHasDestination = false;
}

bool NetPacket::IsValidFragment(const NetPacketHeader& f)
{
    if (!f.m_bHasFragmentInfo || f.m_uiFragmentCount < 2 || f.m_uiFragmentIndex >= f.m_uiFragmentCount) return false;
    // With count 3, indexes 0 and 1 must carry exactly 946 bytes and index 2 between 1 and 946, so
    // a fragment's place follows from its index alone.
    if (f.m_uiFragmentIndex + 1 < f.m_uiFragmentCount) return f.m_uiPayloadSize == kFragmentSize;
    return f.m_uiPayloadSize >= 1 && f.m_uiPayloadSize <= kFragmentSize;
}

uint32_t NetPacket::FragmentCountFor(uint32_t size)
{
    if (size <= kMaxUnfragmentedSize) return 1;
    if (size > kMaxMessageSize) return 0;
    // Rounds up: 1013 bytes give 2 fragments and 241,230 give 255. Anything past the first test is
    // longer than one fragment, so the result is at least the 2 that IsValidFragment demands.
    return (size + kFragmentSize - 1) / kFragmentSize;
}

} // namespace NET
