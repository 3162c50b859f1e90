#include "platform/engine/InvitationSource.h"

namespace ZUN {

InvitationSource& InvitationSource::Get()
{
    static InvitationSource s_source;
    return s_source;
}

bool InvitationSource::Post(const std::string& inviter, int32_t player, int32_t inviterProfileId)
{
    if (inviter.empty() || m_waiting.size() >= kMaxWaiting) return false;
    m_waiting.push_back({inviter, player, inviterProfileId});
    return true;
}

bool InvitationSource::Take(Invitation& o_invitation)
{
    if (m_waiting.empty()) return false;
    o_invitation = std::move(m_waiting.front());
    m_waiting.pop_front();
    return true;
}

} // namespace ZUN
