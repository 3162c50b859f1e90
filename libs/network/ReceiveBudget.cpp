// A connection's share of the online memory pool for what it receives.
#include "libs/network/ReceiveBudget.h"

namespace NET {

bool ReceiveBudget::Take(uint32_t bytes)
{
    if (m_uiLimit != kUnlimited && (bytes > m_uiLimit || m_uiUsed > m_uiLimit - bytes)) {
        ++m_uiRefused;
        return false;
    }
    m_uiUsed += bytes;
    return true;
}

} // namespace NET
