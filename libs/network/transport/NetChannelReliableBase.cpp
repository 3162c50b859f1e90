// Duplicate filtering and reassembly of the reliable and ordered channels. Every count and
// index a fragment carries is checked before it is copied into a message buffer.
#include "libs/network/transport/NetChannelReliableBase.h"

#include <algorithm>
#include <new>

#include "libs/network/transport/ReceiveBudget.h"

namespace NET {

namespace {

// A kept message's record, its owner count and the pool's own bookkeeping.
constexpr uint32_t kKeptOverhead = uint32_t(sizeof(NetPacket)) + 32;

} // namespace

uint32_t NetChannelReliableBase::KeptCost(uint32_t payloadBytes) { return payloadBytes + kKeptOverhead; }

uint32_t NetChannelReliableBase::FragmentCost(uint32_t payloadBytes) { return KeptCost(payloadBytes) + uint32_t(sizeof(NetPacket)); }

uint32_t NetChannelReliableBase::PartialOverhead() { return 2 * uint32_t(sizeof(PartialMessage)); }

uint32_t NetChannelReliableBase::LargestMessageCost()
{
    return kMaxFragments * FragmentCost(kFragmentSize) + PartialOverhead();
}

bool NetChannelReliableBase::IsAwaited(uint32_t first, uint32_t last) const
{
    return m_uiOldestMissing != kUnsetSequence && InRange(m_uiOldestMissing, first, last);
}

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
    auto undoFirst = [&] {
        if (previous == kUnsetSequence) m_uiLastReceived = kUnsetSequence;
    };
    if (d < -kWindow || d > kWindow || !m_oReceived.IsExpected(sequence)) {
        undoFirst();
        return d < -kWindow || d > kWindow ? kRejected : kDuplicate;
    }
    const uint32_t oldest = m_uiOldestMissing == kUnsetSequence ? sequence : m_uiOldestMissing;
    if (SequenceDiff(sequence, oldest) >= int32_t(SendWindow::kSize)) {
        ++m_uiRefusedAhead;
        undoFirst();
        return kRejected;
    }
    ReceiveResult result;
    if (packet.Header().m_bHasFragmentInfo) {
        result = ReceiveFragment(packet, sequence);
    } else {
        const MessageResult m = OnMessage(packet);
        result = m == kMessageTaken ? kAccepted : kRejected;
        if (m == kMessageNoMemory) ++m_uiDroppedForMemory;
    }
    if (result != kAccepted) {
        // Nothing was taken: a first packet leaves the channel as it was.
        undoFirst();
        return result;
    }
    m_uiOldestMissing = oldest;
    m_oReceived.MarkReceived(sequence);
    m_oReceived.Rearm(m_uiLastReceived, sequence);
    if (d > 0) {
        m_uiLastReceived = sequence;
        DropStalePartials();
    }
    AdvanceOldestMissing();
    return kAccepted;
}

void NetChannelReliableBase::AdvanceOldestMissing()
{
    // Never past the newest: numbers beyond it are not received yet.
    while (SequenceDiff(m_uiOldestMissing, m_uiLastReceived) <= 0 && !m_oReceived.IsExpected(m_uiOldestMissing))
        m_uiOldestMissing = (m_uiOldestMissing + 1) % kSequenceCount;
}

void NetChannelReliableBase::ErasePartial(size_t index)
{
    if (m_aPartials[index].grown && m_pBudget) m_pBudget->ReleaseRoom(this);
    Uncharge(m_aPartials[index].charged);
    m_aPartials.erase(m_aPartials.begin() + std::ptrdiff_t(index));
}

NetChannelBase::ReceiveResult NetChannelReliableBase::ReceiveFragment(const NetPacket& fragment, uint32_t sequence)
{
    const NetPacketHeader& f = fragment.Header();
    if (!NetPacket::IsValidFragment(f)) return kRejected;
    const uint32_t first = (sequence + kSequenceCount - f.m_uiFragmentIndex) % kSequenceCount;
    const uint32_t last = (first + f.m_uiFragmentCount - 1u) % kSequenceCount;
    // Each fragment is charged as it comes: what the peer sent, not what it claims.
    const bool awaited = IsAwaited(first, last) || (m_uiOldestMissing == kUnsetSequence && InRange(sequence, first, last));
    const uint32_t cost = FragmentCost(f.m_uiPayloadSize);
    size_t index = m_aPartials.size();
    for (size_t i = 0; i < m_aPartials.size(); ++i) {
        PartialMessage& p = m_aPartials[i];
        if (!InRange(sequence, p.first, p.last)) {
            // A second message claiming numbers of one under way is not one a sender makes.
            if (InRange(first, p.first, p.last) || InRange(p.first, first, last)) return kRejected;
            continue;
        }
        if (first != p.first || last != p.last) return kRejected;
        index = i;
        break;
    }
    const bool fresh = index == m_aPartials.size();
    // Only the awaited message may outgrow the link's share (into the manager's room).
    if (!Charge(fresh ? cost + PartialOverhead() : cost, awaited, awaited)) return kRejected;
    if (fresh) {
        try {
            m_aPartials.emplace_back();
        } catch (const std::bad_alloc&) {
            Uncharge(cost + PartialOverhead());
            if (m_pBudget && std::none_of(m_aPartials.begin(), m_aPartials.end(), [](const PartialMessage& q) { return q.grown; }))
                m_pBudget->ReleaseRoom(this);
            ++m_uiDroppedForMemory;
            return kRejected;
        }
        m_aPartials.back().first = first;
        m_aPartials.back().last = last;
        m_aPartials.back().charged = PartialOverhead();
    }
    PartialMessage& p = m_aPartials[index];
    p.charged += cost;
    if (m_pBudget && m_pBudget->HoldsRoom(this)) p.grown = true;
    const NetPacket::FragmentResult added = p.assembly.Add(fragment);
    if (added != NetPacket::kFragmentAdded && added != NetPacket::kFragmentComplete) {
        p.charged -= cost;
        Uncharge(cost);
        if (p.assembly.IsEmpty()) ErasePartial(index);
        if (added == NetPacket::kFragmentNoMemory) ++m_uiDroppedForMemory;
        return added == NetPacket::kFragmentDuplicate ? kDuplicate : kRejected;
    }
    if (added == NetPacket::kFragmentAdded) return kAccepted;
    NetPacket message;
    const MessageResult m = p.assembly.Build(message) ? OnMessage(message) : kMessageNoMemory;
    if (m != kMessageTaken) {
        // Kept for later: the fragment is taken out again and will be resent.
        p.assembly.Remove(f.m_uiFragmentIndex);
        p.charged -= cost;
        Uncharge(cost);
        if (m == kMessageNoMemory) ++m_uiDroppedForMemory;
        return kRejected;
    }
    // The message took over from its fragments.
    ErasePartial(index);
    return kAccepted;
}

void NetChannelReliableBase::DropStalePartials()
{
    for (size_t i = 0; i < m_aPartials.size();) {
        if (SequenceDiff(m_aPartials[i].last, m_uiLastReceived) < -kWindow) {
            ErasePartial(i);
        } else {
            ++i;
        }
    }
}

} // namespace NET
