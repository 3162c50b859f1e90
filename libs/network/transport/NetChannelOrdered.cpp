// In-order delivery through the ordering buffer.
#include "libs/network/transport/NetChannelOrdered.h"

#include <iterator>
#include <new>

namespace NET {

NetChannelOrdered::NetChannelOrdered(const ChannelDescriptor& descriptor, NetChannelOwner* owner,
                                     const AbstractNetAddress* remote, ReceiveBudget* budget)
    : NetChannelReliableBase(descriptor, owner, remote, budget)
{
    // The first packet sent carries sequence 0, and so does the first one expected.
    m_uiNextSendSequence = kSequenceCount - 1;
    m_uiOldestMissing = 0;
}

uint32_t NetChannelOrdered::WaitingCost(const NetPacket& message) { return KeptCost(message.Header().m_uiPayloadSize); }

void NetChannelOrdered::DeliverInOrder(const NetPacket& message)
{
    Deliver(message);
    const uint32_t step = message.Header().m_bReassembled ? message.Header().m_uiFragmentCount : 1;
    m_uiExpected = (m_uiExpected + step) % kSequenceCount;
}

NetChannelReliableBase::MessageResult NetChannelOrdered::OnMessage(const NetPacket& message)
{
    if (m_uiExpected == kUnsetSequence) m_uiExpected = 0;
    const uint32_t sequence = message.Header().m_uiSequence % kSequenceCount;
    if (sequence == m_uiExpected) {
        DeliverInOrder(message);
        while (!m_aWaiting.empty() && m_aWaiting.front().Header().m_uiSequence % kSequenceCount == m_uiExpected) {
            const NetPacket next = std::move(m_aWaiting.front());
            m_aWaiting.pop_front();
            Uncharge(WaitingCost(next));
            DeliverInOrder(next);
        }
        return kMessageTaken;
    }
    // Behind the expected sequence: already delivered, it can never be due again.
    if (SequenceDiff(sequence, m_uiExpected) < 0) return kMessageTaken;
    // A reassembled message takes over the charge of its fragments (more than it costs, and
    // given back as soon as it is taken); another one needs room of its own.
    const uint32_t cost = WaitingCost(message);
    if (message.Header().m_bReassembled) ForceCharge(cost);
    else if (!Charge(cost)) return kMessageOverBudget;
    NetPacket kept;
    if (message.OwnsPayload()) {
        kept = message;
    } else if (!kept.DeepCopy(message)) {
        Uncharge(cost);
        return kMessageNoMemory;
    }
    // Before the first later one; messages mostly come in order, so the search starts at
    // the back.
    auto at = m_aWaiting.end();
    while (at != m_aWaiting.begin() && SequenceDiff(std::prev(at)->Header().m_uiSequence, sequence) > 0) --at;
    try {
        m_aWaiting.insert(at, std::move(kept));
    } catch (const std::bad_alloc&) {
        Uncharge(cost);
        return kMessageNoMemory;
    }
    return kMessageTaken;
}

} // namespace NET
