#include "game/online/SessionHelperBase.h"

#include "libs/onlinelib/OnlineSessionBase.h"

namespace ONLINE {

bool SessionHelperBase::SendQueuedState(uint64_t, uint32_t* byteCount)
{
    if (byteCount) *byteCount = 0;
    return true;
}

int32_t SessionHelperBase::GetMatchInt(const char* name) const
{
    if (!m_pSession || !m_pSession->GetMatchData().IsParameterSet(name)) return -1;
    return m_pSession->GetMatchData().GetInt(name);
}

void SessionHelperBase::SetMatchInt(const char* name, int32_t value, bool notify)
{
    if (!m_pSession) return;
    if (m_pSession->GetMatchData().SetUInt(name, uint32_t(value)) && notify)
        m_pSession->NotifyValue(OnlineSessionBase::kEventMatchDataChanged, 0);
}

} // namespace ONLINE
