#include "platform/engine/Event.h"

#include <chrono>

namespace ZUN {

void CEvent::Set()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bSet = true;
    }
    m_signal.notify_one();
}

void CEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bSet = false;
}

bool CEvent::Wait(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (milliseconds == kInfinite) {
        m_signal.wait(guard, [this] { return m_bSet; });
    } else if (!m_signal.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return m_bSet; })) {
        return false;
    }
    m_bSet = false;
    return true;
}

} // namespace ZUN
