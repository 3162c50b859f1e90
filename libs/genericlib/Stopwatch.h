// A lap clock on the real clock: each reading restarts it, so that the transport's packet,
// connection, statistics and limiter clocks measure the real time between two calls.
#pragma once
#include <cstdint>

#include "libs/genericlib/QpcTimer.h"

class Stopwatch : public QpcTimer {
public:
    Stopwatch() : QpcTimer(0, Clock::kWall) {}
    // The time since the previous mark; the current reading becomes the new mark (the
    // duration stays).
    uint64_t ElapsedMicroseconds();
};
