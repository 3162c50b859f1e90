// Keeping a reliable channel's packets in flight within the receiver's reach.
#include "libs/network/transport/SendWindow.h"

#include "libs/network/transport/NetChannelBase.h"

namespace NET {

// Tracks the sequences from m_uiOldest up to m_uiReleased further on, each in the slot of its
// number modulo 256. A sequence passes through Release, then Track once its resend entry exists,
// then Acknowledge, or Forget when no entry could be kept. Only an acknowledged oldest sequence
// moves the window on.
bool SendWindow::HasRoomFor(uint32_t sequence) const
{
    if (m_uiReleased == 0) return true;
    const int32_t d = SequenceDiff(sequence, m_uiOldest);
    return d >= 0 && uint32_t(d) < kSize;
}

void SendWindow::Release(uint32_t sequence)
{
    sequence %= kSequenceCount;
    // An empty window starts afresh at whatever sequence comes first.
    if (m_uiReleased == 0) m_uiOldest = sequence;
    const int32_t d = SequenceDiff(sequence, m_uiOldest);
    if (d < 0 || uint32_t(d) >= kSize) return;
    m_aEntries[sequence % kSize] = nullptr;
    m_oAcknowledged.reset(sequence % kSize);
    // Skipped sequences count too: with oldest 10, releasing 13 makes four in flight.
    if (uint32_t(d) + 1 > m_uiReleased) m_uiReleased = uint32_t(d) + 1;
}

void SendWindow::Track(uint32_t sequence, NetPacket* entry)
{
    const int32_t d = SequenceDiff(sequence, m_uiOldest);
    if (m_uiReleased == 0 || d < 0 || uint32_t(d) >= m_uiReleased) return;
    m_aEntries[sequence % kSize] = entry;
}

NetPacket* SendWindow::Acknowledge(uint32_t sequence)
{
    sequence %= kSequenceCount;
    const int32_t d = SequenceDiff(sequence, m_uiOldest);
    if (m_uiReleased == 0 || d < 0 || uint32_t(d) >= m_uiReleased) return nullptr;
    const uint32_t slot = sequence % kSize;
    NetPacket* entry = m_aEntries[slot];
    // No entry means the packet was released but not tracked yet, so the acknowledgement is
    // ignored.
    if (!entry || m_oAcknowledged.test(slot)) return nullptr;
    MarkAcknowledged(slot);
    return entry;
}

void SendWindow::Forget(uint32_t sequence)
{
    sequence %= kSequenceCount;
    const int32_t d = SequenceDiff(sequence, m_uiOldest);
    if (m_uiReleased == 0 || d < 0 || uint32_t(d) >= m_uiReleased || m_oAcknowledged.test(sequence % kSize)) return;
    MarkAcknowledged(sequence % kSize);
}

void SendWindow::MarkAcknowledged(uint32_t slot)
{
    m_aEntries[slot] = nullptr;
    m_oAcknowledged.set(slot);
    // With 10, 11 and 12 in flight, acknowledging 11 moves nothing; acknowledging 10 then passes
    // both, leaving oldest 12 and one in flight.
    while (m_uiReleased && m_oAcknowledged.test(m_uiOldest % kSize)) {
        m_oAcknowledged.reset(m_uiOldest % kSize);
        m_uiOldest = (m_uiOldest + 1) % kSequenceCount;
        --m_uiReleased;
    }
}

void SendWindow::Clear()
{
    m_uiOldest = 0;
    m_uiReleased = 0;
    m_aEntries.fill(nullptr);
    m_oAcknowledged.reset();
    m_aHeld.clear();
}

} // namespace NET
