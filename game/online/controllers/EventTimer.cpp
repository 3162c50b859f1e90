#include "game/online/controllers/EventTimer.h"

EventTimer::EventTimer() : m_timer(0) {}

void EventTimer::Arm(uint32_t milliseconds)
{
    m_timer.StartMilliseconds(milliseconds);
    m_bArmed = true;
}

void EventTimer::Update()
{
    if (!m_bArmed || !m_timer.HasExpired()) return;
    // Disarmed first: a listener may arm it again for the next count.
    m_bArmed = false;
    Notify(kEventElapsed, 0);
}
