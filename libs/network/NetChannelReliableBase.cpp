// Duplicate filtering and reassembly of the reliable and ordered channels. Every count and
// index a fragment carries is checked before it is copied into a message buffer.
#include "libs/network/NetChannelReliableBase.h"

#include <new>

namespace NET {

bool NetChannelReliableBase::InRange(uint32_t sequence, uint32_t first, uint32_t last)
{
    return SequenceDiff(sequence, first) >= 0 && SequenceDiff(last, sequence) >= 0;
}

NetChannelBase::ReceiveResult NetChannelReliableBase::Receive(const NetPacket& packet)
{
    const uint32_t sequence = packet.Header().m_uiSequence % kSequenceCount;
    const uint32_t previous = m_uiLastReceived;
    int32_t d = 0;
    // The first packet is taken before the duplicate test (see the unreliable channel).
    if (!TakeFirst(sequence)) {
        d = SequenceDiff(sequence, m_uiLastReceived);
        if (d == 0) return kDuplicate;
    }
    if (d < -kWindow || d > kWindow || !m_oReceived.IsExpected(sequence)) {
        if (previous == kUnsetSequence) m_uiLastReceived = kUnsetSequence;
        return d < -kWindow || d > kWindow ? kRejected : kDuplicate;
    }
    ReceiveResult result;
    if (packet.Header().m_bHasFragmentInfo) {
        result = ReceiveFragment(packet, sequence);
    } else {
        result = OnMessage(packet) ? kAccepted : kRejected;
        if (result == kRejected) ++m_uiDroppedForMemory;
    }
    if (result != kAccepted) {
        // Nothing was taken: a first packet leaves the channel as it was.
        if (previous == kUnsetSequence) m_uiLastReceived = kUnsetSequence;
        return result;
    }
    m_oReceived.MarkReceived(sequence);
    m_oReceived.Rearm(m_uiLastReceived, sequence);
    if (d > 0) {
        m_uiLastReceived = sequence;
        DropStalePartials();
    }
    return kAccepted;
}

NetChannelBase::ReceiveResult NetChannelReliableBase::ReceiveFragment(const NetPacket& fragment, uint32_t sequence)
{
    const NetPacketHeader& f = fragment.Header();
    if (!NetPacket::IsValidFragment(f)) return kRejected;
    const uint32_t first = (sequence + kSequenceCount - f.m_uiFragmentIndex) % kSequenceCount;
    const uint32_t last = (first + f.m_uiFragmentCount - 1u) % kSequenceCount;
    for (size_t i = 0; i < m_aPartials.size(); ++i) {
        PartialMessage& p = m_aPartials[i];
        if (!InRange(sequence, p.first, p.last)) {
            // A second message claiming numbers of one under way is not one a sender makes.
            if (InRange(first, p.first, p.last) || InRange(p.first, first, last)) return kRejected;
            continue;
        }
        if (first != p.first || last != p.last) return kRejected;
        switch (p.record.AddFragment(fragment, p.received)) {
        case NetPacket::kFragmentAdded: return kAccepted;
        case NetPacket::kFragmentComplete:
            if (!OnMessage(p.record)) {
                // Kept for later: the fragment is taken out again and will be resent.
                p.received.reset(f.m_uiFragmentIndex);
                p.record.Header().m_uiBytesReassembled -= f.m_uiPayloadSize;
                p.record.Header().m_uiPayloadSize = 0;
                ++m_uiDroppedForMemory;
                return kRejected;
            }
            m_aPartials.erase(m_aPartials.begin() + std::ptrdiff_t(i));
            return kAccepted;
        case NetPacket::kFragmentDuplicate: return kDuplicate;
        default: return kRejected;
        }
    }
    try {
        m_aPartials.emplace_back();
    } catch (const std::bad_alloc&) {
        ++m_uiDroppedForMemory;
        return kRejected;
    }
    PartialMessage& p = m_aPartials.back();
    p.first = first;
    p.last = last;
    if (p.record.AddFragment(fragment, p.received) != NetPacket::kFragmentAdded) {
        m_aPartials.pop_back();
        ++m_uiDroppedForMemory;
        return kRejected;
    }
    return kAccepted;
}

void NetChannelReliableBase::DropStalePartials()
{
    for (size_t i = 0; i < m_aPartials.size();) {
        if (SequenceDiff(m_aPartials[i].last, m_uiLastReceived) < -kWindow) {
            m_aPartials.erase(m_aPartials.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

} // namespace NET
