// What the reliable and ordered channels share: each sequence number delivered once within
// the window, and messages longer than one packet put back together from their fragments
// before they go on.
#pragma once
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/NetChannelBase.h"

namespace NET {

class NetChannelReliableBase : public NetChannelBase {
public:
    using NetChannelBase::NetChannelBase;

    // Results other than kRejected are acknowledged by the connection; a packet rejected
    // for want of memory is sent again by its sender.
    ReceiveResult Receive(const NetPacket& packet) override;

    uint32_t GetPartialCount() const { return uint32_t(m_aPartials.size()); }

protected:
    // A complete message. False when it could not be kept (no memory): the packet that
    // completed it is then not taken, and comes again.
    virtual bool OnMessage(const NetPacket& message) = 0;

private:
    struct PartialMessage {
        uint32_t first = 0;
        uint32_t last = 0;
        NetPacket record;
        FragmentSet received;
    };

    ReceiveResult ReceiveFragment(const NetPacket& fragment, uint32_t sequence);
    // Frees messages whose fragments can no longer arrive (behind the window).
    void DropStalePartials();
    static bool InRange(uint32_t sequence, uint32_t first, uint32_t last);

    ReceivedSequenceSet m_oReceived;
    std::vector<PartialMessage, LockedHeapAllocator<PartialMessage>> m_aPartials;
};

} // namespace NET
