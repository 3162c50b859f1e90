/*
 * Applies a callback to the stored host pointers in search order.
 */
#include "libs/network/match/NetHostListBase.h"

namespace NET {

void CNetHostListBase::ForEach(const std::function<void(CGS_NetHost*)>& fn) const
{
    for (CGS_NetHost* h : m_aHosts) fn(h);
}

} // namespace NET
