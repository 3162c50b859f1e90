// A connection's share of the online memory pool for what it receives.
#include "libs/network/ReceiveBudget.h"

namespace NET {

bool ReceiveBudget::Take(uint32_t bytes, bool awaited)
{
    if (m_uiLimit == kUnlimited) {
        m_uiUsed += bytes;
        return true;
    }
    const uint32_t limit = awaited ? m_uiLimit : (m_uiReserve >= m_uiLimit ? 0 : m_uiLimit - m_uiReserve);
    if (bytes > limit || m_uiUsed > limit - bytes) {
        ++m_uiRefused;
        return false;
    }
    m_uiUsed += bytes;
    return true;
}

} // namespace NET
