// Unreliable delivery with a duplicate filter.
#include "libs/network/transport/NetChannelUnreliable.h"

namespace NET {

NetChannelBase::ReceiveResult NetChannelUnreliable::Receive(const NetPacket& packet)
{
    const uint32_t sequence = packet.Header().m_uiSequence % kSequenceCount;
    // The first packet is taken before the duplicate test: measured from "none yet" a
    // packet numbered 2047 would read as a repeat.
    int32_t d = 0;
    if (!TakeFirst(sequence)) {
        d = SequenceDiff(sequence, m_uiLastReceived);
        if (d == 0) return kDuplicate;
    }
    if (!MayMove(sequence, d)) return kRejected;
    if (!m_oReceived.IsExpected(sequence)) return kDuplicate;
    Deliver(packet);
    m_oReceived.MarkReceived(sequence);
    m_oReceived.Rearm(m_uiLastReceived, sequence);
    if (d > 0) m_uiLastReceived = sequence;
    return kAccepted;
}

} // namespace NET
