// A channel of a connection: its own 11-bit sequence numbers and delivery guarantee. For
// every data packet received on it, the channel decides whether it is new, a duplicate or
// outside the window, and hands new messages on to the application or to other machines.
// Acknowledgements and resends are the connection's.
#pragma once
#include <bitset>
#include <cstdint>
#include <memory>

#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/NetPacket.h"

namespace NET {

class AbstractNetAddress;
class NetChannelOwner;
class ReceiveBudget;
class SendWindow;

// Signed distance from b to a in the 11-bit sequence space, between -1024 and 1024.
int32_t SequenceDiff(uint32_t a, uint32_t b);

class NetChannelBase {
public:
    enum ReceiveResult : int32_t { kRejected = 0, kDuplicate = 1, kAccepted = 2 };
    // Packets further than this from the newest received are outside the window.
    static constexpr int32_t kWindow = 256;
    // A channel whose packets nobody acknowledges moves its newest received at most this far
    // at once; a packet further ahead (or far behind) is refused, and the window follows it
    // only when the next packet comes close behind it. A burst of forged far numbers then
    // cannot leave the real sender's packets outside the window.
    static constexpr int32_t kMoveBound = 64;

    // `remote` is the connection's address, whose peer id names the sender of direct data;
    // `budget` (or null: no limit) is the connection's share of the pool for what the
    // channel keeps.
    NetChannelBase(const ChannelDescriptor& descriptor, NetChannelOwner* owner, const AbstractNetAddress* remote,
                   ReceiveBudget* budget = nullptr);
    virtual ~NetChannelBase();
    NetChannelBase(const NetChannelBase&) = delete;
    NetChannelBase& operator=(const NetChannelBase&) = delete;

    // The channel object the descriptor's type asks for.
    static std::unique_ptr<NetChannelBase> Create(const ChannelDescriptor& descriptor, NetChannelOwner* owner,
                                                  const AbstractNetAddress* remote, ReceiveBudget* budget = nullptr);

    virtual ReceiveResult Receive(const NetPacket& packet) = 0;
    // The sending side's window of a channel whose packets are acknowledged; null for the
    // others.
    virtual SendWindow* GetSendWindow() { return nullptr; }

    // The sequence of the next packet sent on the channel (2047 is followed by 0).
    uint32_t NextSequence();
    // The last sequence handed out; setting it back undoes NextSequence calls whose packets
    // were never queued.
    uint32_t PeekNextSequence() const { return m_uiNextSendSequence; }
    void SetNextSendSequence(uint32_t sequence) { m_uiNextSendSequence = sequence % kSequenceCount; }
    // Hands a data packet on by its kind: to the application, to everyone, or to the
    // connection of its destination.
    bool Deliver(const NetPacket& packet);

    const ChannelDescriptor& GetDescriptor() const { return m_oDescriptor; }
    uint32_t GetLastReceived() const { return m_uiLastReceived; }
    // Packets dropped because the online memory pool had no room for them.
    uint32_t GetDroppedForMemory() const { return m_uiDroppedForMemory; }
    // Packets refused because they lay further ahead than the channel's window may move.
    uint32_t GetRefusedAhead() const { return m_uiRefusedAhead; }
    // Bytes of the connection's budget the channel holds now.
    uint32_t GetChargedBytes() const { return m_uiCharged; }

protected:
    // The first packet sets the newest received; later ones are measured from it. Returns
    // whether this was the first.
    bool TakeFirst(uint32_t sequence);
    // For channels nobody acknowledges: whether a packet `d` from the newest may be taken.
    // A far one is refused and remembered; when the very next packet comes close behind that
    // one it is taken, the newest becoming the remembered one first (`d` is then measured
    // from it).
    bool MayMove(uint32_t sequence, int32_t& d);
    // The budget for what the channel keeps: Charge fails (and counts) when it is used up
    // (for what the channel waits for, the room kept for it may be used too), ForceCharge
    // does not (a charge passed on: fragments becoming their message); Uncharge gives back.
    bool Charge(uint32_t bytes, bool awaited = false, bool mayGrow = false);
    void ForceCharge(uint32_t bytes);
    void Uncharge(uint32_t bytes);

    uint32_t m_uiNextSendSequence;
    uint32_t m_uiLastReceived = kUnsetSequence;
    ChannelDescriptor m_oDescriptor;
    const AbstractNetAddress* m_pRemote;
    NetChannelOwner* m_pOwner;
    ReceiveBudget* m_pBudget;
    uint32_t m_uiDroppedForMemory = 0;
    uint32_t m_uiRefusedAhead = 0;
    uint32_t m_uiCharged = 0;
    uint32_t m_uiFarCandidate = kUnsetSequence;
};

// The sequences still expected by a channel that delivers each number once: one bit per
// number, set while expected, re-armed a quarter of the space ahead as the newest moves on.
class ReceivedSequenceSet {
public:
    ReceivedSequenceSet() { m_oBits.set(); }
    bool IsExpected(uint32_t sequence) const { return m_oBits.test(sequence % kSequenceCount); }
    void MarkReceived(uint32_t sequence) { m_oBits.reset(sequence % kSequenceCount); }
    // When the packet opens a new quarter relative to the newest, the quarter two ahead of
    // it is expected again.
    void Rearm(uint32_t lastReceived, uint32_t sequence);

private:
    std::bitset<kSequenceCount> m_oBits;
};

} // namespace NET
