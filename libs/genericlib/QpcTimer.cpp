// Countdowns on the performance counter.
#include "libs/genericlib/QpcTimer.h"

#include "libs/genericlib/PerformanceClock.h"

uint64_t QpcTimer::Now() const
{
    return m_eClock == Clock::kWall ? PerformanceClock::WallMicroseconds() : PerformanceClock::NowMicroseconds();
}

// The start mark is read through Now(), which needs the clock already set; this holds because
// m_eClock is declared before m_uiStartUs.
QpcTimer::QpcTimer(uint32_t milliseconds, Clock clock)
    : m_eClock(clock), m_uiDurationUs(uint64_t(milliseconds) * 1000), m_uiStartUs(Now())
{
}

void QpcTimer::StartSeconds(uint32_t seconds)
{
    // Widened before multiplying, since 32 bits would overflow from 4295 seconds on.
    m_uiDurationUs = uint64_t(seconds) * 1000000;
    m_uiStartUs = Now();
}

uint64_t QpcTimer::StartMilliseconds(uint32_t milliseconds)
{
    m_uiDurationUs = uint64_t(milliseconds) * 1000;
    m_uiStartUs = Now();
    return m_uiStartUs;
}

uint64_t QpcTimer::GetElapsedMicroseconds() const
{
    const uint64_t now = Now();
    // A hand-driven clock set back behind the mark reads as no time passed.
    return now > m_uiStartUs ? now - m_uiStartUs : 0;
}

uint64_t QpcTimer::GetRemainingSeconds() const
{
    // Both sides are cut to whole seconds before subtracting: 10 s with 2.5 s elapsed leaves 8,
    // and a 1500 ms countdown reads 0 from 1 s on, before HasExpired turns true.
    const uint64_t total = m_uiDurationUs / 1000000;
    const uint64_t elapsed = GetElapsedSeconds();
    return total > elapsed ? total - elapsed : 0;
}

uint64_t QpcTimer::GetRemainingMilliseconds() const
{
    const uint64_t total = m_uiDurationUs / 1000;
    const uint64_t elapsed = GetElapsedMilliseconds();
    return total > elapsed ? total - elapsed : 0;
}
