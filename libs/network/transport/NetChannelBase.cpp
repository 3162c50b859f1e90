// Sequence arithmetic, delivery by packet kind, and the choice of channel class.
#include "libs/network/transport/NetChannelBase.h"

#include "libs/network/base/BitStream.h"
#include "libs/network/transport/AbstractNetAddress.h"
#include "libs/network/transport/NetChannelOrdered.h"
#include "libs/network/transport/NetChannelOwner.h"
#include "libs/network/transport/NetChannelReliable.h"
#include "libs/network/transport/NetChannelSequential.h"
#include "libs/network/transport/NetChannelUnreliable.h"
#include "libs/network/transport/ReceiveBudget.h"
#include "libs/network/transport/TransportRandom.h"

namespace NET {

// Common ground of the channel classes: comparing wrapped sequence numbers, deciding how far the
// newest received may move, accounting for kept bytes, and routing accepted packets. A packet's
// signed distance from the newest received drives the window checks, and Deliver then hands its
// payload to the owner. The newest received stays unset until TakeFirst, so distances mean
// something only after that. Charges are counted per channel, so that destruction can return
// whatever is still held.
int32_t SequenceDiff(uint32_t a, uint32_t b)
{
    const int32_t x = int32_t(a % kSequenceCount);
    const int32_t y = int32_t(b % kSequenceCount);
    // The shorter way round is chosen: 5 against 2040 gives 5 + 2048 - 2040 = 13, and the reverse
    // gives -13. At exactly 1024 the sign follows which number is larger.
    if (x >= y) return x - y <= 1024 ? x - y : x - y - 2048;
    return y - x <= 1024 ? x - y : x + 2048 - y;
}

NetChannelBase::NetChannelBase(const ChannelDescriptor& descriptor, NetChannelOwner* owner,
                               const AbstractNetAddress* remote, ReceiveBudget* budget)
    : m_uiNextSendSequence(TransportRandom::NextSequence()), m_oDescriptor(descriptor), m_pRemote(remote),
      m_pOwner(owner), m_pBudget(budget)
{
}

// Returns the bytes still charged and drops the room kept under this channel's pointer, so the
// budget must outlive the channel.
NetChannelBase::~NetChannelBase()
{
    if (m_pBudget) {
        m_pBudget->Give(m_uiCharged);
        m_pBudget->ReleaseRoom(this);
    }
}

std::unique_ptr<NetChannelBase> NetChannelBase::Create(const ChannelDescriptor& descriptor, NetChannelOwner* owner,
                                                       const AbstractNetAddress* remote, ReceiveBudget* budget)
{
    switch (descriptor.m_uiType) {
    case kChannelReliable: return std::make_unique<NetChannelReliable>(descriptor, owner, remote, budget);
    case kChannelSequential: return std::make_unique<NetChannelSequential>(descriptor, owner, remote, budget);
    case kChannelOrdered: return std::make_unique<NetChannelOrdered>(descriptor, owner, remote, budget);
    // A type outside the listed ones also becomes an unreliable channel.
    default: return std::make_unique<NetChannelUnreliable>(descriptor, owner, remote, budget);
    }
}

bool NetChannelBase::MayMove(uint32_t sequence, int32_t& d)
{
    // The range is lopsided: up to 256 behind is accepted, but only 64 ahead.
    if (d >= -kWindow && d <= kMoveBound) {
        // Only the very next packet confirms a jump.
        m_uiFarCandidate = kUnsetSequence;
        return true;
    }
    const uint32_t candidate = m_uiFarCandidate;
    // Replaced before the test, so each far packet is compared only with the far one just before
    // it. With newest 100, packet 500 is refused and remembered; if 502 comes next, the newest
    // becomes 500 and d becomes 2.
    m_uiFarCandidate = sequence;
    if (candidate != kUnsetSequence) {
        const int32_t after = SequenceDiff(sequence, candidate);
        if (after >= 1 && after <= kMoveBound) {
            // The sender really is over there: the window follows.
            m_uiFarCandidate = kUnsetSequence;
            m_uiLastReceived = candidate;
            d = after;
            return true;
        }
    }
    ++m_uiRefusedAhead;
    return false;
}

bool NetChannelBase::Charge(uint32_t bytes, bool awaited, bool mayGrow)
{
    // A refused charge leaves the count untouched. Without a budget the bytes are still counted,
    // but nothing limits them.
    if (m_pBudget && !m_pBudget->Take(bytes, awaited, mayGrow ? this : nullptr)) return false;
    m_uiCharged += bytes;
    return true;
}

void NetChannelBase::ForceCharge(uint32_t bytes)
{
    if (m_pBudget) m_pBudget->Force(bytes);
    m_uiCharged += bytes;
}

void NetChannelBase::Uncharge(uint32_t bytes)
{
    // Capped at what this channel holds, so the unsigned count cannot wrap and the budget is not
    // given back more than was charged.
    bytes = bytes > m_uiCharged ? m_uiCharged : bytes;
    if (m_pBudget) m_pBudget->Give(bytes);
    m_uiCharged -= bytes;
}

uint32_t NetChannelBase::NextSequence()
{
    // Advances before returning, so the first packet carries the number after the random start,
    // and the stored value is the last one handed out.
    m_uiNextSendSequence = (m_uiNextSendSequence + 1) % kSequenceCount;
    return m_uiNextSendSequence;
}

bool NetChannelBase::TakeFirst(uint32_t sequence)
{
    if (m_uiLastReceived != kUnsetSequence) return false;
    m_uiLastReceived = sequence % kSequenceCount;
    return true;
}

bool NetChannelBase::Deliver(const NetPacket& packet)
{
    const NetPacketHeader& h = packet.Header();
    if (h.m_uiPacketType != kPacketData && h.m_uiPacketType != kPacketUnset) return false;
    if (!m_pOwner) return false;
    BitStream stream(packet.GetPayload(), packet.GetPayload() ? h.m_uiPayloadSize : 0);
    const uint32_t channel = m_oDescriptor.m_uiChannelId;
    const uint64_t peer = m_pRemote ? m_pRemote->GetPeerId() : 0;
    // Broadcasts and packets relayed to a destination go back out through the owner with its
    // result returned. They do not reach OnChannelData from here.
    if (h.m_uiKind == kKindBroadcastRequest) return m_pOwner->SendToAll(stream, channel, h.m_uiQueueIndex, kModeDefault, peer);
    if (packet.IsRelayedToDestination())
        return m_pOwner->SendToConnection(h.m_uiDestinationId, stream, channel, h.m_uiQueueIndex, kModeDefault, peer);
    // Forwarded and relayed data names its original sender in the header; direct data is credited
    // to the connection's own peer.
    const uint64_t sender = h.m_uiKind == kKindForwarded || packet.IsRelayedFromSource() ? h.m_uiSourceId : peer;
    m_pOwner->OnChannelData(sender, channel, stream);
    return true;
}

void ReceivedSequenceSet::Rearm(uint32_t lastReceived, uint32_t sequence)
{
    const uint32_t quarter = (sequence % kSequenceCount) / 512;
    if ((lastReceived % kSequenceCount) / 512 == quarter) return;
    // Going from 500 to 520 enters quarter 1, so quarter 3, numbers 1536 to 2047, is expected
    // again. Without this, numbers marked received would still count as duplicates after the
    // sequence wraps.
    const uint32_t start = ((quarter + 2) % 4) * 512;
    for (uint32_t i = 0; i < 512; ++i) m_oBits.set(start + i);
}

} // namespace NET
