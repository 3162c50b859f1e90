// How much of the shared online memory pool one connection's received data may hold:
// messages waiting for their turn on an ordered channel and the fragments of messages being
// put together, each charged as it arrives. Beyond it the peer's packets are refused (not
// acknowledged, so a well-behaved peer sends them again once the waiting ones have gone
// on), so that one machine cannot take the pool every link shares. Part of it is kept for
// the message a channel waits for before it can deliver anything else: what waits behind
// it never takes that room.
//
// A message longer than the share is still held: its fragments, while it is the one a
// channel waits for, may grow the share by the manager's large-message room, which one
// channel of one link holds at a time (until the message is whole or given up), so that
// every message a sender may send arrives and the pool stays bounded.
#pragma once
#include <cstdint>

namespace NET {

// The room a manager lends the one message in reassembly that outgrows its link's share.
struct LargeMessageRoom {
    uint32_t size = 0;
    const void* holder = nullptr; // the channel growing into it, none when free
};

class ReceiveBudget {
public:
    static constexpr uint32_t kUnlimited = 0xFFFFFFFFu;

    explicit ReceiveBudget(uint32_t limit = kUnlimited, uint32_t awaitedReserve = 0, LargeMessageRoom* room = nullptr)
        : m_uiLimit(limit), m_uiReserve(awaitedReserve), m_pRoom(room)
    {
    }

    // Takes the bytes when they fit (for the awaited message within the whole limit, for
    // anything else within the limit less the reserve); for the awaited message of the
    // `grower` (its channel) past that, within the limit and the large-message room when the
    // room is free or already its own (it then holds it). Otherwise counts one refusal and
    // takes nothing.
    bool Take(uint32_t bytes, bool awaited = false, const void* grower = nullptr);
    // Whether the grower holds the large-message room; it is let go when it is done with it.
    bool HoldsRoom(const void* grower) const { return grower && m_pRoom && m_pRoom->holder == grower; }
    void ReleaseRoom(const void* grower)
    {
        if (HoldsRoom(grower)) m_pRoom->holder = nullptr;
    }
    // Takes the bytes whatever is left: only for a charge passed on from one holder to
    // another that gives back at least as much at once (fragments becoming their message).
    void Force(uint32_t bytes) { m_uiUsed += bytes; }
    void Give(uint32_t bytes) { m_uiUsed = bytes > m_uiUsed ? 0 : m_uiUsed - bytes; }

    void SetLimit(uint32_t limit) { m_uiLimit = limit; }
    uint32_t GetLimit() const { return m_uiLimit; }
    uint32_t GetReserve() const { return m_uiReserve; }
    uint32_t GetUsed() const { return m_uiUsed; }
    // Packets refused for want of budget.
    uint32_t GetRefusedCount() const { return m_uiRefused; }

private:
    uint32_t m_uiLimit;
    uint32_t m_uiReserve;
    LargeMessageRoom* m_pRoom;
    uint32_t m_uiUsed = 0;
    uint32_t m_uiRefused = 0;
};

} // namespace NET
