// How much of the shared online memory pool one connection's received data may hold:
// messages waiting for their turn on an ordered channel and the fragments of messages being
// put together, each charged as it arrives. Beyond it the peer's packets are refused (not
// acknowledged, so a well-behaved peer sends them again once the waiting ones have gone
// on), so that one machine cannot take the pool every link shares. Part of it is kept for
// the message a channel waits for before it can deliver anything else: what waits behind
// it never takes that room.
#pragma once
#include <cstdint>

namespace NET {

class ReceiveBudget {
public:
    static constexpr uint32_t kUnlimited = 0xFFFFFFFFu;

    explicit ReceiveBudget(uint32_t limit = kUnlimited, uint32_t awaitedReserve = 0)
        : m_uiLimit(limit), m_uiReserve(awaitedReserve)
    {
    }

    // Takes the bytes when they fit (for the awaited message within the whole limit, for
    // anything else within the limit less the reserve); otherwise counts one refusal and
    // takes nothing.
    bool Take(uint32_t bytes, bool awaited = false);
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
    uint32_t m_uiUsed = 0;
    uint32_t m_uiRefused = 0;
};

} // namespace NET
