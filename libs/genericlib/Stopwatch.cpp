// Lap readings on the real clock.
#include "libs/genericlib/Stopwatch.h"

uint64_t Stopwatch::ElapsedMicroseconds()
{
    const uint64_t now = Now();
    const uint64_t lap = now > m_uiStartUs ? now - m_uiStartUs : 0;
    m_uiStartUs = now;
    return lap;
}
