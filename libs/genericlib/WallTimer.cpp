// Countdowns on the real clock.
#include "libs/genericlib/WallTimer.h"

WallTimer::WallTimer(uint32_t milliseconds) : QpcTimer(milliseconds, Clock::kWall) {}
