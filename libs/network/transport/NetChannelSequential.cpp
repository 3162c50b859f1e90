// Newest-only delivery.
#include "libs/network/transport/NetChannelSequential.h"

namespace NET {

// Delivers a packet only when it is at least one step ahead of the newest received and MayMove
// agrees; a first packet counts as one step ahead.
NetChannelBase::ReceiveResult NetChannelSequential::Receive(const NetPacket& packet)
{
    const uint32_t sequence = packet.Header().m_uiSequence % kSequenceCount;
    int32_t d = TakeFirst(sequence) ? 1 : SequenceDiff(sequence, m_uiLastReceived);
    if (!MayMove(sequence, d) || d < 1) return kRejected;
    Deliver(packet);
    m_uiLastReceived = sequence;
    return kAccepted;
}

} // namespace NET
