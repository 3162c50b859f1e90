// The sending side of a reliable or ordered channel: the packets sent and not yet
// acknowledged stay within the receiver's window, so that a resend of the oldest is never
// so far behind the newest that the receiver refuses it, and sequence numbers never come
// round to one still in flight. Packets beyond the window wait here, in sequence order,
// until acknowledgements make room.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>

#include "libs/genericlib/Memory.h"
#include "libs/network/transport/NetPacket.h"

namespace NET {

class SendWindow {
public:
    // A receiver takes packets up to 256 behind its newest: with at most this many in
    // flight counted from the oldest unacknowledged, every resend lies within that reach.
    static constexpr uint32_t kSize = 256;

    // A packet waiting for room, with the queue it goes to when released.
    struct Held {
        NetPacket packet;
        bool immediate = false;
    };
    using HeldQueue = std::deque<Held, LockedHeapAllocator<Held>>;

    SendWindow() { m_aEntries.fill(nullptr); }
    SendWindow(const SendWindow&) = delete;
    SendWindow& operator=(const SendWindow&) = delete;

    // Whether the next held packet (or, with none held, a packet of this sequence) may go
    // out now.
    bool HasRoomFor(uint32_t sequence) const;
    // The packet of this sequence leaves for a send queue; sequences are released in order.
    void Release(uint32_t sequence);
    // The resend-queue entry of a released packet once it has been written (it keeps its
    // place in that queue until acknowledged).
    void Track(uint32_t sequence, NetPacket* entry);
    // The entry of a sequence written and not yet acknowledged, which this marks
    // acknowledged; null for any other sequence (never sent, acknowledged already, outside
    // the window). The window moves on past the acknowledged oldest ones.
    NetPacket* Acknowledge(uint32_t sequence);
    // A released packet that could not be kept for resending (no room in the pool): it
    // counts as acknowledged, so that the window does not wait for it for ever.
    void Forget(uint32_t sequence);
    void Clear();

    HeldQueue& GetHeld() { return m_aHeld; }
    uint32_t GetHeldCount() const { return uint32_t(m_aHeld.size()); }
    // Sequences released and not yet acknowledged (from the oldest on, gaps included).
    uint32_t GetInFlight() const { return m_uiReleased; }
    uint32_t GetOldest() const { return m_uiOldest; }

private:
    void MarkAcknowledged(uint32_t slot);

    uint32_t m_uiOldest = 0;
    uint32_t m_uiReleased = 0;
    std::array<NetPacket*, kSize> m_aEntries;
    std::bitset<kSize> m_oAcknowledged;
    HeldQueue m_aHeld;
};

} // namespace NET
