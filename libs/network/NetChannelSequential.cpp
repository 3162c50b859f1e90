// Newest-only delivery.
#include "libs/network/NetChannelSequential.h"

namespace NET {

NetChannelBase::ReceiveResult NetChannelSequential::Receive(const NetPacket& packet)
{
    const uint32_t sequence = packet.Header().m_uiSequence % kSequenceCount;
    // When TakeFirst answers true, the packet counts as one step ahead, so it passes the test
    // below whatever m_uiLastReceived held before.
    const int32_t d = TakeFirst(sequence) ? 1 : SequenceDiff(sequence, m_uiLastReceived);
    if (d < 1 || d > kWindow) return kRejected;
    Deliver(packet);
    m_uiLastReceived = sequence;
    return kAccepted;
}

} // namespace NET
