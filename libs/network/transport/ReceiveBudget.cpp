// A connection's share of the online memory pool for what it receives.
#include "libs/network/transport/ReceiveBudget.h"

namespace NET {

bool ReceiveBudget::Take(uint32_t bytes, bool awaited, const void* grower)
{
    if (m_uiLimit == kUnlimited) {
        m_uiUsed += bytes;
        return true;
    }
    const uint32_t limit = awaited ? m_uiLimit : (m_uiReserve >= m_uiLimit ? 0 : m_uiLimit - m_uiReserve);
    const uint64_t after = uint64_t(m_uiUsed) + bytes;
    if (after <= limit) {
        m_uiUsed += bytes;
        return true;
    }
    // Past the share: only the awaited message, into the room when nobody else has it.
    const bool mayGrow = awaited && grower && m_pRoom && (m_pRoom->holder == nullptr || m_pRoom->holder == grower);
    if (mayGrow && after <= uint64_t(m_uiLimit) + m_pRoom->size) {
        m_pRoom->holder = grower;
        m_uiUsed += bytes;
        return true;
    }
    ++m_uiRefused;
    return false;
}

} // namespace NET
