// In-order delivery through the ordering buffer.
#include "libs/network/NetChannelOrdered.h"

#include <new>

namespace NET {

NetChannelOrdered::NetChannelOrdered(const ChannelDescriptor& descriptor, NetChannelOwner* owner,
                                     const AbstractNetAddress* remote)
    : NetChannelReliableBase(descriptor, owner, remote)
{
    // The first packet sent carries sequence 0.
    m_uiNextSendSequence = kSequenceCount - 1;
}

void NetChannelOrdered::DeliverInOrder(const NetPacket& message)
{
    Deliver(message);
    // A reassembled message used one sequence number per fragment: with 3 fragments starting at 5,
    // the next expected is 8.
    const uint32_t step = message.Header().m_bReassembled ? message.Header().m_uiFragmentCount : 1;
    m_uiExpected = (m_uiExpected + step) % kSequenceCount;
}

// False means the message was not kept; the base then leaves its sequence unmarked, so a resend is
// accepted.
bool NetChannelOrdered::OnMessage(const NetPacket& message)
{
    if (m_uiExpected == kUnsetSequence) m_uiExpected = 0;
    const uint32_t sequence = message.Header().m_uiSequence % kSequenceCount;
    if (sequence == m_uiExpected) {
        DeliverInOrder(message);
        // The arrival may close a gap: with 4 and 5 waiting, 3 releases all three.
        while (!m_aWaiting.empty() && m_aWaiting.front().Header().m_uiSequence % kSequenceCount == m_uiExpected) {
            const NetPacket next = std::move(m_aWaiting.front());
            m_aWaiting.erase(m_aWaiting.begin());
            DeliverInOrder(next);
        }
        return true;
    }
    // Behind the expected sequence: already delivered, it can never be due again.
    if (SequenceDiff(sequence, m_uiExpected) < 0) return true;
    NetPacket kept;
    // A payload the packet does not own may vanish after this call, so a waiting message needs its
    // own copy.
    if (message.OwnsPayload()) kept = message;
    else if (!kept.DeepCopy(message)) return false;
    // Keeps the list sorted by wrapped distance, so 8 goes between 7 and 9 and the front is always
    // the next due.
    auto at = m_aWaiting.begin();
    while (at != m_aWaiting.end() && SequenceDiff(at->Header().m_uiSequence, sequence) <= 0) ++at;
    try {
        m_aWaiting.insert(at, std::move(kept));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace NET
