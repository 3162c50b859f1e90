// What the reliable and ordered channels share: each sequence number delivered once within
// the window, and messages longer than one packet put back together from their fragments
// before they go on. A sender keeps at most 256 packets unacknowledged, so nothing it sends
// lies 256 or more past the oldest number not yet received: such a packet is refused, and
// forged far numbers cannot move the window away from the real sender. What the channel
// keeps is charged to the connection's budget as it arrives; the message holding the
// oldest number not yet received (the one everything else waits for) may use the room the
// budget keeps for it.
#pragma once
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/transport/FragmentAssembly.h"
#include "libs/network/transport/NetChannelBase.h"
#include "libs/network/transport/SendWindow.h"

namespace NET {

class NetChannelReliableBase : public NetChannelBase {
public:
    using NetChannelBase::NetChannelBase;

    // Results other than kRejected are acknowledged by the connection; a packet rejected
    // for want of memory or budget is sent again by its sender.
    ReceiveResult Receive(const NetPacket& packet) override;
    SendWindow* GetSendWindow() override { return &m_oSendWindow; }

    uint32_t GetPartialCount() const { return uint32_t(m_aPartials.size()); }
    // The oldest sequence not yet received (unset before the first packet, but on an ordered
    // channel, whose first is 0).
    uint32_t GetOldestMissing() const { return m_uiOldestMissing; }

    // What keeping a message costs the budget: its buffer and its record.
    static uint32_t KeptCost(uint32_t payloadBytes);
    // What keeping one fragment of a message being put together costs: its buffer and its
    // record (twice, for the room the fragment list keeps).
    static uint32_t FragmentCost(uint32_t payloadBytes);
    // What a message being put together costs besides its fragments.
    static uint32_t PartialOverhead();
    // What the longest message a sender may send holds of a budget while it is put together.
    static uint32_t LargestMessageCost();

protected:
    enum MessageResult { kMessageTaken, kMessageNoMemory, kMessageOverBudget };
    // A complete message. Unless taken (no memory, no budget), the packet that completed it
    // is not taken and comes again.
    virtual MessageResult OnMessage(const NetPacket& message) = 0;
    // Whether the message from `first` to `last` is the one the channel waits for before it
    // can go on: the one holding the oldest number not yet received.
    bool IsAwaited(uint32_t first, uint32_t last) const;

    uint32_t m_uiOldestMissing = kUnsetSequence;

private:
    struct PartialMessage {
        uint32_t first = 0;
        uint32_t last = 0;
        FragmentAssembly assembly;
        // What the message holds of the budget.
        uint32_t charged = 0;
        // Whether it grew into the manager's large-message room.
        bool grown = false;
    };

    ReceiveResult ReceiveFragment(const NetPacket& fragment, uint32_t sequence);
    // Frees messages whose fragments can no longer arrive (behind the window).
    void DropStalePartials();
    void ErasePartial(size_t index);
    void AdvanceOldestMissing();
    static bool InRange(uint32_t sequence, uint32_t first, uint32_t last);

    ReceivedSequenceSet m_oReceived;
    std::vector<PartialMessage, LockedHeapAllocator<PartialMessage>> m_aPartials;
    SendWindow m_oSendWindow;
};

} // namespace NET
