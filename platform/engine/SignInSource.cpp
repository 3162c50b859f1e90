#include "platform/engine/SignInSource.h"

namespace ZUN {

SignInSource& SignInSource::Get()
{
    static SignInSource s_source;
    return s_source;
}

bool SignInSource::Post(int32_t player)
{
    if (player < 0 || player >= kPlayerCount || m_waiting.size() >= kMaxWaiting) return false;
    m_waiting.push_back(player);
    return true;
}

bool SignInSource::Take(int32_t& o_player)
{
    if (m_waiting.empty()) return false;
    o_player = m_waiting.front();
    m_waiting.pop_front();
    return true;
}

} // namespace ZUN
