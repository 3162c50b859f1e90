// Ordered channel: every message delivered once and in sequence order. The first message
// carries sequence 0; messages that arrive early wait in the ordering buffer with a payload
// of their own.
#pragma once
#include <deque>

#include "libs/genericlib/Memory.h"
#include "libs/network/transport/NetChannelReliableBase.h"

namespace NET {

class NetChannelOrdered : public NetChannelReliableBase {
public:
    NetChannelOrdered(const ChannelDescriptor& descriptor, NetChannelOwner* owner, const AbstractNetAddress* remote,
                      ReceiveBudget* budget = nullptr);

    uint32_t GetExpectedSequence() const { return m_uiExpected; }
    uint32_t GetWaitingCount() const { return uint32_t(m_aWaiting.size()); }

protected:
    MessageResult OnMessage(const NetPacket& message) override;

private:
    void DeliverInOrder(const NetPacket& message);
    // What a waiting message costs the budget.
    static uint32_t WaitingCost(const NetPacket& message);

    // In sequence order; taken from the front as their turn comes.
    std::deque<NetPacket, LockedHeapAllocator<NetPacket>> m_aWaiting;
    uint32_t m_uiExpected = kUnsetSequence;
};

} // namespace NET
