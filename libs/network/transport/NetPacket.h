// The transport's packet: its header with the routing fields as it travels in a datagram,
// and the in-memory record that connections, channels and the network manager pass around
// (payload borrowed from a receive buffer or owned and shared between copies).
#pragma once
#include <bitset>
#include <cstdint>

#include "libs/genericlib/WallTimer.h"

namespace NET {

class BitStream;
struct ChannelDescriptor;

enum EPacketType : uint32_t {
    kPacketData = 0,
    kPacketAck = 1,
    kPacketConnectionControl = 2,
    kPacketLinkControl = 3,
    // Unset in memory (goes out as data); also marks an acknowledged packet in the resend queue.
    kPacketUnset = 4,
};

// Derived on reading from the relay flag and the id flags.
enum EPacketKind : uint32_t {
    kKindDirect = 0,           // from the sending neighbour, for this machine
    kKindRelayed = 1,          // on behalf of the source id, or to be passed on to the destination id
    kKindBroadcastRequest = 2, // deliver here and pass on to every other connected machine
    kKindForwarded = 3,        // routed by the transport: the ids name the ends
};

constexpr uint32_t kSequenceCount = 2048;
constexpr uint32_t kUnsetSequence = 0xFFFFFFFFu;
constexpr uint32_t kUnsetChannel = 0xFFFFFFFFu;
// The transport's own control packets travel on this channel, which has no descriptor.
constexpr uint32_t kControlChannel = 7;
constexpr uint32_t kMaxPayloadSize = 1023;
// A message up to this size is one packet; a longer one is cut into fragments.
constexpr uint32_t kMaxUnfragmentedSize = 1012;
constexpr uint32_t kFragmentSize = 946;
constexpr uint32_t kMaxFragments = 255;
constexpr uint32_t kMaxMessageSize = kMaxFragments * kFragmentSize; // 241,230 bytes
constexpr uint8_t kInitialHopBudget = 3;

// The fragments of a message received so far, one bit per fragment index.
using FragmentSet = std::bitset<kMaxFragments + 1>;

struct NetPacketHeader {
    uint32_t m_uiPayloadSize = 0;
    uint32_t m_uiSequence = kUnsetSequence;
    uint32_t m_uiChannel = kUnsetChannel;
    uint32_t m_uiPacketType = kPacketUnset;
    // Send queue (0 to 2); local only, not sent.
    uint32_t m_uiQueueIndex = 1;
    bool m_bHasFragmentInfo = false;
    bool m_bReassembled = false;
    uint32_t m_uiKind = kKindDirect;
    bool m_bHasSource = false;
    bool m_bHasDestination = false;
    uint8_t m_uiFragmentIndex = 0;
    uint8_t m_uiFragmentCount = 0;
    uint32_t m_uiBytesReassembled = 0;
    uint64_t m_uiSourceId = 0;
    uint64_t m_uiDestinationId = 0;
    uint8_t m_uiHopBudget = kInitialHopBudget;
};

class NetPacket {
public:
    // How SetPayload treats the given bytes.
    enum PayloadMode : uint32_t { kBorrow = 0, kCopy = 1, kTakeOwnership = 2 };

    NetPacket() = default;
    NetPacket(const NetPacketHeader& header, const BitStream& stream, PayloadMode mode);
    NetPacket(const NetPacketHeader& header, const void* bytes, uint32_t size, PayloadMode mode);
    // Copies share an owned payload.
    NetPacket(const NetPacket& other);
    NetPacket& operator=(const NetPacket& other);
    NetPacket(NetPacket&& other) noexcept;
    NetPacket& operator=(NetPacket&& other) noexcept;
    ~NetPacket() { Release(); }
    void Assign(const NetPacket& other) { *this = other; }

    // False when a copy found no room in the online memory pool: the packet is then left
    // without payload (size 0). Taking ownership expects a block from AllocatePayloadBuffer.
    bool SetPayload(const void* bytes, uint32_t size, PayloadMode mode);
    // The header and a payload of its own; false when the pool has no room.
    bool DeepCopy(const NetPacket& other);
    // Drops this copy's share of an owned payload.
    void Release();

    // A buffer that a packet can take ownership of (kTakeOwnership); null when the pool has
    // no room. FreePayloadBuffer returns one that was never handed over.
    static uint8_t* AllocatePayloadBuffer(uint32_t size);
    static void FreePayloadBuffer(uint8_t* buffer);

    // Reads a header, then takes the payload from the appendix (data and acknowledgement
    // packets of a channel whose descriptor says so; the offset grows by the payload) or
    // inline after the header. False when the header is invalid or the stream ran short.
    bool ReadPacket(BitStream& stream, uint32_t& appendixOffset, const ChannelDescriptor* descriptors,
                    uint32_t descriptorCount, PayloadMode mode);
    // False for a header the transport never sends (relay flag with both ids) or one read
    // past the stream's end.
    bool ReadHeader(BitStream& stream);
    bool WriteHeader(BitStream& stream) const;
    // Header, then the payload inline.
    bool Write(BitStream& stream) const;
    // Size on the wire without fragment bytes: payload + 4, + 8 per id.
    uint32_t GetWireSize() const;
    // Bytes the header takes on the wire, fragment bytes included.
    uint32_t GetHeaderWireSize() const;

    // Whether the payload of this packet travels in the datagram's appendix.
    bool UsesAppendix(const ChannelDescriptor* descriptors, uint32_t descriptorCount) const;

    bool IsControl() const { return m_oHeader.m_uiPacketType > kPacketAck && m_oHeader.m_uiPacketType != kPacketUnset; }
    bool IsForwarded() const { return m_oHeader.m_uiKind == kKindForwarded; }
    bool IsBroadcastRequest() const { return m_oHeader.m_uiKind == kKindBroadcastRequest; }
    bool IsRelayedFromSource() const { return m_oHeader.m_uiKind == kKindRelayed && m_oHeader.m_bHasSource; }
    bool IsRelayedToDestination() const { return m_oHeader.m_uiKind == kKindRelayed && m_oHeader.m_bHasDestination; }
    int32_t GetFragmentIndex() const { return m_oHeader.m_bHasFragmentInfo ? m_oHeader.m_uiFragmentIndex : -1; }
    int32_t GetFragmentCount() const
    {
        return m_oHeader.m_bHasFragmentInfo || m_oHeader.m_bReassembled ? m_oHeader.m_uiFragmentCount : -1;
    }
    void DecrementHopBudget()
    {
        if (m_oHeader.m_uiHopBudget) --m_oHeader.m_uiHopBudget;
    }
    void MarkForwarded();

    void StartTimer() { m_oTimer.Restart(); }
    void StartResendTimer(uint32_t milliseconds) { m_oTimer.StartMilliseconds(milliseconds); }
    uint64_t GetAgeMs() const { return m_oTimer.GetElapsedMilliseconds(); }
    bool IsResendDue() const { return m_oTimer.HasExpired(); }

    // Fragments: whether a fragment's count, index and size are ones a sender makes (count 2
    // to 255, index below count, every fragment but the last exactly 946 bytes, the last 1 to
    // 946), so that it lands inside the message buffer.
    static bool IsValidFragment(const NetPacketHeader& fragment);
    // How many fragments a message of that size becomes: 1 up to 1012 bytes, 0 when it is
    // too long to send.
    static uint32_t FragmentCountFor(uint32_t size);

    // What adding a fragment to its message did (FragmentAssembly).
    enum FragmentResult { kFragmentAdded, kFragmentComplete, kFragmentDuplicate, kFragmentInvalid, kFragmentNoMemory };

    NetPacketHeader& Header() { return m_oHeader; }
    const NetPacketHeader& Header() const { return m_oHeader; }
    const uint8_t* GetPayload() const { return m_pPayload; }
    uint32_t GetPayloadSize() const { return m_oHeader.m_uiPayloadSize; }
    bool OwnsPayload() const { return m_pOwned != nullptr; }
    uint8_t GetResendCount() const { return m_uiResendCount; }
    void SetResendCount(uint8_t n) { m_uiResendCount = n; }
    bool IsDroppable() const { return m_bDroppable; }
    void SetDroppable(bool v) { m_bDroppable = v; }

private:
    void ShareFrom(const NetPacket& other);

    NetPacketHeader m_oHeader;
    const uint8_t* m_pPayload = nullptr;
    // The payload when this packet shares in owning it; the owner count sits before it.
    uint8_t* m_pOwned = nullptr;
    WallTimer m_oTimer;
    uint8_t m_uiResendCount = 0;
    bool m_bDroppable = true;
};

} // namespace NET
